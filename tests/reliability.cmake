# Reliability: the program under thousands of random user actions, and faults from outside it (files
# that change or vanish under it, a display that goes away).

# The data-file routines against files that other processes change while they are read.
add_executable(test_file_faults reliability/test_file_faults.cpp)
target_link_libraries(test_file_faults PRIVATE ondavel_signal load_oracle temp_files GTest::gtest_main)
gtest_discover_tests(test_file_faults DISCOVERY_MODE PRE_TEST)

if(ONDAVEL_GUI)
  # A long random session through real Qt events; ONDAVEL_SESSION_SEED and ONDAVEL_SESSION_ACTIONS
  # replay or shorten it.
  add_gui_test(test_random_session reliability/test_random_session.cpp)
  # The display going away: the real program on a private Xvfb, watched through xcb.
  add_gui_test(test_gui_faults reliability/test_gui_faults.cpp)
  add_dependencies(test_gui_faults ondavel)
  find_library(XCB_LIBRARY xcb)
  find_path(XCB_INCLUDE_DIR xcb/xcb.h)
  if(XCB_LIBRARY AND XCB_INCLUDE_DIR)
    target_include_directories(test_gui_faults PRIVATE ${XCB_INCLUDE_DIR})
    target_link_libraries(test_gui_faults PRIVATE ${XCB_LIBRARY})
    target_compile_definitions(test_gui_faults PRIVATE HAVE_XCB)
  endif()
endif()
