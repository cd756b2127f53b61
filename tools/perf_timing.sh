#!/usr/bin/env bash
# The game's non-drawing speed figures in one table, on Release builds:
#   headless hour (data folder on disk and in RAM), steady battle frame time, allocations per
#   frame and per tap, GetMoneyString against the naive baseline, window peak memory over a
#   battle, start to first frame from the exec (picture mode and window).
#
#   tools/perf_timing.sh [path/to/rockbreaker] [path/to/bench folder] [battle minutes, default 10]
# Build first: make release and make bench (or a build with -DRB_BUILD_BENCH=ON).
set -euo pipefail
bin="${1:-build/rockbreaker}"
bench="${2:-build-bench/bench}"
minutes="${3:-10}"
for f in "$bin" "$bench/frame_bench" "$bench/util_bench"; do
  if [ ! -x "$f" ]; then
    echo "No program at $f: build it first (make release, make bench) or give its path." >&2
    exit 2
  fi
done
work="$(mktemp -d)"
ram="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work" "$ram"' EXIT

rows=()
row() { rows+=("$(printf '| %-72s | %-34s |' "$1" "$2")"); }

# Median of three runs of one headless hour.
headless_hour() {
  local dir="$1" times=()
  for run in 1 2 3; do
    rm -rf "$dir/h"; mkdir -p "$dir/h"
    local s e
    s=$(date +%s.%N)
    "$bin" --headless --seconds 3600 --taps 5 --bot greedy --seed 1 --data-dir "$dir/h" > /dev/null
    e=$(date +%s.%N)
    times+=("$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.2f", e - s }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}
echo "== headless hour (3 runs each)" >&2
disk=$(headless_hour "$work")
mem=$(headless_hour "$ram")
row "headless 1 h of game, data folder on disk" "$disk s = $(awk -v t="$disk" 'BEGIN { printf "%.0f", 3600 / t }')x real time"
row "headless 1 h of game, data folder in RAM" "$mem s = $(awk -v t="$mem" 'BEGIN { printf "%.0f", 3600 / t }')x real time"

echo "== steady battle frame" >&2
"$bench/frame_bench" --benchmark_min_time=0.5 --benchmark_format=json > "$work/frame.json" 2>/dev/null
python3 - "$work/frame.json" > "$work/frame.rows" <<'EOF'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def get(name, key):
    b = runs.get("BM_BattleFrame/" + name)
    return b.get(key) if b else None
for name, label in (("breaking:0/taps:5", "rock never breaks"), ("breaking:1/taps:5", "rocks breaking")):
    us = get(name, "us/frame")
    print(f"steady battle frame, all screens, 30 mercs, 5 taps/s ({label})|{us:.2f} us")
for name, label in (("breaking:0/taps:0", "no taps"), ("breaking:0/taps:5", "5 taps/s")):
    print(f"heap allocations per steady frame ({label})|{get(name, 'allocs/frame'):.3f}")
for name, label in (("breaking:0/taps:5", "rock never breaks"), ("breaking:1/taps:5", "rocks breaking")):
    print(f"heap allocations per tap ({label})|{get(name, 'allocs/tap'):.2f}")
EOF
while IFS='|' read -r name value; do row "$name" "$value"; done < "$work/frame.rows"

echo "== GetMoneyString" >&2
"$bench/util_bench" --benchmark_filter='MoneyString' --benchmark_min_time=0.3 --benchmark_format=json > "$work/util.json" 2>/dev/null
python3 - "$work/util.json" > "$work/util.rows" <<'EOF'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for arg, label in (("0", "spread"), ("1", "long")):
    ours, naive = runs["BM_GetMoneyString/" + arg], runs["BM_NaiveMoneyString/" + arg]
    print(f"Util::GetMoneyString vs naive snprintf + grouping ({label})|"
          f"{naive['cpu_time'] / ours['cpu_time']:.1f}x, {ours['allocs_per_call']:.2f} allocs/call")
EOF
while IFS='|' read -r name value; do row "$name" "$value"; done < "$work/util.rows"

echo "== start to first frame, peak memory over a ${minutes}-minute battle" >&2
# The game times its first drawn frame from the exec (the libraries' loading included) and
# prints it with --stats; medians of five runs each, picture and window taken in turn.
first_frame() { sed -n 's/.*the first \([0-9.]*\) ms after start.*/\1/p' "$1" | head -1; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else print v[int((NR + 1) / 2)] }'; }
pictures=() windows=() wholes=()
for run in 1 2 3 4 5; do
  s=$(date +%s.%N)
  "$bin" --screenshot "$work/title.png" --scene Title --after 0 --stats --data-dir "$work/f$run" > "$work/first.txt"
  e=$(date +%s.%N)
  pictures+=("$(first_frame "$work/first.txt")")
  wholes+=("$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.0f", (e - s) * 1000 }')")
  # SDL turns the TERM into a quit: the window prints its figures as it closes.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 2 "$bin" --scene Title --size 720x1280 --stats \
    --data-dir "$work/w$run" > "$work/window.txt" 2>/dev/null || true
  windows+=("$(first_frame "$work/window.txt")")
done
row "start to first drawn frame from exec (picture mode, median of 5)" "$(median "${pictures[@]}") ms"
row "start to first drawn frame from exec (window, dummy driver, median of 5)" "$(median "${windows[@]}") ms"
row "picture mode, whole process to its exit (PNG written, saves closed)" "$(median "${wholes[@]}") ms"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f '%M' -o "$work/peak.txt" "$bin" --screenshot "$work/long.png" --scene Game10 \
    --after $((minutes * 60)) --taps 5 --seed 1 --data-dir "$work/d2" > /dev/null
  row "peak memory over a ${minutes}-minute battle (every frame drawn)" "$(awk '{ printf "%.0f MB", $1 / 1024 }' "$work/peak.txt")"
else
  row "peak memory over a ${minutes}-minute battle" "(needs /usr/bin/time)"
fi

printf '| %-72s | %-34s |\n' "figure" "measured"
printf '|%s|%s|\n' "$(printf -- '-%.0s' {1..74})" "$(printf -- '-%.0s' {1..36})"
printf '%s\n' "${rows[@]}"
