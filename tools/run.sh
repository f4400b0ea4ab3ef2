#!/usr/bin/env bash
# Plays the game in a window: the title card, then the menu. On a machine without a display it
# says so in one line and plays a scripted game of the collect mode headless to its end screen,
# then prints the score.
set -euo pipefail
build=${1:-build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "korvel: no display available; playing a scripted collect game headless"
  dump=$(mktemp)
  trap 'rm -f "$dump"' EXIT
  "$build/app/korvel" --headless --scene collect --input assets/timelines/collect_demo.json \
    --dt 0.05 --frames 2700 --dump "$dump"
  score=$(grep -o '"SCORE: [0-9]*"' "$dump" | head -1 | tr -d '"')
  echo "korvel: game over, ${score:-no score}"
  exit 0
fi
exec "$build/app/korvel"
