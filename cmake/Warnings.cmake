# quillmere_set_warnings(target): the project's warning set, as errors when QUILLMERE_WERROR is on.
function(quillmere_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(QUILLMERE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 reports std::string copies at -O3 as overlapping memcpy calls (a known false
    # positive of its -Wrestrict); keep it visible but not fatal.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# quillmere_strict_float(target): no contraction of a*b+c into a fused multiply-add, so the
# network's numbers are the same bits whatever the optimisation level or target CPU.
function(quillmere_strict_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()
