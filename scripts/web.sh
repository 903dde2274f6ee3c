#!/usr/bin/env bash
# Builds Ringfall's browser page into build/web/ (index.html, index.js, index.wasm, index.data,
# LICENSES.txt): a static page that any static file server can host.
#
#   bash scripts/web.sh [-jN]
#
# Installs the Debian packages the page's build needs (only what is missing), builds the browser's
# libraries from Debian's sources with scripts/web-deps.sh (kept under build/web-deps, rebuilt only
# when missing or changed; RINGFALL_WEB_CACHE=DIR keeps them outside the clone too), configures the
# game's CMake project with cmake/web/toolchain.cmake in build/web-build and builds it.
# RINGFALL_WEB_JOBS (or -jN) sets the parallel jobs (default: all cores); ccache, when installed,
# caches the game's compiles (RINGFALL_WEB_CCACHE=0 turns it off); RINGFALL_WEB_CMAKE_OPTIONS adds
# options to the game's configure (-DRINGFALL_TESTS=ON builds the test programs for node too).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${RINGFALL_WEB_JOBS:-$(nproc)}
for arg in "$@"; do
  case $arg in
    -j*) jobs=${arg#-j} ;;
    -h | --help)
      sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web: unknown option $arg" >&2
      exit 2
      ;;
  esac
done
log() { printf 'web: %s\n' "$*" >&2; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
# The fonts the page carries and the tool that cuts them; Khronos' GL header the renderer is written
# against; the packages whose copyright files are the page's licence notices; the icons' rasteriser.
packages=(libharfbuzz-bin fonts-dejavu-core fonts-droid-fallback fonts-nanum libgl-dev python3
  libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfreetype6 libharfbuzz0b libpng16-16 zlib1g libsqlite3-0 libunibreak-dev
  nlohmann-json3-dev librsvg2-bin)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

prefix=$(realpath -m "${RINGFALL_WEB_PREFIX:-$root/build/web-deps}")
bash scripts/web-deps.sh -j"$jobs" "$prefix"

tree=build/web-build
# A unity build: each em++ run starts Python and parses the same headers; batched, the game builds
# in about a third of the time on two cores (docs/web-build.md).
options=(-DRINGFALL_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DRINGFALL_TESTS=OFF -DRINGFALL_BENCH=OFF
  -DCMAKE_UNITY_BUILD=ON)
if [ "${RINGFALL_WEB_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
  options+=(-DRINGFALL_WEB_CCACHE=ON)
else
  options+=(-DRINGFALL_WEB_CCACHE=OFF)
fi
# shellcheck disable=SC2206
options+=(${RINGFALL_WEB_CMAKE_OPTIONS:-})
start=$(date +%s)
cmake -G Ninja -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web/toolchain.cmake" "${options[@]}" >/dev/null
cmake --build "$tree" --parallel "$jobs"
log "built the game in $(($(date +%s) - start)) s"

# Only the page's own files: a server of build/web shows nothing of the build.
rm -rf build/web.new
mkdir -p build/web.new
cp "$tree"/page/index.html "$tree"/page/index.js "$tree"/page/index.wasm "$tree"/page/index.data \
  "$tree"/page/LICENSES.txt build/web.new/
# The web app's manifest, icons and service worker, where the tree has them.
if [ -f scripts/web/webapp.py ]; then python3 scripts/web/webapp.py build/web.new; fi
rm -rf build/web
mv build/web.new build/web
log "the page is in build/web ($(du -sh build/web | cut -f1)): python3 -m http.server -d build/web"
