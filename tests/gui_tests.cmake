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
  ONDAVEL_BINARY="$<TARGET_FILE:ondavel>")

# Qt's offscreen screen is 800×600 unless told otherwise; the first window is made to fit the screen, so
# the tests give it room for the window's own size, also at twice the scale.
set(OFFSCREEN_PLATFORM "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/support/offscreen_screen.json")

function(add_gui_test name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:ondavel_program_for_tests>)
  target_link_libraries(${name} PRIVATE gui_test_support)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${OFFSCREEN_PLATFORM}")
endfunction()

add_gui_test(test_runtime runtime/test_panels.cpp runtime/test_controls.cpp runtime/test_graph.cpp
  runtime/test_file_dialog.cpp runtime/test_settings.cpp runtime/test_icon_theme_misses.cpp)
# The graph's history of views alone, with no widgets.
add_executable(test_view_history runtime/test_view_history.cpp)
target_link_libraries(test_view_history PRIVATE ondavel_runtime GTest::gtest_main)
gtest_discover_tests(test_view_history DISCOVERY_MODE PRE_TEST)
add_gui_test(test_program ui/test_program.cpp ui/test_file_dialogs.cpp ui/test_load_routes.cpp ui/test_exit_codes.cpp
  runtime/test_hostile_panels.cpp)
add_dependencies(test_program ondavel)
add_gui_test(test_plot_window ui/plot_window_support.cpp ui/plot_window_support.h ui/test_plot_window.cpp
  ui/test_graph_navigation.cpp ui/test_graph_redraw.cpp)
add_gui_test(test_session ui/test_session.cpp)
# Typed numbers again under a locale whose decimal mark is a comma.
add_test(NAME decimal_comma_under_de_DE
  COMMAND $<TARGET_FILE:test_session> --gtest_filter=Session.EitherDecimalMark*:Session.ATypedValueOutOfRange*)
set_tests_properties(decimal_comma_under_de_DE PROPERTIES
  ENVIRONMENT "${OFFSCREEN_PLATFORM};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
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

# The real executable's command line; FILE and a missing file on a private X display; the first window
# on a small screen at twice the scale.
add_test(NAME command_line_options COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> options)
add_test_on_x(NAME command_line_file SCREEN 1280x900 TOOLS xdotool
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> file)
add_test_on_x(NAME first_window_fits_a_small_screen_at_scale_2 SCREEN 1600x1000 TOOLS xdotool
  ENVIRONMENT QT_SCALE_FACTOR=2
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/command_line.sh $<TARGET_FILE:ondavel> fits)

# Installed into a temporary prefix, the program starts from anywhere and quits through its Exit item.
add_test_on_x(NAME installed_program_starts_from_anywhere SCREEN 1280x900 TOOLS xdotool
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_program_starts.sh ${PROJECT_BINARY_DIR})

# The program under test looks for its panel beside the executable, as it does when installed.
configure_file(${PROJECT_SOURCE_DIR}/resources/Ondavel.uir ${CMAKE_CURRENT_BINARY_DIR}/Ondavel.uir COPYONLY)
