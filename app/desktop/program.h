#pragma once
namespace bs {
// The program: reads the command line, loads the content, starts the first scene and runs the driver until quit
// or the end of input. Returns the exit status.
int runProgram(int argc, char** argv);
}  // namespace bs
