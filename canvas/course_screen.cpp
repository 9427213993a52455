/*
 * Turns keys and mouse events on a dialog of radio buttons and push buttons into changes of a
 * CourseScreen and a CourseAction for the caller to carry out. Painting only reads that state. Hit
 * testing and painting both place a control through CourseControlArea, so a click lands where the
 * control is drawn. OpenCourseScreen has to fill the state first, because CourseKey relies on a
 * valid focus.
 */
#include "canvas/course_screen.h"

#include "canvas/course_template.h"
#include "canvas/draw.h"
#include "canvas/widgets.h"

// The push buttons in Tab order, which is the dialog's.
static const int BUTTON_ORDER[3] = {BUTTON_HISCORE, BUTTON_START, BUTTON_EXIT};

void OpenCourseScreen(CourseScreen& screen) {
  screen.chosen = COURSE_DIALUP;
  screen.focus = BUTTON_HISCORE;  // the dialog's first tab stop
  screen.pressed = 0;
}

// The dialog is centred in the frame.
static FrameArea DialogArea() {
  DialogUnits units = MeasureDialogUnits();
  int width = UnitsToPixelsX(units, COURSE_DIALOG_WIDTH);
  int height = UnitsToPixelsY(units, COURSE_DIALOG_HEIGHT);
  int left = (CLIENT_WIDTH - width) / 2, top = (CLIENT_HEIGHT - height) / 2;
  return {left, top, left + width, top + height};
}

FrameArea CourseControlArea(int index) {
  DialogUnits units = MeasureDialogUnits();
  FrameArea dialog = DialogArea();
  const CourseControl& control = COURSE_CONTROLS[index];
  int left = dialog.left + UnitsToPixelsX(units, control.x);
  int top = dialog.top + UnitsToPixelsY(units, control.y);
  return {left, top, left + UnitsToPixelsX(units, control.width),
          top + UnitsToPixelsY(units, control.height)};
}

static CourseAction Press(int button) {
  switch (button) {
    case BUTTON_START:
      return COURSE_START;
    case BUTTON_EXIT:
      return COURSE_LEAVE;
    default:
      return COURSE_HISCORES;
  }
}

// ASCII letters only; other bytes come back unchanged.
static char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The control whose "&" letter is `letter`, or -1.
static int ControlOfLetter(char letter) {
  // The first control in table order wins when two share a letter. A trailing "&" is compared with
  // the closing zero, so the scan stays inside the text.
  for (int i = 0; i < COURSE_CONTROL_COUNT; ++i) {
    const char* text = Texts().courseScreen[i];
    for (int at = 0; text[at]; ++at) {
      if (text[at] == '&' && Upper(text[at + 1]) == Upper(letter)) return i;
    }
  }
  return -1;
}

// A radio changes the course without taking the focus, which belongs to the push buttons alone.
// Titles, groups and texts do nothing, so their ids never reach the focus.
static CourseAction Activate(CourseScreen& screen, int index) {
  const CourseControl& control = COURSE_CONTROLS[index];
  if (control.kind == CONTROL_RADIO) {
    screen.chosen = static_cast<Course>(control.id);
    return COURSE_NOTHING;
  }
  if (control.kind != CONTROL_BUTTON) return COURSE_NOTHING;
  screen.focus = control.id;
  return Press(control.id);
}

CourseAction CourseKey(CourseScreen& screen, UiKey key, char letter) {
  // The search below has no end test: the focus must be one of the three ids in BUTTON_ORDER.
  int focusAt = 0;
  while (BUTTON_ORDER[focusAt] != screen.focus) ++focusAt;
  switch (key) {
    case UI_LEFT:
    case UI_UP:
      // Adding COURSE_COUNT - 1 steps back without going negative: with four courses, 0 becomes 3
      // % 4 = 3, the last one.
      screen.chosen = static_cast<Course>((screen.chosen + COURSE_COUNT - 1) % COURSE_COUNT);
      return COURSE_NOTHING;
    case UI_RIGHT:
    case UI_DOWN:
      screen.chosen = static_cast<Course>((screen.chosen + 1) % COURSE_COUNT);
      return COURSE_NOTHING;
    case UI_TAB:
      screen.focus = BUTTON_ORDER[(focusAt + 1) % 3];
      return COURSE_NOTHING;
    case UI_BACKTAB:
      // Two steps on among three is one step back: from 0 to 2, from 2 to 4 % 3 = 1.
      screen.focus = BUTTON_ORDER[(focusAt + 2) % 3];
      return COURSE_NOTHING;
    case UI_SPACE:
      return Press(screen.focus);
    case UI_ENTER:
      return COURSE_START;
    case UI_ESCAPE:
      return COURSE_LEAVE;
    case UI_LETTER: {
      int index = ControlOfLetter(letter);
      return index < 0 ? COURSE_NOTHING : Activate(screen, index);
    }
  }
  return COURSE_NOTHING;
}

// A click chooses a course at once; a push button acts when the mouse
// button comes up over the push button it went down on.
CourseAction CourseMouse(CourseScreen& screen, int x, int y, bool down) {
  int pressed = screen.pressed;
  // Cleared before any return, so a release anywhere ends the press; the old value is kept for the
  // comparison below.
  screen.pressed = 0;
  for (int i = 0; i < COURSE_CONTROL_COUNT; ++i) {
    const CourseControl& control = COURSE_CONTROLS[i];
    if (!Inside(CourseControlArea(i), x, y)) continue;
    if (control.kind == CONTROL_RADIO && down) return Activate(screen, i);
    if (control.kind != CONTROL_BUTTON) continue;
    if (down) {
      // The button does not act yet; its id waits here for the release. 0 can stand for no button
      // because the ids start at 1.
      screen.pressed = control.id;
      screen.focus = control.id;
    } else if (pressed == control.id) {
      return Press(control.id);
    }
  }
  return COURSE_NOTHING;
}

void PaintCourseControl(Frame& frame, const CourseScreen& screen, int index) {
  DialogUnits units = MeasureDialogUnits();
  const CourseControl& control = COURSE_CONTROLS[index];
  const char* text = Texts().courseScreen[index];
  FrameArea area = CourseControlArea(index);
  switch (control.kind) {
    case CONTROL_TITLE: {
      DrawSunkenBox(frame, area);
      int width = MnemonicTextWidth(text);
      DrawMnemonicText(frame, area.left + (area.right - area.left - width) / 2,
                       area.top + (area.bottom - area.top - units.baseY) / 2, text, INK_COLOUR);
      break;
    }
    case CONTROL_GROUP:
      DrawGroupBox(frame, area, text);
      break;
    case CONTROL_TEXT:
      DrawWrappedText(frame, area.left, area.top, area.right - area.left, text, INK_COLOUR);
      break;
    case CONTROL_RADIO:
      DrawRadioButton(frame, area, text, screen.chosen == control.id);
      break;
    case CONTROL_BUTTON:
      DrawPushButton(frame, area, text, screen.focus == control.id, screen.pressed == control.id);
      break;
  }
}

void PaintCourseScreen(Frame& frame, const CourseScreen& screen) {
  FillFrame(frame, PixelOf(FACE_COLOUR));
  // Table order is also the paint order, so a later control covers an earlier one where they
  // overlap.
  for (int i = 0; i < COURSE_CONTROL_COUNT; ++i) PaintCourseControl(frame, screen, i);
}
