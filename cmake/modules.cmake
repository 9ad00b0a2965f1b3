# One static library per source folder and one GoogleTest executable per library.
# Sources are picked up from the folder itself, so adding a file needs no edit here.

# Each library and test executable compiles as unity batches of VD_UNITY_BATCH sources:
# the shared headers (the standard library, GoogleTest, the rtl core) are parsed once per
# batch instead of once per file, which is most of the sanitizer build's time. A source
# must still compile on its own: scripts/check-standalone.sh checks each one with
# VD_UNITY=OFF, and scripts/test.sh runs it after the suite.
function(vd_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VD_UNITY}
                                             UNITY_BUILD_BATCH_SIZE ${VD_UNITY_BATCH})
endfunction()

# A test's environment: the time zone and locale the tests are written for, what ARGN
# adds, and the sanitizers' options. Their reports go to files of their own, one per
# process in <build>/sanitizer/<test>/: a report written while a test holds the standard
# error (GoogleTest's CaptureStderr, a child program whose output the test reads) would
# otherwise be swallowed with it, and the test would die without saying why.
# scripts/test.sh prints them when a test fails. LSAN_SUPPRESSIONS names the leak
# suppressions of the executables that load libraries we do not build.
function(vd_test_environment test)
  cmake_parse_arguments(ARG "" "LSAN_SUPPRESSIONS" "" ${ARGN})
  # The logging's inter-process locks leave a small file per log path in the runtime folder;
  # tests log to fresh temporary paths, so they keep theirs in the build tree, not in /tmp.
  set(_runtime ${PROJECT_BINARY_DIR}/runtime)
  file(MAKE_DIRECTORY ${_runtime})
  file(CHMOD ${_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(_env "TZ=Europe/Moscow" "LC_ALL=C.UTF-8" "XDG_RUNTIME_DIR=${_runtime}" ${ARG_UNPARSED_ARGUMENTS})
  if(VD_SANITIZE OR VD_FUZZ)
    set(_log ${PROJECT_BINARY_DIR}/sanitizer/${test})
    file(MAKE_DIRECTORY ${_log})
    # The runtime does not find Debian's llvm-symbolizer by itself, and a report without it
    # names no function, file or line.
    find_program(VD_SYMBOLIZER NAMES llvm-symbolizer-16 llvm-symbolizer)
    set(_symbolize "")
    if(VD_SYMBOLIZER)
      set(_symbolize ":external_symbolizer_path=${VD_SYMBOLIZER}")
    endif()
    # Every allocation records the stack it came from, and hashing 30 frames (the default)
    # into the stack store was a tenth of a grid test's time; 12 frames still show where a
    # block was taken and freed, past the allocator and the container that asked.
    list(APPEND _env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=12:log_path=${_log}/report${_symbolize}"
                     "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=${_log}/report${_symbolize}")
    if(ARG_LSAN_SUPPRESSIONS)
      list(APPEND _env "LSAN_OPTIONS=suppressions=${ARG_LSAN_SUPPRESSIONS}")
    endif()
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${_env}")
endfunction()

# The headers are reached as "vd/<folder>/..." by programs of other projects, so that the
# tree's folders (platform/, json/, net/, ...) do not become top-level names of their
# includes: the build tree offers the source folder under that name too, and the installed
# package has only that (cmake/package.cmake). The tree's own sources keep their paths.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include)
file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include/vd SYMBOLIC)

function(vd_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${_src})
  set_property(GLOBAL APPEND PROPERTY VD_LIBRARIES ${name})
  vd_unity(${name})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                            $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# SHARDS n (above 1) runs the executable as n ctest tests <name>_0 ... <name>_<n-1>, each
# every n-th of its tests (GoogleTest's own sharding), so one executable that takes much
# longer than the others does not hold the end of a parallel ctest run; COST, when given,
# has ctest start the executable's tests before cheaper ones.
function(vd_test name dir)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  add_executable(${name} ${_src})
  # Test executables link the GTK back end themselves, or none (platform/CMakeLists.txt).
  set_target_properties(${name} PROPERTIES VD_NO_GTK_HOST ON)
  vd_unity(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vd_test_main GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/string_printer.h)
  # The test sources are most of a sanitizer build's code but little of its tests' run time:
  # there, AddressSanitizer checks their loads and stores through calls rather than inline.
  # The checks are the same; the sources compile in about a tenth less time.
  if(VD_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize-address-outline-instrumentation)
  endif()
  if(ARG_SHARDS GREATER 1)
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      add_test(NAME ${name}_${_shard} COMMAND ${name})
      vd_test_environment(${name}_${_shard} "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${_shard}")
      if(ARG_COST)
        set_tests_properties(${name}_${_shard} PROPERTIES COST ${ARG_COST})
      endif()
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    vd_test_environment(${name})
    if(ARG_COST)
      set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
    endif()
  endif()
endfunction()

# One libFuzzer executable per <dir>/<name>_fuzz.cpp, linked to every project library, so
# adding a target is adding its file. ctest replays the seeds in <dir>/corpus/<name>/ and,
# with VD_FUZZ_SECONDS above 0, fuzzes each target for that long; inputs the run finds and
# any crash go to the build directory, never into the committed corpus. A
# <dir>/<name>.dict, when present, is handed to both runs as the fuzzer's dictionary.
function(vd_fuzz_targets dir)
  set(_libs rtl sys json db gfx)
  foreach(_lib logging net app_data)
    if(TARGET ${_lib})
      list(APPEND _libs ${_lib})
    endif()
  endforeach()
  file(GLOB _targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*_fuzz.cpp)
  # Building this target builds the fuzz executables and only the libraries they need.
  add_custom_target(fuzz_targets)
  foreach(_src ${_targets})
    get_filename_component(_exe ${_src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" _name ${_exe})
    add_executable(${_exe} ${_src})
    set_target_properties(${_exe} PROPERTIES VD_NO_GTK_HOST ON)
    add_dependencies(fuzz_targets ${_exe})
    # The target itself always carries coverage, so libFuzzer finds some in a build
    # whose libraries have none. Its own source only drives the code it fuzzes, so its
    # memory is checked through calls, as the test sources' is (vd_test).
    target_compile_options(${_exe} PRIVATE -fsanitize=fuzzer-no-link
                                           -fsanitize-address-outline-instrumentation)
    target_link_libraries(${_exe} PRIVATE ${_libs})
    target_link_options(${_exe} PRIVATE -fsanitize=fuzzer,address,undefined)

    set(_seeds ${PROJECT_SOURCE_DIR}/${dir}/corpus/${_name})
    set(_work ${PROJECT_BINARY_DIR}/fuzz/${_name})
    file(MAKE_DIRECTORY ${_work}/corpus)
    set(_args -rss_limit_mb=2048 -artifact_prefix=${_work}/)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${_name}.dict)
      list(APPEND _args -dict=${PROJECT_SOURCE_DIR}/${dir}/${_name}.dict)
    endif()
    # The replay is repeatable; without seeds it runs the empty input once.
    if(NOT IS_DIRECTORY ${_seeds})
      set(_seeds "")
    endif()
    # The replay looks for crashes, not for slowness: on a busy machine a monkey seed that
    # takes 3 s alone takes over 10, so it gets a minute per input and the whole replay a
    # quarter of an hour; a hang still ends it. A leak still fails it, found by the leak
    # check at the replay's end (ASAN_OPTIONS): libFuzzer's own check ran every input that
    # kept memory (a cache, a font) once more and searched the heap after it, which was
    # half of the monkey's replay.
    add_test(NAME ${_exe}_replay COMMAND ${_exe} ${_args} -detect_leaks=0 -timeout=60 -runs=0 ${_seeds})
    set_tests_properties(${_exe}_replay PROPERTIES TIMEOUT 900)
    vd_test_environment(${_exe}_replay)
    if(VD_FUZZ_SECONDS GREATER 0)
      # The first directory collects what the run finds; the seeds are only read.
      add_test(NAME ${_exe}_run COMMAND ${_exe} ${_args} -timeout=10 -max_total_time=${VD_FUZZ_SECONDS} ${_work}/corpus ${_seeds})
      math(EXPR _limit "${VD_FUZZ_SECONDS} + 120")
      set_tests_properties(${_exe}_run PROPERTIES TIMEOUT ${_limit})
      vd_test_environment(${_exe}_run)
    endif()
  endforeach()
  # The monkey drives the controls of the component and grid libraries on the headless
  # window system, which no other target needs.
  if(TARGET gui_monkey_fuzz)
    target_link_libraries(gui_monkey_fuzz PRIVATE grids components win_headless)
  endif()
  # The in-memory table is part of the grid library.
  if(TARGET mem_table_stream_fuzz)
    target_link_libraries(mem_table_stream_fuzz PRIVATE grids win_headless)
  endif()
  # The grid's importers (grid_*_fuzz) run over a grid on the headless window system.
  foreach(_src ${_targets})
    get_filename_component(_exe ${_src} NAME_WE)
    if(_exe MATCHES "^grid_.*_fuzz$")
      target_link_libraries(${_exe} PRIVATE grids win_headless)
    endif()
  endforeach()
  # The RTF reader lives in the framework library and the title filter's parser in the grid
  # library, which the other targets do not need. Their targets link those libraries, which
  # the build makes anyway, rather than compiling the files again: a replay needs no coverage
  # of them, and a VD_FUZZ build gives every library its coverage.
  if(TARGET rtf_fuzz)
    target_link_libraries(rtf_fuzz PRIVATE ui win_headless)
  endif()
  if(TARGET filter_parser_fuzz)
    target_link_libraries(filter_parser_fuzz PRIVATE grids win_headless)
  endif()
endfunction()

# A library or test executable that spans several folders takes each further folder's
# sources with this, after vd_library or vd_test made it from its first.
function(vd_add_folder name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  target_sources(${name} PRIVATE ${_src})
endfunction()
