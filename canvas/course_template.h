// The course dialog of the Windows program as a table: its controls in
// template order with their places in dialog units, for the course screen
// that the native and web front ends draw in the frame. Their texts are the
// current language's (texts/texts.h), in the same order.
#pragma once

#include "game/model.h"
#include "texts/texts.h"

// The whole dialog, in dialog units.
const int COURSE_DIALOG_WIDTH = 227;
const int COURSE_DIALOG_HEIGHT = 223;

enum ControlKind {
  CONTROL_TITLE,  // one line, centred, in a sunken frame
  CONTROL_GROUP,  // a group box with its heading
  CONTROL_TEXT,   // left-aligned, wrapped at the control's width
  CONTROL_RADIO,  // a course
  CONTROL_BUTTON,
};

// The push buttons, by their dialog ids.
const int BUTTON_START = 1;    // IDOK
const int BUTTON_EXIT = 2;     // IDCANCEL
const int BUTTON_HISCORE = 3;  // IDC_HISCORE

struct CourseControl {
  ControlKind kind;
  int id;  // -1 for the controls nothing refers to; a radio's is its course
  int x, y, width, height;
};

const int COURSE_CONTROL_COUNT = COURSE_TEXT_COUNT;
extern const CourseControl COURSE_CONTROLS[COURSE_CONTROL_COUNT];

// Letters, as the dialog's base unit is measured over them.
const char DIALOG_UNIT_SAMPLE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char OK_BUTTON_TEXT[] = "OK";
