// The browser build's stand-in for libepoxy's header: WebGL 2 is OpenGL ES 3.0, whose entry
// points emscripten links directly, so the renderer's GL code builds unchanged.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
