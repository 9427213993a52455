// What the course screen and the boxes are told of the keyboard: the keys
// they act on, whatever device they came from (a game pad's buttons come
// as Enter and Escape).
#pragma once

enum UiKey {
  UI_LEFT,
  UI_RIGHT,
  UI_UP,
  UI_DOWN,
  UI_TAB,
  UI_BACKTAB,  // Shift+Tab
  UI_SPACE,
  UI_ENTER,
  UI_ESCAPE,
  UI_LETTER,  // a letter key, given with the letter
};
