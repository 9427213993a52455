#include "canvas/catalog.h"

#include <stdio.h>
#include <string.h>

#include "canvas/course_template.h"
#include "texts/banners.h"
#include "texts/texts.h"

static void Add(TextCatalog& catalog, FontId font, const char* text) {
  if (catalog.count >= CATALOG_MAX_TEXTS) return;
  CatalogText& entry = catalog.texts[catalog.count++];
  entry.font = font;
  snprintf(entry.text, sizeof entry.text, "%s", text);
}

// A box's text, one catalog text per line (the text is cut up).
static void AddLines(TextCatalog& catalog, char* text) {
  for (char* line = strtok(text, "\r\n"); line; line = strtok(nullptr, "\r\n")) {
    Add(catalog, FONT_DIALOG, line);
  }
}

// Each language's texts by font; the score line and the banners are the
// same in every language.
static void AddLanguage(TextCatalog& catalog, const TextTable& texts) {
  char text[CATALOG_TEXT_SIZE];
  Add(catalog, FONT_STATUS, texts.leakLegend);
  Add(catalog, FONT_STATUS, texts.normalLegend);
  for (int i = 0; i < LABEL_COUNT; ++i) Add(catalog, FONT_LABEL, texts.labels[i]);
  Add(catalog, FONT_DIALOG, texts.courseScreenCaption);
  for (const char* caption : texts.courseCaptions) Add(catalog, FONT_DIALOG, caption);
  for (const char* control : texts.courseScreen) Add(catalog, FONT_DIALOG, control);
  Add(catalog, FONT_DIALOG, texts.hiScoreBoxTitle);
  Add(catalog, FONT_DIALOG, texts.scoreBoxTitle);
  // The boxes' lines, one text per line, with every digit among them.
  snprintf(text, sizeof text, texts.hiScoreReportFormat, 1234567890u, 870u, 0u, 4294967295u);
  AddLines(catalog, text);
  snprintf(text, sizeof text, texts.scoreReportFormat, 1234u, 5678u);
  AddLines(catalog, text);
  // A replay watched: its captions (in the title bar) and its box.
  char caption[CATALOG_TEXT_SIZE];
  snprintf(caption, sizeof caption, texts.replayCaptionFormat, texts.courseCaptions[0],
           1234567890u);
  snprintf(text, sizeof text, texts.watchStateFormat, caption, texts.watchPaused);
  Add(catalog, FONT_DIALOG, text);
  snprintf(caption, sizeof caption, texts.replayPartedCaptionFormat, texts.courseCaptions[0], 0u);
  snprintf(text, sizeof text, texts.watchStateFormat, caption, texts.watchEnded);
  Add(catalog, FONT_DIALOG, text);
  Add(catalog, FONT_DIALOG, texts.replayPartedTitle);
  // Today's game's caption, with every digit a date has.
  for (const char* name : texts.courseNames) {
    snprintf(caption, sizeof caption, texts.dailyCaptionFormat, "2027-01-01", name);
    Add(catalog, FONT_DIALOG, caption);
    snprintf(caption, sizeof caption, texts.dailyCaptionFormat, "2345-06-789", name);
    Add(catalog, FONT_DIALOG, caption);
  }
  for (const char* name : texts.courseNames) {
    snprintf(text, sizeof text, texts.replayPartedFormat, name, 1234567890u);
    AddLines(catalog, text);
  }
}

void BuildTextCatalog(TextCatalog& catalog) {
  catalog.count = 0;
  char text[CATALOG_TEXT_SIZE];
  snprintf(text, sizeof text, SCORE_LINE_FORMAT, 123456789u, 4067890123u, LIFE_MARK, LIFE_MARK,
           LIFE_MARK, LOST_LIFE_MARK, LOST_LIFE_MARK);
  Add(catalog, FONT_STATUS, text);
  Add(catalog, FONT_BANNER, READY_BANNER_TEXT);
  Add(catalog, FONT_BANNER, GO_BANNER_TEXT);
  Add(catalog, FONT_BANNER, GAMEOVER_BANNER_TEXT);
  Add(catalog, FONT_DIALOG, DIALOG_UNIT_SAMPLE);
  Add(catalog, FONT_DIALOG, OK_BUTTON_TEXT);
  for (const TextTable& texts : TEXT_TABLES) AddLanguage(catalog, texts);
}
