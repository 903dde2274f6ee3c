#!/usr/bin/env bash
# Installs the build to a temporary prefix, moves the whole tree elsewhere and plays headless
# from an unrelated folder: the moved program must find the moved data (a text changed there
# shows in the dump) and save under $HOME. moved_install.sh BUILD_DIR [CMAKE]
set -euo pipefail
build=$1
cmake=${2:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/first" >/dev/null
for f in games/ringfall share/games/ringfall/variable.csv share/applications/com.ringfall.Ringfall.desktop \
  share/metainfo/com.ringfall.Ringfall.metainfo.xml share/icons/hicolor/scalable/apps/com.ringfall.Ringfall.svg \
  share/man/man6/ringfall.6; do
  test -e "$tmp/first/$f" || { echo "not installed: $f"; exit 1; }
done
mv "$tmp/first" "$tmp/moved"
sed -i 's/^TAP_TO_START,Tap to start,/TAP_TO_START,Tap from the moved tree,/' \
  "$tmp/moved/share/games/ringfall/Localization.csv"

mkdir "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
HOME="$tmp/home" XDG_DATA_HOME="" "$tmp/moved/games/ringfall" --headless --seed 1 --frames 30 --dump dump.json
grep -q '"Tap from the moved tree"' dump.json || { echo "the moved program did not read the moved data"; exit 1; }
test -s "$tmp/home/.local/share/ringfall/prefs.db" || { echo "no save under \$HOME/.local/share/ringfall"; exit 1; }
echo "moved install plays"
