# Warnings for our own code. Third-party headers come in as system includes, so these
# flags never fire on them.
function(rb_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wsign-conversion -Wdouble-promotion -Wold-style-cast)
  # GCC 12 at -O2 reports `"text" + std::string` as an overlapping memcpy inside libstdc++,
  # a known false positive that GCC 13 no longer gives.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(RB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
