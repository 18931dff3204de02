# Finishes the page in DIR after the game is linked. The linker names the
# packed content after its full path on the build machine, which the page
# does not need: that path goes. Then the service worker (sw.js) is written
# for the page's files with their hashes, its version a hash of all of them, so that any change
# makes browsers fetch anew.
#   cmake -DDIR=... -DTEMPLATE=.../sw.js.in -DFILES="a;b" -P write_sw.cmake
file(READ ${DIR}/zunderbay.js js)
string(FIND "${js}" "${DIR}/" at)
if(at GREATER -1)
    string(REPLACE "${DIR}/" "" js "${js}")
    file(WRITE ${DIR}/zunderbay.js "${js}")
endif()
set(hashes "")
set(list "")
foreach(f IN LISTS FILES)
    file(SHA256 ${DIR}/${f} h)
    string(APPEND hashes "${f}:${h}\n")
    # The page itself is asked for as the folder ("./").
    set(key ${f})
    if(f STREQUAL "index.html")
        set(key "./")
    endif()
    if(list)
        string(APPEND list ", ")
    endif()
    string(APPEND list "\"${key}\": \"${h}\"")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING ${all} 0 16 ZB_WEB_VERSION)
set(ZB_WEB_FILES "${list}")
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
