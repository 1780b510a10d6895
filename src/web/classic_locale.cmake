# Writes OUTPUT: the toolchain's own locale.cpp of its C++ library (SOURCE),
# whose classic locale is given only the facets of char that the page's
# streams use. Run at build time by src/web/CMakeLists.txt.
#
# The library's classic locale is made with every facet of every character
# type (wide characters, UTF-16 and UTF-32 conversions, money, time,
# messages), and, made, none of them can be left out of the page's
# WebAssembly: about a fifth of the page's download, for streams that the
# page's dialogue uses with char alone. Its streams read with the sentry,
# peek and get, and write text and numbers (the web build's C++ library has
# no floating-point to_chars, so numbers are written through num_put); no
# number is ever extracted with >> (the dialogue reads its own tokens, and
# numberIn reads them), so num_get is left out too. A facet left out makes
# use_facet fail, which ends the page's dialogue at once: the page's
# dialogue tests, which run every transcript, would show it.
cmake_minimum_required(VERSION 3.25)

file(READ ${SOURCE} text)
set(constructor "locale::__imp::__imp(size_t refs)")
set(next "locale::__imp::__imp(const string& name, size_t refs)")
string(FIND "${text}" "${constructor}" start)
string(FIND "${text}" "${next}" end)
if(start EQUAL -1 OR end LESS_EQUAL start)
  message(FATAL_ERROR "${SOURCE} has no classic locale's constructor as this build knows it")
endif()
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${text}" 0 ${start} before)
string(SUBSTRING "${text}" ${start} ${length} body)
string(SUBSTRING "${text}" ${end} -1 after)

set(kept "collate<char>" "ctype<char>" "codecvt<char, char, mbstate_t>" "numpunct<char>" "num_put<char>")
string(REPLACE ";" "\\;" body "${body}")
string(REPLACE "\n" ";" lines "${body}")
set(small "")
set(found 0)
foreach(line IN LISTS lines)
  set(keep TRUE)
  if(line MATCHES "install\\(&make<")
    set(keep FALSE)
    foreach(facet IN LISTS kept)
      string(FIND "${line}" "${facet} >" at)
      if(NOT at EQUAL -1)
        set(keep TRUE)
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endif()
  if(keep)
    string(APPEND small "${line}\n")
  endif()
endforeach()
list(LENGTH kept wanted)
if(NOT found EQUAL wanted)
  message(FATAL_ERROR "${SOURCE}: the classic locale installs ${found} of the ${wanted} facets the page keeps")
endif()
file(WRITE ${OUTPUT} "${before}${small}${after}")
