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

function(add_gui_test name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:ondavel_program_for_tests>)
  target_link_libraries(${name} PRIVATE gui_test_support)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

add_gui_test(test_runtime runtime/test_panels.cpp runtime/test_controls.cpp runtime/test_graph.cpp
  runtime/test_file_dialog.cpp)
add_gui_test(test_program ui/test_program.cpp ui/test_file_dialogs.cpp ui/test_exit_codes.cpp
  runtime/test_hostile_panels.cpp)
add_dependencies(test_program ondavel)
add_gui_test(test_plot_window ui/test_plot_window.cpp)
target_link_libraries(test_plot_window PRIVATE Qt6::Svg) # to look at the exported SVG

# The real window on a real X server: a private Xvfb display for the run.
add_executable(test_real_window ui/test_real_window.cpp $<TARGET_OBJECTS:ondavel_program_for_tests>)
target_link_libraries(test_real_window PRIVATE gui_test_support)
add_test_needing(NAME real_window TOOLS xvfb-run
  COMMAND xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp -noreset" $<TARGET_FILE:test_real_window>)
set_tests_properties(real_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")

# Installed into a temporary prefix, the program starts from anywhere and quits through its Exit item.
add_test_needing(NAME installed_program_starts_from_anywhere TOOLS xvfb-run xdotool
  COMMAND xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp -noreset"
          bash ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_program_starts.sh ${PROJECT_BINARY_DIR})
set_tests_properties(installed_program_starts_from_anywhere PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")

# The program under test looks for its panel beside the executable, as it does when installed.
configure_file(${PROJECT_SOURCE_DIR}/resources/Ondavel.uir ${CMAKE_CURRENT_BINARY_DIR}/Ondavel.uir COPYONLY)
