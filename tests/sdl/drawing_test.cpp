// Which way the frame is drawn: what the player asks for first, then what
// the display offers; OpenGL only where a card can be reached.
#include "sdl/drawing.h"

#include <gtest/gtest.h>

// The match ignores case but must be whole: "GPU" counts, while "software " with its trailing
// space gives WISH_NONE, as do an unset value, an empty one and an unknown word.
TEST(Drawing, ThePlayersWishBeforeTheDisplays) {
  struct Case {
    const char* asked;
    DrawingWish wish;
  } cases[] = {
      {nullptr, WISH_NONE},        {"", WISH_NONE},          {"software", WISH_SOFTWARE},
      {"SOFTWARE", WISH_SOFTWARE}, {"gpu", WISH_GPU},        {"GPU", WISH_GPU},
      {"opengl", WISH_NONE},       {"software ", WISH_NONE}, {"1", WISH_NONE},
  };
  for (const Case& c : cases) {
    // A null value is named "(unset)" so that a failure there reads differently from one on the
    // empty string.
    EXPECT_EQ(ReadDrawingWish(c.asked), c.wish) << (c.asked ? c.asked : "(unset)");
  }
}

TEST(Drawing, OpenGlOnlyWhereACardCanBeReached) {
  // The base case, with nothing against OpenGL. Four rows below each flip one of its last four
  // flags, and one flip is enough for DRAW_INTO_WINDOW.
  const DisplayOffers card = {true, true, true, true, false};
  struct Case {
    const char* what;
    DrawingWish wish;
    DisplayOffers offers;
    // With the first flag false, as on Wayland, the other flags don't count against the renderer;
    // a wish overrides the flags either way.
    DrawingPath path;
  } cases[] = {
      {"an X server with a card", WISH_NONE, card, DRAW_WITH_RENDERER},
      {"no direct rendering (Xvfb, Xvnc)",
       WISH_NONE,
       {true, false, true, true, false},
       DRAW_INTO_WINDOW},
      {"over TCP (ssh -X)", WISH_NONE, {true, true, false, true, false}, DRAW_INTO_WINDOW},
      {"no render node (a VM)", WISH_NONE, {true, true, true, false, false}, DRAW_INTO_WINDOW},
      {"LIBGL_ALWAYS_SOFTWARE", WISH_NONE, {true, true, true, true, true}, DRAW_INTO_WINDOW},
      {"not X (Wayland)", WISH_NONE, {false, false, false, false, false}, DRAW_WITH_RENDERER},
      {"software asked, with a card", WISH_SOFTWARE, card, DRAW_INTO_WINDOW},
      {"software asked, on Wayland", WISH_SOFTWARE, {}, DRAW_INTO_WINDOW},
      {"gpu asked, on Xvfb", WISH_GPU, {true, false, false, false, true}, DRAW_WITH_RENDERER},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseDrawing(c.wish, c.offers), c.path) << c.what;
}
