# The game client for the browser: chainfall.js, chainfall.wasm and chainfall.data (levels, the
# build's settings and the fonts) beside index.html, in CHAINFALL_WEB_SITE.
set(CHAINFALL_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page goes")

chainfall_library(chainfall_web SOURCES engine/backend/web/*.cpp DEPENDS chainfall_engine)

file(GLOB web_sources CONFIGURE_DEPENDS app/web/*.cpp)
add_executable(chainfall ${web_sources} tools/sim/ScriptTargets.cpp tools/sim/ShownState.cpp)
target_link_libraries(chainfall PRIVATE chainfall_game chainfall_sdl chainfall_web)
set_target_properties(chainfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CHAINFALL_WEB_SITE}")

# What the game reads, where it looks for it: the campaign and the sample levels (not the campaign's
# plan and report), the build's settings and the game's fonts.
# Each as one SHELL: option, or CMake would fold the repeated flag into one.
set(web_data "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels/campaign@/levels/campaign"
             "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/config"
             "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/fonts@/fonts")
file(GLOB sample_levels CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/levels/*.json")
foreach(level ${sample_levels})
  get_filename_component(name ${level} NAME)
  list(APPEND web_data "SHELL:--preload-file ${level}@/levels/${name}")
endforeach()

set(web_js "${CMAKE_SOURCE_DIR}/engine/backend/web")
target_link_options(chainfall PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--pre-js ${web_js}/web.js"
  "SHELL:--js-library ${web_js}/sdl2_web_deps.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=sdl2_web_deps
  ${web_data})
set_property(TARGET chainfall APPEND PROPERTY LINK_DEPENDS "${web_js}/web.js;${web_js}/sdl2_web_deps.js")

# The home-screen icons, drawn by the game's art under node when the page is built.
add_executable(chainfall-icons app/web/icons/WebIcons.cpp)
target_link_libraries(chainfall-icons PRIVATE chainfall_game chainfall_sdl)
target_link_options(chainfall-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
find_program(NODE node REQUIRED)

# The page, its manifest and its service worker, named by the build (app/web/WebSite.cmake).
add_custom_target(chainfall-site ALL
  COMMAND "${NODE}" --no-experimental-fetch "$<TARGET_FILE:chainfall-icons>" "${CHAINFALL_WEB_SITE}"
  COMMAND "${CMAKE_COMMAND}" -DSITE=${CHAINFALL_WEB_SITE} -DSOURCE=${CMAKE_SOURCE_DIR} -P
          "${CMAKE_SOURCE_DIR}/app/web/WebSite.cmake"
  DEPENDS chainfall chainfall-icons app/web/index.html app/web/service-worker.js app/web/manifest.webmanifest
          app/web/WebSite.cmake
  VERBATIM)
