# Installation of the program with its menu entry, icons and software-centre data, and its Debian package.
include(GNUInstallDirs)

set(VELMORA_APP_ID org.velmora.Velmora)
set(VELMORA_DEB_REVISION 1 CACHE STRING
    "Debian revision of the package: 1 for each new program version, raised when only the packaging changes")
set(velmora_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(velmora_generated ${PROJECT_BINARY_DIR}/packaging)
set(velmora_docdir ${CMAKE_INSTALL_DATADIR}/doc/velmora)

# A umask such as 002 must not leak group-writable directories into the package.
set(velmora_dir_permissions
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${velmora_dir_permissions})

# Debian wants its documents compressed at the highest level and without a time stamp (gzip -9n);
# they are compressed at configure time, which configure_file re-runs when a source changes.
find_program(VELMORA_GZIP gzip REQUIRED)
function(velmora_gzip source target mode)
    configure_file(${source} ${target} ${mode})
    execute_process(COMMAND ${VELMORA_GZIP} -9n -c INPUT_FILE ${target} OUTPUT_FILE ${target}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
velmora_gzip(${velmora_packaging}/velmora.1.in ${velmora_generated}/velmora.1 @ONLY)
velmora_gzip(${velmora_packaging}/changelog.Debian ${velmora_generated}/changelog.Debian COPYONLY)
# The licence of the embedded face, which goes with the program.
velmora_gzip(${PROJECT_SOURCE_DIR}/fonts/IPA_Font_License.txt ${velmora_generated}/IPA_Font_License.txt COPYONLY)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${velmora_packaging}/${VELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${velmora_packaging}/${VELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${velmora_packaging}/${VELMORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 48 256)
    install(FILES ${velmora_packaging}/icons/${VELMORA_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VELMORA_APP_ID}.png)
endforeach()
install(FILES ${velmora_generated}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${velmora_packaging}/copyright ${velmora_generated}/changelog.Debian.gz DESTINATION ${velmora_docdir})
# The embedded face: its licence, where it comes from and how to use the original in its place.
install(FILES ${velmora_generated}/IPA_Font_License.txt.gz DESTINATION ${velmora_docdir})
install(FILES ${PROJECT_SOURCE_DIR}/fonts/README.md DESTINATION ${velmora_docdir} RENAME README.fonts.md)
# What lintian would say of the package, with why each is right.
install(FILES ${velmora_packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME velmora)

# The web edition, for the school's own web server or a USB stick: scripts/build-web gathers it first.
option(VELMORA_PACKAGE_WEB "Install the web edition from web/dist" ON)
if(VELMORA_PACKAGE_WEB)
    set(velmora_web_dist ${PROJECT_SOURCE_DIR}/web/dist)
    install(CODE "if(NOT EXISTS \"${velmora_web_dist}/index.html\")
        message(FATAL_ERROR \"the web edition is not built: run bash scripts/build-web first\")
    endif()")
    install(DIRECTORY ${velmora_web_dist}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/web)
endif()

# The same source packs into the same bytes, whenever and wherever it is built: the archives and every file
# in them are dated at the last changelog entry, unless SOURCE_DATE_EPOCH says otherwise.
file(STRINGS ${velmora_packaging}/changelog.Debian velmora_trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" velmora_changelog_date "${velmora_trailer}")
execute_process(COMMAND date --utc --date=${velmora_changelog_date} +%s OUTPUT_VARIABLE VELMORA_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${velmora_packaging}/cpack-options.cmake.in ${velmora_generated}/cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${velmora_generated}/cpack-options.cmake)
# Qt's resource compiler records each file's time in the program: the embedded face is made anew in each
# build, so rcc is told the same date (it reads SOURCE_DATE_EPOCH).
set_property(DIRECTORY ${PROJECT_SOURCE_DIR}/src/app PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VELMORA_SOURCE_DATE_EPOCH}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <developers@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching aid for the lesson on similar figures and ratios")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${velmora_dir_permissions})
set(CPACK_STRIP_COMMAND ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${velmora_packaging}/strip.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELMORA_DEB_REVISION})
# Read here: CPack's own reading of a description file turns an apostrophe into an XML entity.
file(READ ${velmora_packaging}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps names what the binary links. Qt's X11 plugin (in libqt6gui6) also opens libXcursor by
# name, for the desktop's cursor theme, and libqt6gui6 does not depend on it. The captions' face is
# embedded in the binary. tests/package checks this against what the program loads on X and on Wayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxcursor1")
# Under Wayland (GNOME's default) Qt draws the window itself with this, crisp at any scale; without it
# the program runs through XWayland, which the compositor scales up, soft at 2x.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
