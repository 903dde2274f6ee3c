# Installs the game as the platform expects a game: the program in games/, its data in
# share/games/ringfall/, a desktop entry, icons, AppStream metadata and a manual page in
# section 6. `cpack` makes the tarball of the same tree.

# A cross build (the browser's) installs nothing: its program cannot run here to write the manual page.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
# Nor does the thread tree, whose program comes from the release tree's libraries.
get_target_property(RINGFALL_APP_IMPORTED rf_app IMPORTED)
if(RINGFALL_APP_IMPORTED)
  return()
endif()

# Debian keeps games in games/, not bin/; set before GNUInstallDirs gives its own default.
set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the program goes (relative to the prefix)")
include(GNUInstallDirs)
set(RINGFALL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/ringfall)
option(RINGFALL_INSTALL_LICENSE "Install LICENSE into the documentation folder (packages keep it their own way)" ON)

if(NOT RINGFALL_VERSION)
  if(PROJECT_VERSION)
    set(RINGFALL_VERSION ${PROJECT_VERSION})
  elseif(EXISTS ${CMAKE_SOURCE_DIR}/VERSION)
    file(STRINGS ${CMAKE_SOURCE_DIR}/VERSION RINGFALL_VERSION LIMIT_COUNT 1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)
  else()
    set(RINGFALL_VERSION 0.9.0)
  endif()
endif()
# The program finds the installed data relative to itself.
file(RELATIVE_PATH RINGFALL_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${RINGFALL_INSTALL_DATADIR})
target_compile_definitions(rf_app PRIVATE RINGFALL_INSTALLED_DATA="${RINGFALL_DATA_FROM_BIN}")

set(RINGFALL_ID com.ringfall.Ringfall)
set(RINGFALL_ICON_SIZES 16 32 48 64 128 256 512)

# The manual page: the options from what --help prints, so the two cannot drift apart.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/ringfall.6
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_manpage --program $<TARGET_FILE:ringfall>
          --version ${RINGFALL_VERSION} --out ${CMAKE_BINARY_DIR}/ringfall.6
  DEPENDS ringfall ${CMAKE_SOURCE_DIR}/tools/make_manpage
  COMMENT "Writing the manual page from --help")

# The icons, drawn from the first palette; the PNG sizes need rsvg-convert.
find_program(RINGFALL_RSVG rsvg-convert)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_outputs ${icon_dir}/${RINGFALL_ID}.svg)
set(icon_args)
if(RINGFALL_RSVG)
  foreach(size ${RINGFALL_ICON_SIZES})
    list(APPEND icon_outputs ${icon_dir}/${size}.png)
  endforeach()
  string(REPLACE ";" "," sizes "${RINGFALL_ICON_SIZES}")
  set(icon_args --rsvg ${RINGFALL_RSVG} --sizes ${sizes})
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed (apt-get install librsvg2-bin)")
endif()
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_icon --themes ${CMAKE_SOURCE_DIR}/data/themes.json
          --out ${icon_dir} ${icon_args}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_icon ${CMAKE_SOURCE_DIR}/data/themes.json
  COMMENT "Drawing the icons")

add_custom_target(ringfall_install_files ALL DEPENDS ${CMAKE_BINARY_DIR}/ringfall.6 ${icon_outputs})

install(TARGETS ringfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${RINGFALL_INSTALL_DATADIR} PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${RINGFALL_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${RINGFALL_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_dir}/${RINGFALL_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(RINGFALL_RSVG)
  foreach(size ${RINGFALL_ICON_SIZES})
    install(FILES ${icon_dir}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${RINGFALL_ID}.png)
  endforeach()
endif()
install(FILES ${CMAKE_BINARY_DIR}/ringfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(RINGFALL_INSTALL_LICENSE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The tarball: the same tree, under one folder named for the version.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME ringfall)
set(CPACK_PACKAGE_VERSION ${RINGFALL_VERSION})
set(CPACK_PACKAGE_VENDOR "Ringfall developers")
set(CPACK_PACKAGE_FILE_NAME ringfall-${RINGFALL_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
