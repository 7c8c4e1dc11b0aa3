# Helpers shared by the folders' CMakeLists.

# zoreza_unity_sources(<out-var> <name> <sources>... [COMPILED_BY <target>])
# The files to compile for the sources of target <name> (or of the target
# COMPILED_BY names, its batches keeping <name>). With ZOREZA_UNITY on, the
# sources are compiled a few at a time: scripts/unity-batches groups them
# into batches that keep each file's own names apart (see that script), each
# batch one file that includes its members. The sources stay in the target,
# for editors, as headers; the batches join it at the end of configuring
# (zoreza_unity_batches), when one run of the script has grouped the sources
# of every target and written their batches. Without ZOREZA_UNITY (or with a
# single source) the sources stand as they are.
function(zoreza_unity_sources out target)
  cmake_parse_arguments(ARG "" "COMPILED_BY" "" ${ARGN})
  set(srcs ${ARG_UNPARSED_ARGUMENTS})
  list(LENGTH srcs count)
  if(NOT ZOREZA_UNITY OR count LESS 2)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  set(compiled_by ${target})
  if(ARG_COMPILED_BY)
    set(compiled_by ${ARG_COMPILED_BY})
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  file(MAKE_DIRECTORY ${dir})
  list(SORT srcs)
  # The sources go to the script in a file: a long target would pass the
  # command line's limit.
  string(REPLACE ";" "\n" listing "${srcs}")
  file(CONFIGURE OUTPUT ${dir}/sources.txt CONTENT "${listing}\n")
  set_property(GLOBAL APPEND PROPERTY ZOREZA_UNITY_TARGETS ${target})
  set_property(GLOBAL PROPERTY ZOREZA_UNITY_${target} ${compiled_by} ${dir} ${ZOREZA_UNITY_LINES})
  set_property(GLOBAL APPEND PROPERTY ZOREZA_UNITY_SOURCES ${srcs})
  get_property(deferred GLOBAL PROPERTY ZOREZA_UNITY_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY ZOREZA_UNITY_DEFERRED ON)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zoreza_unity_batches)
  endif()
  set_source_files_properties(${srcs} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# zoreza_unity_batches(): called once at the end of configuring. One run of
# scripts/unity-batches groups the sources of every target that
# zoreza_unity_sources named and writes their batches (the headers most
# targets reach are read once, the targets are grouped on every core), and
# each target gets its batches, with room for a few more than its sources
# make now. One build step writes the batches again from the sources as they
# are then (only those whose texts changed), before any batch compiles, and
# configures again when a target's batches outgrow their room. The step
# waits for nothing else: a target's own step would wait for the libraries
# the target links, and the target's objects with it.
function(zoreza_unity_batches)
  get_property(targets GLOBAL PROPERTY ZOREZA_UNITY_TARGETS)
  get_property(sources GLOBAL PROPERTY ZOREZA_UNITY_SOURCES)
  set(script ${CMAKE_SOURCE_DIR}/scripts/unity-batches)
  set(manifest ${CMAKE_BINARY_DIR}/unity-batches/targets.txt)
  # What the script found in each text is kept for its later runs.
  set(cache ${CMAKE_BINARY_DIR}/unity-scan)
  # Touched by the build when batches outgrow their room: configuring
  # depends on it.
  set(room ${CMAKE_BINARY_DIR}/unity-batches/room.txt)
  set(lines "")
  set(listings "")
  foreach(t ${targets})
    get_property(info GLOBAL PROPERTY ZOREZA_UNITY_${t})
    list(GET info 1 dir)
    list(GET info 2 limit)
    string(APPEND lines "${t}\t${dir}\t${limit}\t${dir}/sources.txt\n")
    list(APPEND listings ${dir}/sources.txt)
  endforeach()
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${lines}")
  if(NOT EXISTS ${room})
    file(WRITE ${room} "Room for the unity batches of every target\n")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${room})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} configure-all --root ${CMAKE_SOURCE_DIR}
                          --manifest ${manifest} --cache ${cache}
                  OUTPUT_VARIABLE planned OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/unity-batches could not group the sources of the targets")
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/unity-batches/batches.stamp)
  add_custom_target(zoreza_unity_batches DEPENDS ${stamp})
  string(REPLACE "\n" ";" planned "${planned}")
  set(outputs "")
  foreach(line ${planned})
    separate_arguments(line UNIX_COMMAND "${line}")
    list(GET line 0 t)
    list(GET line 1 needed)
    list(GET line 2 slots)
    get_property(info GLOBAL PROPERTY ZOREZA_UNITY_${t})
    list(GET info 0 compiled_by)
    list(GET info 1 dir)
    set(batches "")
    set(spare "")
    foreach(k RANGE 1 ${slots})
      if(k LESS 10)
        set(batch ${dir}/batch_0${k}.cpp)
      else()
        set(batch ${dir}/batch_${k}.cpp)
      endif()
      list(APPEND batches ${batch})
      if(k GREATER needed)
        list(APPEND spare ${batch})
      endif()
    endforeach()
    list(APPEND outputs ${batches})
    target_sources(${compiled_by} PRIVATE ${batches})
    # The compiler takes a source a batch includes for a header, and would
    # warn of every test whose fixture lies in the source's anonymous
    # namespace.
    set_source_files_properties(${batches} TARGET_DIRECTORY ${compiled_by} PROPERTIES
                                GENERATED ON COMPILE_OPTIONS -Wno-subobject-linkage)
    # The slots left empty for now compile without a precompiled header
    # (reading one takes most of a second).
    get_target_property(pch ${compiled_by} ZOREZA_PCH)
    if(pch AND spare)
      set_source_files_properties(${spare} TARGET_DIRECTORY ${compiled_by} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    add_dependencies(${compiled_by} zoreza_unity_batches)
  endforeach()
  add_custom_command(OUTPUT ${stamp} ${outputs}
                     COMMAND ${Python3_EXECUTABLE} ${script} write-all --root ${CMAKE_SOURCE_DIR}
                             --manifest ${manifest} --cache ${cache} --depfile ${stamp}.d --stamp ${stamp}
                             --configure ${room}
                     DEPENDS ${script} ${manifest} ${listings} ${sources}
                     DEPFILE ${stamp}.d
                     COMMENT "Grouping the sources into unity batches"
                     VERBATIM)
endfunction()

# zoreza_library(<target> DIR <folder> [DEPS <libs>...])
# One library (ZOREZA_LIBRARY_TYPE: shared or static) from every .cpp below <folder>, except the subfolders
# that are targets of their own (they hold a CMakeLists.txt). Public include
# root is the source tree, so headers are included as "engine/base/item.h".
function(zoreza_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/qt[^/]*/")
  file(GLOB_RECURSE own_targets CONFIGURE_DEPENDS ${ARG_DIR}/*/CMakeLists.txt)
  foreach(own ${own_targets})
    get_filename_component(own_dir ${own} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  if(srcs)
    zoreza_unity_sources(compiled ${target} ${srcs})
    add_library(${target} ${ZOREZA_LIBRARY_TYPE} ${compiled})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    zoreza_library_headers(${target})
  else()
    # Headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Precompiled headers of the libraries built by zoreza_library: the standard
# library's headers their sources include most, parsed once for all of them
# (about a second of every batch otherwise, with the sanitizers' flags). The
# header is compiled once, in a target of its own with the libraries' flags
# (zoreza_library_pch), and the libraries reuse it; the compiler uses it
# only where the flags and the macros defined on the command line agree
# (-Winvalid-pch says where not), so the libraries define no <target>_EXPORTS
# macro (nothing reads one). The libraries that include Qt define Qt's
# macros: they are not built by zoreza_library and do without.
option(ZOREZA_LIBRARY_PCH "Compile the libraries with precompiled standard library headers" ON)
set(ZOREZA_LIBRARY_PCH_HEADERS <algorithm> <array> <cctype> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <deque> <functional> <limits> <map> <memory> <new> <optional> <set> <span> <string>
    <string_view> <unordered_map> <utility> <vector>)

# zoreza_library_headers(<target>): the library <target> compiles with the
# precompiled header of the libraries.
function(zoreza_library_headers target)
  if(NOT ZOREZA_LIBRARY_PCH)
    return()
  endif()
  if(NOT TARGET zoreza_library_pch)
    set(anchor ${CMAKE_BINARY_DIR}/library_pch_anchor.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "// The libraries' precompiled header's own translation unit.\n")
    add_library(zoreza_library_pch OBJECT ${anchor})
    if(ZOREZA_LIBRARY_TYPE STREQUAL "SHARED")
      set_target_properties(zoreza_library_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_precompile_headers(zoreza_library_pch PRIVATE ${ZOREZA_LIBRARY_PCH_HEADERS})
  endif()
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  target_precompile_headers(${target} REUSE_FROM zoreza_library_pch)
  set_property(TARGET ${target} PROPERTY ZOREZA_PCH zoreza_library_pch)
endfunction()

# How many tests of a program one CTest entry runs (see zoreza_test_entries):
# most tests take milliseconds, those of a program marked SLOW_TESTS about a
# second.
set(ZOREZA_TESTS_PER_ENTRY 100 CACHE STRING "Most GoogleTest tests that one CTest entry of a test program runs")
set(ZOREZA_SLOW_TESTS_PER_ENTRY 20 CACHE STRING "Most tests that one CTest entry of a SLOW_TESTS program runs")

# zoreza_test(<name> [DEPS <libs>...] [SLOW_TESTS]
#             [VARIANT <name2> PREFIX <prefix> VARIANT_SOURCES <files>...])
# One test executable from every .cpp in the calling folder, its sources
# compiled with zoreza_test_flags, registered with CTest in shards of its
# tests (zoreza_test_entries). SLOW_TESTS: the tests take about a second each
# (they draw many frames through the software OpenGL driver): they run in
# smaller shards, which CTest starts before the others.
# VARIANT: a second executable from the same compiled tests, linked with
# VARIANT_SOURCES as well (which may replace weak definitions of the
# libraries), registered as a program of its own (<prefix> is kept for its
# callers; the entries are named after the program). The tests are then
# compiled into an object library, <name>_tests; compile definitions belong
# on that target.
function(zoreza_test name)
  cmake_parse_arguments(ARG "SLOW_TESTS" "VARIANT;PREFIX" "DEPS;VARIANT_SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  zoreza_sanitized_test_sources(sanitized srcs)
  set(ZOREZA_UNITY_LINES ${ZOREZA_UNITY_TEST_LINES})
  set(compiled_by ${name})
  if(ARG_VARIANT)
    set(compiled_by ${name}_tests)
  endif()
  zoreza_unity_sources(compiled ${name} ${srcs} COMPILED_BY ${compiled_by})
  list(APPEND compiled ${sanitized})
  # Shard size, and what CTest expects one test to cost (it starts the
  # costliest entries first).
  set(shards ${ZOREZA_TESTS_PER_ENTRY} 0.01)
  if(ARG_SLOW_TESTS)
    set(shards ${ZOREZA_SLOW_TESTS_PER_ENTRY} 1)
  endif()
  # The sanitizers' defaults, compiled once (tests/CMakeLists.txt).
  set(sanitizer_defaults "")
  if(TARGET zoreza_sanitizer_defaults)
    set(sanitizer_defaults zoreza_sanitizer_defaults)
  endif()
  if(NOT ARG_VARIANT)
    add_executable(${name} ${compiled})
    target_link_libraries(${name} PRIVATE ${sanitizer_defaults} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    zoreza_test_flags(${name})
    zoreza_test_headers(${name})
    zoreza_test_entries(${name} ${shards})
    return()
  endif()
  add_library(${name}_tests OBJECT ${compiled})
  zoreza_test_flags(${name}_tests)
  zoreza_test_headers(${name}_tests)
  target_link_libraries(${name}_tests PUBLIC ${ARG_DEPS} GTest::gmock GTest::gtest)
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${name}_tests ${sanitizer_defaults} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  zoreza_test_entries(${name} ${shards})
  add_executable(${ARG_VARIANT} ${ARG_VARIANT_SOURCES})
  target_link_libraries(${ARG_VARIANT} PRIVATE ${name}_tests ${sanitizer_defaults} ${ARG_DEPS} GTest::gmock
                        GTest::gtest_main)
  zoreza_test_entries(${ARG_VARIANT} ${shards})
endfunction()

# zoreza_test_flags(<target>): <target> compiles a test program's own code
# (a test, or a program that drives one): without optimisation
# (ZOREZA_TEST_OPTIMIZE) and, in a sanitizer build, with ZOREZA_TEST_SANITIZE.
function(zoreza_test_flags target)
  set(flags ${ZOREZA_TEST_OPTIMIZE})
  if(ZOREZA_SANITIZE)
    separate_arguments(sanitize UNIX_COMMAND "${ZOREZA_TEST_SANITIZE}")
    list(APPEND flags ${sanitize})
  endif()
  target_compile_options(${target} PRIVATE ${flags})
  set_property(TARGET ${target} PROPERTY ZOREZA_TEST_FLAGS ON)
endfunction()

# zoreza_folder_programs(<out-var> <folder> <property>): the programs made
# in <folder> (not below it) whose target <property> is not set.
function(zoreza_folder_programs out folder property)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(programs "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(done ${target} ${property})
    if(type STREQUAL "EXECUTABLE" AND NOT done)
      list(APPEND programs ${target})
    endif()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# zoreza_test_programs_flags(<folder>): zoreza_test_flags for every program
# made below <folder> that has not got them (the smoke programs, the tables
# the numpy and shapely checks read).
function(zoreza_test_programs_flags folder)
  zoreza_folder_programs(programs ${folder} ZOREZA_TEST_FLAGS)
  foreach(target ${programs})
    zoreza_test_flags(${target})
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    zoreza_test_programs_flags(${subfolder})
  endforeach()
endfunction()

# zoreza_sanitized_test_sources(<out-var> <sources-var>): the test sources of
# the list <sources-var> that ask whether they are built with the address
# sanitizer (__SANITIZE_ADDRESS__: they test what the sanitizer sees in their
# own code, a record used after its release, say) move to <out-var>: they
# compile by themselves, outside the batches, with the sanitizers whatever
# ZOREZA_TEST_SANITIZE says. (A source is read when the build configures.)
function(zoreza_sanitized_test_sources out srcs_var)
  set(srcs ${${srcs_var}})
  set(sanitized "")
  foreach(src ${srcs})
    file(STRINGS ${src} asks REGEX "__SANITIZE_ADDRESS__" LIMIT_COUNT 1)
    if(asks)
      list(APPEND sanitized ${src})
    endif()
  endforeach()
  if(sanitized)
    list(REMOVE_ITEM srcs ${sanitized})
    if(ZOREZA_SANITIZE)
      # After the target's flags; the test programs' precompiled header was
      # compiled without the sanitizers.
      set_source_files_properties(${sanitized} PROPERTIES COMPILE_OPTIONS "${ZOREZA_SANITIZER_FLAGS}"
                                  SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  set(${out} ${sanitized} PARENT_SCOPE)
  set(${srcs_var} ${srcs} PARENT_SCOPE)
endfunction()

# Precompiled headers of the test programs: GoogleTest and the standard
# library's headers the tests include most, parsed once for all of them (a
# test batch spends two seconds on them otherwise). The header is compiled
# once, in a target of its own with the test programs' flags
# (zoreza_test_pch), and every test program reuses it; the compiler checks
# that the flags agree and otherwise reads the headers as text
# (-Winvalid-pch says so). The test programs that use Qt must compile as
# position-independent code, and so do the others and the header with them:
# it costs them nothing measurable without optimisation.
# Only headers from outside the project belong here, and none that bring
# macros of their own (Qt's "slots", "emit"...): the batches keep a project
# header's names apart from the files that do not include it. (Qt's headers
# were tried: reading them from a precompiled header took as long as
# parsing them.)
option(ZOREZA_TEST_PCH "Compile the test programs with precompiled GoogleTest and standard library headers" ON)
set(ZOREZA_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <map> <memory> <set> <sstream> <string> <string_view> <utility> <vector>)

# zoreza_test_pch_target(): the target that holds the precompiled header
# (called once, before the test folders).
function(zoreza_test_pch_target)
  if(NOT ZOREZA_TEST_PCH)
    return()
  endif()
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/test_pch_anchor.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled header's own translation unit.\n")
  add_library(zoreza_test_pch OBJECT ${anchor})
  target_link_libraries(zoreza_test_pch PRIVATE GTest::gtest)
  zoreza_test_flags(zoreza_test_pch)
  target_compile_options(zoreza_test_pch PRIVATE -fPIC)
  # The declarations of the build paths the test programs name
  # (zoreza_build_paths), gathered from every program: a header forced in
  # before the precompiled one would keep the compiler from using it.
  set(paths ${CMAKE_CURRENT_BINARY_DIR}/test_build_paths.h)
  set(arrays "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:zoreza_test_pch,ZOREZA_BUILD_PATH_ARRAYS>>")
  file(GENERATE OUTPUT ${paths} CONTENT
"// Generated by zoreza_test_pch_target (cmake/ZorezaTargets.cmake). Do not edit.
#pragma once
namespace zoreza_build_paths {
$<$<BOOL:${arrays}>:extern const char $<JOIN:${arrays},[];
extern const char >[];
>}
")
  target_precompile_headers(zoreza_test_pch PRIVATE ${ZOREZA_TEST_PCH_HEADERS} ${paths})
endfunction()

# zoreza_test_headers(<target>): <target> compiles with the precompiled
# header of zoreza_test_pch_target (but for its empty batch slots, see
# zoreza_unity_batches).
function(zoreza_test_headers target)
  if(NOT TARGET zoreza_test_pch)
    return()
  endif()
  target_compile_options(${target} PRIVATE -fPIC)
  target_precompile_headers(${target} REUSE_FROM zoreza_test_pch)
  set_property(TARGET ${target} PROPERTY ZOREZA_TEST_PCH zoreza_test_pch)
  set_property(TARGET ${target} PROPERTY ZOREZA_PCH zoreza_test_pch)
  # The build paths named before (zoreza_build_paths) are declared by the
  # header from now on.
  get_target_property(arrays ${target} ZOREZA_BUILD_PATH_ARRAYS)
  if(arrays)
    set_property(TARGET zoreza_test_pch APPEND PROPERTY ZOREZA_BUILD_PATH_ARRAYS ${arrays})
  endif()
  # GoogleTest's macros, which the header was compiled with, for a program
  # that does not link GoogleTest (a window program).
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_DEFINITIONS>)
endfunction()

# zoreza_test_programs_headers(<folder> [EXCEPT <programs>...]):
# zoreza_test_headers for every program made in <folder> but those named
# (the window programs: each parses the user interface's headers and the
# standard library's in one source of its own; a program that includes few
# of the header's headers compiles faster without it, since reading the
# header takes most of a second).
function(zoreza_test_programs_headers folder)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  zoreza_folder_programs(programs ${folder} ZOREZA_TEST_PCH)
  if(ARG_EXCEPT)
    list(REMOVE_ITEM programs ${ARG_EXCEPT})
  endif()
  foreach(target ${programs})
    zoreza_test_headers(${target})
  endforeach()
endfunction()

# zoreza_test_entries(<program> <tests-per-entry> <cost-per-test>)
# The CTest entries of a GoogleTest program: its tests run a shard at a time
# instead of one process each, since starting a sanitizer build of a program
# (mapping its shadow memory, relocating the shared libraries) takes longer
# than most tests. After each link the build lists the program's tests and
# writes one entry per shard of at most <tests-per-entry> of them,
# "<program>:<k>/<n>", each running the program with GoogleTest's
# GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX (every n-th test from the k-th),
# so that CTest spreads a program over the cores (scripts/test-shards); an
# entry's COST is its tests times <cost-per-test> (seconds, roughly). A
# shard writes its results to <build>/gtest/<program>.<k>of<n>.json, which
# `scripts/test-shards summary` adds up. One test runs by itself with
# <program> --gtest_filter=Suite.Name.
function(zoreza_test_entries program per_entry cost_per_test)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${program})
  add_custom_command(TARGET ${program} POST_BUILD
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/test-shards entries
                             --program $<TARGET_FILE:${program}> --name ${program}
                             --workdir ${CMAKE_CURRENT_BINARY_DIR} --entries ${base}_shards.cmake
                             --results ${CMAKE_BINARY_DIR}/gtest --per-entry ${per_entry}
                             --cost-per-test ${cost_per_test}
                             --env ZOREZA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data
                     VERBATIM)
  # Until the program is built, CTest shows one entry that says so.
  file(WRITE ${base}_shards_include.cmake
"if(EXISTS [==[${base}_shards.cmake]==])
  include([==[${base}_shards.cmake]==])
else()
  add_test([==[${program}_NOT_BUILT]==] [==[${program}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_shards_include.cmake)
endfunction()

# zoreza_build_paths(<target> <MACRO> <path> [<MACRO> <path>]...)
# Paths of the source and build trees that <target>'s code names through a
# macro (MACRO stands for a const char array). The paths themselves live in
# one generated source of the target and the macros name its arrays, so that
# no other object of the target depends on where the trees lie: a compiler
# cache keyed on paths relative to the tree then serves a fresh clone.
# A path may be a generator expression ($<TARGET_FILE:...>).
function(zoreza_build_paths target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths)
  get_target_property(pch ${target} ZOREZA_TEST_PCH)
  set(decls "")
  set(defs "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args macro path)
    string(TOLOWER ${macro} array)
    string(APPEND decls "extern const char ${array}[];\n")
    string(APPEND defs "const char ${array}[] = \"${path}\";\n")
    target_compile_definitions(${target} PRIVATE "${macro}=zoreza_build_paths::${array}")
    set_property(TARGET ${target} APPEND PROPERTY ZOREZA_BUILD_PATH_ARRAYS ${array})
    if(pch)
      set_property(TARGET zoreza_test_pch APPEND PROPERTY ZOREZA_BUILD_PATH_ARRAYS ${array})
    endif()
  endwhile()
  set(intro "// Generated by zoreza_build_paths (cmake/ZorezaTargets.cmake). Do not edit.\n")
  file(GENERATE OUTPUT ${dir}/build_paths.h
       CONTENT "${intro}#pragma once\nnamespace zoreza_build_paths {\n${decls}}\n")
  file(GENERATE OUTPUT ${dir}/build_paths.cpp
       CONTENT "${intro}#include \"build_paths.h\"\nnamespace zoreza_build_paths {\n${defs}}\n")
  target_sources(${target} PRIVATE ${dir}/build_paths.cpp)
  # The source includes its own declarations: reading a precompiled header
  # would take most of a second.
  set_source_files_properties(${dir}/build_paths.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # A test program's precompiled header declares the arrays (the program may
  # get the header after this call: zoreza_test_programs_headers).
  target_compile_options(${target} PRIVATE
                         "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZOREZA_TEST_PCH>>>:SHELL:-include ${dir}/build_paths.h>")
endfunction()

# zoreza_module(<target> <source> OUTPUT <folder> LIBS <libs>...)
# A module the program loads while it runs (pal/shared_module.h): lib<target>.so
# made in <folder>, beside the library that loads it, from one source linked to
# <libs>, exporting only its table of entries.
function(zoreza_module target source)
  cmake_parse_arguments(ARG "" "OUTPUT" "LIBS" ${ARGN})
  add_library(${target} MODULE ${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "lib" OUTPUT_NAME ${target} LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT}
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# zoreza_program_link_order(<target>): the program <target> names Qt and the
# C and C++ run-time libraries first among the libraries it needs. The
# dynamic loader looks each symbol of each library up along that list, and
# nearly all of them are defined there: named after the dozen libraries that
# only the program's own code calls, every lookup passes those first (about
# 3M instructions of every start, before main). Left as it is with the
# sanitizers, whose run-time library must come first.
function(zoreza_program_link_order target)
  if(ZOREZA_SANITIZE)
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" $<TARGET_FILE:Qt6::Widgets>
                      $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core> -lstdc++ -l:libm.so.6 -lgcc_s -l:libc.so.6
                      "LINKER:--pop-state")
endfunction()
