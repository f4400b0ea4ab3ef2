#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, once.
# Idempotent: packages already present are skipped; sudo is used when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libepoxy-dev libbullet-dev libimgui-dev
  libopenal-dev libsndfile1-dev libglm-dev libstb-dev
  libpolyclipping-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
  libboost-graph-dev libcgal-dev
)
# `setup.sh fuzz`: also clang with libFuzzer and its sanitizer runtimes, all of one version,
# and llvm-14 for llvm-symbolizer (without it a crash's stack shows addresses, not lines; it
# is only a recommendation of clang-14, which --no-install-recommends leaves out).
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev libfuzzer-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
