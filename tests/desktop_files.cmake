# The desktop's own validators on the files the install puts in its menus and
# software centres. A missing validator skips (scripts/install-deps has them).
set(_zb_dist ${PROJECT_SOURCE_DIR}/dist)
# The source files and the translated ones the install takes (po/).
file(GLOB _zb_desktop_entries ${_zb_dist}/*.desktop)
file(GLOB _zb_metainfo ${_zb_dist}/*.metainfo.xml)
list(APPEND _zb_desktop_entries ${ZB_DESKTOP_ENTRY})
list(APPEND _zb_metainfo ${ZB_METAINFO})

function(zb_validator_test name program)
    find_program(_zb_tool_${name} ${program})
    if(_zb_tool_${name})
        add_test(NAME ${name} COMMAND ${_zb_tool_${name}} ${ARGN})
    else()
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
                 "${program} is not installed (scripts/install-deps installs it)")
        set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "not installed")
    endif()
endfunction()

zb_validator_test(DesktopEntry.PassesDesktopFileValidate desktop-file-validate
                  ${_zb_desktop_entries})
zb_validator_test(AppStream.PassesAppstreamcliValidate appstreamcli validate --no-net --explain
                  ${_zb_metainfo})
# The man page renders without a single warning.
zb_validator_test(ManPage.RendersWithoutWarnings groff -man -ww -z -Tutf8
                  ${_zb_dist}/zunderbay.6)
set_tests_properties(ManPage.RendersWithoutWarnings PROPERTIES FAIL_REGULAR_EXPRESSION "warning")
# The installed menu entry speaks German to a German desktop: read as a
# desktop reads it, with LANGUAGE=de.
add_test(NAME DesktopEntry.TranslatedNamesReachTheMenu
         COMMAND ${CMAKE_COMMAND} -DENTRY=${ZB_DESKTOP_ENTRY} -DMETAINFO=${ZB_METAINFO}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/translated_entry.cmake)
