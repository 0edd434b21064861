# The browser build's libraries and flags. glm, nlohmann-json and stb are header-only: the host's
# copies are seen through a folder of links that holds only them, never the host's C or C++
# library. Exceptions are on (the JSON reader throws); the desktop backend, tests and benchmarks
# are native only.
set(GS_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${GS_WEB_HOST_HEADERS})
foreach(lib glm nlohmann stb)
  if(NOT EXISTS ${GS_WEB_HOST_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${GS_WEB_HOST_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${GS_WEB_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${GS_WEB_HOST_HEADERS})
set(GS_STB_INCLUDE ${GS_WEB_HOST_HEADERS}/stb)

set(GS_DESKTOP OFF CACHE BOOL "" FORCE)
set(GS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# The exceptions are WebAssembly's own (every current browser and Node have them): a call that
# may throw costs nothing until it throws, and the module is a sixth smaller than with the
# JavaScript emulation ("js": every such call goes out through JavaScript).
set(GS_WEB_EXCEPTIONS wasm CACHE STRING "How the browser build throws: wasm or js")
if(GS_WEB_EXCEPTIONS STREQUAL "js")
  set(gs_web_eh -fexceptions)
else()
  set(gs_web_eh -fwasm-exceptions)
endif()
add_compile_options(${gs_web_eh} -Wno-deprecated-experimental-coroutine)
add_link_options(${gs_web_eh})
