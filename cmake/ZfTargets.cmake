# One static library per folder, one GoogleTest program per folder's tests/.

# zf_library(<name> [DEPS <targets>...])
# Builds zf_<name> from every .cpp in the calling folder.
function(zf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(zf_${name} STATIC ${sources})
  target_include_directories(zf_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zf_${name} PUBLIC ${ARG_DEPS})
endfunction()

# zf_tests(<name> [DEPS <targets>...] [GUI])
# Builds zf_<name>_tests from every .cpp in the calling folder's tests/ and registers its cases.
function(zf_tests name)
  if(NOT ZF_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target zf_${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE zf_${name} zf_testkit ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE ZF_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set(labels ${name})
  if(ARG_GUI)
    list(APPEND labels gui)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()
