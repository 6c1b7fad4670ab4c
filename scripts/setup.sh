#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need, when missing
# (with the validators of the menu entry, metainfo and Debian package, and rsvg-convert for
# scripts/make-icons.sh).
# Runs as root, or through sudo. Safe to run again: installed packages are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev libbullet-dev libbox2d-dev librecast-dev
  libsqlite3-dev nlohmann-json3-dev libtinygltf-dev libfmt-dev libspdlog-dev libcli11-dev libstb-dev fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream lintian librsvg2-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "setup: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
