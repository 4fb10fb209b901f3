# terrix_warnings(target): the warning set of every target of our own.
function(terrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(TERRIX_SANITIZE)
    # g++ 12 reports false "may be used uninitialized" inside libstdc++ (std::regex,
    # std::function) once the sanitizers' instrumentation is in.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# terrix_unit_test(name SOURCES... LIBS...): a GoogleTest executable registered with CTest
# under the label "unit".
function(terrix_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  terrix_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60)
endfunction()
