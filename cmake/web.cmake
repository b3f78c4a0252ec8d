# The browser build (scripts/build-web): the game for WebAssembly with
# Debian's emscripten, and the headless tools runnable with node. zlib and
# libmikmod come built for wasm from MORVANE_WEBDEPS; the game folder to
# preload (pictures, sounds, music, the level pack) from MORVANE_WEBGAME.
set(MORVANE_WEBDEPS "" CACHE PATH "zlib and libmikmod built for wasm (include/, lib/)")
set(MORVANE_WEBGAME "" CACHE PATH "the game folder the page preloads")

# The browser's own versions of the SDL surface calls, taken by every
# platform source through a header included before each.
add_library(morvane-browser STATIC src/oshw-sdl/browser/sdlbrowser.cpp)

# A page has no PulseAudio server: its stand-in takes the output's place.
# The picture reaches the page by a whole copy and a flip of the browser's
# surfaces, not by the desktop's converting copy of changed rows (whose
# vector path is for x86 only).
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/oshw-sdl/*.cpp)
list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/oshw-sdl/sdlpulse.cpp
  ${CMAKE_SOURCE_DIR}/src/oshw-sdl/sdlenlarge.cpp)
list(APPEND PLATFORM_SOURCES src/oshw-sdl/browser/nopulse.cpp
  src/oshw-sdl/browser/pagecopy.cpp)
add_library(morvane-platform STATIC ${PLATFORM_SOURCES})
target_include_directories(morvane-platform PRIVATE src/oshw-sdl ${MORVANE_WEBDEPS}/include)
target_compile_options(morvane-platform PRIVATE
  -include ${CMAKE_SOURCE_DIR}/src/oshw-sdl/browser/sdlbrowser.h)
target_link_libraries(morvane-platform PUBLIC morvane-engine PRIVATE morvane-browser
  ${MORVANE_WEBDEPS}/lib/libmikmod.a ${MORVANE_WEBDEPS}/lib/libz.a)

file(GLOB FRONT_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(REMOVE_ITEM FRONT_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)
add_library(morvane-front STATIC ${FRONT_SOURCES})
target_include_directories(morvane-front PUBLIC src)
target_link_libraries(morvane-front PUBLIC morvane-engine)

# The page's game: blocking waits run unchanged under ASYNCIFY; save/ and
# sets/ live in the browser's IndexedDB (mounted by web/morvane-page.js).
set(WEB ${CMAKE_SOURCE_DIR}/web)
add_executable(morvane src/main.cpp)
target_link_libraries(morvane PRIVATE morvane-front morvane-platform)
target_link_options(morvane PRIVATE
  -sASYNCIFY -sALLOW_MEMORY_GROWTH -sSTB_IMAGE=1 -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS -sEXIT_RUNTIME=1
  # The image decoder is called from the browser SDL's JavaScript.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_stbi_load,_stbi_load_from_memory,_stbi_image_free
  --js-library ${WEB}/morvane-library.js
  --preload-file ${MORVANE_WEBGAME}@/game)
set_property(TARGET morvane APPEND PROPERTY LINK_DEPENDS ${WEB}/morvane-library.js)

# The headless tools for node, reading and writing the real file system.
file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
foreach(src ${TOOL_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE morvane-tooling)
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
    -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=1)
endforeach()
