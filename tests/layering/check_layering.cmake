# Fails when a file of ROOT/platform includes a header of the game, when the
# engine's core includes the render module's element kinds (the core reaches
# them only through interfaces, such as the pointer's layers), or when a
# module of the game includes one it may not. The game's modules, from the
# bottom up, and what each may include besides itself and the engine:
#
#   services   nothing (the game state lives here, so every module reaches
#              what crosses scenes without another's classes)
#   ads        services
#   gameplay   services
#   menus      services, ads
#   game       every module above (it registers them all)
#   app        every module
#
#   cmake -DROOT=<source tree> -P check_layering.cmake
#
# Includes are read as written: "gameplay/x.h" from the source root, and
# "../x.h" from the including file's folder.

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
    message(FATAL_ERROR "check_layering: pass -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(game_dirs gameplay services menus ads game app)
set(may_services "")
set(may_ads services)
set(may_gameplay services)
set(may_menus services ads)
set(may_game services gameplay menus ads)
set(may_app services gameplay menus ads game)
set(core_forbidden
    platform/render/button.h platform/render/canvas.h platform/render/image.h
    platform/render/sprite_renderer.h platform/render/text.h)

set(globs "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp")
foreach(game IN LISTS game_dirs)
    list(APPEND globs "${ROOT}/${game}/*.h" "${ROOT}/${game}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${globs})
list(SORT files)
set(found 0)
foreach(file IN LISTS files)
    file(STRINGS "${ROOT}/${file}" lines)
    get_filename_component(dir "${file}" DIRECTORY)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            continue()
        endif()
        set(included "${CMAKE_MATCH_1}")
        # The path from the source root that the include names.
        if(included MATCHES "^\\.\\.?/")
            get_filename_component(target "${ROOT}/${dir}/${included}" ABSOLUTE)
            file(RELATIVE_PATH target "${ROOT}" "${target}")
        else()
            set(target "${included}")
        endif()
        set(why "")
        string(REGEX MATCH "^[^/]+" from "${file}")
        string(REGEX MATCH "^[^/]+" to "${target}")
        if(to IN_LIST game_dirs AND NOT to STREQUAL from)
            if(from STREQUAL "platform")
                set(why "a game header")
            elseif(NOT to IN_LIST may_${from})
                set(why "${from} may not include ${to}")
            endif()
        endif()
        if(file MATCHES "^platform/core/" AND target IN_LIST core_forbidden)
            set(why "an element kind of the render module, in the core")
        endif()
        if(why)
            message("${file}:${number}: includes \"${included}\" (${why})")
            math(EXPR found "${found} + 1")
        endif()
    endforeach()
endforeach()

if(found GREATER 0)
    message(FATAL_ERROR "${found} includes break the layering")
endif()
list(LENGTH files count)
message("checked ${count} files of platform/ and the game: layering kept")
