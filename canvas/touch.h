// Touch play: a finger on the playfield steers the bar through the arrow
// keys the rules already read, so that nothing new reaches the game. Each
// step the arrows held are those that point from the bar's centre towards
// the finger, on each axis apart; within half the course's step of it an
// axis holds none, so the bar comes to rest under the finger instead of
// shaking about it. Lifting the finger lets go of them all.
#pragma once

struct TouchSteering {
  bool following;  // a finger rests on the playfield
  int x, y;        // where, in frame pixels
  bool held[4];    // the arrows it holds: left, right, up, down
};

// The latest finger down, or the followed finger moved.
void FollowFinger(TouchSteering& steering, int x, int y);
void LoseFinger(TouchSteering& steering);
// Before each step: presses and lets go of the arrows the finger asks for.
void SteerBar(TouchSteering& steering);
