#!/usr/bin/env bash
# Plays the game in a window (the showcase scene when there is one, else the first scene of
# the list). On a machine without a display it says so in one line and plays the sample
# scene headless instead.
set -euo pipefail
build=${1:-build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "korvel: no display available; playing the sample scene headless"
  exec "$build/app/korvel" --headless --scene sample --frames 600
fi
showcase=assets/scenes/showcase.scene.json
if [[ -f "$showcase" ]]; then
  exec "$build/app/korvel" --scene "$showcase"
fi
exec "$build/app/korvel"
