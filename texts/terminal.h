// What the Linux program writes to its terminal, in each language: UTF-8,
// as a terminal takes it, whatever the frame's texts are.
#pragma once

#include "texts/texts.h"

struct TerminalTexts {
  const char* help;
  const char* unknownOption;    // %s: the option
  const char* unknownLanguage;  // %s: the language asked for
  const char* noWindow;         // %s: why
  const char* scoreNotSaved;    // %u: the score, %s: the file, %s: why
  // Why, in our own words (the system's reasons stay as the C library
  // gives them).
  const char* readOnly;
  const char* notPlainFile;
  const char* notFolder;      // %s: the folder
  const char* folderNotMade;  // %s: the folder, %s: the system's reason
  const char* tooLarge;
};

extern const TerminalTexts TERMINAL_TEXTS[LANGUAGE_COUNT];

// The current language's.
const TerminalTexts& Said();
