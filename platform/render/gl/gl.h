// The one place that includes OpenGL: epoxy's loader on the desktop, the GLES 3 headers in the
// browser build. Renderer code includes this and uses only the GL 3.3 core / GLES 3.0 subset.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
