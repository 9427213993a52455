// What the portable front ends show, one table per language: the course
// screen, the captions, the legend, the packets' labels and the boxes.
// Japanese is the Windows program's own (texts/japanese.h); English stands
// beside it. Texts are Shift-JIS, as the frame draws them. The rules never
// see the language: a flying packet keeps its Japanese label, and the
// painter shows the same entry of the current table.
#pragma once

#include "game/model.h"

enum Language { LANGUAGE_JAPANESE, LANGUAGE_ENGLISH, LANGUAGE_COUNT };

// The course screen's controls, in the order of the Windows program's
// course dialog: title, story group, story, rules group, rules, the
// request, the four courses, then the three buttons. "&" marks a
// control's key.
const int COURSE_TEXT_COUNT = 13;

struct TextTable {
  const char* code;  // the language's tag: "ja", "en"
  const char* courseScreenCaption;
  const char* courseScreen[COURSE_TEXT_COUNT];
  const char* courseCaptions[COURSE_COUNT];
  const char* leakLegend;
  const char* normalLegend;
  const char* const* labels;  // LABEL_COUNT, in the order of PacketLabelTable
  const char* hiScoreBoxTitle;
  const char* hiScoreReportFormat;  // the four courses' scores, %u each
  const char* scoreBoxTitle;
  const char* scoreReportFormat;  // the score, then the high score, %u each
  // A replay's caption: %s the course's caption, %u the replay's score.
  const char* replayCaptionFormat;
  // A replay that parts from its file: the caption (%s the course's
  // caption, %u the step); the box's title and text (%1$s the course's
  // name, %2$u the step).
  const char* replayPartedCaptionFormat;
  const char* replayPartedTitle;
  const char* replayPartedFormat;
  // A replay paused, or at its end: %s the caption, %s one of the two.
  const char* watchStateFormat;
  const char* watchPaused;
  const char* watchEnded;
  const char* courseNames[COURSE_COUNT];
  // Today's game's caption: %s the date (YYYY-MM-DD), %s the course's name.
  const char* dailyCaptionFormat;
};

extern const TextTable TEXT_TABLES[LANGUAGE_COUNT];

// The language shown; Japanese until another is chosen.
void SetLanguage(Language language);
Language CurrentLanguage();
const TextTable& Texts();

// The language a tag names ("ja", "en", "ja_JP.UTF-8", "en-GB"...), or -1.
int LanguageOfTag(const char* tag);

// What a packet shows for its label (an entry of PacketLabelTable): the
// same entry of the current table.
const char* LabelText(const char* label);
