#!/usr/bin/env bash
# Installs the Debian packages the build, the game, the tests, the fuzz targets (clang) and the
# packages (icons, .deb, its checks) need (only what is missing).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libunibreak-dev libgl-dev libegl-dev libgles-dev libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri
  libsqlite3-dev sqlite3 nlohmann-json3-dev libpcre2-dev libpng-dev libmimalloc-dev
  clang-14 libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-droid-fallback fonts-nanum
  python3 python3-matplotlib
  librsvg2-bin debhelper lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
