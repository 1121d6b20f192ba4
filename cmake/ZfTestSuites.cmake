# Run by CTest (through a test program's include file) before the tests: registers one test per GoogleTest suite
# of the program, which runs every case of that suite in one process. Starting a sanitized program costs far more
# than most cases take, so a process per case spent most of the test time on start-up; a failing case still shows
# by name in the output ("[  FAILED  ] Suite.Case"). For the same reason short suites of a program without a
# display run a few together, in one process and one test. ZfRunSuite.sh runs the test (and, when it fails, each
# case that did not pass again alone, to tell which fail on their own).
# A suite that ran long (ZfSuiteCosts.txt, seconds per suite of an earlier run) runs as several tests, each
# taking every N-th case, so that it does not hold up the end of the run; each test carries its cost, so that
# CTest starts the long ones first.
# The program lists its suites right after it is linked (ZF_LIST_ONLY, in the build, where programs link side
# by side), into ZF_LISTING; when that listing is missing or older than the program, the program is listed here.
# A program holds the tests of several folders (ZfTargets.cmake): each suite takes the labels and working folder
# of the folder its first case is in (the program's XML listing names each case's file), and short suites run
# together only with suites of their own folder, as they did when each folder had a program of its own.
# Expects ZF_EXE, ZF_RUNNER (ZfRunSuite.sh), ZF_TARGET, ZF_LISTING, ZF_LIST (the generated CTest script),
# ZF_WORKDIR, ZF_FOLDERS ("folder/tests|label,label|working folder" entries), ZF_TIMEOUT, ZF_DISPLAY (whether
# the suites need an X display of their own) and ZF_COSTS (ZfSuiteCosts.txt).

# A suite is split in parts of about this many seconds.
set(ZF_PART_SECONDS 15)
# Suites shorter than this many seconds (or not in ZfSuiteCosts.txt) run together, up to about this much a test.
set(ZF_GROUP_SECONDS 15)

# The program's listing as text, and as XML (which names each case's file) into ZF_LISTING.xml.
function(zf_list_suites out)
  execute_process(COMMAND "${ZF_EXE}" --gtest_list_tests "--gtest_output=xml:${ZF_LISTING}.xml"
                  WORKING_DIRECTORY "${ZF_WORKDIR}" TIMEOUT 60
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ZF_EXE} failed (${result}):\n${listing}")
  endif()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

if(ZF_LIST_ONLY)
  # Listing leaks nothing worth a check, and the build sets no suppressions for the system libraries.
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  zf_list_suites(listing)
  file(WRITE "${ZF_LISTING}" "${listing}")
  return()
endif()

if(NOT EXISTS "${ZF_EXE}")
  # As GoogleTest's own discovery does: a test that fails because the program was not built.
  add_test("${ZF_TARGET}_NOT_BUILT" "${ZF_TARGET}_NOT_BUILT")
  return()
endif()

