# Installing the game: `cmake --install` with GNUInstallDirs.
#
# Layout, relative to the prefix (the defaults; /usr in the Debian package):
#   bin/zunderbay                                 the game
#   share/zunderbay/{scenes,sprites,icons,sounds} its content
#   share/zunderbay/locale/LANG.mo                its message catalogues
#   share/applications/<id>.desktop               the menu entry
#   share/metainfo/<id>.metainfo.xml              AppStream metadata
#   share/icons/hicolor/{scalable,NxN}/apps/<id>  the icon, SVG and PNGs
#   share/man/man6/zunderbay.6.gz                 the man page
#   share/doc/zunderbay/{copyright,changelog.gz,README.md}
# The Debian package puts the game in games/ (/usr/games, as Debian does
# for games): its preset sets CMAKE_INSTALL_BINDIR.
# The game finds its content from its own folder through the relative path
# between the two (bin -> ../share/zunderbay), so a moved install still runs.

include(GNUInstallDirs)

set(ZB_APP_ID io.github.zunderbay.Zunderbay)
set(ZB_INSTALL_CONTENTDIR "${CMAKE_INSTALL_DATADIR}/zunderbay" CACHE STRING
    "Where the game's content goes, relative to the install prefix")
set(ZB_PACKED_CONTENT_DIR "" CACHE STRING
    "A build that packs its content into a virtual file system: where it is packed")

# The relative path from the binary's folder to the content. Both are taken
# under one prefix, so the result holds for any prefix the install gets.
file(RELATIVE_PATH _zb_content_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${ZB_INSTALL_CONTENTDIR}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${ZB_INSTALL_CONTENTDIR}")
    message(WARNING "Absolute install folders: the installed game cannot be moved")
    file(RELATIVE_PATH _zb_content_from_bin "${CMAKE_INSTALL_FULL_BINDIR}"
         "${CMAKE_INSTALL_PREFIX}/${ZB_INSTALL_CONTENTDIR}")
endif()
# zb_platform is made in platform/: the property must reach that directory.
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/services/content_paths.cpp
    TARGET_DIRECTORY zb_platform APPEND
    PROPERTY COMPILE_DEFINITIONS ZB_INSTALL_RELATIVE_CONTENT="${_zb_content_from_bin}")
if(ZB_PACKED_CONTENT_DIR)
    set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/services/content_paths.cpp
        TARGET_DIRECTORY zb_platform APPEND
        PROPERTY COMPILE_DEFINITIONS ZB_PACKED_CONTENT_DIR="${ZB_PACKED_CONTENT_DIR}")
endif()

# The build tree: a marker next to the binary names the source content and
# the built sounds, so the game runs from here without installing. It is read
# at run time and never installed.
file(GENERATE OUTPUT $<TARGET_FILE_DIR:zunderbay>/zunderbay-build-tree.json
     CONTENT "{\"content\": \"${ZB_CONTENT_DIR}\", \"sounds\": \"${ZB_SOUNDS_DIR}\", \"locale\": \"${ZB_LOCALE_DIR}\"}\n")

set(_zb_dist ${CMAKE_CURRENT_SOURCE_DIR}/dist)
set(ZB_ICON_SVG ${ZB_CONTENT_DIR}/icons/zunderbay.svg)
set(ZB_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# Icons rasterised from the SVG at build time.
find_program(ZB_RSVG_CONVERT rsvg-convert)
set(_zb_icon_files)
if(ZB_RSVG_CONVERT)
    foreach(_size IN LISTS ZB_ICON_SIZES)
        set(_png ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}/${ZB_APP_ID}.png)
        add_custom_command(
            OUTPUT ${_png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}
            COMMAND ${ZB_RSVG_CONVERT} --width ${_size} --height ${_size} --output ${_png}
                    ${ZB_ICON_SVG}
            DEPENDS ${ZB_ICON_SVG}
            COMMENT "Rasterising the icon at ${_size}x${_size}"
            VERBATIM)
        list(APPEND _zb_icon_files ${_png})
        install(FILES ${_png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
    endforeach()
else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the scalable icon "
                    "is installed")
endif()
add_custom_target(zb_icons ALL DEPENDS ${_zb_icon_files})

# The man page, compressed as Debian installs them.
find_program(ZB_GZIP gzip)
set(_zb_man ${_zb_dist}/zunderbay.6)
if(ZB_GZIP)
    set(_zb_man_gz ${CMAKE_BINARY_DIR}/man/zunderbay.6.gz)
    add_custom_command(
        OUTPUT ${_zb_man_gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${ZB_GZIP} -9 -n -c ${_zb_man} > ${_zb_man_gz}
        DEPENDS ${_zb_man}
        COMMENT "Compressing the man page")
    add_custom_target(zb_man ALL DEPENDS ${_zb_man_gz})
    install(FILES ${_zb_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
    add_custom_target(zb_man)
    install(FILES ${_zb_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The licence in Debian's machine-readable copyright format (MIT is "Expat"
# there), made from LICENSE so the two never differ.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE _zb_license)
string(REGEX REPLACE "\n+$" "" _zb_license "${_zb_license}")
string(REGEX REPLACE "\n\n" "\n.\n" _zb_license "${_zb_license}")
string(REGEX REPLACE "\n" "\n " _zb_license "${_zb_license}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zunderbay

Files: *
Copyright: The Zunderbay developers
License: Expat
 @_zb_license@
")

install(TARGETS zunderbay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' version notes (.comment) mean nothing to an installed game;
# Debian's own packaging drops them, CPack does not.
if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zunderbay\")")
endif()
install(DIRECTORY ${ZB_CONTENT_DIR}/scenes ${ZB_CONTENT_DIR}/sprites ${ZB_CONTENT_DIR}/icons
        DESTINATION ${ZB_INSTALL_CONTENTDIR}
        PATTERN "*.md" EXCLUDE)
install(FILES ${ZB_SOUND_FILES} DESTINATION ${ZB_INSTALL_CONTENTDIR}/sounds)
install(FILES ${ZB_CATALOGUE_FILES} DESTINATION ${ZB_INSTALL_CONTENTDIR}/locale)
# The menu entry and the metadata with their translations (po/CMakeLists.txt).
install(FILES ${ZB_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZB_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZB_ICON_SVG} RENAME ${ZB_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The licence is in copyright, word for word: a second copy would be one too many.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The release history, in Debian's changelog format, compressed as Debian
# installs it (no name or time in the gzip header, so every build is alike).
set(_zb_changelog_gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
if(ZB_GZIP)
    add_custom_command(
        OUTPUT ${_zb_changelog_gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
        COMMAND ${ZB_GZIP} -9 -n -c ${_zb_dist}/changelog > ${_zb_changelog_gz}
        DEPENDS ${_zb_dist}/changelog
        COMMENT "Compressing the changelog")
    add_custom_target(zb_changelog ALL DEPENDS ${_zb_changelog_gz})
    install(FILES ${_zb_changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    add_custom_target(zb_changelog)
    install(FILES ${_zb_dist}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Whatever builds the game builds what installing it takes, so that
# `cmake --install` works on any build of it (./scripts/run's included).
add_dependencies(zunderbay zb_icons zb_man zb_changelog)
