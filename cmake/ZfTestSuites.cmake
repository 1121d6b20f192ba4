# Run by CTest (through a test program's include file) before the tests: lists the program's GoogleTest suites
# and registers one test per suite, which runs every case of that suite in one process. Starting a sanitized
# program costs far more than most cases take, so a process per case spent most of the test time on start-up;
# a failing case still shows by name in the suite's output ("[  FAILED  ] Suite.Case"). ZfRunSuite.sh runs the
# suite (and, when it fails, each case that did not pass again alone, to tell which fail on their own).
# Expects ZF_EXE, ZF_RUNNER (ZfRunSuite.sh), ZF_TARGET, ZF_LIST (the generated CTest script), ZF_WORKDIR,
# ZF_LABELS, ZF_TIMEOUT and ZF_LOCK (a resource lock, or empty).

if(NOT EXISTS "${ZF_EXE}")
  # As GoogleTest's own discovery does: a test that fails because the program was not built.
  add_test("${ZF_TARGET}_NOT_BUILT" "${ZF_TARGET}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${ZF_LIST}" OR "${ZF_EXE}" IS_NEWER_THAN "${ZF_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${ZF_LIST}")
  execute_process(COMMAND "${ZF_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${ZF_WORKDIR}" TIMEOUT 60
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ZF_EXE} failed (${result}):\n${listing}")
  endif()
  # Suite lines start in the first column and end their name with a "." ("Suite.", "Values/Suite.",
  # "Typed/0.  # TypeParam = int"); case lines are indented.
  string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." suite_lines "${listing}")
  set(script "")
  foreach(line IN LISTS suite_lines)
    string(REGEX REPLACE "^\n?([A-Za-z0-9_/]+)\\.$" "\\1" suite "${line}")
    string(APPEND script "add_test([==[${suite}]==] bash [==[${ZF_RUNNER}]==] [==[${ZF_EXE}]==] [==[${suite}]==])\n")
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
    # A suite whose every case skipped itself passes nothing: CTest shows it as skipped.
    string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ZF_WORKDIR}]==] "
                         "LABELS [==[${ZF_LABELS}]==] TIMEOUT ${ZF_TIMEOUT} "
                         "SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests]==]")
    if(ZF_LOCK)
      string(APPEND script " RESOURCE_LOCK ${ZF_LOCK}")
    endif()
    string(APPEND script ")\n")
  endforeach()
  file(WRITE "${ZF_LIST}" "${script}")
endif()

include("${ZF_LIST}")
