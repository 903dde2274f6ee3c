#!/usr/bin/env bash
# Builds the .deb (debian/, debhelper, the distribution's hardening flags) and the .tar.gz (CPack,
# from the Release build) into build/package/: package.sh [JOBS]
# The .deb builds in a copy of the sources under build/package/, kept between runs so that only
# what changed is compiled again; lintian must report no errors or warnings on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
root=$PWD
jobs=${1:-$(nproc)}
version=0.9.0
if [ -f VERSION ]; then version=$(head -n1 VERSION | tr -d '[:space:]'); fi
out=$root/build/package
stage=$out/ringfall-$version
mkdir -p "$stage"

# The sources as git sees them (committed or not, ignored files left out), with their times kept
# so that the package's build folder rebuilds only what changed.
find "$stage" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | xargs -0 -I{} sh -c 'test -e "{}" && printf "%s\0" "{}"' |
    tar -cf - --null -T - | tar -xf - -C "$stage"
else
  tar -cf - --exclude=./build --exclude=./.git . | tar -xf - -C "$stage"
fi

# The package's changelog carries the one version; its date is the last commit's, so that the
# same sources give the same package.
when=$(git log -1 --format=%aD 2>/dev/null || date -R)
cat >"$stage/debian/changelog" <<EOF
ringfall ($version) unstable; urgency=medium

  * Release $version.

 -- Ringfall developers <maintainers@ringfall.invalid>  $when
EOF

start=$(date +%s)
(cd "$stage" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -nc -us -uc >"$out/deb-build.log" 2>&1) || {
  tail -n 40 "$out/deb-build.log"
  echo "package: the .deb did not build (whole log in $out/deb-build.log)"
  exit 1
}
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$out/ringfall_${version}_${arch}.deb
echo "package: $deb ($(($(date +%s) - start)) s)"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb"
else
  echo "package: lintian is not installed (bash scripts/setup.sh), the .deb is unchecked"
fi

# The tarball reuses the Release build (the one the tests run on), building only what it installs.
release=$root/build/release
if [ ! -f "$release/CMakeCache.txt" ]; then
  cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$release" --parallel "$jobs" --target ringfall ringfall_data ringfall_install_files >/dev/null
(cd "$release" && cpack -G TGZ -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
echo "package: $out/ringfall-$version-linux-$(uname -m).tar.gz"
