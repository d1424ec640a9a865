# The browser build's libraries, as built by scripts/web/build_deps.sh into STADIUM_WEB_PREFIX,
# under the same target names the desktop build gets from pkg-config and find_package, so the
# engine's and the game's CMake files are the same for both.
set(STADIUM_WEB_PREFIX "" CACHE PATH "Where scripts/web/build_deps.sh installed the web libraries")
if(NOT EXISTS "${STADIUM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "STADIUM_WEB_PREFIX (${STADIUM_WEB_PREFIX}) holds no web libraries: "
                      "run scripts/web/build_deps.sh first (make web does)")
endif()
set(web_lib "${STADIUM_WEB_PREFIX}/lib")
set(web_include "${STADIUM_WEB_PREFIX}/include")

# Exceptions are caught (the engine logs what a component throws) with WebAssembly's own
# exception handling, whose runtime libraries this emscripten ships prebuilt (the "-except"
# ones). JavaScript-based unwinding sent every call that may throw through a JavaScript
# trampoline: a slower start (a fifth of the first frame) and a larger wasm.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/bullet"
  INTERFACE_LINK_LIBRARIES
    "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/SDL2"
  INTERFACE_LINK_LIBRARIES
    "${web_lib}/libSDL2_mixer.a;${web_lib}/libSDL2_ttf.a;${web_lib}/libfreetype.a;${web_lib}/libSDL2_image.a;${web_lib}/libSDL2.a")

add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# Header-only libraries from the machine's own Debian packages, linked one folder each into
# the prefix so that no other host header is on the path.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_include}/hostonly")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}/hostonly")
