#pragma once
// Compiling the renderer's GLSL ES 3.00 programs, which are kept as strings beside the code that draws with them.
#include <string>

#include "app/render/gl.h"

namespace bs::render {

// A linked program, or 0 with the compiler's or linker's message in `error`.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace bs::render
