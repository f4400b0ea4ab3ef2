#!/usr/bin/env bash
# Plays the game. Until the window backend exists this plays the sample scene headless.
set -euo pipefail
build=${1:-build}
echo "korvel: no window backend yet; playing the sample scene headless"
exec "$build/app/korvel" --headless --scene sample --frames 600
