function(velquor_set_warnings target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} INTERFACE -Wno-gnu-zero-variadic-macro-arguments)
  else()
    # gcc 12 reports false maybe-uninitialized (std::variant) and restrict (std::string
    # concatenation) warnings at -O2 and above.
    target_compile_options(${target} INTERFACE -Wshadow=local -Wno-maybe-uninitialized -Wno-restrict)
  endif()
  if(VELQUOR_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()
