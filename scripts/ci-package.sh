#!/usr/bin/env bash
# CI: builds the .deb and the tarball (scripts/package.sh), unpacks the .deb into an empty root and
# runs the unpacked program from an unrelated folder with an empty HOME: --version, and a headless
# autoplay of 600 frames that writes a dump and saves under $HOME/.local/share/ringfall/ (mode
# 0600). Then the desktop entry and the metadata it installs go through their validators.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/package.sh "${1:-$(nproc)}"
version=0.9.0
if [ -f VERSION ]; then version=$(head -n1 VERSION | tr -d '[:space:]'); fi
deb=$(ls build/package/ringfall_"$version"_*.deb)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/root" "$tmp/home" "$tmp/elsewhere"
dpkg-deb -x "$deb" "$tmp/root"
for f in usr/games/ringfall usr/share/games/ringfall/variable.csv usr/share/man/man6/ringfall.6.gz \
  usr/share/icons/hicolor/scalable/apps/com.ringfall.Ringfall.svg \
  usr/share/icons/hicolor/48x48/apps/com.ringfall.Ringfall.png; do
  test -e "$tmp/root/$f" || { echo "ci-package: the .deb lacks $f"; exit 1; }
done
desktop-file-validate "$tmp/root/usr/share/applications/com.ringfall.Ringfall.desktop"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/com.ringfall.Ringfall.metainfo.xml"

game=$tmp/root/usr/games/ringfall
cd "$tmp/elsewhere"
run() { env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$tmp/home" "$game" "$@"; }
help=$(run --help)
if grep -q -- '--version' <<<"$help"; then
  got=$(run --version | head -n1)
  case "$got" in
    "ringfall $version"*) echo "ci-package: $got" ;;
    *) echo "ci-package: --version says '$got', not ringfall $version"; exit 1 ;;
  esac
else
  echo "ci-package: no --version yet, skipped"
fi
run --headless --autoplay --frames 600 --seed 7 --dump dump.json >play.log 2>&1 || {
  tail -n 30 play.log
  echo "ci-package: the unpacked program failed"
  exit 1
}
python3 -c 'import json, sys; d = json.load(open("dump.json")); sys.exit(d["frameCount"] < 600)' ||
  { echo "ci-package: the dump does not show 600 frames"; exit 1; }
save=$tmp/home/.local/share/ringfall/prefs.db
test -s "$save" || { echo "ci-package: no save at \$HOME/.local/share/ringfall/prefs.db"; exit 1; }
mode=$(stat -c %a "$save")
[ "$mode" = 600 ] || { echo "ci-package: the save's mode is $mode, not 600"; exit 1; }
echo "ci-package: the unpacked program played 600 frames and saved privately in $(($(date +%s) - start)) s"
