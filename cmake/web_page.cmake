# The web pages of both calculators, built with emscripten: one HTML file per
# program that holds its WebAssembly module, its script and its layout, and
# works opened from disk.

set(WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/platform/web)

# Debian's emscripten runs its JavaScript optimizer with the system's node,
# which finds its acorn module only through NODE_PATH.
set(NODE_MODULES /usr/share/nodejs CACHE PATH "Folder of the node modules emscripten's tools need (acorn)")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES}")

# add_web_page(NAME SOURCE LOGIC RC FIELDS PAGE_TEXT [SCRIPT]): the page
# NAME.html from its entry SOURCE (whose main serves the program, see
# platform/web/web_page.h) on the command library LOGIC, laid out from the
# dialog template of the resource script RC with the controls of the fields
# header FIELDS, with the program's page text PAGE_TEXT (its style, its links
# to the other pages and what it shows beyond the window; see
# page_layout.cmake) and, where the program shows more than fields, the
# JavaScript library SCRIPT whose functions its SOURCE calls.
function(add_web_page name source logic rc fields page_text)
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/${name}_shell.html)
  add_custom_command(OUTPUT ${shell}
    COMMAND ${CMAKE_COMMAND} -DRC=${CMAKE_CURRENT_SOURCE_DIR}/${rc} -DFIELDS=${CMAKE_CURRENT_SOURCE_DIR}/${fields}
            -DSHELL=${WEB_PAGE_DIR}/page.html -DEXTRA_FILE=${CMAKE_CURRENT_SOURCE_DIR}/${page_text} -DOUT=${shell}
            -P ${PROJECT_SOURCE_DIR}/cmake/page_layout.cmake
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${rc} ${CMAKE_CURRENT_SOURCE_DIR}/${fields} ${WEB_PAGE_DIR}/page.html
            ${CMAKE_CURRENT_SOURCE_DIR}/${page_text} ${PROJECT_SOURCE_DIR}/cmake/page_layout.cmake)
  add_custom_target(${name}_shell DEPENDS ${shell})
  add_executable(${name} ${source})
  add_dependencies(${name} ${name}_shell)
  target_link_libraries(${name} PRIVATE ${logic} web_dialog)
  set(link_depends ${shell} ${WEB_PAGE_DIR}/page.js)
  set(script_options "")
  if(ARGC GREATER 6)
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${ARGV6})
    list(APPEND link_depends ${script})
    set(script_options --js-library ${script})
  endif()
  set_target_properties(${name} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${link_depends}")
  # Asyncify lets a message box wait for the user; SINGLE_FILE puts the
  # module into the page, so that it runs from file:// without a server.
  # pageCalculate and pageCommand (web_page.cpp) are what the page's "Calculate"
  # and the buttons of the program's other commands call.
  target_link_options(${name} PRIVATE --shell-file ${shell} --pre-js ${WEB_PAGE_DIR}/page.js ${script_options}
                      -sASYNCIFY=1 -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
                      -sEXPORTED_FUNCTIONS=_main,_pageCalculate,_pageCommand)
endfunction()
