# Writes the package's copyright file: the template, with the fonts'
# stanza given the font package's own Copyright field (its first one, with
# any continuation lines), since the font's licence asks for the notice to
# go with the binary. Without the font package's file the template's
# pointer to it stays.
#   cmake -DTEMPLATE=... -DFONTCOPYRIGHT=... -DOUT=... -P copyright.cmake
file(READ ${TEMPLATE} text)
set(pointer "Copyright: the copyright holders named in /usr/share/doc/fonts-spleen/copyright")
if(EXISTS ${FONTCOPYRIGHT})
  file(STRINGS ${FONTCOPYRIGHT} lines)
  set(field "")
  foreach(line IN LISTS lines)
    if(field STREQUAL "")
      if(line MATCHES "^Copyright:")
        set(field "${line}")
      endif()
    elseif(line MATCHES "^[ \t]")
      string(APPEND field "\n${line}")
    else()
      break()
    endif()
  endforeach()
  if(NOT field STREQUAL "")
    string(REPLACE "${pointer}" "${field}" text "${text}")
  endif()
endif()
file(WRITE ${OUT} "${text}")
