#!/usr/bin/env bash
# Builds the libraries of the browser build with Debian's emscripten, from Debian's own source
# packages, into a prefix (default build/web-deps): include/, lib/, lib/cmake/, lib/pkgconfig/.
#
#   bash scripts/web-deps.sh [-jN] [PREFIX]
#
# Installs the Debian packages it needs (only what is missing), adds a deb-src list for the
# machine's release when there is none, then builds each library that is missing or whose Debian
# version, build recipe or dependencies changed since the stamp in PREFIX/.ringfall/stamps.
# RINGFALL_WEB_CACHE=DIR keeps the built libraries (and emscripten's cache) in DIR, keyed by the
# Debian versions and the emscripten version, so a fresh clone only copies them.
# RINGFALL_WEB_JOBS (or -jN) sets the parallel jobs of each build (default: all cores).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${RINGFALL_WEB_JOBS:-$(nproc)}
prefix=""
for arg in "$@"; do
  case $arg in
    -j*) jobs=${arg#-j} ;;
    -h | --help)
      sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "web-deps: unknown option $arg" >&2
      exit 2
      ;;
    *) prefix=$arg ;;
  esac
done
prefix=$(realpath -m "${prefix:-${RINGFALL_WEB_PREFIX:-$root/build/web-deps}}")

