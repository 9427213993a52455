// Game steps per second of the Linux program: the real program in-process
// on SDL's dummy drivers, dial-up started from the course screen, the steps
// it takes (timer messages the game does not turn away) counted for a
// number of seconds after GO. Usage: step_rate [SECONDS]
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "canvas/screens.h"
#include "sdl/run.h"

static void Push(Uint32 type, SDL_Keycode key) {
  SDL_Event event = {};
  event.type = type;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 10;
  char folder[] = "/tmp/fendra-steps-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_DATA_HOME", folder, 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  using Clock = std::chrono::steady_clock;
  int steps = 0;
  double measured = 0;
  std::thread script([&] {
    while (SDL_WasInit(SDL_INIT_VIDEO) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Push(SDL_KEYDOWN, SDLK_RETURN);
    while (game.phase != PHASE_GO) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Every accepted step changes the time of the last one; steps are 50 ms
    // apart, so a look every 2 ms sees each.
    uint32_t last = game.lastTickTime;
    auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      if (game.lastTickTime != last) {
        last = game.lastTickTime;
        ++steps;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    measured = std::chrono::duration<double>(Clock::now() - start).count();
    Push(SDL_QUIT, 0);
  });
  char name[] = "fendra";
  char* args[] = {name, nullptr};
  int code = RunFendra(1, args);
  script.join();
  printf("step_rate: %d steps in %.2f s: %.2f steps a second\n", steps, measured, steps / measured);
  char remove[64];
  snprintf(remove, sizeof remove, "rm -rf %s", folder);
  return code == 0 && system(remove) == 0 ? 0 : 1;
}
