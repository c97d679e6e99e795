# The lesson's logic and its tests as WebAssembly, built with Emscripten (emcmake cmake) and run
# under node. The Qt front end, its tests, the package and the benchmarks stay out of this build.

# emcc optimises the JavaScript that it links with acorn, which Debian keeps among its shared node
# modules; emcc finds it only through NODE_PATH.
find_path(VELMORA_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH DOC "The folder of node modules that holds acorn")
if(VELMORA_NODE_MODULES)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${VELMORA_NODE_MODULES})
endif()

# A test that throws fails as it does natively, instead of aborting the whole run. Code built with
# exception catching links only with it, so it is on for every target of a build with tests; the
# page's own build has none, and is smaller without the unwinding.
if(VELMORA_BUILD_TESTS)
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
endif()

# For the test programs: node runs them, they exit with the tests' status, the heap grows as needed.
set(VELMORA_NODE_LINK_OPTIONS -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# ctest (and gtest_discover_tests) start each test program through node. Without the flag, node's
# fetch would be taken to load the .wasm file beside it, and fetch does not read file paths.
find_program(VELMORA_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_NODE} --no-experimental-fetch)

# GoogleTest from Debian's sources, built for WebAssembly with the tests that use it; it names
# its targets GTest::gtest and GTest::gtest_main, as the installed one does.
if(VELMORA_BUILD_TESTS)
    set(VELMORA_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
    set(BUILD_GMOCK OFF CACHE BOOL "")
    set(INSTALL_GTEST OFF CACHE BOOL "")
    set(gtest_disable_pthreads ON CACHE BOOL "")
    add_subdirectory(${VELMORA_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
