# The design's face, built from IPAPGothic: a subset that holds exactly the characters of the
# design's texts, named anew as the IPA Font License asks of a derived font. The same face twice:
# TrueType for the program's resources, WOFF2 for the web page; and its bold, made from it, for the
# program.
# Sets VELMORA_FONT_FAMILY, VELMORA_FONT_TTF, VELMORA_FONT_BOLD_TTF and VELMORA_FONT_WOFF2.

find_file(VELMORA_IPAPGOTHIC ipagp.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic NO_DEFAULT_PATH
          DOC "IPAPGothic of Debian's fonts-ipafont-gothic, from which the embedded face is made")
if(NOT VELMORA_IPAPGOTHIC)
    message(FATAL_ERROR "IPAPGothic (ipagp.ttf) is missing: install fonts-ipafont-gothic (scripts/setup does)")
endif()

# Debian's own Python, which has fontTools and Brotli from Debian's packages, whatever python3 the PATH
# finds first.
find_program(VELMORA_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH
             DOC "A Python 3 with fontTools and Brotli, to make the embedded face")
execute_process(COMMAND ${VELMORA_FONT_PYTHON} -c "import fontTools.subset, brotli"
                RESULT_VARIABLE velmora_font_python_lacks OUTPUT_QUIET ERROR_QUIET)
if(NOT VELMORA_FONT_PYTHON OR velmora_font_python_lacks)
    message(FATAL_ERROR "making the embedded face needs /usr/bin/python3 with fontTools and Brotli: "
                        "install python3-fonttools and python3-brotli (scripts/setup does)")
endif()

# The family is named once, in the design data.
set(velmora_fonts_header ${PROJECT_SOURCE_DIR}/src/figure/design.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velmora_fonts_header})
file(STRINGS ${velmora_fonts_header} velmora_family_line REGEX "kFontFamily\\[\\] = \"[^\"]+\"")
string(REGEX REPLACE ".*kFontFamily\\[\\] = \"([^\"]+)\".*" "\\1" VELMORA_FONT_FAMILY "${velmora_family_line}")
if(NOT VELMORA_FONT_FAMILY MATCHES "^[A-Za-z][A-Za-z ]*$")
    message(FATAL_ERROR "no family name kFontFamily in ${velmora_fonts_header}")
endif()
string(REPLACE " " "" velmora_font_file ${VELMORA_FONT_FAMILY})

set(velmora_fonts ${PROJECT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${velmora_fonts})
set(velmora_design_text ${velmora_fonts}/design_text.txt)
set(velmora_font_subset ${velmora_fonts}/${velmora_font_file}-unnamed.ttf)
set(VELMORA_FONT_TTF ${velmora_fonts}/${velmora_font_file}.ttf)
set(VELMORA_FONT_BOLD_TTF ${velmora_fonts}/${velmora_font_file}-Bold.ttf)
# In the cache, where scripts/build-web reads it: the folder may also hold a face of a former name.
set(VELMORA_FONT_WOFF2 ${velmora_fonts}/${velmora_font_file}.woff2 CACHE INTERNAL "The face for the web page")

# The texts come from the model itself, so a caption changed there changes the face.
add_executable(design_text ${PROJECT_SOURCE_DIR}/tools/design_text.cpp)
target_link_libraries(design_text PRIVATE velmora_logic)
target_link_libraries(design_text PRIVATE velmora_warnings)
add_custom_command(OUTPUT ${velmora_design_text}
                   COMMAND design_text ${velmora_design_text}
                   DEPENDS design_text
                   COMMENT "Listing the design's texts"
                   VERBATIM)

# Hinting and the layout features of horizontal text are kept, so that the face draws as IPAPGothic
# does; the vertical forms are not, as no text stands upright. Every name and language of the name
# table is kept for the renaming to see.
add_custom_command(OUTPUT ${VELMORA_FONT_TTF} ${VELMORA_FONT_WOFF2}
                   COMMAND ${VELMORA_FONT_PYTHON} -m fontTools.subset ${VELMORA_IPAPGOTHIC}
                           --text-file=${velmora_design_text} --output-file=${velmora_font_subset}
                           --no-ignore-missing-unicodes --layout-features-=vert,vrt2
                           --name-IDs=* --name-languages=*
                   COMMAND ${VELMORA_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/name_font.py
                           ${velmora_font_subset} ${velmora_design_text} ${VELMORA_FONT_FAMILY}
                           ${VELMORA_FONT_TTF} ${VELMORA_FONT_WOFF2}
                   DEPENDS ${velmora_design_text} ${VELMORA_IPAPGOTHIC}
                           ${PROJECT_SOURCE_DIR}/scripts/name_font.py
                   BYPRODUCTS ${velmora_font_subset}
                   COMMENT "Making the face ${VELMORA_FONT_FAMILY} from IPAPGothic"
                   VERBATIM)
# The page draws its bold from the regular face in the same way, as it draws its captions itself.
add_custom_command(OUTPUT ${VELMORA_FONT_BOLD_TTF}
                   COMMAND ${VELMORA_FONT_PYTHON} -B ${PROJECT_SOURCE_DIR}/scripts/embolden_font.py
                           ${VELMORA_FONT_TTF} ${VELMORA_FONT_BOLD_TTF}
                   DEPENDS ${VELMORA_FONT_TTF} ${PROJECT_SOURCE_DIR}/scripts/embolden_font.py
                           ${PROJECT_SOURCE_DIR}/scripts/name_font.py
                   COMMENT "Making the bold of ${VELMORA_FONT_FAMILY}"
                   VERBATIM)
add_custom_target(velmora_web_font ALL DEPENDS ${VELMORA_FONT_WOFF2})
