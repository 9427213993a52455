// The command line: --help and --version, nothing else.
#pragma once

enum RunMode { RUN_PLAY, RUN_HELP, RUN_VERSION, RUN_BAD_OPTION };

RunMode ReadOptions(int argc, char** argv);
void PrintHelp();
void PrintVersion();
