# The Debian package that scripts/package makes: cpack -G DEB in a Release build configured for /usr.
# Its run-time dependencies are those dpkg-shlibdeps finds in the executable.

# What Debian asks of every package beside the program: the copyright file and the changelog, gzipped
# and reproducible (-n: no name or time stamp). The manual page is every install's (cmake/desktop.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ondavel)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/resources/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog VERBATIM)
add_custom_target(ondavel_package_docs ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ondavel RENAME changelog.Debian.gz)
if(NOT HELP2MAN)
  message(FATAL_ERROR "The package needs its manual page: install help2man")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ondavel maintainers <maintainers@ondavel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test signal generator: a sine of 500 samples, plotted and saved")
file(READ ${PROJECT_SOURCE_DIR}/resources/debian/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # ondavel_1.0-1_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened when a WAV file is first made and when a spectrum is first computed, so dpkg-shlibdeps does
# not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsndfile1, libfftw3-double3")
# Without Qt's Wayland platform a Wayland-only session falls back on XWayland, or has no display at all;
# without Qt's own translations its dialogs stay English beside the program's translated texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
