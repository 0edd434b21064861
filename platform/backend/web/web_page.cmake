# The browser page: the game as glamstream.js + .wasm, its resources and fonts packed into
# glamstream.data, and our index.html, all in one folder (site/) that any static server serves.
gs_layer(gs_web DIRS platform/backend/web platform/render/gl platform/audio/web EXCLUDE "/platform/backend/web/web_"
         DEPS gs_platform)
target_link_libraries(glamstream PRIVATE gs_web)
target_compile_definitions(glamstream PRIVATE GS_HAS_WEB=1)

# The fonts come from the build machine's fonts-dejavu-core into the bundle, never from the
# repository and never, in the browser, from /usr/share/fonts.
set(GS_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans*.ttf are found")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${GS_WEB_FONT_DIR}/${font})
    message(FATAL_ERROR "${GS_WEB_FONT_DIR}/${font} not found: install fonts-dejavu-core")
  endif()
endforeach()

set(GS_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(web_dir ${CMAKE_SOURCE_DIR}/platform/backend/web)
set_target_properties(glamstream PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${GS_WEB_SITE})
target_link_options(glamstream PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sEXPORTED_FUNCTIONS=_main -lidbfs.js
  "SHELL:--pre-js ${web_dir}/browser_data_folder.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${GS_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${GS_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET glamstream APPEND PROPERTY LINK_DEPENDS ${web_dir}/browser_data_folder.js)
file(GLOB_RECURSE gs_web_resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_property(TARGET glamstream APPEND PROPERTY LINK_DEPENDS ${gs_web_resources})
add_custom_command(TARGET glamstream POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/index.html ${GS_WEB_SITE}/index.html)

# The same game for Node, headless runs only, on the real file system (NODERAWFS): a fixed-seed
# autoplay in WebAssembly must trace what the native build traces (scripts/compare-traces.sh with
# `node --no-experimental-fetch build-web/glamstream-node.js`). Built when asked for by name.
add_executable(glamstream-node EXCLUDE_FROM_ALL app/main.cpp app/backend_choice_headless.cpp)
target_link_libraries(glamstream-node PRIVATE gs_app gs_content)
set_target_properties(glamstream-node PROPERTIES SUFFIX ".js")
target_link_options(glamstream-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

# The heavy headers most sources include are parsed once per library rather than once per source.
option(GS_WEB_PRECOMPILED_HEADERS "Precompile the common headers of the browser build" ON)
if(GS_WEB_PRECOMPILED_HEADERS)
  foreach(layer gs_platform gs_framework gs_game gs_content gs_web gs_app)
    target_precompile_headers(${layer} PRIVATE <nlohmann/json.hpp> <glm/glm.hpp> <algorithm>
                              <functional> <map> <memory> <string> <vector>)
  endforeach()
endif()
