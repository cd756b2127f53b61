#!/usr/bin/env bash
# Whole-process timings of the SDL front end, on a Release build, printed as one table at the end:
#   1. time from start to the first drawn frame (title scene, picture mode);
#   2. drawn battle frames while rocks burst into 897 pieces (debris setting 3), in picture
#      mode (our rasteriser into a surface);
#   3. the same in a window on SDL's dummy video driver, whose renderer is SDL's software one
#      (the game draws with its own rasteriser into the window's surface there);
#   4. the same in a window on the display, or SDL's offscreen driver (an accelerated renderer
#      when there is one: SDL_RenderGeometry);
#   5. a quiet frame: the start panel, where only the idle fighter moves (dummy driver);
#   6. CPU on the start panel (the fighter breathing behind the notice panel), in the costume
#      room (the fighter breathing) and on a still screen (the revive scene), each over ten
#      seconds from second 8, once the game has started and the song's fade-in is over, the
#      song playing (dummy video and audio drivers; the audio driver mixes in real time);
#   7. the process's peak memory over a battle (picture mode, every frame drawn), and the
#      window's peak and steady memory over a battle with sound (dummy video and audio
#      drivers, that many minutes of real time, drawn as a player's window draws);
#   8. with the benchmarks built (BENCH_DIR, default build-bench/bench): the drawing alone of
#      burst and quiet frames in a picture and a dummy window (bench/draw_bench.cpp), means
#      over 20 s of play, with how much of each frame was drawn again; and what a playing
#      song's stream costs (bench/sound_bank_bench.cpp).
#
#   tools/front_end_timing.sh [path/to/rockbreaker] [battle minutes, default 10]
set -euo pipefail
bin="${1:-build/rockbreaker}"
minutes="${2:-10}"
if [ ! -x "$bin" ]; then
  echo "No game at $bin: build it first (make release) or give its path." >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

stat_line() { grep -m1 "^Frames drawn" "$1" || { echo "no statistics in $1" >&2; cat "$1" >&2; exit 1; }; }
# One figure of a statistics line: "mean", "median", "p95", "the first", "peak memory".
figure() { sed -n "s/.*$2 \([0-9.]*\) \(ms\|MB\).*/\1/p" <<< "$1" | head -1; }
rows=()
row() { rows+=("$(printf '%-58s %s' "$1" "$2")"); }

# A window run of $1 seconds with the rest of the arguments; the statistics line, or nothing.
window_run() {
  local seconds="$1" driver="$2" out="$3"
  shift 3
  set +e
  SDL_VIDEODRIVER="$driver" timeout -s TERM "$seconds" "$bin" --stats --seed 1 --size 720x1280 "$@" > "$out" 2>/dev/null
  set -e
  grep -m1 "^Frames drawn" "$out" || true
}

# Per cent of one core the game uses (all its threads: the frames and the sound) from second
# 8 to second 18 of a window run.
cpu_share() {
  local driver="$1" data="$2"
  shift 2
  SDL_VIDEODRIVER="$driver" "$bin" --seed 1 --size 720x1280 --data-dir "$data" "$@" > /dev/null 2>&1 &
  local pid=$! hz a b
  hz="$(getconf CLK_TCK)"
  sleep 8
  a="$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo "")"
  sleep 10
  b="$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo "")"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$a" ] || [ -z "$b" ]; then echo "n/a"; return; fi
  awk -v a="$a" -v b="$b" -v hz="$hz" 'BEGIN { printf "%.1f %%", (b - a) / hz / 10 * 100 }'
}

echo "== First drawn frame (title, software renderer)"
"$bin" --screenshot "$work/title.png" --scene Title --after 0 --stats --data-dir "$work/d1" > "$work/1.txt"
line="$(stat_line "$work/1.txt")"; echo "$line"
row "start to first drawn frame (picture mode)" "$(figure "$line" "the first") ms"

echo "== Battle frames with bursts of 897 pieces (software renderer, 720x1280, 60 s of play)"
"$bin" --screenshot "$work/battle.png" --scene Game10 --after 60 --taps 8 --debris 3 --stats --seed 1 \
  --data-dir "$work/d2" > "$work/2.txt"
