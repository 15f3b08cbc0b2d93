#include "app/Main.h"

int main(int argc, char** argv) { return tt::RunMain(argc, argv); }
