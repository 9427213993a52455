// The course screen: the course dialog of the Windows program drawn in the
// frame and worked with keys and the mouse. Arrows choose among the
// courses, Tab moves among the push buttons, Space presses the focused
// one, Enter starts, Escape leaves; each control's letter works too.
#pragma once

#include "canvas/frame.h"
#include "canvas/ui.h"
#include "game/model.h"

enum CourseAction {
  COURSE_NOTHING,
  COURSE_START,     // with the chosen course
  COURSE_LEAVE,     // the program ends
  COURSE_HISCORES,  // show the high-score box; the screen stays
};

struct CourseScreen {
  Course chosen;  // dial-up when the screen opens
  int focus;      // the push button with the keyboard focus
  int pressed;    // the push button the mouse holds down, or 0
};

void OpenCourseScreen(CourseScreen& screen);
CourseAction CourseKey(CourseScreen& screen, UiKey key, char letter);
// A mouse button going down or up at (x, y) of the frame.
CourseAction CourseMouse(CourseScreen& screen, int x, int y, bool down);
void PaintCourseScreen(Frame& frame, const CourseScreen& screen);
// One control of it, in the language shown.
void PaintCourseControl(Frame& frame, const CourseScreen& screen, int index);

// Where control `index` of the dialog table lies in the frame.
FrameArea CourseControlArea(int index);
