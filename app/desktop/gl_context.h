#pragma once
// A GLES 3.0 context without a visible window, for screenshots, tests and benchmarks. With no display (or with
// SDL_VIDEODRIVER unset) it uses SDL's offscreen video driver, which reaches Mesa through EGL; Mesa's software
// renderer is preferred so that pictures come out the same on every machine.
#include <string>

namespace bs::render {

// Makes the process's hidden context current, creating it on first use. False with a reason when no GLES 3
// context can be had.
bool makeOffscreenContextCurrent(std::string* error);

// Whether the current context draws in software (Mesa's llvmpipe or softpipe, SwiftShader).
bool softwareRenderer();

// The renderer's and version strings of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)", ...).
std::string currentRendererName();

}  // namespace bs::render
