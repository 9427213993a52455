#include "sdl/present.h"

static DrawingPath path;
static SDL_Renderer* renderer;
static SDL_Texture* texture;
// The window's pixels as last drawn whole: a changed surface or size
// needs the whole frame again.
static SDL_Surface* drawnSurface;
static int drawnWidth, drawnHeight;
// For a window whose pixels are not 0x00RRGGBB: the frame scaled here,
// then converted by SDL into the window.
static SDL_Surface* staging;

// Mesa's software rasterisers name themselves in GL_RENDERER.
static bool RendererDrawsInSoftware() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  typedef const unsigned char* (*GetString)(unsigned);
  GetString getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned GL_RENDERER_NAME = 0x1F01;
  const char* name =
      getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
  return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") ||
                  SDL_strstr(name, "Software Rasterizer"));
}

static bool MakeRenderer(SDL_Window* window, bool pathAsked) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer && !pathAsked && RendererDrawsInSoftware()) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) return false;
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              CLIENT_WIDTH, CLIENT_HEIGHT);
  return texture != nullptr;
}

static void ForgetRenderer() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  texture = nullptr;
  renderer = nullptr;
}

bool StartPresenting(SDL_Window* window, DrawingPath wanted, bool pathAsked) {
  path = wanted;
  if (path == DRAW_WITH_RENDERER) {
    if (MakeRenderer(window, pathAsked)) return true;
    ForgetRenderer();
    path = DRAW_INTO_WINDOW;
  }
  // The window's own pixels, not a texture of SDL's on OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window)) return true;
  // Nothing but a renderer shows a window here (SDL 2 on Wayland).
  path = DRAW_WITH_RENDERER;
  return MakeRenderer(window, true);
}

void StopPresenting() {
  ForgetRenderer();
  if (staging) SDL_FreeSurface(staging);
  staging = nullptr;
  drawnSurface = nullptr;
}

FramePlacement PresentedPlacement(SDL_Window* window) {
  int width, height;
  SDL_GetWindowSize(window, &width, &height);
  if (path == DRAW_INTO_WINDOW) return PlaceFrame(width, height);
  // A renderer may have more pixels than the window has points.
  int pixelsWide, pixelsHigh;
  if (SDL_GetRendererOutputSize(renderer, &pixelsWide, &pixelsHigh) != 0 || width <= 0 ||
      height <= 0) {
    return PlaceFrame(width, height);
  }
  FramePlacement place = PlaceFrame(pixelsWide, pixelsHigh);
  // Back to points, as close as the window's coordinates allow.
  place.left = place.left * width / pixelsWide;
  place.top = place.top * height / pixelsHigh;
  place.scale = place.scale * width / pixelsWide;
  if (place.scale < 1) place.scale = 1;
  return place;
}

static void RenderFrame(const Frame& frame, const FrameChanges& changes) {
  if (changes.whole) {
    SDL_UpdateTexture(texture, nullptr, frame.pixels, CLIENT_WIDTH * 4);
  } else {
    for (int i = 0; i < changes.count; ++i) {
      FrameArea area = changes.areas[i];
      SDL_Rect rect = {area.left, area.top, area.right - area.left, area.bottom - area.top};
      SDL_UpdateTexture(texture, &rect, &frame.pixels[area.top][area.left], CLIENT_WIDTH * 4);
    }
  }
  // The window's buffers are not kept between presents: all of it again.
  int width, height;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  FramePlacement place = PlaceFrame(width, height);
  SDL_Rect shown = {place.left, place.top, CLIENT_WIDTH * place.scale, CLIENT_HEIGHT * place.scale};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &shown);
  SDL_RenderPresent(renderer);
}

// Pixels 0x00RRGGBB, with any alpha bits set: the frame's own, copied as
// they are.
static bool FramesOwnFormat(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00 &&
         format->Bmask == 0x000000FF;
}

// The surface to scale into: the window's, or the staging one of its size.
static SDL_Surface* ScaleTarget(SDL_Surface* surface) {
  if (FramesOwnFormat(surface->format)) return surface;
  if (staging && (staging->w != surface->w || staging->h != surface->h)) {
    SDL_FreeSurface(staging);
    staging = nullptr;
  }
  if (!staging) {
    staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
  }
  return staging;
}

static void DrawIntoWindow(SDL_Window* window, const Frame& frame, const FrameChanges& changes) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  bool whole = changes.whole || surface != drawnSurface || surface->w != drawnWidth ||
               surface->h != drawnHeight;
  SDL_Surface* target = ScaleTarget(surface);
  if (!target || SDL_LockSurface(target) != 0) return;
  WindowPixels pixels = {static_cast<uint32_t*>(target->pixels), target->w, target->h,
                         target->pitch / 4};
  uint32_t alpha = target->format->Amask;
  FramePlacement place = PlaceFrame(target->w, target->h);
  SDL_Rect rects[CHANGE_AREAS];
  int count = 0;
  if (whole) {
    for (int y = 0; y < target->h; ++y) {
      uint32_t* row = pixels.pixels + static_cast<long>(y) * pixels.pitch;
      for (int x = 0; x < target->w; ++x) row[x] = alpha;  // black
    }
    ScaleArea(frame, {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}, place, pixels, alpha);
    rects[count++] = {0, 0, target->w, target->h};
  } else {
    for (int i = 0; i < changes.count; ++i) {
      FrameArea out = ScaleArea(frame, changes.areas[i], place, pixels, alpha);
      if (out.left < out.right && out.top < out.bottom) {
        rects[count++] = {out.left, out.top, out.right - out.left, out.bottom - out.top};
      }
    }
  }
  SDL_UnlockSurface(target);
  if (target != surface) {
    for (int i = 0; i < count; ++i) {
      SDL_Rect rect = rects[i];
      SDL_BlitSurface(target, &rects[i], surface, &rect);
    }
  }
  if (count > 0) SDL_UpdateWindowSurfaceRects(window, rects, count);
  drawnSurface = surface;
  drawnWidth = surface->w;
  drawnHeight = surface->h;
}

void PresentFrame(SDL_Window* window, const Frame& frame, const FrameChanges& changes) {
  if (path == DRAW_INTO_WINDOW) {
    DrawIntoWindow(window, frame, changes);
  } else if (texture) {
    RenderFrame(frame, changes);
  }
}
