/*
 * Builds the two languages' tables of frame texts and keeps which one is current. SetLanguage()
 * moves the index that Texts() and LabelText() read, so a change shows at the next lookup.
 * LanguageOfTag() only translates a tag into an index; its caller must still pass the result to
 * SetLanguage().
 */
#include "texts/texts.h"

#include "texts/english.h"
#include "texts/japanese.h"

static const char* const ENGLISH_LABELS[LABEL_COUNT] = {EN_PACKET_LABELS};

const TextTable TEXT_TABLES[LANGUAGE_COUNT] = {
    {
        "ja",
        JA_COURSE_SCREEN_CAPTION,
        {JA_COURSE_TITLE, JA_STORY_GROUP, JA_STORY, JA_RULES_GROUP, JA_RULES, JA_CHOOSE_COURSE,
         JA_DIALUP_CHOICE, JA_ISDN_CHOICE, JA_ADSL_CHOICE, JA_FTTH_CHOICE, JA_HISCORE_BUTTON,
         JA_START_BUTTON, JA_EXIT_BUTTON},
        {JA_DIALUP_CAPTION, JA_ISDN_CAPTION, JA_ADSL_CAPTION, JA_FTTH_CAPTION},
        JA_LEAK_LEGEND,
        JA_NORMAL_LEGEND,
        PacketLabelTable,
        JA_HISCORE_BOX_TITLE,
        JA_HISCORE_REPORT_FORMAT,
        JA_SCORE_BOX_TITLE,
        JA_SCORE_REPORT_FORMAT,
        JA_REPLAY_CAPTION_FORMAT,
        JA_REPLAY_PARTED_CAPTION_FORMAT,
        JA_REPLAY_PARTED_TITLE,
        JA_REPLAY_PARTED_FORMAT,
        JA_WATCH_STATE_FORMAT,
        JA_WATCH_PAUSED,
        JA_WATCH_ENDED,
        {JA_DIALUP_NAME, JA_ISDN_NAME, JA_ADSL_NAME, JA_FTTH_NAME},
        JA_DAILY_CAPTION_FORMAT,
    },
    {
        "en",
        EN_COURSE_SCREEN_CAPTION,
        {EN_COURSE_TITLE, EN_STORY_GROUP, EN_STORY, EN_RULES_GROUP, EN_RULES, EN_CHOOSE_COURSE,
         EN_DIALUP_CHOICE, EN_ISDN_CHOICE, EN_ADSL_CHOICE, EN_FTTH_CHOICE, EN_HISCORE_BUTTON,
         EN_START_BUTTON, EN_EXIT_BUTTON},
        {EN_DIALUP_CAPTION, EN_ISDN_CAPTION, EN_ADSL_CAPTION, EN_FTTH_CAPTION},
        EN_LEAK_LEGEND,
        EN_NORMAL_LEGEND,
        ENGLISH_LABELS,
        EN_HISCORE_BOX_TITLE,
        EN_HISCORE_REPORT_FORMAT,
        EN_SCORE_BOX_TITLE,
        EN_SCORE_REPORT_FORMAT,
        EN_REPLAY_CAPTION_FORMAT,
        EN_REPLAY_PARTED_CAPTION_FORMAT,
        EN_REPLAY_PARTED_TITLE,
        EN_REPLAY_PARTED_FORMAT,
        EN_WATCH_STATE_FORMAT,
        EN_WATCH_PAUSED,
        EN_WATCH_ENDED,
        {EN_DIALUP_NAME, EN_ISDN_NAME, EN_ADSL_NAME, EN_FTTH_NAME},
        EN_DAILY_CAPTION_FORMAT,
    },
};

static Language current = LANGUAGE_JAPANESE;

// A value outside the enum leaves the language as it was, which keeps every lookup by current
// within its table.
void SetLanguage(Language language) {
  if (language >= 0 && language < LANGUAGE_COUNT) current = language;
}

Language CurrentLanguage() {
  return current;
}

const TextTable& Texts() {
  return TEXT_TABLES[current];
}

// ASCII only, so the result does not depend on the C locale.
static char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "EN-gb" gives 1; "eng" gives -1, as its third character is no separator; null and "C" give -1
// too.
int LanguageOfTag(const char* tag) {
  if (!tag) return -1;
  for (int language = 0; language < LANGUAGE_COUNT; ++language) {
    const char* code = TEXT_TABLES[language].code;
    // The two letters, then the end or a separator of a region, a code
    // set or a modifier: "ja", "ja_JP", "ja-JP", "ja.UTF-8", "ja@...". A
    // shorter tag stops at its end, which matches no letter.
    if (Lower(tag[0]) == code[0] && Lower(tag[1]) == code[1]) {
      char after = tag[2];
      if (after == '\0' || after == '_' || after == '-' || after == '.' || after == '@') {
        return language;
      }
    }
  }
  return -1;
}

// Compares pointers, not letters: the argument must be the very pointer PacketLabelTable holds. A
// match at entry 36 returns English entry 36, "Net call"; a copy of the same text held elsewhere
// matches nothing and comes back unchanged, as it does in Japanese.
const char* LabelText(const char* label) {
  if (current == LANGUAGE_JAPANESE) return label;
  for (int i = 0; i < LABEL_COUNT; ++i) {
    if (PacketLabelTable[i] == label) return Texts().labels[i];
  }
  return label;
}
