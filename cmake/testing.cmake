# harumo_add_test(<name> SOURCES <files...> LINK <targets...>)
# One GoogleTest executable, registered as one test. In the Windows cross build it runs under the
# cross-compiling emulator (Wine).
function(harumo_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest_main GTest::gmock harumo_warnings)
  add_test(NAME ${name} COMMAND ${name})
  # A test that hangs fails within minutes instead of holding CI for ctest's default 25.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
