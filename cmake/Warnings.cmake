# Our own targets build with warnings on and treated as errors.
function(morivane_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
endfunction()
