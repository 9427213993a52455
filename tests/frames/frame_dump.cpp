// Paints each frame record with the Windows painter into a white 620 x 440
// DIB, as WM_PAINT paints the erased window, and writes it out for the
// native comparison: per record, the high score after the paint (4 bytes)
// then the pixels, 0x00RRGGBB, rows top down.
// Usage: frame_dump FOLDER (a Windows path)
//        frame_dump --time FRAMES: prints how long PaintFrame takes for the
//        record with 64 busy slots, for make bench
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "game/model.h"
#include "gfx/drawing.h"
#include "tests/frames/records.h"
#include "tests/win32/dib.h"

static bool Write(const char* folder, const char* name, const Dib& frame, uint32_t head) {
  char path[MAX_PATH];
  snprintf(path, sizeof path, "%s\\%s", folder, name);
  FILE* file = fopen(path, "wb");
  if (!file) return false;
  fwrite(&head, 4, 1, file);
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      COLORREF pixel = frame.At(x, y);
      uint32_t value = (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
      fwrite(&value, 4, 1, file);
    }
  }
  return fclose(file) == 0;
}

// The line fan with the game's own pen (the network's dotted one).
static void DrawLineFan(const Dib& frame) {
  SetBkMode(frame.Dc(), TRANSPARENT);
  HGDIOBJ kept = SelectObject(frame.Dc(), drawing.linkPen);
  for (int i = 0; i < LINE_FAN_COUNT; ++i) {
    FanLine line = LineOfFan(i);
    MoveToEx(frame.Dc(), line.x0, line.y0, NULL);
    LineTo(frame.Dc(), line.x1, line.y1);
  }
  SelectObject(frame.Dc(), kept);
}

// PaintFrame's time for one frame of record 7 (64 busy slots), in ms.
static void TimeFrames(int frames) {
  MakeFrameRecord(7, game);
  Dib frame(CLIENT_WIDTH, CLIENT_HEIGHT, RGB(255, 255, 255));
  LARGE_INTEGER start, end, frequency;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int i = 0; i < frames; ++i) {
    PatBlt(frame.Dc(), 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, WHITENESS);
    PaintFrame(frame.Dc());
  }
  GdiFlush();
  QueryPerformanceCounter(&end);
  printf("frame_dump: %d frames; PaintFrame %.3f ms\n", frames,
         1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart / frames);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  CreateFontsAndBlitDC(NULL);
  CreatePenAndPictures(GetModuleHandleA(NULL));
  if (argc == 3 && strcmp(argv[1], "--time") == 0) {
    TimeFrames(atoi(argv[2]));
    return 0;
  }
  for (int i = 0; i < FRAME_RECORD_COUNT; ++i) {
    MakeFrameRecord(i, game);
    Dib frame(CLIENT_WIDTH, CLIENT_HEIGHT, RGB(255, 255, 255));
    PaintFrame(frame.Dc());
    GdiFlush();
    char name[16];
    snprintf(name, sizeof name, "frame-%02d", i);
    if (!Write(argv[1], name, frame, game.hiScore)) return 1;
  }
  Dib fan(CLIENT_WIDTH, CLIENT_HEIGHT, RGB(255, 255, 255));
  DrawLineFan(fan);
  return Write(argv[1], "lines", fan, 0) ? 0 : 1;
}
