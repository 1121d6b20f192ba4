# Run by CTest (through a test program's include file) before the tests: lists the program's GoogleTest suites
# and registers one test per suite, which runs every case of that suite in one process. Starting a sanitized
# program costs far more than most cases take, so a process per case spent most of the test time on start-up;
# a failing case still shows by name in the suite's output ("[  FAILED  ] Suite.Case"). ZfRunSuite.sh runs the
# suite (and, when it fails, each case that did not pass again alone, to tell which fail on their own).
# A suite that ran long (ZfSuiteCosts.txt, seconds per suite of an earlier run) runs as several tests, each
# taking every N-th case, so that it does not hold up the end of the run; each test carries its cost, so that
# CTest starts the long ones first.
# Expects ZF_EXE, ZF_RUNNER (ZfRunSuite.sh), ZF_TARGET, ZF_LIST (the generated CTest script), ZF_WORKDIR,
# ZF_LABELS, ZF_TIMEOUT, ZF_DISPLAY (whether the suites need an X display of their own) and ZF_COSTS
# (ZfSuiteCosts.txt).

# A suite is split in parts of about this many seconds.
set(ZF_PART_SECONDS 15)

if(NOT EXISTS "${ZF_EXE}")
  # As GoogleTest's own discovery does: a test that fails because the program was not built.
  add_test("${ZF_TARGET}_NOT_BUILT" "${ZF_TARGET}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${ZF_LIST}" OR "${ZF_EXE}" IS_NEWER_THAN "${ZF_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${ZF_LIST}" OR "${ZF_COSTS}" IS_NEWER_THAN "${ZF_LIST}")
  execute_process(COMMAND "${ZF_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${ZF_WORKDIR}" TIMEOUT 60
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ZF_EXE} failed (${result}):\n${listing}")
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
  foreach(suite IN LISTS suites)
    set(cost "${ZF_COST_${suite}}")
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
    set(part 0)
    while(part LESS parts)
      if(parts EQUAL 1)
        set(name "${suite}")
        set(shard "")
        set(part_cost "${cost}")
      else()
        math(EXPR number "${part} + 1")
        set(name "${suite}:${number}/${parts}")
        set(shard " --shard ${part}/${parts}")
        math(EXPR part_cost "(${whole} + ${parts} - 1) / ${parts}")
      endif()
      string(APPEND script "add_test([==[${name}]==] ${runner}${shard} [==[${ZF_EXE}]==] [==[${suite}]==])\n")
      if(suite MATCHES "^DISABLED_|/DISABLED_")
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
      # A suite whose every case skipped itself passes nothing: CTest shows it as skipped.
      string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ZF_WORKDIR}]==] "
                           "LABELS [==[${ZF_LABELS}]==] TIMEOUT ${ZF_TIMEOUT} SKIP_RETURN_CODE 77")
      if(part_cost)
        string(APPEND script " COST ${part_cost}")
      endif()
      string(APPEND script ")\n")
      math(EXPR part "${part} + 1")
    endwhile()
  endforeach()
  file(WRITE "${ZF_LIST}" "${script}")
endif()

include("${ZF_LIST}")
