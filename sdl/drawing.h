// How the frame reaches the screen. With a graphics card, SDL's renderer
// draws it (OpenGL and the like). Where OpenGL could only be Mesa's
// software rasteriser (no card, a virtual machine, a remote desktop, an
// Xvfb), starting it costs far more time, CPU and memory than the frame
// does: the frame is then scaled into the window's own pixels, which the X
// server takes from shared memory, and no OpenGL library is ever loaded.
// The player may choose: FENDRA_RENDERER=software or FENDRA_RENDERER=gpu.
#pragma once

#include <SDL.h>

enum DrawingPath {
  DRAW_WITH_RENDERER,  // SDL's renderer, on the graphics card when there is one
  DRAW_INTO_WINDOW,    // the window's own pixels, without OpenGL
};

// What the display says of its graphics, before anything is drawn.
struct DisplayOffers {
  bool x11;              // the window is on an X server
  bool directRendering;  // the server offers DRI3 or DRI2 to its clients
  bool localConnection;  // through a local socket, as direct rendering needs
  bool renderNode;       // a /dev/dri/renderD* this user may open
  bool softwareGlAsked;  // LIBGL_ALWAYS_SOFTWARE, or Mesa told to rasterise
};

// What the player asked for in FENDRA_RENDERER: "software" or "gpu" (in
// any case); anything else, or nothing, leaves it to the display.
enum DrawingWish { WISH_NONE, WISH_SOFTWARE, WISH_GPU };
DrawingWish ReadDrawingWish(const char* asked);

DrawingPath ChooseDrawing(DrawingWish wish, const DisplayOffers& offers);

// Asks the X server and the system about the window's display.
DisplayOffers AskTheDisplay(SDL_Window* window);
