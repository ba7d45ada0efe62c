#pragma once
// The GL of the renderer: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL2)
// in the browser. The renderer keeps to what both have; the few differences are guarded where
// they are used.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
