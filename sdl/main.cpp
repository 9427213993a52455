// Fendra on Linux.
#include "sdl/run.h"

int main(int argc, char** argv) {
  return RunFendra(argc, argv);
}
