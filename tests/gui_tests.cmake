# Tests of the run-time and the program through real Qt events.
find_package(Qt6 REQUIRED COMPONENTS Test Svg)

# The harness: brings up the run-time on the offscreen platform (unless told otherwise) and runs gtest.
add_library(gui_test_support STATIC support/gui_test_main.cpp support/gui_test_support.h
  support/installed_copy.cpp support/installed_copy.h)
target_include_directories(gui_test_support PUBLIC support)
target_link_libraries(gui_test_support PUBLIC test_support ondavel_program_for_tests Qt6::Test GTest::gtest)
target_compile_definitions(gui_test_support PUBLIC
  PANEL_FILE="${PROJECT_SOURCE_DIR}/resources/Ondavel.uir"
  FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/runtime/fixtures"
  ONDAVEL_BINARY="$<TARGET_FILE:ondavel>"
  ONDAVEL_WINDOW_LIBRARY="$<TARGET_FILE:ondavel_window>"
  ONDAVEL_SVG_MODULE="$<TARGET_FILE:ondavel_svg>")

# Qt's offscreen screen is 800×600 unless told otherwise; the first window is made to fit the screen, so
# the tests give it room for the window's own size, also at twice the scale.
set(OFFSCREEN_PLATFORM "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/support/offscreen_screen.json")

function(add_gui_test name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:ondavel_program_for_tests>)
  target_link_libraries(${name} PRIVATE gui_test_support)
  # A test left waiting (a modal dialog no one answers is failed by the harness after a minute) ends here.
  # WithoutFftw.* runs only where FFTW is hidden (spectrum_without_fftw_* below).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-WithoutFftw.*"
    PROPERTIES ENVIRONMENT "${OFFSCREEN_PLATFORM}" TIMEOUT 300)
endfunction()

add_gui_test(test_runtime runtime/panel_file/test_panels.cpp
  runtime/core/test_label_shapes.cpp
  runtime/window/test_controls.cpp runtime/window/test_file_dialog.cpp runtime/window/test_settings.cpp
  runtime/graph/test_graph.cpp runtime/graph/test_graph_export.cpp runtime/graph/test_icon_theme_misses.cpp)

# The code uic writes for the panel files, compiled against the custom widget header, beside the
# run-time's own reading of the same files.
set(UIC_FORMS ${PROJECT_SOURCE_DIR}/resources/Ondavel.uir ${PROJECT_SOURCE_DIR}/resources/Measurements.uir
  ${PROJECT_SOURCE_DIR}/resources/Spectrum.uir ${CMAKE_CURRENT_SOURCE_DIR}/runtime/fixtures/designer_saved.uir)
set(UIC_HEADERS)
foreach(form ${UIC_FORMS})
  get_filename_component(form_name ${form} NAME_WE)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/uic/ui_${form_name}.h)
  add_custom_command(OUTPUT ${header} COMMAND $<TARGET_FILE:Qt6::uic> ${form} -o ${header} DEPENDS ${form} Qt6::uic
    COMMENT "uic ${form_name}" VERBATIM)
  list(APPEND UIC_HEADERS ${header})
endforeach()
add_gui_test(test_uic_forms runtime/panel_file/test_uic_forms.cpp ${UIC_HEADERS})
target_include_directories(test_uic_forms PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/uic)
# A translation of some of the panel's texts, made by Qt's lrelease (qt6-l10n-tools) where it is installed.
find_package(Qt6 QUIET COMPONENTS LinguistTools)
set(PANEL_TRANSLATION "")
if(TARGET Qt6::lrelease)
  set(PANEL_TRANSLATION ${CMAKE_CURRENT_BINARY_DIR}/panel_de.qm)
  add_custom_command(OUTPUT ${PANEL_TRANSLATION}
    COMMAND Qt6::lrelease -silent ${CMAKE_CURRENT_SOURCE_DIR}/runtime/fixtures/panel_de.ts -qm ${PANEL_TRANSLATION}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/runtime/fixtures/panel_de.ts VERBATIM)
  target_sources(test_uic_forms PRIVATE ${PANEL_TRANSLATION})
