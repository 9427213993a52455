#include "canvas/catalog.h"

#include <stdio.h>
#include <string.h>

#include "texts/courses.h"
#include "canvas/course_dialog.h"
#include "res/texts.h"

static void Add(TextCatalog& catalog, FontId font, const char* text) {
  if (catalog.count >= CATALOG_MAX_TEXTS) return;
  CatalogText& entry = catalog.texts[catalog.count++];
  entry.font = font;
  snprintf(entry.text, sizeof entry.text, "%s", text);
}

void BuildTextCatalog(TextCatalog& catalog) {
  catalog.count = 0;
  char text[CATALOG_TEXT_SIZE];
  snprintf(text, sizeof text, SCORE_LINE_FORMAT, 123456789u, 4067890123u, LIFE_MARK, LIFE_MARK,
           LIFE_MARK, LOST_LIFE_MARK, LOST_LIFE_MARK);
  Add(catalog, FONT_STATUS, text);
  Add(catalog, FONT_STATUS, LEAK_LEGEND_TEXT);
  Add(catalog, FONT_STATUS, NORMAL_LEGEND_TEXT);
  Add(catalog, FONT_BANNER, READY_BANNER_TEXT);
  Add(catalog, FONT_BANNER, GO_BANNER_TEXT);
  Add(catalog, FONT_BANNER, GAMEOVER_BANNER_TEXT);
  for (const char* label : PacketLabelTable) Add(catalog, FONT_LABEL, label);

  Add(catalog, FONT_DIALOG, COURSE_SCREEN_CAPTION);
  for (const char* caption : CourseCaptions) Add(catalog, FONT_DIALOG, caption);
  for (const CourseControl& control : COURSE_CONTROLS) Add(catalog, FONT_DIALOG, control.text);
  Add(catalog, FONT_DIALOG, DIALOG_UNIT_SAMPLE);
  Add(catalog, FONT_DIALOG, OK_BUTTON_TEXT);
  Add(catalog, FONT_DIALOG, HISCORE_BOX_TITLE);
  Add(catalog, FONT_DIALOG, SCORE_BOX_TITLE);
  // The boxes' lines, one text per line, with every digit among them.
  snprintf(text, sizeof text, HISCORE_REPORT_FORMAT, 1234567890u, 870u, 0u, 4294967295u);
  for (char* line = strtok(text, "\r\n"); line; line = strtok(nullptr, "\r\n")) {
    Add(catalog, FONT_DIALOG, line);
  }
  snprintf(text, sizeof text, SCORE_REPORT_FORMAT, 1234u, 5678u);
  for (char* line = strtok(text, "\r\n"); line; line = strtok(nullptr, "\r\n")) {
    Add(catalog, FONT_DIALOG, line);
  }
}
