# The WebAssembly build with emscripten: the libraries the game links, as imported targets.
# The SDL2 family comes from tools/web/deps.sh (HORDE_WEB_DEPS, linked by path: emscripten's own
# -sUSE_SDL or -lSDL2_mixer would pull its ports from outside). The JSON and formatting libraries are
# header-only and taken from the host's include folder one library at a time, never the whole of
# /usr/include, whose C library headers are not emscripten's.
set(HORDE_WEB_DEPS "" CACHE PATH "Prefix of the SDL2 family built for WebAssembly (tools/web/deps.sh)")
if(NOT EXISTS "${HORDE_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "HORDE_WEB_DEPS (${HORDE_WEB_DEPS}) holds no libSDL2.a: run tools/web/deps.sh")
endif()

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(lib nlohmann fmt)
    if(NOT EXISTS "${host_headers}/${lib}")
        file(CREATE_LINK "/usr/include/${lib}" "${host_headers}/${lib}" SYMBOLIC)
    endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${host_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

function(horde_web_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE "${HORDE_WEB_DEPS}/include" "${HORDE_WEB_DEPS}/include/SDL2")
    set(paths)
    foreach(file ${ARGN})
        list(APPEND paths "${HORDE_WEB_DEPS}/lib/${file}")
    endforeach()
    target_link_libraries(${name} INTERFACE ${paths})
endfunction()
horde_web_library(SDL2::SDL2 libSDL2.a)
horde_web_library(PkgConfig::SDL2_EXTRA libSDL2_image.a libSDL2_ttf.a libfreetype.a libSDL2.a)
horde_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a libSDL2.a)

# Coroutines need WebAssembly tail calls (so no ASYNCIFY: the frame loop runs one frame per browser
# animation frame); emscripten's libc++ has only the experimental coroutine header.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# The game catches exceptions (bad JSON among them): emscripten turns catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
