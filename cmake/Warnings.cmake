# Warnings for our own code. Third-party headers come in as system includes, so these
# flags never fire on them.
function(rb_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wsign-conversion -Wdouble-promotion -Wold-style-cast)
  if(RB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
