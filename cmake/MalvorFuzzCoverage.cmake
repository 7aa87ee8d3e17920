# Readers of outside files, built for the fuzz targets: libFuzzer's coverage,
# and the sanitizers that catch what a reader gets wrong. Nothing without
# MALVOR_FUZZ.
function(malvor_fuzz_coverage)
    if(NOT MALVOR_FUZZ)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
            -fno-sanitize-recover=all -fno-omit-frame-pointer)
    endforeach()
endfunction()
