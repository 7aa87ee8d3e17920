# Read by cpack as it starts: every time inside the package is the time of the
# sources, so packing one commit again gives the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/MalvorSourceDate.cmake)
malvor_source_date("${CPACK_MALVOR_SOURCE_DIR}" epoch)
if(epoch)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
