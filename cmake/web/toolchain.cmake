# Toolchain for the browser build: Debian's emscripten plus the libraries that scripts/web-deps.sh
# builds into a prefix.
#
#   bash scripts/web-deps.sh                       # once: toolchain and libraries
#   cmake -G Ninja -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/web/toolchain.cmake
#
# The prefix is RINGFALL_WEB_PREFIX (a -D setting, else the environment variable, else
# build/web-deps). find_package finds SDL2, SDL2_ttf, Freetype, harfbuzz, PNG, ZLIB, SQLite3, GTest
# and nlohmann_json there; pkg-config (pkg_check_modules) finds libunibreak and the rest.
# The emscripten environment (private config and cache, NODE_PATH) comes from scripts/web/env.sh and
# is passed to every compile and link through launchers, so a later `cmake --build` from a plain
# shell still uses it.

get_filename_component(_rf_web_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)

if(NOT RINGFALL_WEB_PREFIX)
  if(DEFINED ENV{RINGFALL_WEB_PREFIX} AND NOT "$ENV{RINGFALL_WEB_PREFIX}" STREQUAL "")
    set(RINGFALL_WEB_PREFIX "$ENV{RINGFALL_WEB_PREFIX}")
  else()
    set(RINGFALL_WEB_PREFIX "${_rf_web_root}/build/web-deps")
  endif()
endif()
# try_compile projects read the toolchain again, without the cache of the main project.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RINGFALL_WEB_PREFIX)

execute_process(
  COMMAND bash "${_rf_web_root}/scripts/web/env.sh" --print "${RINGFALL_WEB_PREFIX}"
  OUTPUT_VARIABLE _rf_web_env
  RESULT_VARIABLE _rf_web_env_result)
if(NOT _rf_web_env_result EQUAL 0)
  message(FATAL_ERROR "scripts/web/env.sh failed; run scripts/web-deps.sh first")
endif()
string(REPLACE "\n" ";" _rf_web_env "${_rf_web_env}")
set(_rf_web_launcher env)
foreach(_line IN LISTS _rf_web_env)
  if(_line MATCHES "^([A-Z_]+)=(.*)$")
    set(_name "${CMAKE_MATCH_1}")
    set(_value "${CMAKE_MATCH_2}")
    if(_name STREQUAL "RINGFALL_WEB_PREFIX")
      set(RINGFALL_WEB_PREFIX "${_value}")
    elseif(_name STREQUAL "RINGFALL_WEB_EMSCRIPTEN_VERSION")
      set(RINGFALL_WEB_EMSCRIPTEN_VERSION "${_value}")
    else()
      set(ENV{${_name}} "${_value}")
      list(APPEND _rf_web_launcher "${_name}=${_value}")
    endif()
  endif()
endforeach()

if(NOT EXISTS "${RINGFALL_WEB_PREFIX}/include")
  message(WARNING "${RINGFALL_WEB_PREFIX} has no libraries yet: run bash scripts/web-deps.sh")
endif()

# Node 18 and later try fetch() on the .wasm file next to the script, which fails for a path.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(RINGFALL_NODE NAMES node nodejs REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${RINGFALL_NODE};--no-experimental-fetch")
endif()

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

foreach(_lang C CXX)
  set(CMAKE_${_lang}_COMPILER_LAUNCHER ${_rf_web_launcher})
  set(CMAKE_${_lang}_LINKER_LAUNCHER ${_rf_web_launcher})
endforeach()

# The game throws and catches, so C++ is built with exceptions on throughout; single-threaded.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# SDL2's audio calls two JS helpers that emscripten 3.1.6 leaves out unless asked (the single quotes
# keep the shell off the dollar signs). An optimised .html output runs an HTML minifier that Debian's
# package lacks (emcc dies with a Python TypeError) unless MINIFY_HTML is off.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]' -sMINIFY_HTML=0")

# Ahead of emscripten's sysroot, whose sdl2-config.cmake asks for its SDL2 port (-sUSE_SDL=2), which
# downloads at build time.
list(PREPEND CMAKE_FIND_ROOT_PATH "${RINGFALL_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${RINGFALL_WEB_PREFIX}/lib/pkgconfig:${RINGFALL_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
