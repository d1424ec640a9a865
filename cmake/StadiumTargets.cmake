# CMake knows no whole-archive linking for emscripten; its linker (wasm-ld) takes the usual flags.
if(STADIUM_WEB)
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
# Component types register themselves from static initialisers, so the engine and game archives are
# always linked whole; otherwise the linker drops every type no other object file names.
function(stadium_link_whole target scope)
  foreach(lib ${ARGN})
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
