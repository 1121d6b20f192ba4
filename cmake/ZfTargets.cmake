# One static library per folder, one GoogleTest program per folder's tests/.

# A test's path into the source tree: ZF_X=${ZF_SOURCE_PATH}("folder/file") in a test program's definitions.
set(ZF_SOURCE_PATH ::zf::testkit::SourcePath)

# Compiling a target's files in batches spares reading the same headers once per file. Each batch is a
# generated file that includes its members by their path inside the tree, so no batch names the clone and
# clones still share cache entries. 1 compiles every file on its own (to find a clash between two files).
set(ZF_UNITY_BATCH 8 CACHE STRING "Source files of a target compiled together")
if(ZF_UNITY_BATCH GREATER 1 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes a batch's members for headers and warns of every class (each test of a fixture) that derives
  # from a file-local one.
  add_compile_options(-Wno-subobject-linkage)
endif()

# The batches of <target>'s <sources> (sorted, so a batch is the same in every clone), into <out>. A file
# whose source property ZF_UNITY_ALONE is set (in its folder's CMakeLists.txt) is compiled on its own.
function(zf_unity_batches target sources out)
  if(ZF_UNITY_BATCH LESS_EQUAL 1)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  set(alone "")
  foreach(source ${sources})
    get_source_file_property(flag ${source} ZF_UNITY_ALONE)
    if(flag)
      list(APPEND alone ${source})
    endif()
  endforeach()
  if(alone)
    list(REMOVE_ITEM sources ${alone})
  endif()
  list(SORT sources)
  list(LENGTH sources count)
  set(batches "")
  set(index 0)
  set(start 0)
  while(start LESS count)
    math(EXPR stop "${start} + ${ZF_UNITY_BATCH} - 1")
    if(stop GREATER_EQUAL count)
      math(EXPR stop "${count} - 1")
    endif()
    set(content "")
    foreach(i RANGE ${start} ${stop})
      list(GET sources ${i} source)
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
      string(APPEND content "#include \"${path}\"\n")
    endforeach()
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
    list(APPEND batches ${batch})
    math(EXPR index "${index} + 1")
    math(EXPR start "${stop} + 1")
  endwhile()
  set(${out} ${batches} ${alone} PARENT_SCOPE)
endfunction()

# The sanitized build links each library once, as a shared object, instead of into each of some fifty programs:
# a statically linked sanitized program holds its own copy of every library's code and of the sanitizers' data
# for each check (200-700 MB a program). Release builds stay static: one self-contained program, no start-up cost
# of relocations.
if(ZF_SANITIZE)
  set(ZF_SHARED_DEFAULT ON)
else()
  set(ZF_SHARED_DEFAULT OFF)
endif()
option(ZF_SHARED_LIBS "Link the project's libraries as shared objects" ${ZF_SHARED_DEFAULT})
if(ZF_SHARED_LIBS)
  set(ZF_LIBRARY_KIND SHARED)
else()
  set(ZF_LIBRARY_KIND STATIC)
endif()

# zf_library(<name> [DEPS <targets>...])
# Builds zf_<name> from every .cpp in the calling folder.
function(zf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder that holds only headers so far.
    add_library(zf_${name} INTERFACE)
    target_include_directories(zf_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(zf_${name} INTERFACE ${ARG_DEPS})
    target_compile_features(zf_${name} INTERFACE cxx_std_20)
    return()
  endif()
  zf_unity_batches(zf_${name} "${sources}" sources)
  add_library(zf_${name} ${ZF_LIBRARY_KIND} ${sources})
  target_include_directories(zf_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zf_${name} PUBLIC ${ARG_DEPS})
  # The headers need C++20: a program that links a library gets the standard with it.
  target_compile_features(zf_${name} PUBLIC cxx_std_20)
endfunction()

# Every test program compiles against one precompiled header (GoogleTest, GoogleMock, the standard library and
# the runtime's and test kit's most used headers: parsing took a quarter of a test batch's compile, a tenth with
# it), made once by zf_test_pch and reused by the others (REUSE_FROM: the same compiler flags). The headers are
# named in angle brackets, so the generated header names no clone's path and a fresh clone gets the header from
# the shared cache (scripts/cache-env lets it). GCC needs the header before any other: the test kit's
# source_path.h, which every test source gets, comes with it. OFF compiles without it (to find an include a
# source forgot).
option(ZF_PCH "Precompiled header for the test programs" ON)
set(ZF_TEST_PCH_HEADERS
  <algorithm> <atomic> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <functional> <map> <memory> <set>
  <sstream> <string> <thread> <vector>
  <gtest/gtest.h> <gmock/gmock.h>
  <rtl/exceptions.h> <rtl/memory_stream.h> <rtl/string_list.h> <rtl/string_stream.h> <rtl/string_utils.h>
  <rtl/object.h> <rtl/file_stream.h> <rtl/main_queue.h>
  <testkit/source_path.h> <testkit/temp_dir.h> <testkit/run_tool.h>)

# The target that makes the test programs' precompiled header (an empty source compiled with it), made in the
# top folder (CMakeLists.txt). GCC's comes from CMake's own precompiled headers. Clang's is made by
# cmake/ZfClangPch.sh, the target's compiler launcher, from the prelude (zf_test_prelude) in place of the empty
# source, and is the target's object (ZF_CLANG_PCH, in the build folder): CMake's would name the clone's paths
# inside, so no other clone would find the header, or any test object made with it, in the shared cache.
set(ZF_CLANG_PCH CMakeFiles/zf_test_pch.dir/zf_test_pch.cpp.o)
function(zf_test_pch_target)
  if(TARGET zf_test_pch)
    return()
  endif()
  set(anchor ${PROJECT_BINARY_DIR}/zf_test_pch.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Compiled only to make the test programs' precompiled header.\n")
  add_library(zf_test_pch OBJECT ${anchor})
  target_link_libraries(zf_test_pch PRIVATE zf_rtl GTest::gtest GTest::gmock)
  target_include_directories(zf_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(zf_test_pch PRIVATE ${ZF_TEST_PCH_HEADERS})
  else()
    zf_test_prelude(prelude)
    set_target_properties(zf_test_pch PROPERTIES
      CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/ZfClangPch.sh;${PROJECT_SOURCE_DIR};${prelude};${ZF_CCACHE}")
    set_source_files_properties(${anchor} PROPERTIES OBJECT_DEPENDS
      "${prelude};${PROJECT_SOURCE_DIR}/cmake/ZfClangPch.sh")
  endif()
  # Many test programs get -pthread (so _REENTRANT) from the desktop libraries' pkg-config flags; a header made
  # without it would not be used there, so every test program and the header have it.
  target_compile_options(zf_test_pch PRIVATE -pthread)
endfunction()

# The test programs' common headers in one header of the build folder, from which cmake/ZfClangPch.sh makes
# clang's precompiled header; its path in <result>.
function(zf_test_prelude result)
  set(prelude ${PROJECT_BINARY_DIR}/zf_test_prelude.h)
  list(TRANSFORM ZF_TEST_PCH_HEADERS PREPEND "#include " OUTPUT_VARIABLE lines)
  list(JOIN lines "\n" lines)
  # Written only when its text changes, so calling this for every test target costs nothing.
  file(CONFIGURE OUTPUT ${prelude} CONTENT "#pragma once\n${lines}\n")
  set(${result} ${prelude} PARENT_SCOPE)
endfunction()

# The tests of <target> from every .cpp in the calling folder's <folder>/, compiled against zf_<name>, the test
# kit and GoogleTest into the object library <target>; nothing when the folder has none. Answers in <result>
# whether it was made. The objects link into their group's program (zf_test_programs): the folders of one
# top-level folder share a program, or, with <alone>, the folder has one of its own (its tests install something
# for the whole program, such as a GoogleTest environment, that its neighbours must not get).
function(zf_test_program name target folder deps alone display result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT ZF_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  zf_unity_batches(${target} "${sources}" sources)
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE zf_${name} zf_testkit ${deps} GTest::gtest GTest::gmock)
  # Paths into the source tree go through testkit/source_path.h, so no compile line names the clone.
  file(RELATIVE_PATH data ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data)
  if(ZF_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # CMake adds -Winvalid-pch: a header the compiler cannot use (flags that differ from zf_test_pch's) is said.
    target_precompile_headers(${target} REUSE_FROM zf_test_pch)
    target_compile_options(${target} PRIVATE -pthread)
  elseif(ZF_PCH)
    # Clang's header, named through the build folder as it was made (cmake/ZfClangPch.sh). Clang's dependency
    # files list the headers in it but not the header itself, so its users name it.
    target_compile_options(${target} PRIVATE -pthread "SHELL:-include-pch /proc/self/cwd/${ZF_CLANG_PCH}")
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${PROJECT_BINARY_DIR}/${ZF_CLANG_PCH})
  else()
    target_compile_options(${target} PRIVATE -include testkit/source_path.h)
  endif()
  target_compile_definitions(${target} PRIVATE "ZF_TEST_DATA=${ZF_SOURCE_PATH}(\"${data}\")")

  file(RELATIVE_PATH tests ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(alone)
    set(group ${name})
    zf_test_program_dir(home ALONE)
  else()
    zf_test_program_dir(home)
    get_filename_component(group ${home} NAME)
  endif()
  set(labels ${name})
  if(display)
    string(APPEND group "_gui")
    list(APPEND labels gui)
  endif()
  get_property(groups GLOBAL PROPERTY ZF_TEST_GROUPS)
  if(NOT group IN_LIST groups)
    set_property(GLOBAL APPEND PROPERTY ZF_TEST_GROUPS ${group})
    set_property(GLOBAL PROPERTY ZF_TEST_GROUP_HOME_${group} ${home})
    set_property(GLOBAL PROPERTY ZF_TEST_GROUP_DISPLAY_${group} ${display})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZF_TEST_GROUP_OBJECTS_${group} ${target})
  set_target_properties(${target} PROPERTIES ZF_TEST_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  # Each suite keeps the labels and the working folder of the folder its cases are in (ZfTestSuites.cmake).
  list(JOIN labels "," labels)
  set_property(GLOBAL APPEND PROPERTY ZF_TEST_GROUP_FOLDERS_${group} "${tests}|${labels}|${CMAKE_CURRENT_BINARY_DIR}")
  set(${result} TRUE PARENT_SCOPE)
endfunction()

# zf_test_program_dir(<out> [ALONE]): the folder of the build that the calling folder's test program is made in
# (see zf_test_program), for what its tests look for beside the program.
function(zf_test_program_dir out)
  file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT "ALONE" IN_LIST ARGN)
    string(REGEX REPLACE "/.*" "" here "${here}")
  endif()
  set(${out} ${PROJECT_BINARY_DIR}/${here} PARENT_SCOPE)
endfunction()

# The test programs, made once every folder has added its tests (the end of the top-level CMakeLists.txt): one
# for each group of zf_test_program, <group>_tests, in the group's folder of the build. Fewer, larger programs
# link the sanitized libraries far fewer times; each suite still runs as a test of its own.
function(zf_test_programs)
  get_property(groups GLOBAL PROPERTY ZF_TEST_GROUPS)
  foreach(group ${groups})
    get_property(objects GLOBAL PROPERTY ZF_TEST_GROUP_OBJECTS_${group})
    get_property(folders GLOBAL PROPERTY ZF_TEST_GROUP_FOLDERS_${group})
    get_property(home GLOBAL PROPERTY ZF_TEST_GROUP_HOME_${group})
    get_property(display GLOBAL PROPERTY ZF_TEST_GROUP_DISPLAY_${group})
    set(program ${group}_tests)
    add_executable(${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${home})
    # A support source that a folder takes from another folder's tests (a shared fixture) links once: not at all
    # when that folder is in the group (its own objects hold it), else with the first folder that takes it.
    set(folders_here "")
    foreach(object ${objects})
      get_target_property(folder ${object} ZF_TEST_FOLDER)
      list(APPEND folders_here ${folder})
    endforeach()
    set(shared "")
    foreach(object ${objects})
      get_target_property(own ${object} ZF_TEST_FOLDER)
      get_target_property(sources ${object} SOURCES)
      set(kept "")
      foreach(source ${sources})
        get_filename_component(folder ${source} DIRECTORY)
        if(source IN_LIST shared OR (NOT folder STREQUAL own AND folder IN_LIST folders_here))
          continue()
        endif()
        if(NOT source MATCHES "_batches/batch_[0-9]+\\.cpp$" AND NOT folder STREQUAL own)
          list(APPEND shared ${source})
        endif()
        list(APPEND kept ${source})
      endforeach()
      set_property(TARGET ${object} PROPERTY SOURCES ${kept})
      target_link_libraries(${program} PRIVATE ${object})
    endforeach()
    target_link_libraries(${program} PRIVATE GTest::gtest_main)
    # A sanitized position-independent program carries millions of relocations (a pointer in every check's
    # record) that each start must apply; a fixed-address test program links smaller and starts sooner.
    target_link_options(${program} PRIVATE -no-pie)
    zf_register_suites(${program} "${folders}" ${display})
  endforeach()
endfunction()

# Registers <target>'s GoogleTest suites with CTest when CTest starts (cmake/ZfTestSuites.cmake), one test per
# suite (or per part of a long one), with the labels and working folder of the test folder its cases are in
# (<folders>: "folder/tests|label,label|working folder" entries); <display> says whether each needs an X display
# (it gets an Xvfb server of its own). The timeout only stops a hung suite: a suite runs many cases, on a machine that
# may be busy.
function(zf_register_suites target folders display)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_listing.txt)
  # The program lists its suites once linked, in the build's parallel jobs rather than one after another when
  # CTest starts.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DZF_LIST_ONLY=ON "-DZF_EXE=$<TARGET_FILE:${target}>" -DZF_LISTING=${listing}
            -DZF_WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/ZfTestSuites.cmake
    VERBATIM)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(ZF_EXE [==[$<TARGET_FILE:${target}>]==])
set(ZF_INCLUDE [==[${include_file}]==])
set(ZF_TARGET ${target})
set(ZF_RUNNER [==[${PROJECT_SOURCE_DIR}/cmake/ZfRunSuite.sh]==])
set(ZF_LISTING [==[${listing}]==])
set(ZF_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(ZF_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ZF_FOLDERS [==[${folders}]==])
set(ZF_TIMEOUT 900)
set(ZF_DISPLAY ${display})
set(ZF_COSTS [==[${PROJECT_SOURCE_DIR}/cmake/ZfSuiteCosts.txt]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/ZfTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# zf_tests(<name> [ALONE] [DEPS <targets>...])
# Compiles the tests of every .cpp in the calling folder's tests/ into zf_<name>_tests, for the program of its
# group (see zf_test_program), and registers their suites.
function(zf_tests name)
  cmake_parse_arguments(ARG "ALONE" "" "DEPS" ${ARGN})
  zf_test_program(${name} zf_${name}_tests tests "${ARG_DEPS}" "${ARG_ALONE}" FALSE made)
endfunction()

# zf_gui_tests(<name> [ALONE] [DEPS <targets>...])
# As zf_tests, from the calling folder's tests_gui/: tests that need a display, in a program of their own for
# the group. Labelled "gui" (and <name>); each suite runs on an Xvfb display of its own, so suites run side by
# side without sharing pointer, focus, grabs or clipboard.
function(zf_gui_tests name)
  cmake_parse_arguments(ARG "ALONE" "" "DEPS" ${ARGN})
  zf_test_program(${name} zf_${name}_gui_tests tests_gui "${ARG_DEPS}" "${ARG_ALONE}" TRUE made)
endfunction()
