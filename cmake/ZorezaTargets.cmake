# Helpers shared by the folders' CMakeLists.

# zoreza_library(<target> DIR <folder> [DEPS <libs>...])
# One static library from every .cpp below <folder>, except the subfolders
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
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # Headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zoreza_test(<name> [DEPS <libs>...])
# One test executable from every .cpp in the calling folder, registered with CTest.
function(zoreza_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZOREZA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
