#!/usr/bin/env bash
# Writes the licence notices the browser page ships: the game's own, then each font and each library
# linked into the page, from the copyright file Debian packages with it (the source's
# debian/copyright): licenses.sh PREFIX OUT
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:?usage: licenses.sh PREFIX OUT}
# what the page holds: Debian package whose copyright file tells its licence
parts=(
  "Ringfall|"
  "DejaVu fonts|fonts-dejavu-core"
  "Droid Sans Fallback font|fonts-droid-fallback"
  "Nanum fonts|fonts-nanum"
  "SDL2|libsdl2-2.0-0"
  "SDL2_ttf|libsdl2-ttf-2.0-0"
  "FreeType|libfreetype6"
  "HarfBuzz|libharfbuzz0b"
  "libpng|libpng16-16"
  "zlib|zlib1g"
  "SQLite|libsqlite3-0"
  "libunibreak|libunibreak-dev"
  "nlohmann-json|nlohmann-json3-dev"
  "Emscripten's runtime (musl, libc++, libc++abi, compiler-rt)|emscripten"
)
mkdir -p "$(dirname "$out")"
tmp=$out.tmp
{
  echo "The licences of Ringfall's browser page and of everything it carries."
  for part in "${parts[@]}"; do
    name=${part%%|*}
    pkg=${part#*|}
    echo
    echo "================================================================================"
    if [[ -z $pkg ]]; then
      echo "$name"
      echo "================================================================================"
      cat "$root/LICENSE"
      continue
    fi
    file=/usr/share/doc/$pkg/copyright
    version=$(dpkg-query -W -f '${Version}' "$pkg" 2>/dev/null || true)
    echo "$name (Debian's $pkg${version:+ $version})"
    echo "================================================================================"
    if [[ ! -r $file ]]; then
      echo "licences.sh: no $file (apt-get install $pkg)" >&2
      exit 1
    fi
    cat "$file"
  done
} >"$tmp"
mv "$tmp" "$out"
