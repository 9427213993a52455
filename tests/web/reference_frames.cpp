// The frames the page's canvas must show, painted natively by the same
// painters the native program uses, for the page's tests to compare with
// what Chromium shows. Each is written as RGBA bytes, 620 x 440, rows top
// down; pixels outside a box have alpha 0.
//   reference_frames record INDEX OUT         a game record's playfield
//   reference_frames course OUT               the course screen
//   reference_frames start LETTER HIGH OUT    a course's first frame in a fresh
//                                             program, HIGH its stored high score
//   reference_frames hiscores D I A F OUT     the course screen's high-score box
//   reference_frames scorebox SCORE HIGH OUT  the score box alone
//   reference_frames replay FILE OUT          a replay's last frame, watched
//                                             to its end
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "canvas/draw.h"
#include "canvas/playfield.h"
#include "canvas/screens.h"
#include "tests/canvas/fake_shell.h"
#include "tests/frames/records.h"
#include "texts/japanese.h"

static Frame frame, black;
static unsigned char rgba[CLIENT_HEIGHT][CLIENT_WIDTH][4];

// Pixels that differ between `frame` and `mask` are left out (alpha 0).
static bool Write(const char* path, const Frame* mask) {
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      uint32_t pixel = frame.pixels[y][x];
      bool kept = !mask || mask->pixels[y][x] == pixel;
      rgba[y][x][0] = static_cast<unsigned char>(pixel >> 16);
      rgba[y][x][1] = static_cast<unsigned char>(pixel >> 8);
      rgba[y][x][2] = static_cast<unsigned char>(pixel);
      rgba[y][x][3] = kept ? 0xFF : 0;
    }
  }
  FILE* out = fopen(path, "wb");
  bool written = out && fwrite(rgba, sizeof rgba, 1, out) == 1;
  if (out && fclose(out) != 0) written = false;
  return written;
}

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "record") == 0 && argc == 4) {
    static PlayfieldPictures pictures;
    GameState state;
    if (!LoadPlayfieldPictures(pictures)) return 1;
    MakeFrameRecord(atoi(argv[2]), state);
    FillFrame(frame, WHITE_PIXEL);
    PaintPlayfield(frame, state, pictures);
    return Write(argv[3], nullptr) ? 0 : 1;
  }
  if (strcmp(mode, "course") == 0 && argc == 3) {
    ResetShell();
    StartScreens();
    ScreensPaint();
    memcpy(&frame, &screens.presented, sizeof frame);
    return Write(argv[2], nullptr) ? 0 : 1;
  }
  if (strcmp(mode, "start") == 0 && argc == 5) {
    ResetShell();
    StartScreens();
    ScreensKey(UI_LETTER, argv[2][0], true);
    shell.stored[screens.course.chosen] = static_cast<uint32_t>(strtoul(argv[3], nullptr, 10));
    ScreensKey(UI_ENTER, 0, true);
    ScreensPaint();
    memcpy(&frame, &screens.presented, sizeof frame);
    return Write(argv[4], nullptr) ? 0 : 1;
  }
  if (strcmp(mode, "hiscores") == 0 && argc == 7) {
    ResetShell();
    for (int course = 0; course < COURSE_COUNT; ++course) {
      shell.stored[course] = static_cast<uint32_t>(strtoul(argv[2 + course], nullptr, 10));
    }
    StartScreens();
    ScreensKey(UI_LETTER, 'H', true);
    ScreensPaint();
    memcpy(&frame, &screens.presented, sizeof frame);
    return Write(argv[6], nullptr) ? 0 : 1;
  }
  if (strcmp(mode, "scorebox") == 0 && argc == 5) {
    // Drawn over white and over black: what both show is the box.
    InfoBox box;
    char text[BOX_TEXT_SIZE];
    snprintf(text, sizeof text, JA_SCORE_REPORT_FORMAT,
             static_cast<unsigned>(strtoul(argv[2], nullptr, 10)),
             static_cast<unsigned>(strtoul(argv[3], nullptr, 10)));
    OpenInfoBox(box, JA_SCORE_BOX_TITLE, text);
    FillFrame(black, 0);
    PaintInfoBox(black, box);
    FillFrame(frame, WHITE_PIXEL);
    PaintInfoBox(frame, box);
    return Write(argv[4], &black) ? 0 : 1;
  }
  if (strcmp(mode, "replay") == 0 && argc == 4) {
    static uint8_t bytes[MAX_REPLAY_BYTES];
    FILE* in = fopen(argv[2], "rb");
    if (!in) return 1;
    size_t size = fread(bytes, 1, sizeof bytes, in);
    fclose(in);
    Replay replay;
    if (ReadReplay(bytes, size, &replay) != REPLAY_FINE) return 1;
    ResetShell();
    StartScreens();
    ScreensWatch(replay);
    while (screens.watchedSteps < replay.steps && ScreensPlaying()) ScreensTimer(GAME_TIMER_ID);
    ScreensPaint();
    memcpy(&frame, &screens.presented, sizeof frame);
    return Write(argv[3], nullptr) ? 0 : 1;
  }
  fprintf(stderr,
          "usage: reference_frames record INDEX OUT | course OUT | hiscores D I A F OUT"
          " | scorebox SCORE HIGH OUT | replay FILE OUT\n");
  return 2;
}
