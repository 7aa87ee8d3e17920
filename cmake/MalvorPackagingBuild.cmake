# The programs as the Debian package ships them: built with Debian's hardening
# flags, as dpkg-buildflags gives them for this release of Debian, and with no
# path of the machine that built them inside, so two builds of one commit in
# different folders give the same bytes.
find_program(MALVOR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# Optimisation and debug information stay the build type's; the folder dpkg
# would map is the one cmake was started in, so the maps are set below.
function(malvor_debian_flags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${MALVOR_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

malvor_debian_flags(CPPFLAGS malvor_cppflags)
malvor_debian_flags(CXXFLAGS malvor_cxxflags)
malvor_debian_flags(LDFLAGS malvor_ldflags)
add_compile_options(${malvor_cppflags} ${malvor_cxxflags})
add_link_options(${malvor_ldflags})
message(STATUS "Debian build flags: ${malvor_cppflags} ${malvor_cxxflags} ${malvor_ldflags}")

# The last map that matches wins, and the build folder may lie in the sources.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
                    "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")

# Qt's resource compiler writes each file's time into the program unless told
# a time to use; every step of the build that is no compiler's is told the
# sources' time.
include(${CMAKE_CURRENT_LIST_DIR}/MalvorSourceDate.cmake)
malvor_source_date("${CMAKE_SOURCE_DIR}" malvor_epoch)
if(malvor_epoch)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
                 "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${malvor_epoch}")
endif()
