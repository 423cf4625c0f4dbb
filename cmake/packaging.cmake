# The Debian package that scripts/package makes: cpack -G DEB in a Release build configured for /usr.
# Its run-time dependencies are those dpkg-shlibdeps finds in the executable.

# What Debian asks of every package beside the program: the copyright file, the changelog and a manual
# page, the last two gzipped and reproducible (-n: no name or time stamp).
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ondavel)
foreach(file changelog ondavel.1)
  set(gzipped ${PROJECT_BINARY_DIR}/${file}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/resources/debian/${file} > ${gzipped}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/${file} VERBATIM)
  list(APPEND gzipped_files ${gzipped})
endforeach()
add_custom_target(ondavel_package_docs ALL DEPENDS ${gzipped_files})
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ondavel
        RENAME changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/ondavel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