log() { printf 'web-deps: %s\n' "$*" >&2; }
die() {
  log "$*"
  exit 1
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# --- Debian packages --------------------------------------------------------------------------
# emscripten brings clang, lld, binaryen, node and acorn; the rest unpack the sources and run the
# libraries' build systems (SQLite's amalgamation is made with the host compiler and tclsh).
# Debian's node warns on every run when the CA bundle is missing.
packages=(emscripten nodejs node-acorn ca-certificates dpkg-dev xz-utils bzip2 cmake ninja-build make pkg-config
  python3 gcc libc6-dev tcl)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  $sudo apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Source lists -----------------------------------------------------------------------------
# The machines list binary packages only. Add deb-src entries for the same URIs and suites, in a
# file of their own, the first time sources are wanted and none are known.
src_list=/etc/apt/sources.list.d/ringfall-web-src.sources
have_sources() { [ -n "$(apt-cache showsrc --only-source zlib 2>/dev/null | head -1)" ]; }
if ! have_sources; then
  if [ ! -f "$src_list" ]; then
    log "adding deb-src entries in $src_list"
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$src_list" ] && bash "$root/scripts/web/deb-src.sh" deb822 <"$f" >>"$tmp"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && bash "$root/scripts/web/deb-src.sh" oneline <"$f" >>"$tmp"
    done
    [ -s "$tmp" ] || die "found no Debian source list to copy"
    $sudo install -m 644 "$tmp" "$src_list"
    rm -f "$tmp"
    updated=0
  fi
  if [ $updated -eq 0 ]; then $sudo apt-get update -qq || log "apt-get update reported errors"; fi
  have_sources || die "apt knows no source packages even after apt-get update"
fi

# --- Emscripten environment -------------------------------------------------------------------
# shellcheck source=web/env.sh
. "$root/scripts/web/env.sh" "$prefix"
emver=$RINGFALL_WEB_EMSCRIPTEN_VERSION
toolchain=$root/cmake/web/toolchain.cmake

state=$prefix/.ringfall
work=$state/work
store=${RINGFALL_WEB_CACHE:+$(realpath -m "$RINGFALL_WEB_CACHE")}
mkdir -p "$state/stamps" "$work"
# One run at a time per prefix.
exec 9>"$state/lock"
flock 9
# Source choices are kept in the prefix and, with a cache, there too.
resolved_dirs=("$state/resolved")
[ -z "$store" ] || resolved_dirs+=("$store/resolved")
mkdir -p "${resolved_dirs[@]}"

# --- Source packages --------------------------------------------------------------------------
# A library comes from the first source package (and the highest version of it) that the mirror
# serves: security updates are not always there, and some packages are missing altogether. The
# choice is remembered against the versions apt listed, so later runs ask the mirror nothing.

# Versions of source package $1 that apt knows, highest first.
source_versions() {
  local vs v out=() i j t
  mapfile -t vs < <(apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -u)
  for v in "${vs[@]}"; do out+=("$v"); done
  for ((i = 0; i < ${#out[@]}; i++)); do
    for ((j = i + 1; j < ${#out[@]}; j++)); do
      if dpkg --compare-versions "${out[j]}" gt "${out[i]}"; then
        t=${out[i]}
        out[i]=${out[j]}
        out[j]=$t
      fi
    done
  done
  printf '%s\n' "${out[@]}"
}

# Downloads $1=$2 (package, version) into $3; fails when the mirror doesn't serve it.
download_source() {
  rm -rf "$3"
  mkdir -p "$3"
  if (cd "$3" && apt-get source --download-only -qq "$1=$2" >"$3/.log" 2>&1); then
    return 0
  fi
  log "  $1 $2: $(grep -m1 '^E:' "$3/.log" || echo 'download failed')"
  rm -rf "$3"
  return 1
}

# Sets src_pkg and src_ver for library $1 from candidate source packages $2...
resolve() {
  local lib=$1 p v cands=() sig d
  shift
  for p in "$@"; do
    while read -r v; do [ -n "$v" ] && cands+=("$p=$v"); done < <(source_versions "$p")
  done
  [ ${#cands[@]} -gt 0 ] || die "$lib: apt lists no source package among $*"
  sig="${cands[*]}"
  src_pkg=""
  for d in "${resolved_dirs[@]}"; do
    if [ -f "$d/$lib" ] && [ "$(sed -n 1p "$d/$lib")" = "$sig" ]; then
      src_pkg=$(sed -n 2p "$d/$lib")
      src_ver=$(sed -n 3p "$d/$lib")
      break
    fi
  done
  if [ -z "$src_pkg" ]; then
    for p in "${cands[@]}"; do
      if download_source "${p%%=*}" "${p#*=}" "$work/dl/$lib"; then
        src_pkg=${p%%=*}
        src_ver=${p#*=}
        break
      fi
    done
    [ -n "$src_pkg" ] || die "$lib: the mirror serves none of ${cands[*]}"
  fi
  for d in "${resolved_dirs[@]}"; do
    printf '%s\n%s\n%s\n' "$sig" "$src_pkg" "$src_ver" >"$d/$lib.$$"
    mv "$d/$lib.$$" "$d/$lib"
  done
}

# Unpacks the chosen source (with Debian's patches) into $1.
unpack_source() {
  local dl=$work/dl/$lib dsc
  if ! ls "$dl"/*.dsc >/dev/null 2>&1; then
    download_source "$src_pkg" "$src_ver" "$dl" || die "$lib: $src_pkg $src_ver is no longer served"
  fi
  dsc=$(ls "$dl"/*.dsc)
  rm -rf "$1"
  dpkg-source -x "$dsc" "$1" >"$1.unpack.log" 2>&1 || die "$lib: dpkg-source failed, see $1.unpack.log"
}

# --- Recipes ----------------------------------------------------------------------------------
# Each build_<lib> runs in a fresh folder with the source in ./src and installs into $prefix under
# DESTDIR=$stage. Their text is part of the stamp: editing one rebuilds that library and those
# built on it. $map keeps the build folder's path out of the objects (assert messages, file names
# in GoogleTest), so a library's bytes do not depend on where it was built.

cmake_build() {
  local src=$1
  shift
  # Through the environment: a -DCMAKE_CXX_FLAGS would replace the toolchain's -fexceptions.
  CFLAGS="$map" CXXFLAGS="$map" cmake -S "$src" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DRINGFALL_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >cmake.log 2>&1 ||
    {
      tail -30 cmake.log >&2
      return 1
    }
  cmake --build build --parallel "$jobs" >build.log 2>&1 || {
    grep -m20 -E 'error|Error' build.log >&2 || tail -30 build.log >&2
    return 1
  }
  DESTDIR=$stage cmake --install build >install.log 2>&1
}

# zlib's CMake file makes a static and a "shared" libz.a, which clash when emscripten turns shared
# into static; its configure script builds the static one alone.
build_zlib() {
  (cd src && CFLAGS="-O3 $map" emconfigure ./configure --static --prefix="$prefix" --libdir="$prefix/lib") \
    >configure.log 2>&1
  emmake make -C src -j"$jobs" libz.a >build.log 2>&1
  make -C src install DESTDIR="$stage" >install.log 2>&1
}

build_libpng() {
  cmake_build src -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF
}

# Against our zlib: FreeType's own copy lacks crc32_z, which the link then misses.
build_freetype() {
  cmake_build src -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  cmake_build src -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
}

# No threads in the browser build: SDL's generic thread stubs.
build_sdl2() {
  cmake_build src -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}

# A static-only SDL2_ttf defines SDL2_ttf::SDL2_ttf-static alone; SDL2 adds the plain name in that
# case, and so does this, for the game's target_link_libraries.
build_sdl2_ttf() {
  cmake_build src -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  cat >>"$stage$prefix/lib/cmake/SDL2_ttf/SDL2_ttfConfig.cmake" <<'EOF'

# Added by scripts/web-deps.sh: the plain target name for a static-only build.
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES "SDL2_ttf::SDL2_ttf-static")
endif()
EOF
}

# The amalgamation is generated with the host's compiler and tclsh, then compiled for the browser.
# Single-threaded, no extension loading; otherwise Debian's options that change what SQL does.
build_sqlite3() {
  mkdir -p amalg
  (cd amalg && ../src/configure --disable-tcl >configure.log 2>&1 && make -j"$jobs" sqlite3.c >make.log 2>&1)
  local opts=(-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_SECURE_DELETE
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_USE_URI=1
    -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ALLOW_ROWID_IN_VIEW)
  emcc "${opts[@]}" $map -c amalg/sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  local version
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' amalg/sqlite3.h)
  install -D -m 644 libsqlite3.a "$stage$prefix/lib/libsqlite3.a"
  install -D -m 644 amalg/sqlite3.h "$stage$prefix/include/sqlite3.h"
  install -D -m 644 src/src/sqlite3ext.h "$stage$prefix/include/sqlite3ext.h"
  mkdir -p "$stage$prefix/lib/pkgconfig"
  cat >"$stage$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

# Upstream's build is autotools; the library is a handful of C files, compiled here directly so
# the same recipe serves the standalone package and the copy that EFL's source carries.
build_libunibreak() {
  local dir
  dir=$(dirname "$(find src -name linebreak.c | head -1)")
  [ -f "$dir/linebreak.c" ] || return 1
  local c objs=()
  for c in "$dir"/*.c; do
    # Data tables that another file #includes are not units of their own.
    if grep -q "#include \"$(basename "$c")\"" "$dir"/*.c; then continue; fi
    case $(basename "$c") in *test* | *demo*) continue ;; esac
    emcc -O2 $map -I"$dir" -c "$c" -o "$(basename "${c%.c}").o"
    objs+=("$(basename "${c%.c}").o")
  done
  emar rcs libunibreak.a "${objs[@]}"
  install -D -m 644 libunibreak.a "$stage$prefix/lib/libunibreak.a"
  mkdir -p "$stage$prefix/include" "$stage$prefix/share/licenses/libunibreak"
  install -m 644 "$dir"/*.h "$stage$prefix/include/"
  install -m 644 "$dir"/LICEN[CS]E "$stage$prefix/share/licenses/libunibreak/" 2>/dev/null || true
  rm -f "$stage$prefix/include/emojidef.h" "$stage$prefix/include/test_skips.h"
  local version hex
  hex=$(sed -n 's/^#define UNIBREAK_VERSION *0x\([0-9a-fA-F]*\).*/\1/p' "$dir"/*.h | head -1)
  if [ -n "$hex" ]; then version=$((16#$hex >> 8)).$((16#$hex & 255)); else version=${src_ver%%-*}; fi
  mkdir -p "$stage$prefix/lib/pkgconfig"
  cat >"$stage$prefix/lib/pkgconfig/libunibreak.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libunibreak
Description: Unicode line and word breaking
Version: $version
Libs: -L\${libdir} -lunibreak
Cflags: -I\${includedir}
EOF
}

# gtest_disable_pthreads: the browser build is single-threaded.
build_googletest() {
  cmake_build src -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}

build_nlohmann_json() {
  cmake_build src -DJSON_BuildTests=OFF -DJSON_MultipleHeaders=ON -DJSON_Install=ON
}

# --- Stamps, cache and install ----------------------------------------------------------------

declare -A keys
common=$(printf '%s\n' "$(declare -f cmake_build)" "$(cat "$toolchain")")

# Prefix paths in installed text files (pkg-config, CMake config, sdl2-config) are swapped for a
# placeholder in the cache and back on install, so one cache serves clones in any folder.
placeholder=@RINGFALL_WEB_PREFIX@
sed_escape() { printf '%s' "$1" | sed 's/[\\|&]/\\&/g'; }

pack() { # $1: staged tree of the library under $prefix, made relocatable in place
  local tree=$1 f
  find "$tree" -name '*.la' -delete
  rm -rf "$tree/share/doc" "$tree/share/man"
  mkdir -p "$tree/.meta"
  : >"$tree/.meta/relocate"
  while IFS= read -r -d '' f; do
    sed -i "s|$(sed_escape "$prefix")|$placeholder|g" "$f"
    printf '%s\n' "${f#"$tree"/}" >>"$tree/.meta/relocate"
  done < <(grep -rlIZ --exclude-dir=.meta -F "$prefix" "$tree" || true)
}

installed_whole() { # every file of library $1's last install is still there
  local f
  [ -f "$state/stamps/$1.files" ] || return 1
  while IFS= read -r f; do [ -e "$prefix/$f" ] || return 1; done <"$state/stamps/$1.files"
}

unpack_into_prefix() { # $1: packed tree
  local tree=$1 lib=$2 f
  if [ -f "$state/stamps/$lib.files" ]; then
    while IFS= read -r f; do rm -f "$prefix/$f"; done <"$state/stamps/$lib.files"
  fi
  (cd "$tree" && find . -path ./.meta -prune -o \( -type f -o -type l \) -print | sed 's|^\./||') \
    >"$state/stamps/$lib.files.tmp"
  tar -C "$tree" --exclude=./.meta -cf - . | tar -C "$prefix" -xf -
  while IFS= read -r f; do
    [ -n "$f" ] && sed -i "s|$placeholder|$(sed_escape "$prefix")|g" "$prefix/$f"
  done <"$tree/.meta/relocate"
  mv "$state/stamps/$lib.files.tmp" "$state/stamps/$lib.files"
}

# lib  candidate source packages  : libraries it builds on
libs=(
  "zlib zlib :"
  "libpng libpng1.6 : zlib"
  "freetype freetype : zlib"
  "harfbuzz harfbuzz : freetype"
  "sdl2 libsdl2 :"
  "sdl2_ttf libsdl2-ttf : sdl2 freetype harfbuzz"
  "sqlite3 sqlite3 :"
  "libunibreak libunibreak efl :"
  "googletest googletest :"
  "nlohmann_json nlohmann-json3 :"
)

# The full Debian source of EFL is large; only its copy of libunibreak is wanted.
unpack_efl_libunibreak() {
  local dl=$work/dl/$lib orig
  if ! ls "$dl"/*.orig.tar.* >/dev/null 2>&1; then
    download_source "$src_pkg" "$src_ver" "$dl" || die "$lib: $src_pkg $src_ver is no longer served"
  fi
  orig=$(ls "$dl"/*.orig.tar.*)
  rm -rf "$1"
  mkdir -p "$1"
  tar -C "$1" --strip-components=1 -xf "$orig" --wildcards '*/src/static_libs/libunibreak/*'
}

total_start=$SECONDS
built=()
copied=()
for entry in "${libs[@]}"; do
  read -r -a head <<<"${entry%%:*}"
  read -r -a deps <<<"${entry#*:}"
  lib=${head[0]}
  resolve "$lib" "${head[@]:1}"
  depkeys=""
  for d in "${deps[@]}"; do depkeys+="$d=${keys[$d]} "; done
  recipe=$(declare -f "build_$lib")
  hash=$(printf '%s\n' "$lib" "$src_pkg=$src_ver" "$emver" "$recipe" "$common" "$depkeys" | sha256sum | cut -c1-16)
  key="$lib-${src_pkg}_${src_ver//[:~]/_}-$hash"
  keys[$lib]=$key

  if [ "$(cat "$state/stamps/$lib" 2>/dev/null || true)" = "$key" ] && installed_whole "$lib"; then
    continue
  fi
  cached=${store:+$store/libs/emscripten-${emver//[:~]/_}/$key}
  if [ -n "$cached" ] && [ -d "$cached" ]; then
    log "$lib: $src_pkg $src_ver from the cache"
    unpack_into_prefix "$cached" "$lib"
    echo "$key" >"$state/stamps/$lib"
    copied+=("$lib")
    continue
  fi

  log "$lib: building $src_pkg $src_ver"
  start=$SECONDS
  dir=$work/$lib
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$src_pkg" = efl ]; then
    unpack_efl_libunibreak "$dir/src"
  else
    unpack_source "$dir/src"
  fi
  stage=$dir/stage
  map="-ffile-prefix-map=$dir=."
  # Not in a condition: bash ignores set -e inside one, even in a subshell.
  set +e
  (
    set -e
    cd "$dir"
    "build_$lib"
  )
  rc=$?
  set -e
  [ $rc -eq 0 ] || die "$lib: build failed; logs in $dir"
  [ -d "$stage$prefix" ] || die "$lib: installed nothing"
  pack "$stage$prefix"
  if [ -n "$cached" ]; then
    # Another run may store the same entry meanwhile: copy aside, then rename if still absent.
    mkdir -p "$(dirname "$cached")"
    tmp=$(mktemp -d "$cached.XXXXXX")
    cp -a "$stage$prefix/." "$tmp/"
    [ -d "$cached" ] || mv -T "$tmp" "$cached"
    rm -rf "$tmp"
  fi
  unpack_into_prefix "$stage$prefix" "$lib"
  echo "$key" >"$state/stamps/$lib"
  rm -rf "$dir" "$work/dl/$lib"
  log "$lib: done in $((SECONDS - start)) s"
  built+=("$lib")
done

rm -rf "$work/dl"
[ ${#copied[@]} -eq 0 ] || log "copied ${copied[*]} from $store"
[ ${#built[@]} -eq 0 ] || log "built ${built[*]} in $((SECONDS - total_start)) s"
log "all libraries up to date in $prefix"
