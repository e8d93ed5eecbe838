# One place for the warning flags every target of the project gets.
add_library(tessaly_warnings INTERFACE)
target_compile_options(tessaly_warnings INTERFACE
  -Wall -Wextra
  -Wshadow             # a shadowed name in a stage function is a bug waiting to happen
  -Wnon-virtual-dtor   # the drawing target is used through a base pointer
  -Wold-style-cast)
