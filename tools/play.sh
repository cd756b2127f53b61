#!/usr/bin/env bash
# Starts the game in a window when a display is there, otherwise the headless run.
bin="$1"; shift || true
headless=("$bin" --headless --seconds 600 --taps 5 --bot greedy)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless instead (${headless[*]})."
  exec "${headless[@]}" "$@"
fi
if ! "$bin" --has-window >/dev/null 2>&1; then
  echo "This build has no window: running headless instead (${headless[*]})."
  exec "${headless[@]}" "$@"
fi
"$bin" "$@"
code=$?
# 3: a display was named but could not be opened.
if [ "$code" -eq 3 ]; then
  echo "The display could not be opened: running headless instead (${headless[*]})."
  exec "${headless[@]}" "$@"
fi
exit "$code"
