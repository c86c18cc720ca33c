# Writes a program's web page from its dialog template, so that the page
# shows the window's controls, labels and units at their places and in their
# order, from the one source the Windows program is built from.
#
#   cmake -DRC=... -DFIELDS=... -DSHELL=... -DEXTRA_FILE=... -DOUT=... -P page_layout.cmake
#
# RC      the resource script with the DIALOG and its CONTROL lines
# FIELDS  the program's fields header: #define IDC_... and the field table
# SHELL   the page shell with @TITLE@, @WIDTH@, @HEIGHT@, @FORM@, @STYLE@,
#         @HEADER@, @UNDER@ and @EXTRA@
# EXTRA_FILE  the program's page text: markup for what the page shows beyond
#         the window, its @IDC_...@ replaced by the control identifiers. Its
#         <style> element goes into the page's style (@STYLE@), its <nav>
#         element (the links to the other pages) above the window (@HEADER@),
#         its <aside> elements under the window, in its column (@UNDER@), the
#         rest beside the window (@EXTRA@).
# OUT     the page shell to give the compiler
#
# Each control becomes an element placed in dialog units (the page's style
# turns them into pixels): an EDIT an input named after its field (read-only
# where the template says so), a STATIC a label, a group box a fieldset and a
# push button a button, its "&" letter underlined.

file(READ "${FIELDS}" fields)
string(REGEX MATCHALL "#define IDC_[A-Z_0-9]+ -?[0-9]+" defines "${fields}")
foreach(define IN LISTS defines)
  string(REGEX REPLACE "#define (IDC_[A-Z_0-9]+) (-?[0-9]+)" "\\1;\\2" pair "${define}")
  list(GET pair 0 symbol)
  list(GET pair 1 number)
  set(id_${symbol} ${number})
  set(${symbol} ${number})  # for the extra markup's @IDC_...@
endforeach()
string(REGEX MATCHALL "\\{\"[A-Za-z]+\", IDC_[A-Z_0-9]+, FieldRole::[A-Za-z]+\\}" entries "${fields}")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "\\{\"([A-Za-z]+)\", (IDC_[A-Z_0-9]+), FieldRole::([A-Za-z]+)\\}" "\\1;\\2;\\3" triple "${entry}")
  list(GET triple 0 name)
  list(GET triple 1 symbol)
  list(GET triple 2 role)
  set(name_${id_${symbol}} ${name})
endforeach()

# A text of the resource script as HTML: octal escapes of Windows-1252 (the
# umlauts) as character references, line breaks as <br>.
function(html_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  while(text MATCHES "\\\\([0-7])([0-7])([0-7])")
    math(EXPR code "${CMAKE_MATCH_1} * 64 + ${CMAKE_MATCH_2} * 8 + ${CMAKE_MATCH_3}")
    string(REPLACE "\\${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}" "&#${code};" text "${text}")
  endwhile()
  string(REPLACE "\\n" "<br>" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${RC}" rc)
string(REGEX MATCH "DIALOG 0, 0, ([0-9]+), ([0-9]+)" size "${rc}")
set(WIDTH ${CMAKE_MATCH_1})
set(HEIGHT ${CMAKE_MATCH_2})
string(REGEX MATCH "CAPTION \"([^\"]*)\"" caption "${rc}")
set(TITLE "${CMAKE_MATCH_1}")

string(REGEX MATCHALL "CONTROL \"[^\"]*\", [-A-Z_0-9]+, \"[A-Z]+\", 0x[0-9A-F]+, [0-9]+, [0-9]+, [0-9]+, [0-9]+" controls "${rc}")
set(FORM "")
foreach(control IN LISTS controls)
  string(REGEX MATCH "CONTROL \"([^\"]*)\", ([-A-Z_0-9]+), \"([A-Z]+)\", (0x[0-9A-F]+), ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)" m "${control}")
  set(text "${CMAKE_MATCH_1}")
  set(symbol "${CMAKE_MATCH_2}")
  set(class "${CMAKE_MATCH_3}")
  math(EXPR style "${CMAKE_MATCH_4}")
  set(place "style=\"--x:${CMAKE_MATCH_5};--y:${CMAKE_MATCH_6};--w:${CMAKE_MATCH_7};--h:${CMAKE_MATCH_8}\"")
  set(id "")
  if(NOT symbol STREQUAL "-1")
    set(id ${id_${symbol}})
  endif()
  html_text("${text}" html)
  if(class STREQUAL "EDIT")
    math(EXPR readonly "${style} & 0x800")
    math(EXPR right "${style} & 0x2")
    set(attributes "")
    if(readonly)
      string(APPEND attributes " readonly")
    endif()
    set(align "left")
    if(right)
      set(align "right")
    endif()
    string(APPEND FORM "<input class=\"c edit ${align}\" ${place} data-id=\"${id}\" name=\"${name_${id}}\" "
           "autocomplete=\"off\" spellcheck=\"false\"${attributes}>\n")
  elseif(class STREQUAL "STATIC")
    string(APPEND FORM "<div class=\"c label\" ${place}>${html}</div>\n")
  else()
    math(EXPR kind "${style} & 0xF")
    if(kind EQUAL 7)
      string(APPEND FORM "<fieldset class=\"c group\" ${place}><legend>${html}</legend></fieldset>\n")
    else()
      # "&C" is the access key C: underlined, and Alt+C presses the button.
      string(REGEX MATCH "&([A-Za-z])" key "${text}")
      string(TOLOWER "${CMAKE_MATCH_1}" letter)
      string(REGEX REPLACE "&([A-Za-z])" "<u>\\1</u>" html "${text}")
      set(default "")
      if(kind EQUAL 1)
        set(default " default")
      endif()
      string(APPEND FORM "<button class=\"c button${default}\" type=\"button\" ${place} data-id=\"${id}\" "
             "data-key=\"${letter}\">${html}</button>\n")
    endif()
  endif()
endforeach()

set(STYLE "")
set(HEADER "")
set(UNDER "")
set(EXTRA "")
if(EXISTS "${EXTRA_FILE}")
  file(READ "${EXTRA_FILE}" EXTRA)
  string(CONFIGURE "${EXTRA}" EXTRA @ONLY)
  if(EXTRA MATCHES "<style>\n?(.*)</style>\n?")
    set(STYLE "${CMAKE_MATCH_1}")
    string(REPLACE "${CMAKE_MATCH_0}" "" EXTRA "${EXTRA}")
  endif()
  if(EXTRA MATCHES "<nav>.*</nav>\n?")
    string(STRIP "${CMAKE_MATCH_0}" HEADER)
    string(REPLACE "${CMAKE_MATCH_0}" "" EXTRA "${EXTRA}")
  endif()
  while(EXTRA MATCHES "<aside[ >]")
    string(FIND "${EXTRA}" "<aside" begin)
    string(FIND "${EXTRA}" "</aside>" end)
    math(EXPR length "${end} + 8 - ${begin}")
    string(SUBSTRING "${EXTRA}" ${begin} ${length} aside)
    string(APPEND UNDER "${aside}\n")
    string(REPLACE "${aside}" "" EXTRA "${EXTRA}")
  endwhile()
  string(STRIP "${UNDER}" UNDER)
  string(STRIP "${STYLE}" STYLE)
  string(STRIP "${EXTRA}" EXTRA)
endif()
configure_file("${SHELL}" "${OUT}" @ONLY)
