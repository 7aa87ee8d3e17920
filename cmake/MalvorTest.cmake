include(GoogleTest)

# Every test runs headless with its own home, settings and temporary folders,
# so nothing a test does reaches the real user's files.
set(MALVOR_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
file(MAKE_DIRECTORY "${MALVOR_TEST_HOME}/config" "${MALVOR_TEST_HOME}/tmp" "${MALVOR_TEST_HOME}/data")
set(MALVOR_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "HOME=${MALVOR_TEST_HOME}"
    "XDG_CONFIG_HOME=${MALVOR_TEST_HOME}/config"
    "XDG_DATA_HOME=${MALVOR_TEST_HOME}/data"
    "TMPDIR=${MALVOR_TEST_HOME}/tmp"
    "MALVOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

# malvor_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT])
# QT: the test needs a QApplication; it links the shared Qt test main.
function(malvor_add_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE malvor_test_support_qt ${T_LIBS})
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main ${T_LIBS})
    endif()
    target_compile_definitions(${name} PRIVATE MALVOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # The list passes through three list expansions on its way to each discovered case: escaped
    # for each, it arrives whole; plain, a case gets its first entry only and takes every other
    # for a property of its own.
    string(REPLACE ";" "\\\\\\\\\\\\\;" environment "${MALVOR_TEST_ENV}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()

# Sources of the tests that play the whole program (tests/CMakeLists.txt makes the program).
function(malvor_program_tests)
    target_sources(program_tests PRIVATE ${ARGN})
endfunction()
