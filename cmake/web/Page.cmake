# The browser's page: index.html (web/shell.html with the loader), index.js, index.wasm and
# index.data (the data folder and the fonts, preloaded at /data), with LICENSES.txt beside them,
# all written to the tree's page/ folder. scripts/web.sh copies that folder to build/web/.

set(RINGFALL_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(RINGFALL_PAGE_DATA ${CMAKE_BINARY_DIR}/page-data)
include(${CMAKE_CURRENT_LIST_DIR}/Fonts.cmake)
set(_rf_face_files)
foreach(_face ${RINGFALL_PAGE_FACES})
  string(REPLACE "," ";" _files "${_face}")
  foreach(_file ${_files})
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "no ${_file}: install fonts-dejavu-core, fonts-droid-fallback and fonts-nanum")
    endif()
    list(APPEND _rf_face_files ${_file})
  endforeach()
endforeach()
find_program(RINGFALL_HB_SUBSET hb-subset REQUIRED)

# The data as the page ships it: the tables and texts (not the folder's README), and the fonts cut
# to the characters those texts use (the whole faces are about 10 MB, their subsets a few hundred KB).
file(GLOB RINGFALL_PAGE_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.csv ${CMAKE_SOURCE_DIR}/data/*.json)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page-data.staged
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RINGFALL_PAGE_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RINGFALL_PAGE_DATA}
  COMMAND ${CMAKE_COMMAND} -E copy ${RINGFALL_PAGE_DATA_FILES} ${RINGFALL_PAGE_DATA}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web/subset_fonts.py ${CMAKE_SOURCE_DIR}/data
          ${RINGFALL_PAGE_DATA} ${RINGFALL_PAGE_FACES}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${RINGFALL_PAGE_DATA}/fonts.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page-data.staged
  DEPENDS ${RINGFALL_PAGE_DATA_FILES} ${_rf_face_files} ${CMAKE_SOURCE_DIR}/scripts/web/subset_fonts.py
  COMMENT "Staging the page's data and cutting its fonts")
add_custom_target(ringfall_page_data DEPENDS ${CMAKE_BINARY_DIR}/page-data.staged)

# The licences of what the page carries: the game's, the fonts' and the linked libraries'.
add_custom_command(OUTPUT ${RINGFALL_PAGE_DIR}/LICENSES.txt
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web/licenses.sh ${RINGFALL_WEB_PREFIX} ${RINGFALL_PAGE_DIR}/LICENSES.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/licenses.sh ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Writing the page's licence notices")
add_custom_target(ringfall_page_licenses ALL DEPENDS ${RINGFALL_PAGE_DIR}/LICENSES.txt)

# EM_ASM's arguments are named $0, $1 …
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/platform/web/HostStorage.cpp
                            PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
set_target_properties(ringfall PROPERTIES
  OUTPUT_NAME index
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${RINGFALL_PAGE_DIR})
add_dependencies(ringfall ringfall_page_data)
# The data folder the desktop program finds beside itself is not part of the page: the page
# carries its own copy, preloaded.
# The objects are optimised as the build type says; the link's own pass (wasm-opt) at -O2 takes half
# the time of -O3 on two cores, for a wasm as small gzipped.
target_link_options(ringfall PRIVATE
  $<$<CONFIG:Release>:-O2>
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${RINGFALL_PAGE_DATA}@/data"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS','ccall']")
set_property(TARGET ringfall APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_BINARY_DIR}/page-data.staged)

# The same program for node, for seeded headless runs to compare with the desktop's: the desktop's
# loop, the host's files as they are (the data and the save where the options say). Not built with
# the page: `cmake --build build/web-build --target ringfall_node`, then
# `node --no-experimental-fetch build/web-build/ringfall_node.js --headless --seed 3 ...`.
add_executable(ringfall_node EXCLUDE_FROM_ALL src/app/main.cpp)
target_link_libraries(ringfall_node PRIVATE rf_app)
target_link_options(ringfall_node PRIVATE $<$<CONFIG:Release>:-O2> -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
