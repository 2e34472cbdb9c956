# Helpers shared by every folder: one static library per source folder, one
# test program per test folder. Sources are globbed so that adding a file needs
# no edit of the build files.

# bv_library(<name> [DEPS <public libs>...] [PRIVATE_DEPS <libs>...])
function(bv_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs AND NOT hdrs)
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${hdrs})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# bv_test(<name> DEPS <libs>... [TIMEOUT <seconds>]): every *.cpp of the
# current folder is one GoogleTest program; each test case runs as its own
# CTest test (its own process), headless, within TIMEOUT seconds (120 unless
# given).
function(bv_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} bv_test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE BV_BIN_DIR="${BV_BIN_DIR}" BV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The headless drivers come through env(1): a list given as the ENVIRONMENT
  # property would be split apart by the test discovery.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "env;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${A_TIMEOUT})
endfunction()

# bv_benchmark(<name> DEPS <libs>...): every *.cpp of the current folder is one
# Google Benchmark program, built only with BV_BENCHMARKS and run by hand.
function(bv_benchmark name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE BV_BIN_DIR="${BV_BIN_DIR}" BV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# bv_fuzz_targets(DEPS <libs>...): every *.cpp of the current folder is one
# fuzz target (LLVMFuzzerTestOneInput), named "fuzz_" plus the file's stem. With
# BV_FUZZ (clang) it becomes a libFuzzer program under bin/fuzz; otherwise, with
# the tests, a replay program that runs the target once over every file of
# fuzz/corpus/<stem>/, registered as a CTest test, so a fixed crash stays fixed.
function(bv_fuzz_targets)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    set(name fuzz_${stem})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${A_DEPS} bv_fuzz_support)
    target_compile_definitions(${name} PRIVATE BV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    if(BV_FUZZ)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
      target_link_libraries(${name} PRIVATE bv_fuzz_replay)
      add_test(NAME ${name}_corpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${stem})
      set_tests_properties(${name}_corpus PROPERTIES TIMEOUT 300
        ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
    endif()
  endforeach()
endfunction()