line="$(stat_line "$work/2.txt")"; echo "$line"
row "burst frames, our rasteriser (picture mode)" "mean $(figure "$line" "mean") ms, p95 $(figure "$line" "p95") ms"

echo "== The window on SDL's dummy driver (SDL's software renderer), 20 s of play"
line="$(window_run 20 dummy "$work/3.txt" --scene Game10 --taps 8 --debris 3 --data-dir "$work/d3")"
if [ -n "$line" ]; then
  echo "$line"
  grep -m1 "Window : renderer" "$work/d3/rockbreaker.log" || true
  row "burst frames, window on SDL's software renderer" "mean $(figure "$line" "mean") ms, p95 $(figure "$line" "p95") ms"
else
  echo "(no window could be opened here)"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then driver="${SDL_VIDEODRIVER:-}"; else driver="offscreen"; fi
echo "== The window's renderer (${driver:-the display}), 20 s of play"
line="$(window_run 20 "$driver" "$work/4.txt" --scene Game10 --taps 8 --debris 3 --data-dir "$work/d4")"
if [ -n "$line" ]; then
  echo "$line"
  renderer="$(sed -n 's/.*Window : renderer \(.*\)/\1/p' "$work/d4/rockbreaker.log" | head -1)"
  echo "renderer: ${renderer:-unknown}"
  row "burst frames, window on ${renderer:-its} renderer" "mean $(figure "$line" "mean") ms, p95 $(figure "$line" "p95") ms"
else
  echo "(no window could be opened here)"
fi

echo "== A quiet frame: the start panel, only the idle fighter moves (dummy driver, 15 s)"
line="$(window_run 15 dummy "$work/5.txt" --scene Game10 --data-dir "$work/d5")"
if [ -n "$line" ]; then
  echo "$line"
  row "quiet frame (start panel)" "median $(figure "$line" "median") ms, mean $(figure "$line" "mean") ms"
fi

echo "== CPU from second 8 to 18, the song playing: the start panel, the costume room, a still screen"
# Side by side, as the machine's load changes from minute to minute.
cpu_share dummy "$work/d6" --scene Game10 > "$work/cpu_start.txt" &
cpu_share dummy "$work/d7" --scene Cloth2 > "$work/cpu_room.txt" &
cpu_share dummy "$work/d7b" --scene Revive2 > "$work/cpu_still.txt" &
wait
start_cpu="$(cat "$work/cpu_start.txt")"
room_cpu="$(cat "$work/cpu_room.txt")"
still_cpu="$(cat "$work/cpu_still.txt")"
echo "start panel $start_cpu, costume room $room_cpu, still screen $still_cpu"
row "CPU on the start panel (song playing)" "$start_cpu of a core"
row "CPU in the costume room (song playing)" "$room_cpu of a core"
row "CPU on a still screen (revive scene, song playing)" "$still_cpu of a core"

echo "== Peak memory over a ${minutes}-minute battle (software renderer, every frame drawn)"
"$bin" --screenshot "$work/long.png" --scene Game10 --after $((minutes * 60)) --taps 5 --debris 3 --stats --seed 1 \
  --data-dir "$work/d8" > "$work/8.txt"
line="$(stat_line "$work/8.txt")"; echo "$line"
row "peak memory over a ${minutes}-minute battle (picture mode)" "$(figure "$line" "peak memory") MB"

