# Sourced by the build scripts: the CMake options every tree of this machine gets, in the array
# build_options. Debian's ccache, when installed, caches the compiles (CCACHE_DIR says where);
# RINGFALL_CMAKE_OPTIONS adds options of the caller's (CI asks for unity builds).
build_options=()
if command -v ccache >/dev/null; then
  build_options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# shellcheck disable=SC2206
build_options+=(${RINGFALL_CMAKE_OPTIONS:-})
