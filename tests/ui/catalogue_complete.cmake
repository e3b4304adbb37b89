# Fails, listing them, when a window text in tr() lacks a finished English translation in the
# catalogue. Run by ctest with LUPDATE, SOURCES (the windows' folder), CATALOGUE (the .ts) and WORK
# (a folder of this test's own).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
configure_file("${CATALOGUE}" "${WORK}/check.ts" COPYONLY)
file(GLOB sources "${SOURCES}/*.cpp" "${SOURCES}/*.hpp")
# The include folder lets lupdate see the classes in their namespace, as the build does.
execute_process(COMMAND "${LUPDATE}" -silent -no-obsolete -locations none
                        -I "${SOURCES}/.." ${sources} -ts "${WORK}/check.ts"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()
file(READ "${WORK}/check.ts" catalogue)
# One list item per message (CMake's expressions have no lazy repetition; ';' is escaped first).
string(REPLACE ";" "&#59;" catalogue "${catalogue}")
string(REPLACE "</message>" "</message>;" pieces "${catalogue}")
set(messages "")
foreach(piece IN LISTS pieces)
  if(piece MATCHES "<message>")
    list(APPEND messages "${piece}")
  endif()
endforeach()
set(missing "")
foreach(message IN LISTS messages)
  if(message MATCHES "type=\"unfinished\"" OR message MATCHES "<translation></translation>"
     OR message MATCHES "<translation/>")
    string(REGEX REPLACE ".*<source>([^<]*)</source>.*" "\\1" source "${message}")
    string(APPEND missing "\n  ${source}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Window texts without an English translation in ${CATALOGUE}:${missing}")
endif()
list(LENGTH messages count)
message(STATUS "${count} window texts, all translated")
