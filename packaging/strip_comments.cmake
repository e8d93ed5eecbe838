# Run by CPack on the staged files before they are packed: the compilers'
# version strings (.comment) are of no use in an installed binary.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${staged})
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND objcopy --remove-section=.comment ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy failed on ${file}")
    endif()
  endif()
endforeach()
