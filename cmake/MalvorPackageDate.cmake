# Read by cpack as it starts: every time inside the package is the time of the
# last commit, so packing one commit again gives the same bytes. A time the
# caller gives in SOURCE_DATE_EPOCH wins; outside a git checkout of these
# sources, the date of the newest release in the changelog stands in.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_MALVOR_SOURCE_DIR}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    file(REAL_PATH "${CPACK_MALVOR_SOURCE_DIR}" sources)
    if(NOT failed AND top STREQUAL sources)
        execute_process(COMMAND git -C "${CPACK_MALVOR_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_MALVOR_SOURCE_DIR}/packaging/changelog"
                                -S Timestamp
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
endif()
