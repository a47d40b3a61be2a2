# Compiler warnings and sanitizers, applied to every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> -Wswitch
                    -Wimplicit-fallthrough)
if(W2FORMS_WERROR)
  add_compile_options(-Werror)
endif()
if(W2FORMS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The standard library's own bounds checks: an index one past a table's end reads memory
  # of the same allocation, which the address sanitizer cannot tell from a good read.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(W2FORMS_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Coverage feedback from every library a fuzz target links, not only the target itself.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
