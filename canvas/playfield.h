// The playfield frame, painted from the game record as the Windows painter
// paints it: the same pictures, texts and lines in the same order and at
// the same places (game/layout.h).
#pragma once

#include "canvas/frame.h"
#include "canvas/picture.h"
#include "game/model.h"

struct PlayfieldPictures {
  Picture node, bar, leak, normal, get, thanks, boo;
};

// Decodes the seven pictures from the BMP files built into the program;
// false when one cannot be read (it is then drawn as nothing).
bool LoadPlayfieldPictures(PlayfieldPictures& pictures);

// Draws the whole playfield over what the frame holds (the caller erases
// first); raises the record's high score to its score, as the Windows
// painter does. Nothing is drawn before the first phase.
void PaintPlayfield(Frame& frame, GameState& state, const PlayfieldPictures& pictures);
