# The web version's libraries, from the cache tools/web/build-deps.sh builds with emscripten. Makes
# the same targets the desktop's find_package and pkg-config calls make, so every library and the
# executable link the same way on both.
set(ROVER_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "The web version's libraries, built by tools/web/build-deps.sh")
if(NOT EXISTS "${ROVER_WEB_DEPS}/complete")
  message(FATAL_ERROR "the web version's libraries are not built in ${ROVER_WEB_DEPS}: run tools/web/build-deps.sh")
endif()

# The cache is outside emscripten's sysroot, where the toolchain roots every search.
find_package(SDL2 REQUIRED CONFIG PATHS "${ROVER_WEB_DEPS}/lib/cmake/SDL2" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

function(rover_web_library target include)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ROVER_WEB_DEPS}/include${include}")
  foreach(lib IN LISTS ARGN)
    set(file "${ROVER_WEB_DEPS}/lib/lib${lib}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run tools/web/build-deps.sh")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${file}")
  endforeach()
endfunction()
rover_web_library(glm::glm "")
rover_web_library(nlohmann_json::nlohmann_json "")
rover_web_library(CLI11::CLI11 "")
set(CLI11_FOUND TRUE)
rover_web_library(SQLite::SQLite3 "" sqlite3)
rover_web_library(PkgConfig::BT "/bullet" BulletSoftBody BulletDynamics BulletCollision LinearMath)
rover_web_library(PkgConfig::STB "/stb" stb)

# The game throws and catches (the command line, the JSON reader); emscripten turns exceptions off
# unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(ROVER_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and its files are written")

# The page: index.html from the shell, the code, and the files the game opens packaged in
# index.data at the paths the game looks for them.
function(rover_web_page target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${ROVER_WEB_OUTPUT_DIR}")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  # The browser functions SDL's audio calls, which emscripten adds only for its own SDL; from a
  # file, as a '$' would not pass the build tool and the shell unharmed.
  set(funcs "${CMAKE_BINARY_DIR}/sdl-library-funcs.json")
  file(WRITE "${funcs}" [=[["$autoResumeAudioContext", "$dynCall"]]=])
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    # Debian's emscripten fails minifying the page (its htmlmin); the page is small anyway.
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${shell}"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/docs/replays@/replays")
  file(GLOB replays CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/replays/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${shell}" "${font}" ${replays})
endfunction()
