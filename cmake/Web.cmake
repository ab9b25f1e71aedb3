# The browser build (emcmake cmake -S . -B build-web/game): the same targets as the native build,
# with the libraries scripts/web-deps built into build-web/deps and the header-only ones from
# /usr/include. Everything is found under the names the native build's find_package and
# pkg_check_modules give, so the rest of CMakeLists.txt does not care which build it is.
set(HOLEWAY_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "Libraries built by scripts/web-deps")
if(NOT EXISTS "${HOLEWAY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 in ${HOLEWAY_WEB_DEPS}: run scripts/web-deps first")
endif()
# The suites that also run under node (scripts/web-test-suites).
set(HOLEWAY_WEB_SUITES engine ground save flow)

# Header-only libraries through links of their own folders: -isystem /usr/include would put the
# host's C library headers in front of emscripten's.
set(_host_headers "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${_host_headers}")
foreach(_dir glm nlohmann CLI stb tweeny)
  if(NOT EXISTS "/usr/include/${_dir}")
    message(FATAL_ERROR "/usr/include/${_dir} is missing: run scripts/bootstrap --no-build")
  endif()
  file(CREATE_LINK "/usr/include/${_dir}" "${_host_headers}/${_dir}" SYMBOLIC)
endforeach()

# _web_target(<name> <include dirs> [libraries...]): an imported target under a native name.
function(_web_target name includes)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
  if(ARGN)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

set(_inc "${HOLEWAY_WEB_DEPS}/include")
set(_lib "${HOLEWAY_WEB_DEPS}/lib")
_web_target(glm::glm "${_host_headers}")
_web_target(nlohmann_json::nlohmann_json "${_host_headers}")
_web_target(CLI11::CLI11 "${_host_headers}")
_web_target(PkgConfig::STB "${_host_headers}")
set(TWEENY_INCLUDE_DIR "${_host_headers}")
_web_target(SQLite::SQLite3 "${_inc}" "${_lib}/libsqlite3.a")
_web_target(PkgConfig::BULLET "${_inc}/bullet"
  "${_lib}/libBulletDynamics.a" "${_lib}/libBulletCollision.a" "${_lib}/libLinearMath.a")
# SDL's folder comes before emscripten's own SDL 1 headers on its system path.
_web_target(PkgConfig::SDL2 "${_inc}/SDL2;${_inc}" "${_lib}/libSDL2.a")
set_target_properties(PkgConfig::SDL2 PROPERTIES SYSTEM OFF)
_web_target(PkgConfig::IMGUI "${_inc}/imgui;${_inc}" "${_lib}/libimgui.a")
# WebGL 2 comes from emscripten's GLES3 header and its JavaScript library: no loader.
_web_target(PkgConfig::EPOXY "")

# GoogleTest compiled with the suites, from Debian's sources (it names its GTest:: targets).
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # Unity batches would mix GoogleTest's own files' local names.
  set_target_properties(gtest gtest_main gmock gmock_main PROPERTIES UNITY_BUILD OFF)
else()
  message(FATAL_ERROR "/usr/src/googletest is missing (Debian's googletest package)")
endif()

# Browser and node programs share the compiled libraries; each link says where it runs.
# Under node the suites see the real file system (their data and temporary folders) and
# compile the module at once (node 20's fetch breaks emscripten 3.1.6's async loading).
set(HOLEWAY_WEB_NODE_LINK -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sEXIT_RUNTIME=1)

# Bad data is refused by catching the JSON reader's exceptions; emscripten leaves catching out
# unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Optimised, assertions kept as in every build we ship; no debug info (it would triple the
# .wasm). Links at -O1 and above run emscripten's JavaScript tools, which need node's modules.
set(HOLEWAY_WEB_OPT -O2 CACHE STRING "Optimisation of the browser build's compile and link")
set(CMAKE_CXX_FLAGS_RELEASE "${HOLEWAY_WEB_OPT}")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${HOLEWAY_WEB_OPT}")
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Where holeway.html, .js, .wasm and .data go (scripts/web serves build-web/).
set(HOLEWAY_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Folder of the page and its files")
# The one font the game's text uses, preloaded where the native build finds it.
set(HOLEWAY_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# The page: our shell, the start-up script (save folder, query), WebGL 2 only, the assets and
# the font preloaded into the virtual file system, the save folder on IndexedDB, and the two
# JavaScript helpers SDL's audio calls (emscripten's own SDL port would ask for them); then
# the web manifest, the icons and the service worker (cmake/WebApp.cmake).
function(_holeway_web_page)
  set(_web "${CMAKE_SOURCE_DIR}/web")
  set_target_properties(holeway PROPERTIES SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY "${HOLEWAY_WEB_OUTPUT_DIR}")
  target_link_options(holeway PRIVATE
    "SHELL:--shell-file ${_web}/shell.html" "SHELL:--pre-js ${_web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${HOLEWAY_WEB_FONT}@${HOLEWAY_WEB_FONT}"
    -lidbfs.js "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/sdl-audio-helpers.json"
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0)
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  # The installable app beside the page: its manifest, icons and the offline worker.
  file(GLOB _icons CONFIGURE_DEPENDS "${_web}/icons/*.png")
  set_property(TARGET holeway APPEND PROPERTY LINK_DEPENDS
    "${_web}/shell.html" "${_web}/pre.js" "${_web}/sdl-audio-helpers.json" ${_assets}
    "${_web}/holeway.webmanifest" "${_web}/service-worker.js" "${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake" ${_icons})
  add_custom_command(TARGET holeway POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DWEB=${_web}" "-DOUT=${HOLEWAY_WEB_OUTPUT_DIR}" -P "${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake"
    VERBATIM)
endfunction()
cmake_language(DEFER CALL _holeway_web_page)
