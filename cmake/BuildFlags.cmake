# Debian's build flags, as Debian builds its own packages: fortified C library calls, the strong stack
# protector, format checks, a read-only GOT bound at start (-z relro -z now; the compiler makes PIE
# already), and the source folder mapped to "." in what the objects record; with them, stack clash and
# control-flow protection. dpkg-buildflags says what they are on this system; the build type keeps its
# own optimisation and debug information. Without dpkg-dev (a plain desktop build) they are left out;
# fortifying needs an optimised build, and the sanitizers bring their own checks.
option(VELMORA_DEBIAN_FLAGS "Build with Debian's hardening flags from dpkg-buildflags" ON)
find_program(VELMORA_DPKG_BUILDFLAGS dpkg-buildflags)
if(VELMORA_DEBIAN_FLAGS AND VELMORA_DPKG_BUILDFLAGS AND NOT VELMORA_SANITIZE
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${VELMORA_DPKG_BUILDFLAGS} --get ${kind}
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags
                        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(REMOVE_ITEM flags -g -O2)
        if(kind STREQUAL "LDFLAGS")
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
    endforeach()
    # Two that Debian's hardening check looks for and Debian 12's dpkg-buildflags does not give: probes of
    # each page of a large stack frame, so that it cannot jump over the guard page (stack clash), and the
    # processor's control-flow protection (CET: an end-branch at each indirect target, a shadow stack),
    # which the linker marks in the program's property note only when every object has it.
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "VELMORA_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            add_compile_options(${flag})
        endif()
    endforeach()
    # Debian 12's C library start files (crt1.o, crti.o, crtn.o) carry no such note, so the linker would
    # drop it though all our code has the protection: it is set here. It can change nothing at run time
    # there, as the C library enables the protection only when every loaded library, its own and Qt's
    # too, is marked; where they are, their start files are marked as well.
    check_linker_flag(CXX "LINKER:-z,ibt,-z,shstk" VELMORA_HAS_CET_NOTE)
    if(VELMORA_HAS_fcf_protection AND VELMORA_HAS_CET_NOTE)
        add_link_options(LINKER:-z,ibt,-z,shstk)
    endif()
    # The build folder too, wherever it is (the last map that matches is taken), so that two builds of one
    # source in two folders make the same binary.
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
