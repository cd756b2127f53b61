#!/usr/bin/env bash
# Starts the game in a window when a display is there, otherwise the headless run.
bin="$1"; shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless instead (build/rockbreaker --headless --seconds 600 --taps 5 --bot greedy)."
  exec "$bin" --headless --seconds 600 --taps 5 --bot greedy "$@"
fi
if ! "$bin" --has-window >/dev/null 2>&1; then
  echo "This build has no window yet: running headless instead (build/rockbreaker --headless --seconds 600 --taps 5 --bot greedy)."
  exec "$bin" --headless --seconds 600 --taps 5 --bot greedy "$@"
fi
exec "$bin" "$@"
