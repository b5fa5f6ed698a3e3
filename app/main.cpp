/*
 * Passes the command line to runProgram, whose result becomes the exit status.
 */
#include "app/driver/program.h"

int main(int argc, char** argv) { return bs::runProgram(argc, argv); }
