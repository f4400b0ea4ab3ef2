#!/usr/bin/env bash
# Makes the README's screenshots: each scene below is played in a window under Xvfb (with an
# input timeline where one is named), its last frame is written and scaled to 640 pixels wide
# into docs/screenshots/. Run through `make screenshots`.
set -euo pipefail
build=${1:-build}
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export KORVEL_DATA_DIR="$tmp/data"

# name  scene  frames  timeline (or -)
shots=(
  "menu        menu         120  -"
  "select      collect      140  -"
  "collect     collect      520  assets/timelines/drive_shot.json"
  "fuel        fuel         420  assets/timelines/drive_shot.json"
  "checkpoints checkpoints  450  assets/timelines/drive_shot.json"
  "station     demo         1320 -"
  "designer    designer     260  assets/timelines/designer_grid.json"
)
for shot in "${shots[@]}"; do
  read -r name scene frames timeline <<<"$shot"
  input=()
  [[ "$timeline" != "-" ]] && input=(--input "$timeline")
  echo "screenshot: $name"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/app/korvel" --scene "$scene" --frames "$frames" \
    "${input[@]}" --dt 0.0166667 --screenshot "$tmp/$name.png" >/dev/null 2>&1
  "$build/tools/korvel_thumbnail" "$tmp/$name.png" "$out/$name.png" 640
done
