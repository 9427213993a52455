// The playfield frame, painted from the game record as the Windows painter
// paints it: the same pictures, texts and lines in the same order and at
// the same places (game/layout.h).
#pragma once

#include "canvas/frame.h"
#include "canvas/picture.h"
#include "game/model.h"

struct PlayfieldPictures {
  Picture node, bar, leak, normal, get, thanks, boo;
  // What never moves: the white ground, the dotted network and the nodes,
  // drawn once, so that a frame starts with one copy instead of redrawing
  // them (nothing else drawn crosses them before they are drawn).
  Frame ground;
};

// Decodes the seven pictures from the BMP files built into the program and
// draws the ground; false when a picture cannot be read (it is then drawn
// as nothing).
bool LoadPlayfieldPictures(PlayfieldPictures& pictures);

// Paints the whole frame: the playfield as the Windows painter draws it on
// its erased window; raises the record's high score to its score, as that
// painter does. Before the first phase the frame is the white ground alone.
void PaintPlayfield(Frame& frame, GameState& state, const PlayfieldPictures& pictures);
