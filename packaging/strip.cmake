# Run by CPack on the staged files before it packs them: strips the program as Debian strips its own
# (dh_strip): the symbols, and the compilers' version notes (.comment, .note), which name no more
# than the toolchain; the build id stays.
file(GLOB_RECURSE velmora_programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*)
foreach(program IN LISTS velmora_programs)
    execute_process(COMMAND ${CPACK_STRIP_COMMAND} --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT velmora_programs)
    message(FATAL_ERROR "no program staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
