#include "canvas/touch.h"

#include "canvas/screens.h"
#include "game/model.h"

void FollowFinger(TouchSteering& steering, int x, int y) {
  steering.following = true;
  steering.x = x;
  steering.y = y;
}

void LoseFinger(TouchSteering& steering) {
  steering.following = false;
  SteerBar(steering);
}

void SteerBar(TouchSteering& steering) {
  bool wanted[4] = {};
  if (steering.following && ScreensPlaying()) {
    int step = CourseTable.barStep[game.course];
    int deadZone = step / 2 > 1 ? step / 2 : 1;
    int dx = steering.x - (game.barX + BAR_WIDTH / 2);
    int dy = steering.y - (game.barY + BAR_HEIGHT / 2);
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
