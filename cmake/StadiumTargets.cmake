# Component types register themselves from static initialisers, so the engine and game archives are
# always linked whole; otherwise the linker drops every type no other object file names.
function(stadium_link_whole target scope)
  foreach(lib ${ARGN})
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
