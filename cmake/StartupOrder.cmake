# The code a window's start-up runs, laid out side by side. The kernel maps a program's code 64 KB
# at a time around each page first run, so a start-up running a little of every part of the
# program had all of its 2.7 MB resident by the title's first frame. Each function is compiled to
# a section of its own, and the program and the window's module are linked with a script that
# puts the sections app/startup_sections.txt lists (scripts/startup_order.py measures them) first,
# together; the rest follows as before. Both also keep their relative relocations packed
# (DT_RELR): 48 KB the loader reads instead of 190.
option(STADIUM_STARTUP_ORDER "Lay out the code the start-up runs side by side (app/startup_sections.txt)" ON)
set(STADIUM_STARTUP_SECTIONS ${PROJECT_SOURCE_DIR}/app/startup_sections.txt)
set(STADIUM_STARTUP_SCRIPT ${CMAKE_BINARY_DIR}/startup_order.ld)
# Not for the browser, nor for the sanitizers' builds, whose code is another.
if(STADIUM_WEB OR STADIUM_SANITIZE OR STADIUM_TSAN OR STADIUM_FUZZ)
  set(STADIUM_STARTUP_ORDER OFF)
endif()

if(STADIUM_STARTUP_ORDER)
  add_compile_options(-ffunction-sections)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STADIUM_STARTUP_SECTIONS})
  file(STRINGS ${STADIUM_STARTUP_SECTIONS} sections REGEX "^[^#]")
  list(TRANSFORM sections REPLACE "^(\\.text[^ ]*)$" "*(\\1)")
  list(TRANSFORM sections PREPEND "    ")
  list(JOIN sections "\n" body)
  # The program's .text, the listed sections first and then what the default script puts there,
  # in its order: one .text as before (valgrind names the program only by its .text), put where
  # the default's would be, which is left empty. Made again only when the list changes, so the
  # programs are not linked again for nothing.
  file(CONFIGURE OUTPUT ${STADIUM_STARTUP_SCRIPT} CONTENT "\
/* Made from app/startup_sections.txt by cmake/StartupOrder.cmake. */
SECTIONS
{
  .text :
  {
${body}
    *(.text.unlikely .text.*_unlikely .text.unlikely.*)
    *(.text.exit .text.exit.*)
    *(.text.startup .text.startup.*)
    *(.text.hot .text.hot.*)
    *(SORT(.text.sorted.*))
    *(.text .stub .text.* .gnu.linkonce.t.*)
    *(.gnu.warning)
  }
}
INSERT BEFORE .fini;
" @ONLY)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" STADIUM_LINKER_PACKS_RELOCS)
endif()

# The layout for one of the two (the program or the window's module). The link map beside it is
# what scripts/startup_order.py finds the sections in.
function(stadium_startup_layout target)
  if(NOT STADIUM_STARTUP_ORDER)
    return()
  endif()
  target_link_options(${target} PRIVATE "LINKER:-T,${STADIUM_STARTUP_SCRIPT}"
                      "LINKER:-Map=$<TARGET_FILE:${target}>.map")
  if(STADIUM_LINKER_PACKS_RELOCS)
    target_link_options(${target} PRIVATE "LINKER:-z,pack-relative-relocs")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${STADIUM_STARTUP_SCRIPT})
endfunction()
