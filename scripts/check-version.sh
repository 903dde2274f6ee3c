#!/usr/bin/env bash
# Fails when a file that states the version disagrees with VERSION, the one source: the newest
# entry of CHANGELOG.md and, where they exist, of debian/changelog and of the AppStream metadata's
# releases.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(head -n1 VERSION | tr -d '[:space:]')
status=0
bad() {
  echo "check-version: $1"
  status=1
}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$ ]] ||
  bad "VERSION holds '$version', not a semantic version"

# "## 0.9.0 - date" (or "## [0.9.0]"): the first such heading is the newest release.
newest=$(sed -n -E 's/^## \[?([0-9][^] ]*)\]?.*/\1/p' CHANGELOG.md | head -n1)
[ "$newest" = "$version" ] || bad "CHANGELOG.md's newest entry is '${newest:-none}', VERSION says $version"

# "ringfall (0.9.0-1) unstable; urgency=medium": the upstream part, before the Debian revision.
if [ -f debian/changelog ]; then
  deb=$(head -n1 debian/changelog | sed -n -E 's/^[^ ]+ \(([^)]*)\).*/\1/p')
  deb=${deb#*:}
  deb=${deb%-*}
  [ "$deb" = "$version" ] || bad "debian/changelog's newest entry is '${deb:-none}', VERSION says $version"
fi

# <release version="0.9.0" …>: the first listed is the newest.
while IFS= read -r -d '' meta; do
  rel=$(grep -o -m1 -E '<release[^>]*version="[^"]*"' "$meta" | sed -E 's/.*version="([^"]*)".*/\1/' || true)
  [ "$rel" = "$version" ] || bad "$meta's newest release is '${rel:-none}', VERSION says $version"
done < <(git ls-files -z --cached --others --exclude-standard '*.metainfo.xml' '*.appdata.xml' '*.metainfo.xml.in')

[ $status -eq 0 ] && echo "check-version: $version everywhere"
exit $status
