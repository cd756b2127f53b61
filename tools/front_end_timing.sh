#!/usr/bin/env bash
# Whole-process timings of the SDL front end, on a Release build:
#   1. time from start to the first drawn frame (title scene);
#   2. the cost of drawn battle frames while rocks burst into 897 pieces (debris setting 3);
#   3. the process's peak memory over a 10-minute battle.
# Pictures are drawn with the software renderer (no display needed); when SDL can open a
# window (a display, or its offscreen driver) the window's own renderer is measured too.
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

stat_line() { grep -m1 "^Frames drawn" "$1" || { echo "no statistics in $1" >&2; cat "$1" >&2; exit 1; }; }

echo "== First drawn frame (title, software renderer)"
"$bin" --screenshot "$work/title.png" --scene Title --after 0 --stats --data-dir "$work/d1" > "$work/1.txt"
stat_line "$work/1.txt"

echo "== Battle frames with bursts of 897 pieces (software renderer, 720x1280, 60 s of play)"
"$bin" --screenshot "$work/battle.png" --scene Game10 --after 60 --taps 8 --debris 3 --stats --seed 1 \
  --data-dir "$work/d2" > "$work/2.txt"
stat_line "$work/2.txt"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then driver=""; else driver="offscreen"; fi
echo "== The window's renderer (${driver:-the display}), 20 s of play"
set +e
SDL_VIDEODRIVER="${driver:-${SDL_VIDEODRIVER:-}}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  timeout -s TERM 20 "$bin" --scene Game10 --taps 8 --debris 3 --stats --seed 1 --size 720x1280 \
  --data-dir "$work/d3" > "$work/3.txt" 2>/dev/null
set -e
if grep -q "^Frames drawn" "$work/3.txt"; then
  grep -m1 "Window : renderer" "$work/d3/rockbreaker.log" || true
  stat_line "$work/3.txt"
else
  echo "(no window could be opened here)"
fi

echo "== Peak memory over a ${minutes}-minute battle (software renderer, every frame drawn)"
"$bin" --screenshot "$work/long.png" --scene Game10 --after $((minutes * 60)) --taps 5 --debris 3 --stats --seed 1 \
  --data-dir "$work/d4" > "$work/4.txt"
stat_line "$work/4.txt"

# The non-drawing figures (headless hour, frame time, allocations, money texts, memory).
if [ -x "$(dirname "$0")/perf_timing.sh" ] && [ -x "${BENCH_DIR:-build-bench/bench}/frame_bench" ]; then
  echo "== Non-drawing figures"
  "$(dirname "$0")/perf_timing.sh" "$bin" "${BENCH_DIR:-build-bench/bench}" "$minutes"
fi
