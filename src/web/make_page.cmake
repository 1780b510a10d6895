# Writes the page into PAGE_DIR from the template in SOURCE_DIR: index.html,
# which links its stylesheet and scripts (the module's glue and page.js, the
# bundle already in PAGE_DIR) and says the words of texts.js, and quendravo.html, which holds them all, with
# the module of SINGLE_SCRIPT, for opening from a folder.

function(inline_script path result)
  file(READ ${path} text)
  # Nothing in the text may close the element that holds it.
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${path} cannot be inlined: it holds </script")
  endif()
  set(${result} "<script>\n${text}\n</script>" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/page.html.in template)
# text_KEY for each of the page's own words (texts.js), written by page_texts.mjs.
include(${PAGE_DIR}/page_texts.cmake)

set(stylesheet [[<link rel="stylesheet" href="quendravo.css">]])
set(scripts [[<script src="quendravo-web.js"></script>
<script src="page.js"></script>]])
# Opened from a folder, the split page cannot fetch its .wasm: it hands over
# to the single file at once, with the bar its address gives.
set(folder_redirect
    [[<script>if (location.protocol === "file:") location.replace("quendravo.html" + location.hash);</script>]])
string(CONFIGURE "${template}" page @ONLY)
file(WRITE ${PAGE_DIR}/index.html "${page}")

file(READ ${SOURCE_DIR}/quendravo.css css)
set(stylesheet "<style>\n${css}</style>")
inline_script(${SINGLE_SCRIPT} module_script)
inline_script(${PAGE_DIR}/page.js page_script)
set(scripts "${module_script}\n${page_script}")
set(folder_redirect "")
string(CONFIGURE "${template}" page @ONLY)
file(WRITE ${PAGE_DIR}/quendravo.html "${page}")

configure_file(${SOURCE_DIR}/quendravo.css ${PAGE_DIR}/quendravo.css COPYONLY)
