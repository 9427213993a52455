#include "sdl/options.h"

#include <stdio.h>
#include <string.h>

RunMode ReadOptions(int argc, char** argv) {
  if (argc == 1) return RUN_PLAY;
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) return RUN_HELP;
  if (argc == 2 && strcmp(argv[1], "--version") == 0) return RUN_VERSION;
  return RUN_BAD_OPTION;
}

void PrintHelp() {
  printf(
      "Usage: fendra [--help] [--version]\n"
      "\n"
      "Fendra: you are the firewall between two rows of computers. Strike the\n"
      "information-leak packets (black discs) back to their sender and let the\n"
      "normal packets (white discs) through.\n"
      "\n"
      "  Arrow keys, d-pad or left stick  move the bar\n"
      "  Enter / Escape                   start / leave on the course screen\n"
      "  F11 or Alt+Enter                 full screen\n"
      "\n"
      "High scores: $XDG_DATA_HOME/fendra/wallo.ini (~/.local/share/fendra/).\n");
}

void PrintVersion() {
  printf("fendra %s\n", FENDRA_VERSION);
}
