# Windows only: the resources compiled into a test program and read back as Windows reads them.
add_executable(test_resources windows/test_resources.cpp ${PROJECT_SOURCE_DIR}/resources/ondavel.rc)
target_compile_definitions(test_resources PRIVATE UNICODE _UNICODE
  ONDAVEL_ICON_FILE="${PROJECT_SOURCE_DIR}/resources/icons/ondavel.ico")
target_link_libraries(test_resources PRIVATE temp_files GTest::gtest_main version)
gtest_discover_tests(test_resources DISCOVERY_MODE PRE_TEST)
