# Writes the version source the program is built with: the semantic version, and the commit when
# the sources are a git checkout of their own (a tarball has none). Run at every build; the file
# changes only when the commit does, so only it recompiles.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUT=... -P BuildVersion.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
  # Sources unpacked inside some other checkout are not that checkout's commit.
  if(rc EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" src)
    if(top STREQUAL src)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=7 HEAD
                      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
endif()
string(CONCAT text "// Made by cmake/BuildVersion.cmake.\n#include \"app/Version.h\"\n\n"
            "const char* SemanticVersion() { return \"${VERSION}\"; }\n"
            "const char* BuildCommit() { return \"${commit}\"; }\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