endif()
target_compile_definitions(test_uic_forms PRIVATE PANEL_TRANSLATION="${PANEL_TRANSLATION}")
# Another run adding recent files, for test_runtime's test of two runs at once.
add_executable(recent_files_writer runtime/window/recent_files_writer.cpp)
target_link_libraries(recent_files_writer PRIVATE ondavel_runtime)
add_dependencies(test_runtime recent_files_writer)
target_compile_definitions(test_runtime PRIVATE RECENT_FILES_WRITER="$<TARGET_FILE:recent_files_writer>")
# The graph's history of views alone, with no widgets.
add_executable(test_view_history runtime/graph/test_view_history.cpp)
target_link_libraries(test_view_history PRIVATE ondavel_runtime GTest::gtest_main)
gtest_discover_tests(test_view_history DISCOVERY_MODE PRE_TEST)
add_gui_test(test_program ui/test_program.cpp ui/test_file_dialogs.cpp ui/test_load_routes.cpp ui/test_exit_codes.cpp
  ui/test_export_data.cpp
  runtime/panel_file/test_hostile_panels.cpp)
add_dependencies(test_program ondavel)
add_gui_test(test_plot_window ui/plot_window_support.cpp ui/plot_window_support.h ui/test_plot_window.cpp
  ui/test_graph_navigation.cpp ui/test_graph_redraw.cpp ui/test_reference.cpp
  ui/test_comparison.cpp ui/test_difference.cpp)
add_gui_test(test_session ui/test_session.cpp ui/test_control_routes.cpp)
add_gui_test(test_measurements ui/plot_window_support.cpp ui/plot_window_support.h ui/test_measurements.cpp)
target_link_libraries(test_measurements PRIVATE Qt6::Svg)
# Typed numbers again under a locale whose decimal mark is a comma.
add_test(NAME decimal_comma_under_de_DE
  COMMAND $<TARGET_FILE:test_session> --gtest_filter=Session.EitherDecimalMark*:Session.ATypedValueOutOfRange*:ControlRoutes.Typed*)
