# What the desktop knows of the program beside its executable: the desktop entry, the data files' MIME
# type, the software-centre metadata and the manual page. Included from src/, where the program is built.
set(APPSTREAM_ID example.ondavel.Ondavel)

install(FILES ${PROJECT_SOURCE_DIR}/resources/ondavel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/ondavel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${DESKTOP_NAME}.xml)
# The metainfo names a home page and a screenshot only where the packager gives real ones: validators
# fetch them, and a placeholder fails.
set(ONDAVEL_HOMEPAGE_URL "" CACHE STRING "The program's home page, named in the AppStream metainfo")
set(ONDAVEL_SCREENSHOT_URL "" CACHE STRING "A screenshot of the program (PNG), named in the AppStream metainfo")
set(METAINFO_URLS "")
if(ONDAVEL_HOMEPAGE_URL)
  string(REPLACE "&" "&amp;" url "${ONDAVEL_HOMEPAGE_URL}")
  string(APPEND METAINFO_URLS "  <url type=\"homepage\">${url}</url>\n")
endif()
if(ONDAVEL_SCREENSHOT_URL)
  string(REPLACE "&" "&amp;" url "${ONDAVEL_SCREENSHOT_URL}")
  string(APPEND METAINFO_URLS "  <screenshots>\n    <screenshot type=\"default\">\n"
    "      <caption>A noisy sine of period 125, zoomed in</caption>\n"
    "      <caption xml:lang=\"de\">Ein verrauschter Sinus der Periode 125, vergrößert</caption>\n"
    "      <image>${url}</image>\n    </screenshot>\n  </screenshots>\n")
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/ondavel.metainfo.xml.in ${PROJECT_BINARY_DIR}/${APPSTREAM_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, made from the program's own --help and --version (in the untranslated texts) and
# resources/ondavel.h2m.in, so that it names whatever options the program takes. Dated by the release,
# not the build, and gzipped without a name or time stamp, so that every build makes the same bytes.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(manual ${PROJECT_BINARY_DIR}/ondavel.1)
  set(PANEL_DIRECTORY ${CMAKE_INSTALL_FULL_DATADIR}/${DESKTOP_NAME}) # where this install puts the panel
  configure_file(${PROJECT_SOURCE_DIR}/resources/ondavel.h2m.in ${PROJECT_BINARY_DIR}/ondavel.h2m @ONLY)
  set(release_time 1797595200) # the release date in resources/debian/changelog
  add_custom_command(OUTPUT ${manual}.gz
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANGUAGE= SOURCE_DATE_EPOCH=${release_time}
            ${HELP2MAN} --no-info --no-discard-stderr --section=1
            --include=${PROJECT_BINARY_DIR}/ondavel.h2m --output=${manual} $<TARGET_FILE:ondavel>
    COMMAND gzip -9nf ${manual}
    DEPENDS ondavel ${PROJECT_BINARY_DIR}/ondavel.h2m VERBATIM)
  add_custom_target(ondavel_manual ALL DEPENDS ${manual}.gz)
  install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no manual page is made (Debian: apt-get install help2man)")
endif()
