# The program's texts in other languages: translations/ondavel_LANGUAGE.ts in the tree, made into .qm
# catalogues beside the executable (and the tests') and installed to share/ondavel/translations.
# `cmake --build build --target ondavel_translations_update` brings the .ts files up to date with the
# sources (lupdate); a translator then fills in what is new, in Qt Linguist.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
# The tests check the catalogues with the same lupdate run (cached for their directory).
set(TRANSLATIONS ${PROJECT_SOURCE_DIR}/translations/ondavel_de.ts CACHE INTERNAL "")

# What lupdate reads: the sources, the panel file (lupdate knows it by the .ui name) and the build's
# one description, which the sources name only through a macro. The program's and the data files'
# texts are marked by their TranslatedText and Translate_Text calls.
set(translation_inputs ${PROJECT_BINARY_DIR}/translation_inputs)
foreach(panel_file ${PANEL_FILES})
  get_filename_component(panel_name ${panel_file} NAME_WE)
  configure_file(${PROJECT_SOURCE_DIR}/resources/${panel_file} ${translation_inputs}/${panel_name}.ui COPYONLY)
endforeach()
file(CONFIGURE OUTPUT ${translation_inputs}/description.cpp
  CONTENT "QT_TRANSLATE_NOOP(\"Application\", \"${APPLICATION_DESCRIPTION}\")\n")
set(LUPDATE_OPTIONS -silent -locations none -no-obsolete
  -tr-function-alias translate+=TranslatedText,translate+=Translate_Text,translate+=Translated CACHE INTERNAL "")
set(LUPDATE_SOURCES ${PROJECT_SOURCE_DIR}/src/runtime ${PROJECT_SOURCE_DIR}/src/ui ${PROJECT_SOURCE_DIR}/src/signal
  ${translation_inputs}/Ondavel.ui ${translation_inputs}/Measurements.ui ${translation_inputs}/Spectrum.ui
  ${translation_inputs}/description.cpp CACHE INTERNAL "")
add_custom_target(ondavel_translations_update
  COMMAND Qt6::lupdate ${LUPDATE_OPTIONS} ${LUPDATE_SOURCES} -ts ${TRANSLATIONS}
  COMMENT "Updating ${TRANSLATIONS}" VERBATIM)

set(qm_files)
# Ninja makes an output's folder by itself; Make does not.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/translations ${PROJECT_BINARY_DIR}/tests/translations)
foreach(ts ${TRANSLATIONS})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${PROJECT_BINARY_DIR}/translations/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
    # The tests' executables look beside themselves, as the program does.
    COMMAND ${CMAKE_COMMAND} -E copy ${qm} ${PROJECT_BINARY_DIR}/tests/translations/${name}.qm
    DEPENDS ${ts} VERBATIM)
  list(APPEND qm_files ${qm})
endforeach()
add_custom_target(ondavel_translations ALL DEPENDS ${qm_files})
install(FILES ${qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/${DESKTOP_NAME}/translations)
