# Writes the linker's dynamic list of the symbols a shared object names (defined or wanted), so
# that a program exports to it just those of its own, not its whole symbol table: the table is
# then a few kilobytes instead of about 2 MB, which every start maps and the module's loading
# searches. The symbols it defines are listed too, so that where the program has the same one
# (an inline function's, a template's), the module's references still come to the program's.
#
#   cmake -DNM=nm -DMODULE=libx.so -DOUTPUT=x.list -P ModuleSymbols.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line IN LISTS lines)
  # "name type [value size]"; a versioned name carries its version after an @.
  if(line MATCHES "^([^ @]+)")
    string(APPEND text "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND text "};\n")
# Written only when it changes, so an unchanged module does not link the program again.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