echo "== The window's memory over ${minutes} minutes of battle with sound (dummy video and audio, real time)"
if [ -x /usr/bin/time ]; then
  # Not a script: a scripted window draws as pictures do, without the screens' layer a
  # player's window keeps. SDL turns the interrupt into a quit, so the game ends as on close.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f '%M' -o "$work/peak9.txt" \
    timeout -s INT $((minutes * 60)) "$bin" --scene Game10 --taps 5 --seed 1 --size 720x1280 --data-dir "$work/d9" \
    > /dev/null 2>&1 &
  pid=$!
  # The game's resident size once a second: the steady figure is the median of the second
  # half of the run.
  sleep 1
  game="$(pgrep -f -- "--data-dir $work/d9" | tail -1 || true)"
  : > "$work/rss9.txt"
  while kill -0 "$pid" 2>/dev/null; do
    if [ -n "$game" ]; then awk '/^VmRSS/ { print $2 }' "/proc/$game/status" 2>/dev/null >> "$work/rss9.txt" || true; fi
    sleep 1
  done
  status=0
  wait "$pid" || status=$?
  # timeout's 124: the time ran out and the game quit on the interrupt.
  if { [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; } && [ -s "$work/peak9.txt" ]; then
    peak="$(awk 'END { printf "%.0f", $1 / 1024 }' "$work/peak9.txt")"
    half=$(( $(wc -l < "$work/rss9.txt") / 2 ))
    steady="$(tail -n "$half" "$work/rss9.txt" | sort -n | awk '{ v[NR] = $1 }
      END { if (NR == 0) print "n/a"; else printf "%.0f", v[int((NR + 1) / 2)] / 1024 }')"
    echo "peak ${peak} MB, steady ${steady} MB"
    row "window peak memory over ${minutes} minutes of battle, sound on" "${peak} MB (steady ${steady} MB)"
  else
    echo "(no window could be opened here)"
  fi
else
  row "window peak memory over a ${minutes}-minute battle" "(needs /usr/bin/time)"
fi

bench_dir="${BENCH_DIR:-build-bench/bench}"
if [ -x "$bench_dir/draw_bench" ]; then
  echo "== Drawing alone (bench/draw_bench.cpp)"
  # Each case in a process of its own, as the game starts: the start panel's notice opens on
  # a run's first sign-in only, so a quiet frame after other cases would show another screen.
  for case in 'window:0/bursts:1' 'window:1/bursts:1' 'window:0/bursts:0' 'window:1/bursts:0'; do
    SDL_AUDIODRIVER=dummy "$bench_dir/draw_bench" --benchmark_filter="$case" --benchmark_format=json \
      > "$work/draw_${case//[:\/]/_}.json" 2>/dev/null
  done
  python3 - "$work"/draw_*.json > "$work/draw.rows" <<'EOF'
import json, sys
for b in [b for f in sys.argv[1:] for b in json.load(open(f))["benchmarks"]]:
    name = b["name"]
    target = "window (dummy driver)" if "window:1" in name else "picture"
    kind = "burst frames" if "bursts:1" in name else "quiet frame (start panel)"
    print(f"{kind}, drawing alone, {target}|mean {b['real_time']:.2f} ms, "
          f"{100 * b['drawn_share']:.0f} % drawn again, {100 * b['whole_share']:.0f} % of frames whole")
EOF
  cat "$work/draw.rows"
  while IFS='|' read -r name value; do row "$name" "$value"; done < "$work/draw.rows"
fi

if [ -x "$bench_dir/sound_bank_bench" ]; then
  echo "== A playing song's stream (bench/sound_bank_bench.cpp): a second of song, one thread"
  "$bench_dir/sound_bank_bench" --benchmark_filter='SongStreamOneSecond' --benchmark_format=json > "$work/song.json" 2>/dev/null
  python3 - "$work/song.json" > "$work/song.rows" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    ms = b["real_time"] if b.get("time_unit") == "ms" else b["real_time"] / 1e6
    print(f"song stream {b.get('label', b['name'])}|{ms / 10:.2f} % of a core ({ms:.1f} ms a second)")
EOF
  cat "$work/song.rows"
  while IFS='|' read -r name value; do row "$name" "$value"; done < "$work/song.rows"
fi

echo
echo "== Summary"
printf '%s\n' "${rows[@]}"

# The non-drawing figures (headless hour, frame time, allocations, money texts, memory).
if [ -x "$(dirname "$0")/perf_timing.sh" ] && [ -x "${BENCH_DIR:-build-bench/bench}/frame_bench" ]; then
  echo
  echo "== Non-drawing figures"
  "$(dirname "$0")/perf_timing.sh" "$bin" "${BENCH_DIR:-build-bench/bench}" "$minutes"
fi
