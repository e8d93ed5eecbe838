# One place for the warning flags every target of the project gets, each with
# its reason. The code builds clean with all of them.
add_library(tessaly_warnings INTERFACE)
target_compile_options(tessaly_warnings INTERFACE
  -Wall                # the common mistakes: unused results, misleading indentation, format strings
  -Wextra              # unused parameters and signed/unsigned comparisons, frequent in index code
  -Wshadow             # a shadowed name in a stage function is a bug waiting to happen
  -Wnon-virtual-dtor   # the drawing target is used through a base pointer
  -Wold-style-cast)    # a C cast can silently drop const or reinterpret; named casts say which
