/*
 * Passes the command line to RunMain and exits with its result.
 */
#include "app/Modes.h"

int main(int argc, char** argv) { return tt::RunMain(argc, argv); }
