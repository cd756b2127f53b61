#!/usr/bin/env bash
# Times a headless run with the greedy bot in a fresh data folder and checks it against a
# budget of real seconds. Build Release first (make release).
#
# Usage: tools/time_headless.sh [BINARY] [GAME_SECONDS] [BUDGET_SECONDS]
#   defaults: build/rockbreaker, 3600 (one hour of game time), 60
#
#        tools/time_headless.sh --compare [--rounds N] [--syncs] BINARY...
#   Disk against RAM: each round runs every binary once with its data folder on disk
#   (mktemp -d, override with DISK_DIR) and once in /dev/shm (RAM_DIR), interleaved so a
#   shared machine's load falls on all of them alike, then prints each one's median wall
#   time of the hour (N rounds, default 7) and the disk/RAM ratio. With --syncs it also
#   counts fdatasync calls of one disk run under strace (all threads, and the main thread's
#   share) per game minute.
#
#        tools/time_headless.sh --same OLD NEW [SEED...]
#   Checks that NEW plays exactly as OLD: for each seed (default 1 2 3) one hour with each,
#   then compares the printed output (all but the last line, which tells the real time),
#   the game log (the local player's random name masked) and the analytics file (the wall
#   clock times masked). Exits 1 on any difference, showing the first lines that differ.
set -euo pipefail

run() {  # BINARY DATA_DIR GAME_SECONDS
  "$1" --headless --seconds "$3" --taps 5 --bot greedy --seed 1 --data-dir "$2"
}

if [[ "${1:-}" == "--same" ]]; then
  shift
  [[ $# -ge 2 ]] || { echo "name the old and the new binary" >&2; exit 2; }
  old="$1" new="$2"
  shift 2
  seeds=("$@")
  [[ ${#seeds[@]} -gt 0 ]] || seeds=(1 2 3)
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  status=0
  for seed in "${seeds[@]}"; do
    for which in old new; do
      bin="$old"
      [[ "$which" == new ]] && bin="$new"
      mkdir -p "$work/$which"
      "$bin" --headless --seconds 3600 --taps 5 --bot greedy --seed "$seed" --data-dir "$work/$which" \
        > "$work/$which.out" 2> "$work/$which.err"
      head -n -1 "$work/$which.out" > "$work/$which.output"
      sed 's/Player [0-9][0-9]*/Player N/g' "$work/$which/rockbreaker.log" > "$work/$which.log" 2> /dev/null || true
      sed 's/"time":"[^"]*"/"time":T/' "$work/$which/analytics.jsonl" > "$work/$which.analytics" 2> /dev/null || true
      rm -rf "$work/$which"
    done
    for part in output log analytics; do
      if cmp -s "$work/old.$part" "$work/new.$part"; then
        echo "seed $seed: $part same ($(wc -l < "$work/new.$part") lines)"
      else
        echo "seed $seed: $part DIFFERS"
        diff "$work/old.$part" "$work/new.$part" | head -n 10 || true
        status=1
      fi
    done
  done
  exit "$status"
fi

if [[ "${1:-}" == "--compare" ]]; then
  shift
  rounds=7
  syncs=0
  while [[ $# -gt 0 && "$1" == --* ]]; do
    case "$1" in
      --rounds) rounds="$2"; shift 2 ;;
      --syncs) syncs=1; shift ;;
      *) echo "unknown option $1" >&2; exit 2 ;;
    esac
  done
  [[ $# -gt 0 ]] || { echo "name at least one binary" >&2; exit 2; }
  game_seconds=3600
  disk_root="${DISK_DIR:-${TMPDIR:-/tmp}}"
  ram_root="${RAM_DIR:-/dev/shm}"
  times="$(mktemp)"
  trap 'rm -f "$times"' EXIT
  for ((r = 1; r <= rounds; ++r)); do
    echo "round $r of $rounds" >&2
    i=0
    for bin in "$@"; do
      for where in disk ram; do
        root="$disk_root"
        [[ "$where" == ram ]] && root="$ram_root"
        data="$(mktemp -d -p "$root")"
        start=$(date +%s.%N)
        run "$bin" "$data" "$game_seconds" > /dev/null
        end=$(date +%s.%N)
        rm -rf "$data"
        awk -v i="$i" -v w="$where" -v s="$start" -v e="$end" 'BEGIN { printf "%s %s %.4f\n", i, w, e - s }' >> "$times"
      done
      i=$((i + 1))
    done
  done
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  printf "%-40s %9s %9s %7s\n" "binary" "disk s" "RAM s" "ratio"
  i=0
  for bin in "$@"; do
    disk=$(awk -v i="$i" '$1 == i && $2 == "disk" { print $3 }' "$times" | median)
    ram=$(awk -v i="$i" '$1 == i && $2 == "ram" { print $3 }' "$times" | median)
    awk -v b="$bin" -v d="$disk" -v m="$ram" 'BEGIN { printf "%-40s %9.3f %9.3f %7.2f\n", b, d, m, d / m }'
    i=$((i + 1))
  done
  if [[ "$syncs" == 1 ]]; then
    command -v strace > /dev/null || { echo "--syncs needs strace" >&2; exit 2; }
    printf "%-40s %9s %9s %14s\n" "binary" "fdatasync" "on main" "per game min"
    for bin in "$@"; do
      data="$(mktemp -d -p "$disk_root")"
      trace="$(mktemp)"
      strace -f -e trace=fdatasync,execve -o "$trace" "$bin" --headless --seconds "$game_seconds" --taps 5 \
        --bot greedy --seed 1 --data-dir "$data" > /dev/null
      rm -rf "$data"
      main=$(grep -m1 'execve(' "$trace" | awk '{ print $1 }')
      all=$(grep -c 'fdatasync(' "$trace" || true)
      onMain=$(awk -v m="$main" '$1 == m && /fdatasync\(/' "$trace" | wc -l)
      rm -f "$trace"
      awk -v b="$bin" -v a="$all" -v m="$onMain" -v g="$game_seconds" \
        'BEGIN { printf "%-40s %9d %9d %14.1f\n", b, a, m, a / (g / 60) }'
    done
  fi
  exit 0
fi

bin="${1:-build/rockbreaker}"
game_seconds="${2:-3600}"
budget="${3:-60}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

start=$(date +%s.%N)
run "$bin" "$data" "$game_seconds" | tail -n 2
end=$(date +%s.%N)

real=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
echo "whole process: ${real} s of real time for ${game_seconds} s of game time (budget ${budget} s)"
awk -v r="$real" -v b="$budget" 'BEGIN { exit (r <= b) ? 0 : 1 }'
