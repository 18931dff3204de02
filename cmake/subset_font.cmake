# Cuts the font down to the characters the game can show (run at build
# time by the font's custom command):
#   cmake -DPYFTSUBSET=... -DFONT=in.ttf -DOUT=out.ttf -DTEXTS=list.txt
#         -DWORK=folder -P subset_font.cmake
# TEXTS names one file a line: scenes, catalogues and sources. Each is read
# whole by pyftsubset; the \uXXXX escapes in sources name characters too.
file(STRINGS ${TEXTS} texts)
set(unicodes "U+0020-007E\nU+00A0\nU+FFFD\n")
foreach(text IN LISTS texts)
    if(text MATCHES "\\.(cpp|h)$")
        file(STRINGS ${text} lines REGEX "\\\\[uU][0-9a-fA-F]")
        foreach(line IN LISTS lines)
            string(REGEX MATCHALL "\\\\(u[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]|U[0-9a-fA-F]+)"
                   escapes "${line}")
            foreach(e IN LISTS escapes)
                string(SUBSTRING "${e}" 2 -1 hex)
                string(APPEND unicodes "U+${hex}\n")
            endforeach()
        endforeach()
    endif()
    list(APPEND args --text-file=${text})
endforeach()
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/font-unicodes.txt "${unicodes}")
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
# Written beside, then renamed: a build that stops half-way leaves no half
# font, and builds in other folders writing it too never mix their bytes.
string(RANDOM LENGTH 8 tag)
set(part ${OUT}.${tag}.part)
execute_process(
    # FFTM (FontForge's own timestamps) means nothing to the game and cannot be cut.
    COMMAND ${PYFTSUBSET} ${FONT} --output-file=${part} --unicodes-file=${WORK}/font-unicodes.txt
            --drop-tables+=FFTM
            ${args}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${part})
    message(FATAL_ERROR "pyftsubset failed (${status})")
endif()
file(RENAME ${part} ${OUT})
