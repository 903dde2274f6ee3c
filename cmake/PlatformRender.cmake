# Drawing, text and sound for rf_platform: SDL2_ttf for labels, libunibreak for where their lines
# may break, GL headers for the renderer, libpng for screenshots.
# GL entry points are resolved at run time through SDL, so nothing links against libGL; at run
# time Mesa's EGL/GL/GLES libraries serve both a desktop window and the offscreen driver.
# May be included before or after rf_platform is defined.
find_package(SDL2_ttf REQUIRED)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
if(EMSCRIPTEN)
  # The browser's sysroot has GLES headers only; the renderer's one header of GL types and entry
  # points is Khronos' own, the same as the desktop's, copied from the host (libgl-dev).
  find_path(RINGFALL_HOST_GLCOREARB_DIR GL/glcorearb.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(RINGFALL_GLCOREARB_DIR ${CMAKE_BINARY_DIR}/gl-headers)
  file(COPY ${RINGFALL_HOST_GLCOREARB_DIR}/GL/glcorearb.h DESTINATION ${RINGFALL_GLCOREARB_DIR}/GL)
  file(COPY ${RINGFALL_HOST_GLCOREARB_DIR}/KHR/khrplatform.h DESTINATION ${RINGFALL_GLCOREARB_DIR}/KHR)
else()
  find_path(RINGFALL_GLCOREARB_DIR GL/glcorearb.h REQUIRED)
endif()

function(ringfall_platform_render)
  target_include_directories(rf_platform PUBLIC ${RINGFALL_GLCOREARB_DIR})
  target_link_libraries(rf_platform PUBLIC SDL2_ttf::SDL2_ttf PkgConfig::UNIBREAK PNG::PNG)
endfunction()

if(TARGET rf_platform)
  ringfall_platform_render()
else()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ringfall_platform_render)
endif()
