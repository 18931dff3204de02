# The Debian package, made by CPack from the install rules (scripts/package).
# It installs under /usr: /usr/games/zunderbay, /usr/share/zunderbay, and the
# menu entry, icons, metadata and man page in their standard places.

set(ZB_PACKAGE_MAINTAINER "The Zunderbay developers <zunderbay@example.org>"
    CACHE STRING "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zunderbay)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zunderbay developers")
set(CPACK_PACKAGE_CONTACT "${ZB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "little animal dentist, a game for small children")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zunderbay.github.io/)
# The SDL2 runtime libraries (and libc, libstdc++) from what the binary links;
# the font is read at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The store page behind the parental gate opens through xdg-open; without it
# the game plays on and logs that the page could not be opened.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# SDL2_image, SDL2_mixer and SDL2_ttf are opened at run time when first used
# (ZB_LAZY_SDL_ADDONS), so the binary does not name them: they are named here,
# from the first versions with what the game calls.
if(ZB_LAZY_SDL_ADDONS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-image-2.0-0 (>= 2.6.0)"
        ", libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.20.0)")
endif()
set(CPACK_PACKAGE_DESCRIPTION
"The child picks an animal patient (a panda, a tiger, a hippo or a bunny)
and treats its mouth one drag or tap at a time: brushing, pulling bad teeth
with pliers, putting new teeth in, scraping dirt, mending cracked teeth in a
small puzzle, tapping germs away and giving injections.

Played with the mouse or a finger; nothing needs reading. Ads come from a
built-in local test network that sends nothing off the computer (a real ad
network would receive each request's keywords and flags: made for children,
personalised or not); analytics are kept on the computer only.
Free software under the MIT (Expat) licence.")

include(CPack)
