// A game pad, as a browser reports one in its standard layout: the d-pad
// and the left stick are the arrow keys, A and Start are Enter, B is
// Escape, as in the Linux program.
#pragma once

enum PadKey { PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN, PAD_ENTER, PAD_ESCAPE, PAD_KEY_COUNT };

// What the pad's buttons and axes (-1 to 1) ask for now.
void ReadPad(const bool* buttons, int buttonCount, const double* axes, int axisCount,
             bool wanted[PAD_KEY_COUNT]);

// Hands the changes since `held` to the screens: arrows held and let go,
// Enter and Escape as they are pressed.
void ApplyPad(bool held[PAD_KEY_COUNT], const bool wanted[PAD_KEY_COUNT]);
