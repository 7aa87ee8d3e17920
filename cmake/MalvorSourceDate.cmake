# The time of these sources, for every time a build or a package writes down:
# SOURCE_DATE_EPOCH when the caller gives one, else the last commit's time
# when the sources are a git checkout of their own, else the date of the
# newest release in the changelog. Empty when none can be had.
function(malvor_source_date sources out)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND git -C "${sources}" rev-parse --show-toplevel
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE failed ERROR_QUIET)
        file(REAL_PATH "${sources}" real_sources)
        if(NOT failed AND top STREQUAL real_sources)
            execute_process(COMMAND git -C "${sources}" log -1 --format=%ct
                            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l "${sources}/packaging/changelog" -S Timestamp
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch "")
    endif()
    set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