set_tests_properties(decimal_comma_under_de_DE PROPERTIES
  ENVIRONMENT "${OFFSCREEN_PLATFORM};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
# The spreadsheet's CSV under a locale that writes decimal commas, whatever the suite runs under.
add_test(NAME spreadsheet_csv_under_de_DE COMMAND $<TARGET_FILE:test_program> --gtest_filter=ExportData.ASpreadsheetCsv*)
set_tests_properties(spreadsheet_csv_under_de_DE PROPERTIES
  ENVIRONMENT "${OFFSCREEN_PLATFORM};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
# Numbers under a locale the C library does not have (nl_NL is not generated here; Qt knows it).
add_test(NAME one_locale_when_the_C_library_lacks_it
  COMMAND $<TARGET_FILE:test_session> --gtest_filter=ControlRoutes.TheFieldsAndTheStatusLine*)
set_tests_properties(one_locale_when_the_C_library_lacks_it PROPERTIES
  ENVIRONMENT "${OFFSCREEN_PLATFORM};LC_ALL=nl_NL.UTF-8;LANG=nl_NL.UTF-8")
# Qt knows every locale, the C library only those installed: numbers in one locale all the same.
add_test(NAME one_locale_under_a_locale_not_installed
  COMMAND $<TARGET_FILE:test_session> --gtest_filter=Session.TheFieldsAndTheStatusLineWriteNumbersInOneLocale)
set_tests_properties(one_locale_under_a_locale_not_installed PROPERTIES
  ENVIRONMENT "${OFFSCREEN_PLATFORM};LC_ALL=fr_FR.UTF-8;LANG=fr_FR.UTF-8")
target_link_libraries(test_plot_window PRIVATE Qt6::Svg) # to look at the exported SVG
# The graph on a screen of twice the density, and of one and a half.
add_test(NAME graph_at_scale_2
  COMMAND test_plot_window --gtest_filter=PlotWindow.TheLineIsOneLogicalPixelWide*:PlotWindow.EveryChangeShowsExactly*)
set_tests_properties(graph_at_scale_2 PROPERTIES ENVIRONMENT "${OFFSCREEN_PLATFORM};QT_SCALE_FACTOR=2")
add_test(NAME graph_redraw_at_scale_1_5
  COMMAND test_plot_window --gtest_filter=PlotWindow.EveryChangeShowsExactly*)
set_tests_properties(graph_redraw_at_scale_1_5 PROPERTIES ENVIRONMENT "${OFFSCREEN_PLATFORM};QT_SCALE_FACTOR=1.5")

# add_test_on_x(NAME name SCREEN WxH [TOOLS program...] [ENVIRONMENT var=value...] COMMAND command...): a
# test run on a private Xvfb display of that screen, through Qt's xcb platform.
function(add_test_on_x)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SCREEN" "TOOLS;ENVIRONMENT;COMMAND")
  add_test_needing(NAME ${arg_NAME} TOOLS xvfb-run ${arg_TOOLS}
    COMMAND xvfb-run -a -s "-screen 0 ${arg_SCREEN}x24 -nolisten tcp -noreset" ${arg_COMMAND})
  set(environment QT_QPA_PLATFORM=xcb ${arg_ENVIRONMENT})
  set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# The real window on a real X server.
add_executable(test_real_window ui/test_real_window.cpp $<TARGET_OBJECTS:ondavel_program_for_tests>)
target_link_libraries(test_real_window PRIVATE gui_test_support)
add_test_on_x(NAME real_window SCREEN 1280x900 COMMAND $<TARGET_FILE:test_real_window>)

# The window fitted to the screen it lands on: a remembered one on a small screen, and the layout at
# twice the scale on a 1280-pixel-wide screen.
add_executable(test_fitted_window ui/test_fitted_window.cpp $<TARGET_OBJECTS:ondavel_program_for_tests>)
target_link_libraries(test_fitted_window PRIVATE gui_test_support)
add_test_on_x(NAME window_fitted_to_a_small_screen SCREEN 1024x600 COMMAND $<TARGET_FILE:test_fitted_window>)
# In every shipped language: the layout within 640 logical pixels, and at twice the scale.
add_dependencies(test_fitted_window ondavel_translations)
set(shipped_languages en)
foreach(ts ${TRANSLATIONS})
  get_filename_component(name ${ts} NAME_WE)
  string(REPLACE "ondavel_" "" language ${name})
  list(APPEND shipped_languages ${language})
endforeach()
foreach(language ${shipped_languages})
  add_test_on_x(NAME window_fits_640_pixels_${language} SCREEN 1280x900 ENVIRONMENT ONDAVEL_TEST_LANGUAGE=${language}
    COMMAND $<TARGET_FILE:test_fitted_window> --gtest_filter=Layout.*)
  add_test_on_x(NAME window_fitted_at_scale_2_${language} SCREEN 1280x900
    ENVIRONMENT QT_SCALE_FACTOR=2 ONDAVEL_TEST_LANGUAGE=${language} COMMAND $<TARGET_FILE:test_fitted_window>)
endforeach()

# A real AT-SPI client on the real window, in a private D-Bus session.
add_test_on_x(NAME assistive_tools_over_at_spi SCREEN 1280x900 TOOLS xdotool dbus-run-session
  COMMAND dbus-run-session -- bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/assistive_tools.sh $<TARGET_FILE:ondavel>)

# The real executable under KDE's SVG-only Breeze icon theme: the toolbar's icons all come from it.
add_test_on_x(NAME toolbar_icons_from_breeze SCREEN 1280x900 TOOLS xdotool
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/desktop_icon_theme.sh $<TARGET_FILE:ondavel>)

# The real executable's command line; FILE and a missing file on a private X display; the first window
# on a small screen at twice the scale.
add_test(NAME command_line_options COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> options)
add_test(NAME command_line_batch COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> batch)
# Each file the batch line loads read once, counted by Linux. Not under the sanitizers: their runtime
# reads files of its own (the process's maps), more or fewer bytes as a run maps more or less.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test_needing(NAME command_line_reads_each_file_once TOOLS python3
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/ui/batch_reads.py $<TARGET_FILE:ondavel>
      ${CMAKE_CURRENT_BINARY_DIR}/command_line_reads)
endif()
# --compare's printed numbers against numpy's for the same references, and its exit codes.
add_test_needing(NAME command_line_compare TOOLS python3
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/ui/compare_batch.py $<TARGET_FILE:ondavel>
    ${CMAKE_CURRENT_SOURCE_DIR}/signal/fixtures/compare ${CMAKE_CURRENT_BINARY_DIR}/command_line_compare)
# Where FFTW cannot be loaded: a folder searched first (LD_LIBRARY_PATH) holds in its name a file that
# is no library (the loader stops there, as where none is installed), or a library without its calls.
set(WITHOUT_FFTW ${CMAKE_CURRENT_BINARY_DIR}/without_fftw)
file(WRITE ${WITHOUT_FFTW}/missing/libfftw3.so.3 "")
add_library(fftw_without_its_calls SHARED support/fftw_without_its_calls.cpp)
set_target_properties(fftw_without_its_calls PROPERTIES PREFIX lib OUTPUT_NAME fftw3 SUFFIX .so.3 NO_SONAME ON
  LIBRARY_OUTPUT_DIRECTORY ${WITHOUT_FFTW}/incomplete)
foreach(kind missing incomplete)
  add_test(NAME spectrum_without_fftw_${kind} COMMAND test_measurements --gtest_filter=WithoutFftw.*)
  set_tests_properties(spectrum_without_fftw_${kind} PROPERTIES
    ENVIRONMENT "${OFFSCREEN_PLATFORM};LD_LIBRARY_PATH=${WITHOUT_FFTW}/${kind}" TIMEOUT 300)
endforeach()
# --measure's printed numbers and --export-spectrum's file against numpy's for the same signals, also
# where FFTW cannot be loaded.
add_test_needing(NAME command_line_measure TOOLS python3
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/ui/measure_batch.py $<TARGET_FILE:ondavel>
    ${CMAKE_CURRENT_SOURCE_DIR}/signal/fixtures/measure ${CMAKE_CURRENT_BINARY_DIR}/command_line_measure
    ${WITHOUT_FFTW})
add_test_on_x(NAME command_line_file SCREEN 1280x900 TOOLS xdotool python3
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> file)
add_test_on_x(NAME settings_kept_in_a_sound_place_only SCREEN 1280x900 TOOLS xdotool
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/settings_place.sh $<TARGET_FILE:ondavel>)
add_test_on_x(NAME first_window_fits_a_small_screen_at_scale_2 SCREEN 1600x1000 TOOLS xdotool
  ENVIRONMENT QT_SCALE_FACTOR=2
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> fits)

# Installed into a temporary prefix, the program starts from anywhere and quits through its Exit item.
add_test_on_x(NAME installed_program_starts_from_anywhere SCREEN 1280x900 TOOLS xdotool
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_program_starts.sh ${PROJECT_BINARY_DIR})

# The program under test looks for its panel beside the executable, as it does when installed.
foreach(panel_file ${PANEL_FILES})
  configure_file(${PROJECT_SOURCE_DIR}/resources/${panel_file} ${CMAKE_CURRENT_BINARY_DIR}/${panel_file} COPYONLY)
endforeach()

# The real executable natively on Wayland, on a private headless weston, worked through AT-SPI.
add_test_needing(NAME wayland_on_headless_weston TOOLS weston dbus-run-session
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/wayland_session.sh $<TARGET_FILE:ondavel>)
set_tests_properties(wayland_on_headless_weston PROPERTIES SKIP_RETURN_CODE 77)

# The installed files the desktop reads, checked with its own tools.
add_test_needing(NAME desktop_integration
  TOOLS desktop-file-validate appstreamcli update-mime-database update-desktop-database gio xdg-mime man
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/desktop_integration.sh ${PROJECT_BINARY_DIR})
# Both install into the build's own manifest for a moment.
set_tests_properties(desktop_integration installed_program_starts_from_anywhere PROPERTIES RESOURCE_LOCK install_manifest)

# The program in German, its numbers in a German locale: a process of its own, as the language is
# chosen once when the run-time starts.
add_executable(test_translation ui/test_translation.cpp $<TARGET_OBJECTS:ondavel_program_for_tests>)
target_link_libraries(test_translation PRIVATE gui_test_support)
add_dependencies(test_translation ondavel_translations)
add_test(NAME german_translation COMMAND test_translation)
set_tests_properties(german_translation PROPERTIES
  ENVIRONMENT "${OFFSCREEN_PLATFORM};ONDAVEL_TEST_LANGUAGE=de;LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")

# Every text translated, none left over, placeholders kept (the lupdate run of cmake/translations.cmake).
add_test_needing(NAME translations_complete TOOLS python3
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/translations_check.py $<TARGET_FILE:Qt6::lupdate> ${TRANSLATIONS}
          ${LUPDATE_OPTIONS} ${LUPDATE_SOURCES})
