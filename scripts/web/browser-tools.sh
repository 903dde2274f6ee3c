#!/usr/bin/env bash
# Installs what the browser scripts need when it is missing: Debian's chromium and rsvg-convert
# (the icons), and npm's playwright-core as tests/web/package-lock.json locks it, into
# build/web-test (installed again only when the lock changed).   bash scripts/web/browser-tools.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "browser-tools: installing ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
mods=build/web-test
if ! cmp -s tests/web/package-lock.json "$mods/package-lock.json" || [ ! -d "$mods/node_modules/playwright-core" ]; then
  echo "browser-tools: npm ci (playwright-core)"
  mkdir -p "$mods"
  cp tests/web/package.json tests/web/package-lock.json "$mods/"
  (cd "$mods" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
