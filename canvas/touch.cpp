/*
 * Keeps the fingers in order of arrival and turns the last one's offset from the bar into arrow
 * key events. FingerDown and FingerMoved only change the list, so they take effect at the next
 * SteerBar; FingerLifted and LetGoOfFingers call it at once. What was sent stays in held, so
 * ScreensKey hears only changes.
 */
#include "canvas/touch.h"

#include "canvas/screens.h"
#include "game/model.h"

static int FindFinger(const TouchSteering& steering, long id) {
  for (int i = 0; i < steering.count; ++i) {
    if (steering.fingers[i].id == id) return i;
  }
  return -1;
}

static void Forget(TouchSteering& steering, int index) {
  for (int i = index + 1; i < steering.count; ++i) steering.fingers[i - 1] = steering.fingers[i];
  --steering.count;
}

void FingerDown(TouchSteering& steering, long id, int x, int y) {
  int known = FindFinger(steering, id);
  // An id already listed is dropped first, so it moves to the newest place and never stands twice.
  if (known >= 0) Forget(steering, known);
  if (steering.count == TOUCH_FINGERS_MAX) Forget(steering, 0);
  steering.fingers[steering.count++] = {id, x, y};
}

void FingerMoved(TouchSteering& steering, long id, int x, int y) {
  int known = FindFinger(steering, id);
  if (known < 0) return;
  steering.fingers[known].x = x;
  steering.fingers[known].y = y;
}

void FingerLifted(TouchSteering& steering, long id) {
  int known = FindFinger(steering, id);
  if (known < 0) return;
  Forget(steering, known);
  SteerBar(steering);
}

void LetGoOfFingers(TouchSteering& steering) {
  steering.count = 0;
  SteerBar(steering);
}

void SteerBar(TouchSteering& steering) {
  // With no finger, or outside play, this stays all false and the loop below releases whatever is
  // held.
  bool wanted[4] = {};
  if (steering.count > 0 && ScreensPlaying()) {
    const TouchFinger& finger = steering.fingers[steering.count - 1];
    int step = CourseTable.barStep[game.course];
    // With a step of 6 the dead zone is 3: from 4 pixels off, one step lands 2 beyond, where no
    // arrow is wanted.
    int deadZone = step / 2 > 1 ? step / 2 : 1;
    int dx = finger.x - (game.barX + BAR_WIDTH / 2);
    int dy = finger.y - (game.barY + BAR_HEIGHT / 2);
    wanted[UI_LEFT] = dx < -deadZone;
    wanted[UI_RIGHT] = dx > deadZone;
    wanted[UI_UP] = dy < -deadZone;
    wanted[UI_DOWN] = dy > deadZone;
  }
  const UiKey arrows[4] = {UI_LEFT, UI_RIGHT, UI_UP, UI_DOWN};
  for (UiKey arrow : arrows) {
    if (steering.held[arrow] == wanted[arrow]) continue;
    steering.held[arrow] = wanted[arrow];
    ScreensKey(arrow, 0, wanted[arrow]);
  }
}
