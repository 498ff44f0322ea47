# Install rules: the game and the authors' tools in bin/, the sample game in
# share/velquor/, the documentation in share/doc/velquor/, plus what a
# desktop needs to list the game (menu entry, icons, AppStream metainfo,
# manual pages). `cmake --install` and the Debian package (cmake/Packaging.cmake)
# both use them.
include(GNUInstallDirs)

set(VELQUOR_APP_ID org.velquor.Velquor)
set(VELQUOR_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/velquor)

# The installed game finds its data from its own place: the path from bin/
# to share/velquor/ is built in, relative, so a prefix moved elsewhere as a
# whole still works.
file(RELATIVE_PATH velquor_assets_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${VELQUOR_INSTALL_ASSETS_DIR})
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  message(WARNING "Absolute install folders: the installed game finds its data only at ${velquor_assets_from_bin} relative to bin/")
endif()
set_property(SOURCE src/engine/platform/desktop/CommandLine.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS VELQUOR_INSTALLED_ASSETS_DIR="${velquor_assets_from_bin}")
# What --version tells besides the libraries' own answers.
set_property(SOURCE src/app/VersionText.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS VELQUOR_VERSION="${PROJECT_VERSION}" VELQUOR_MINIZIP_VERSION="${MINIZIP_VERSION}")

install(TARGETS velquor velquor-lint velquor-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The sample game; its icons go to the desktop's icon theme instead.
install(DIRECTORY assets/ DESTINATION ${VELQUOR_INSTALL_ASSETS_DIR} REGEX "/assets/icons$" EXCLUDE)
install(DIRECTORY assets/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md")

install(FILES packaging/${VELQUOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(velquor_packaging_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(packaging/${VELQUOR_APP_ID}.metainfo.xml.in ${velquor_packaging_out}/${VELQUOR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${velquor_packaging_out}/${VELQUOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog are installed compressed, as Debian wants
# them, without a name or time stamp in the gzip header, so the same source
# gives the same bytes.
find_program(VELQUOR_GZIP gzip REQUIRED)
function(velquor_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND ${VELQUOR_GZIP} -9 -n -c ${source}
    OUTPUT_FILE ${velquor_packaging_out}/${name}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${velquor_packaging_out}/${name}.gz DESTINATION ${destination})
endfunction()
foreach(page velquor.6 velquor-lint.1 velquor-script.1)
  string(REGEX REPLACE ".*\\." "" section ${page})
  configure_file(packaging/man/${page}.in ${velquor_packaging_out}/${page} @ONLY)
  velquor_install_gzipped(${velquor_packaging_out}/${page} ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
velquor_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})
