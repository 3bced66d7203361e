# One interface target that every target of ours links, so the flags are set in one place.
add_library(harumo_warnings INTERFACE)
target_compile_options(harumo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
if(HARUMO_WERROR)
  target_compile_options(harumo_warnings INTERFACE -Werror)
endif()
