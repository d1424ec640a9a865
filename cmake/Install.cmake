# `cmake --install` (and `make install`): the program, its assets, a menu entry with its icons
# and the software centre's description, each in its standard place under the prefix. The
# program finds its assets from its own place (STADIUM_INSTALLED_ASSETS, relative to the
# program), so the installed tree can be moved as a whole: a package unpacked anywhere plays.
# `make package` turns the same into a Debian package.
include(GNUInstallDirs)
set(STADIUM_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/stadium/assets)
file(RELATIVE_PATH STADIUM_INSTALLED_ASSETS ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${STADIUM_INSTALL_ASSETS_DIR})
# The window's module is the program's own, not a library for others: a folder of its own under
# the library folder, found from the program's place as the assets are.
set(STADIUM_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/stadium)
file(RELATIVE_PATH STADIUM_INSTALLED_MODULE_DIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${STADIUM_INSTALL_MODULE_DIR})

function(stadium_install_rules)
  install(TARGETS stadium RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS stadium_window LIBRARY DESTINATION ${STADIUM_INSTALL_MODULE_DIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${STADIUM_INSTALL_ASSETS_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/stadium.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/stadium.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 48 64 128 256 512)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/stadium-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME stadium.png)
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME stadium)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Short one-touch sports stages")
  set(CPACK_PACKAGE_DESCRIPTION
      "A portrait sports game of short stages, each one shot started with a single tap, drag or timed touch.")
  set(CPACK_PACKAGE_CONTACT "${STADIUM_PACKAGE_CONTACT}")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The shared libraries' packages come from the program and its window's module
  # (dpkg-shlibdeps); the fonts are read at run time, and OpenGL (by SDL), SDL_mixer (when the
  # speakers open), SDL_ttf (at the first text) and SDL_image (at the first screenshot) are
  # opened at run time, so they are named.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "fonts-dejavu-core, libgl1, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0")
  include(CPack)
endfunction()
