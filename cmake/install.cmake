# Installing Pixalto like a Linux program, and its Debian package.
#
#   <prefix>/lib/pixalto/     the program folder: pixalto, its modules, gfx/ and the manual
#   <prefix>/bin/pixalto      a link to the program
#   <prefix>/share/applications/pixalto.desktop, the hicolor icons, man1/pixalto.1.gz
#
# The program finds its modules, theme packs and manual in its own folder (the
# folder of /proc/self/exe, through the link), so the folder moves as a whole.
include(GNUInstallDirs)

set(PIXALTO_PROGRAM_DIR "lib/pixalto")
# The program and its modules are built into the top of the build folder.
set(PIXALTO_BUILD_FOLDER "${CMAKE_BINARY_DIR}")

# The generator of the option reference: the man page and the manual list the
# options from the program's own tables, so they cannot drift from them.
file(GLOB pixalto_reference_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/reference/*.cpp")
add_executable(pixalto_reference ${pixalto_reference_sources})
target_include_directories(pixalto_reference PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(pixalto_reference PRIVATE pixalto_cli)
set_target_properties(pixalto_reference PROPERTIES OUTPUT_NAME pixalto-reference)

set(PIXALTO_INSTALLED_FOLDER "${CMAKE_INSTALL_PREFIX}/${PIXALTO_PROGRAM_DIR}/")
set(PIXALTO_DOCS_OUT "${CMAKE_BINARY_DIR}/docs")
file(GLOB pixalto_manual_pictures CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/pictures/*")
add_custom_command(
  OUTPUT "${PIXALTO_DOCS_OUT}/pixalto.1" "${PIXALTO_DOCS_OUT}/pixalto.1.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PIXALTO_DOCS_OUT}"
  COMMAND pixalto_reference roff "${PROJECT_SOURCE_DIR}/docs/pixalto.1.in" "${PIXALTO_DOCS_OUT}/pixalto.1"
          "${PROJECT_SOURCE_DIR}/docs/pictures" "${PIXALTO_INSTALLED_FOLDER}"
  COMMAND gzip -9nfk "${PIXALTO_DOCS_OUT}/pixalto.1"
  DEPENDS pixalto_reference "${PROJECT_SOURCE_DIR}/docs/pixalto.1.in"
  COMMENT "Man page pixalto(1)")
# The manual goes beside the program in the build tree too, so that the Help
# menu of a program run from the build folder finds it.
add_custom_command(
  OUTPUT "${PIXALTO_BUILD_FOLDER}/pixalto-manual.html"
  COMMAND pixalto_reference html "${PROJECT_SOURCE_DIR}/docs/pixalto-manual.html.in"
          "${PIXALTO_BUILD_FOLDER}/pixalto-manual.html" "${PROJECT_SOURCE_DIR}/docs/pictures"
          "${PIXALTO_INSTALLED_FOLDER}"
  DEPENDS pixalto_reference "${PROJECT_SOURCE_DIR}/docs/pixalto-manual.html.in" ${pixalto_manual_pictures}
  COMMENT "User manual pixalto-manual.html")
add_custom_target(pixalto_docs ALL DEPENDS "${PIXALTO_DOCS_OUT}/pixalto.1.gz" "${PIXALTO_BUILD_FOLDER}/pixalto-manual.html")

install(TARGETS pixalto RUNTIME DESTINATION "${PIXALTO_PROGRAM_DIR}")
install(TARGETS pixalto_drawing pixalto_desktop LIBRARY DESTINATION "${PIXALTO_PROGRAM_DIR}")
install(FILES "${PIXALTO_BUILD_FOLDER}/pixalto-manual.html" DESTINATION "${PIXALTO_PROGRAM_DIR}")
# The archive preset, a profile for preservation copies, beside the program.
install(FILES packaging/archive.ini DESTINATION "${PIXALTO_PROGRAM_DIR}")
# Theme packs made by the build, when there are any.
install(DIRECTORY "${PIXALTO_BUILD_FOLDER}/gfx" DESTINATION "${PIXALTO_PROGRAM_DIR}" OPTIONAL
  FILES_MATCHING PATTERN "*.zip")
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pixalto\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"../${PIXALTO_PROGRAM_DIR}/pixalto\" \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link} -> ../${PIXALTO_PROGRAM_DIR}/pixalto\")
")
install(FILES packaging/pixalto.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons" OPTIONAL)
install(FILES "${PIXALTO_DOCS_OUT}/pixalto.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The Debian package: ./scripts/package.sh builds pixalto_2.9_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixalto)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter for PCX pictures")
set(CPACK_PACKAGE_DESCRIPTION "Pixalto reads PCX pictures and writes them as PNG, TIFF, JPEG, WebP and many other formats, \
resized, adjusted, framed and watermarked on the way. It has a desktop window and a console face.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.corvane.example/pixalto/")
# Library dependencies come from dpkg-shlibdeps; fontconfig, which the program
# opens at run time to look up a watermark's font, and the fonts that
# watermarks and the screenshot mode resolve through it are added by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfontconfig1, fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
