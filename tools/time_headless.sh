#!/usr/bin/env bash
# Times a headless run with the greedy bot in a fresh data folder and checks it against a
# budget of real seconds. Build Release first (make release).
#
# Usage: tools/time_headless.sh [BINARY] [GAME_SECONDS] [BUDGET_SECONDS]
#   defaults: build/rockbreaker, 3600 (one hour of game time), 60
set -euo pipefail
bin="${1:-build/rockbreaker}"
game_seconds="${2:-3600}"
budget="${3:-60}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

start=$(date +%s.%N)
"$bin" --headless --seconds "$game_seconds" --taps 5 --bot greedy --seed 1 --data-dir "$data" | tail -n 2
end=$(date +%s.%N)

real=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
echo "whole process: ${real} s of real time for ${game_seconds} s of game time (budget ${budget} s)"
awk -v r="$real" -v b="$budget" 'BEGIN { exit (r <= b) ? 0 : 1 }'