# Writes ZF_LIST. A function, so that what it finds stays its own: CTest reads the include files of every
# program in one scope, where a name a program left behind would be taken for one of the next program's.
function(zf_write_list)
  if(EXISTS "${ZF_LISTING}" AND EXISTS "${ZF_LISTING}.xml" AND NOT "${ZF_EXE}" IS_NEWER_THAN "${ZF_LISTING}")
    file(READ "${ZF_LISTING}" listing)
  else()
    zf_list_suites(listing)
  endif()
  # Suite lines start in the first column and end their name with a "." ("Suite.", "Values/Suite.",
  # "Typed/0.  # TypeParam = int"); case lines are indented. What follows a "#" is a parameter's text.
  string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\. *$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set("ZF_CASES_${suite}" 0)
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR "ZF_CASES_${suite}" "${ZF_CASES_${suite}} + 1")
    endif()
  endforeach()

  # The test folders: their labels and working folders.
  set(folders "")
  foreach(entry IN LISTS ZF_FOLDERS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 folder)
    list(GET fields 1 labels)
    list(GET fields 2 workdir)
    list(APPEND folders "${folder}")
    string(REPLACE "," ";" "ZF_LABELS_${folder}" "${labels}")
    set("ZF_WORKDIR_${folder}" "${workdir}")
  endforeach()
  list(GET folders 0 first_folder)
  # Each suite's folder: that of its first case's file ("../../folder/tests/file.cpp").
  file(READ "${ZF_LISTING}.xml" xml)
  string(REGEX MATCHALL "<testsuite name=\"[^\"]*\"|<testcase [^>]* file=\"[^\"]*\"" items "${xml}")
  set(suite "")
  foreach(item IN LISTS items)
    if(item MATCHES "^<testsuite name=\"([^\"]*)\"")
      set(suite "${CMAKE_MATCH_1}")
    elseif(item MATCHES " file=\"([^\"]*)\"" AND NOT DEFINED "ZF_FOLDER_${suite}")
      string(REGEX REPLACE "^(\\.\\./|\\./)+" "" path "${CMAKE_MATCH_1}")
      get_filename_component(folder "${path}" DIRECTORY)
      list(FIND folders "${folder}" known)
      if(known GREATER_EQUAL 0)
        set("ZF_FOLDER_${suite}" "${folder}")
      endif()
    endif()
  endforeach()

  # "Suite seconds" lines; "#" starts a comment.
  file(STRINGS "${ZF_COSTS}" cost_lines REGEX "^[A-Za-z0-9_/]+ +[0-9.]+$")
  foreach(line IN LISTS cost_lines)
    string(REGEX MATCH "^([^ ]+) +([0-9.]+)$" _ "${line}")
    set("ZF_COST_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endforeach()

  set(runner "bash [==[${ZF_RUNNER}]==]")
  if(ZF_DISPLAY)
    string(APPEND runner " --display")
  endif()
  set(script "")
  # One test: <name> runs <suites> (joined by ":") of <folder> through the runner with <options>; <cost> in
  # seconds.
  function(zf_add name options suites folder cost)
    set(text "add_test([==[${name}]==] ${runner}${options} [==[${ZF_EXE}]==] [==[${suites}]==])\n")
    if(suites MATCHES "^DISABLED_|/DISABLED_")
      string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
    # A test whose every case skipped itself passes nothing: CTest shows it as skipped.
    string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ZF_WORKDIR_${folder}}]==] "
                       "LABELS [==[${ZF_LABELS_${folder}}]==] TIMEOUT ${ZF_TIMEOUT} SKIP_RETURN_CODE 77")
    if(cost)
      string(APPEND text " COST ${cost}")
    endif()
    set(script "${script}${text})\n" PARENT_SCOPE)
  endfunction()
  # The short suites gathered so far: their names (for the test's name, joined by "+"; for the runner by ":"),
  # their folder and their cost in tenths of a second.
  set(group "")
  set(group_folder "")
  set(group_tenths 0)
  macro(zf_add_group)
    if(NOT group STREQUAL "")
      list(JOIN group "+" group_name)
      list(JOIN group ":" group_suites)
      math(EXPR group_cost "(${group_tenths} + 9) / 10")
      zf_add("${group_name}" "" "${group_suites}" "${group_folder}" "${group_cost}")
      set(group "")
      set(group_tenths 0)
    endif()
  endmacro()
  math(EXPR group_limit "${ZF_GROUP_SECONDS} * 10")
  # Folder by folder, each folder's suites in the program's order: GoogleTest lists the parameterised suites of
  # every folder after all the others, and a folder's suites run together as they did in a program of its own.
  foreach(suite IN LISTS suites)
    if(NOT DEFINED "ZF_FOLDER_${suite}")
      set("ZF_FOLDER_${suite}" "${first_folder}")
    endif()
    list(APPEND "ZF_SUITES_${ZF_FOLDER_${suite}}" "${suite}")
  endforeach()
  set(ordered "")
  foreach(folder IN LISTS folders)
    list(APPEND ordered ${ZF_SUITES_${folder}})
  endforeach()
  foreach(suite IN LISTS ordered)
    set(folder "${ZF_FOLDER_${suite}}")
    set(cost "${ZF_COST_${suite}}")
    # Not in the costs file: under a second.
    set(tenths 5)
    if(cost MATCHES "^([0-9]+)\\.([0-9])$")
      math(EXPR tenths "${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
    endif()
    if(NOT ZF_DISPLAY AND tenths LESS group_limit AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
      if(NOT folder STREQUAL group_folder)
        zf_add_group()
        set(group_folder "${folder}")
      endif()
      list(APPEND group "${suite}")
      math(EXPR group_tenths "${group_tenths} + ${tenths}")
      if(NOT group_tenths LESS group_limit)
        zf_add_group()
      endif()
      continue()
    endif()
    set(parts 1)
    if(cost)
      string(REGEX REPLACE "\\..*" "" whole "${cost}")
      math(EXPR parts "(${whole} + ${ZF_PART_SECONDS} - 1) / ${ZF_PART_SECONDS}")
      if(parts GREATER "${ZF_CASES_${suite}}")
        set(parts "${ZF_CASES_${suite}}")
      endif()
      if(parts LESS 1)
        set(parts 1)
      endif()
    endif()
    if(parts EQUAL 1)
      zf_add("${suite}" "" "${suite}" "${folder}" "${cost}")
    else()
      set(part 0)
      while(part LESS parts)
        math(EXPR number "${part} + 1")
        math(EXPR part_cost "(${whole} + ${parts} - 1) / ${parts}")
        zf_add("${suite}:${number}/${parts}" " --shard ${part}/${parts}" "${suite}" "${folder}" "${part_cost}")
        math(EXPR part "${part} + 1")
      endwhile()
    endif()
  endforeach()
  zf_add_group()
  file(WRITE "${ZF_LIST}" "${script}")
endfunction()

if(NOT EXISTS "${ZF_LIST}" OR "${ZF_EXE}" IS_NEWER_THAN "${ZF_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${ZF_LIST}" OR "${ZF_COSTS}" IS_NEWER_THAN "${ZF_LIST}"
   OR "${ZF_INCLUDE}" IS_NEWER_THAN "${ZF_LIST}")
  zf_write_list()
endif()

include("${ZF_LIST}")
