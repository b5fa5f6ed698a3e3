#pragma once
// OpenGL ES 3.0, the subset that WebGL2 also has: no loader, no desktop-only calls, buffers for every draw.
#include <GLES3/gl3.h>
