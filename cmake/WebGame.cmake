# A program's page: NAME.html, NAME.js, NAME.wasm and NAME.data (the preloaded files).
set(HORDE_WEB_GENERATED "" CACHE PATH "The generated sprites and music of a desktop build (its build/.../generated)")
set(HORDE_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The CJK font packed for the page")
if(NOT IS_DIRECTORY "${HORDE_WEB_GENERATED}/Sprite2D")
    message(FATAL_ERROR "HORDE_WEB_GENERATED (${HORDE_WEB_GENERATED}) holds no generated sprites: build the desktop game first")
endif()
if(NOT EXISTS "${HORDE_WEB_FONT}")
    message(FATAL_ERROR "No CJK font at ${HORDE_WEB_FONT} (fonts-wqy-microhei)")
endif()

set(web_dir "${PROJECT_SOURCE_DIR}/tools/web")
function(horde_web_page target)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=134217728
        -sENVIRONMENT=web
        # SDL's audio resumes the browser's audio context on the first touch or key, and calls back
        # through dynCall: both JavaScript helpers are kept only when named (in a file: the names begin
        # with a dollar sign, which the build's command lines would expand).
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-functions.txt"
        -sMINIFY_HTML=0  # Debian's HTML minifier is missing its modules
        -lidbfs.js
        "SHELL:--shell-file ${web_dir}/shell.html"
        "SHELL:--pre-js ${web_dir}/pre.js"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content/Json@/content/Json"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content/Prefabs@/content/Prefabs"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content/Scenes@/content/Scenes"
        "SHELL:--preload-file ${HORDE_WEB_GENERATED}@/generated"
        "SHELL:--preload-file ${HORDE_WEB_FONT}@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html" "${web_dir}/pre.js"
                                                             "${web_dir}/library-functions.txt")
endfunction()
