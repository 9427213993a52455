// Touch play: a finger on the playfield steers the bar through the arrow
// keys the rules already read, so that nothing new reaches the game. Each
// step the arrows held are those that point from the bar's centre towards
// the finger, on each axis apart; within half the course's step of it an
// axis holds none, so the bar comes to rest under the finger instead of
// shaking about it.
//
// The newest finger still down steers: a second finger takes over, and
// when it lifts the one before it steers again. Lifting the last lets go
// of every arrow.
#pragma once

// More fingers than a hand has; beyond this the oldest is forgotten.
const int TOUCH_FINGERS_MAX = 10;

struct TouchFinger {
  long id;   // the browser's identifier of the touch
  int x, y;  // where it rests, in frame pixels
};

struct TouchSteering {
  TouchFinger fingers[TOUCH_FINGERS_MAX];  // oldest first
  int count;
  bool held[4];  // the arrows it holds: left, right, up, down
};

// A finger put down on the playfield; it steers from now on.
void FingerDown(TouchSteering& steering, long id, int x, int y);
// A finger that moved; one not down is left alone.
void FingerMoved(TouchSteering& steering, long id, int x, int y);
// A finger lifted or taken away by the browser (a cancelled touch).
void FingerLifted(TouchSteering& steering, long id);
// Every finger forgotten and every arrow let go (the page lost the focus).
void LetGoOfFingers(TouchSteering& steering);
// Before each step: presses and lets go of the arrows the finger asks for.
void SteerBar(TouchSteering& steering);
