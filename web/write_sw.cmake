# Writes the service worker (sw.js) for the files of the page in DIR: its
# version is a hash of all of them, so any change makes browsers fetch anew.
#   cmake -DDIR=... -DTEMPLATE=.../sw.js.in -DFILES="a;b" -P write_sw.cmake
set(hashes "")
set(list "\"./\"")
foreach(f IN LISTS FILES)
    file(SHA256 ${DIR}/${f} h)
    string(APPEND hashes "${f}:${h}\n")
    string(APPEND list ", \"${f}\"")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING ${all} 0 16 ZB_WEB_VERSION)
set(ZB_WEB_FILES "${list}")
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
