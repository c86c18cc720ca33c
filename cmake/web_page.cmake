# The web pages of both calculators, built with emscripten: one HTML file per
# program that holds its WebAssembly module, its script and its layout, and
# works opened from disk.

set(WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/platform/web)

# Debian's emscripten runs its JavaScript optimizer with the system's node,
# which finds its acorn module only through NODE_PATH.
set(NODE_MODULES /usr/share/nodejs CACHE PATH "Folder of the node modules emscripten's tools need (acorn)")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES}")

# add_web_page(NAME SOURCE LOGIC RC FIELDS EXTRA): the page NAME.html from
# its entry SOURCE on the command library LOGIC, laid out from the dialog
# template of the resource script RC with the controls of the fields header
# FIELDS, and the markup EXTRA for what it shows beyond the window.
function(add_web_page name source logic rc fields extra)
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/${name}_shell.html)
  add_custom_command(OUTPUT ${shell}
    COMMAND ${CMAKE_COMMAND} -DRC=${CMAKE_CURRENT_SOURCE_DIR}/${rc} -DFIELDS=${CMAKE_CURRENT_SOURCE_DIR}/${fields}
            -DSHELL=${WEB_PAGE_DIR}/page.html -DEXTRA_FILE=${CMAKE_CURRENT_SOURCE_DIR}/${extra} -DOUT=${shell}
            -P ${PROJECT_SOURCE_DIR}/cmake/page_layout.cmake
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${rc} ${CMAKE_CURRENT_SOURCE_DIR}/${fields} ${WEB_PAGE_DIR}/page.html
            ${CMAKE_CURRENT_SOURCE_DIR}/${extra} ${PROJECT_SOURCE_DIR}/cmake/page_layout.cmake)
  add_custom_target(${name}_shell DEPENDS ${shell})
  add_executable(${name} ${source})
  add_dependencies(${name} ${name}_shell)
  target_link_libraries(${name} PRIVATE ${logic} web_dialog)
  set_target_properties(${name} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${shell};${WEB_PAGE_DIR}/page.js")
  # Asyncify lets a message box wait for the user; SINGLE_FILE puts the
  # module into the page, so that it runs from file:// without a server.
  target_link_options(${name} PRIVATE --shell-file ${shell} --pre-js ${WEB_PAGE_DIR}/page.js
                      -sASYNCIFY=1 -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
                      -sEXPORTED_FUNCTIONS=_main,_${name}Calculate)
endfunction()
