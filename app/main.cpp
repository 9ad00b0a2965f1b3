/*
 * Hands the command line to RunDisplay and returns its result as the exit code.
 */
#include "app/startup/startup.h"

int main(int argc, char** argv) { return app::RunDisplay(argc, argv); }
