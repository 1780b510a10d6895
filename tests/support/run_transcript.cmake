# Runs the program once on a transcript fixture and compares what it does,
# byte for byte, with what the fixture expects:
#
#   cmake -DPROGRAM=... -DFIXTURE=dir/NAME -DWORK_DIR=... -P run_transcript.cmake
#
# FIXTURE names the fixture's files without their extension: NAME.in is
# standard input, NAME.out and NAME.err the expected standard output and
# standard error (no NAME.err: it stays empty), NAME.status the exit status
# (no NAME.status: 0) and NAME.args the arguments, one a line (no NAME.args:
# none).
#
# Optional: EMULATOR, what the program runs under (a list: qemu and its
# options, Wine, node); SETSID, the setsid program; CRLF, when every line end
# is expected as CR LF; INPUT, a file read as standard input in place of
# NAME.in; OUTPUT, a file that takes standard output, which is then not
# compared. What the program wrote is left in WORK_DIR.
#
# BLESS=ON compares nothing: the fixture's NAME.out, NAME.err and NAME.status
# are written from what the program did (each left out where it would say
# what its absence says), so that a changed text is taken by reviewing the
# diff. Only from a build with LF line ends: the fixtures hold LF.

foreach(required IN ITEMS PROGRAM FIXTURE WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_transcript.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED SETSID)
  set(SETSID setsid)
endif()
if(NOT DEFINED INPUT)
  set(INPUT ${FIXTURE}.in)
endif()

get_filename_component(name ${FIXTURE} NAME)
file(MAKE_DIRECTORY ${WORK_DIR})
set(actual_out ${WORK_DIR}/${name}.out)
set(actual_err ${WORK_DIR}/${name}.err)
if(DEFINED OUTPUT)
  set(out_target ${OUTPUT})
else()
  set(out_target ${actual_out})
endif()
file(REMOVE ${actual_out} ${actual_err})

# The whole file as hex, two digits a byte with a space before each, so
# that a byte is never matched across a boundary.
function(read_bytes path variable)
  set(bytes "")
  if(EXISTS ${path})
    file(READ ${path} hex HEX)
    string(REGEX REPLACE "(..)" " \\1" bytes "${hex}")
  endif()
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

# A bracket argument that holds `text` whatever it contains, even an empty
# word or a semicolon.
function(bracketed text variable)
  set(level "=")
  while(text MATCHES "\\]${level}\\]")
    string(APPEND level "=")
  endwhile()
  set(${variable} "[${level}[${text}]${level}]" PARENT_SCOPE)
endfunction()

# NAME.args, one argument a line, each line ended by a line feed.
set(arguments "")
if(EXISTS ${FIXTURE}.args)
  file(READ ${FIXTURE}.args text)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end LESS 0)
      message(FATAL_ERROR "${FIXTURE}.args: the last argument has no line feed after it")
    endif()
    string(SUBSTRING "${text}" 0 ${end} word)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${text}" ${next} -1 text)
    bracketed("${word}" word)
    string(APPEND arguments " ${word}")
  endwhile()
endif()

set(expected_status 0)
if(EXISTS ${FIXTURE}.status)
  file(READ ${FIXTURE}.status expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()

# A session of its own, so the program never has the runner's terminal and
# can never wait on it; setsid waits for it and passes on its exit status.
set(command "")
foreach(word IN LISTS SETSID)
  bracketed("${word}" word)
  string(APPEND command " ${word}")
endforeach()
string(APPEND command " --wait")
foreach(word IN LISTS EMULATOR PROGRAM)
  bracketed("${word}" word)
  string(APPEND command " ${word}")
endforeach()
bracketed("${INPUT}" quoted_in)
bracketed("${out_target}" quoted_out)
bracketed("${actual_err}" quoted_err)
cmake_language(EVAL CODE "execute_process(COMMAND ${command} ${arguments} INPUT_FILE ${quoted_in} OUTPUT_FILE ${quoted_out}
                                          ERROR_FILE ${quoted_err} RESULT_VARIABLE status TIMEOUT 120)")

# The fixture's files from what the program did: `actual` copied to `path`,
# or `path` removed where the program wrote nothing.
function(bless_stream actual path)
  if(EXISTS ${actual})
    file(SIZE ${actual} size)
  else()
    set(size 0)
  endif()
  if(size EQUAL 0)
    file(REMOVE ${path})
  else()
    file(COPY_FILE ${actual} ${path} ONLY_IF_DIFFERENT)
  endif()
endfunction()

if(BLESS)
  if(CRLF)
    message(FATAL_ERROR "${name}: bless from a build whose line ends are LF: the fixtures hold LF")
  endif()
  if(NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${name}: not blessed, the program did not exit: ${status}")
  endif()
  if(NOT DEFINED OUTPUT)
    bless_stream(${actual_out} ${FIXTURE}.out)
  endif()
  bless_stream(${actual_err} ${FIXTURE}.err)
  if(status EQUAL 0)
    file(REMOVE ${FIXTURE}.status)
  else()
    file(WRITE ${FIXTURE}.status "${status}\n")
  endif()
  return()
endif()

set(failures "")
if(NOT status STREQUAL expected_status)
  string(APPEND failures "exit status ${status}, expected ${expected_status}\n")
endif()

find_program(diff_program diff)
# Compares a stream with its expected file, in the platform's line ends.
function(compare_stream stream actual expected)
  read_bytes(${actual} actual_bytes)
  read_bytes(${expected} expected_bytes)
  if(CRLF)
    string(REPLACE " 0a" " 0d 0a" expected_bytes "${expected_bytes}")
    string(REPLACE " 0d 0a" "" without_crlf "${actual_bytes}")
    if(without_crlf MATCHES " 0a")
      string(APPEND failures "${stream}: a line feed without a carriage return before it\n")
    endif()
  endif()
  if(NOT actual_bytes STREQUAL expected_bytes)
    string(APPEND failures "${stream} differs from ${expected} (written to ${actual})\n")
    if(diff_program AND EXISTS ${expected} AND NOT CRLF)
      execute_process(COMMAND ${diff_program} -u ${expected} ${actual})
    elseif(EXISTS ${actual})
      file(READ ${actual} text)
      string(APPEND failures "${stream} was:\n${text}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED OUTPUT)
  compare_stream("standard output" ${actual_out} ${FIXTURE}.out)
endif()
compare_stream("standard error" ${actual_err} ${FIXTURE}.err)

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${name}:\n${failures}")
endif()
