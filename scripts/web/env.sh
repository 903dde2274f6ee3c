# Environment for building with Debian's emscripten.
#
#   . scripts/web/env.sh [PREFIX]       sets up and exports the variables below
#   bash scripts/web/env.sh --print [PREFIX]   prints them as NAME=VALUE lines (the CMake
#                                             toolchain file reads them this way)
#
# PREFIX is where scripts/web-deps.sh installs the browser libraries (default build/web-deps,
# or $RINGFALL_WEB_PREFIX). Exported:
#   RINGFALL_WEB_PREFIX  that prefix, absolute
#   EM_CONFIG, EM_CACHE  a private emscripten config and a writable copy of the packaged cache:
#                        the packaged cache is frozen, so any system library not shipped prebuilt
#                        (or a flag mix that needs another variant) would fail to link
#   NODE_PATH            Debian's node modules (emscripten's JS tools need acorn from there)
# With RINGFALL_WEB_CACHE set, the emscripten cache lives there instead of in the prefix, so CI
# keeps it between clones.

_ringfall_web_env() {
  local root prefix emver base emdir sys_cache tmp
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  prefix=${1:-${RINGFALL_WEB_PREFIX:-$root/build/web-deps}}
  prefix=$(realpath -m "$prefix")
  emver=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || true)
  if [ -z "$emver" ]; then
    echo "web env: emscripten is not installed (bash scripts/web-deps.sh installs it)" >&2
    return 1
  fi
  base=${RINGFALL_WEB_CACHE:-$prefix}
  emdir=$(realpath -m "$base/emscripten/${emver//[:~]/_}")
  sys_cache=/usr/share/emscripten/cache

  if [ ! -f "$emdir/config" ]; then
    # Copied aside first, so that a run cut short leaves no half cache; locked, since builds that
    # share RINGFALL_WEB_CACHE may start together.
    mkdir -p "$emdir"
    (
      flock 8
      if [ ! -f "$emdir/config" ]; then
        tmp=$(mktemp -d "$emdir/.cache.XXXXXX")
        cp -a "$sys_cache/." "$tmp/"
        rm -rf "$emdir/cache"
        mv -T "$tmp" "$emdir/cache"
        sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$emdir/config.tmp"
        printf "\nCACHE = '%s'\n" "$emdir/cache" >>"$emdir/config.tmp"
        mv "$emdir/config.tmp" "$emdir/config"
      fi
    ) 8>"$emdir/.lock" || return 1
  fi

  RINGFALL_WEB_PREFIX=$prefix
  RINGFALL_WEB_EMSCRIPTEN_VERSION=$emver
  EM_CONFIG=$emdir/config
  EM_CACHE=$emdir/cache
  case ":${NODE_PATH:-}:" in
    *:/usr/share/nodejs:*) ;;
    *) NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
  esac
  export RINGFALL_WEB_PREFIX RINGFALL_WEB_EMSCRIPTEN_VERSION EM_CONFIG EM_CACHE NODE_PATH
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  # Run, not sourced.
  set -euo pipefail
  if [ "${1:-}" != "--print" ]; then
    echo "usage: . scripts/web/env.sh [PREFIX]  or  bash scripts/web/env.sh --print [PREFIX]" >&2
    exit 2
  fi
  shift
  _ringfall_web_env "$@" >&2
  for v in RINGFALL_WEB_PREFIX RINGFALL_WEB_EMSCRIPTEN_VERSION EM_CONFIG EM_CACHE NODE_PATH; do
    printf '%s=%s\n' "$v" "${!v}"
  done
else
  _ringfall_web_env "$@"
fi
