# Compiler, linker and cache choices shared by every target.

find_program(ZF_CCACHE ccache)
if(ZF_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZF_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZF_CCACHE})
endif()

find_program(ZF_MOLD mold)
if(ZF_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Thin archives: a library names its objects instead of holding a second copy of them (hundreds of MB under the
# sanitizers), which every build would write again.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

add_compile_options(-Wall -Wextra)

# Warnings that point at real faults: a virtual function hidden by an overload in a derived class, an override
# without "override" (it silently stops overriding when the base changes), an "else" that binds to the inner "if"
# (an EXPECT_* macro under an unbraced "if" is one), overlapping restrict arguments, an aggregate initialised
# without all its fields. The sanitized build (scripts/test, CI) makes them errors, so new ones cannot land.
set(ZF_RISK_WARNINGS overloaded-virtual suggest-override dangling-else restrict missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang has no check of overlapping restrict arguments. It reports a missing "override" beside one that is
  # present even without suggest-override, under its own name.
  list(REMOVE_ITEM ZF_RISK_WARNINGS restrict)
  list(APPEND ZF_RISK_WARNINGS inconsistent-missing-override)
  # GCC's flow warnings (maybe-uninitialized, class-memaccess, stringop-*) have no clang namesakes; their nearest
  # counterparts are errors too: a variable read before it is set on some path, a vtable overwritten by
  # memset or memcpy, a copy that overflows its known-size buffer, an index past a fixed array's end. Clang has
  # no check of a memcpy into a class that is not trivially copyable (gcc's class-memaccess) unless the class has
  # virtual functions, nor of string reads past the end (stringop-overread). Its conditional-uninitialized is not
  # named: it reports reads that the conditions before them rule out (TBlockList::insert's block start).
  list(APPEND ZF_RISK_WARNINGS uninitialized sometimes-uninitialized
       dynamic-class-memaccess nontrivial-memaccess fortify-source array-bounds)
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual;-Wsuggest-override>")
  if(ZF_SANITIZE)
    foreach(warning ${ZF_RISK_WARNINGS})
      add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Werror=${warning}>")
    endforeach()
  endif()
endif()

# GCC leaves float-cast-overflow out of "undefined": a double from a file turned into an integer it does not fit
# is as undefined as any other check, so it is named on its own.
if(ZF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Line tables are all a sanitizer report or a backtrace needs to name file and line; full debug information
# (locals, types) triples the objects and the link for every build. -DZF_FULL_DEBUG=ON brings it back for a
# person stepping through the code.
option(ZF_FULL_DEBUG "Full debug information in Debug builds" OFF)
if(NOT ZF_FULL_DEBUG)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_DEBUG "${CMAKE_${lang}_FLAGS_DEBUG}")
  endforeach()
endif()

if(ZF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZF_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage for libFuzzer in every library; the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # Fuzzing wants coverage and the sanitizers' checks, not the last bit of speed: -O1 builds much cheaper than
  # -O2, and line tables are all a sanitizer report needs to name file and line.
  add_compile_options(-O1 -gline-tables-only)
endif()
