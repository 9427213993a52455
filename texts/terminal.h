// What the Linux program writes to its terminal, in each language: UTF-8,
// as a terminal takes it, whatever the frame's texts are; in English where
// the terminal's encoding is not UTF-8.
#pragma once

#include "texts/texts.h"

struct TerminalTexts {
  const char* help;
  const char* unknownOption;     // %s: the option
  const char* unknownLanguage;   // %s: the language asked for
  const char* noLanguage;        // --lang without one
  const char* helpAndVersion;    // both asked for
  const char* noReplayFile;      // %s: --replay or --verify, without a file
  const char* optionAfterFiles;  // %s: an option among --replay's or --verify's files
  const char* unexpected;        // %s: an argument that is no option
  const char* notWritten;        // %s: the system's reason
  const char* noWindow;          // %s: why
  const char* noDisplay;         // %s: the display's variable, %s: its value
  const char* scoreNotSaved;     // %u: the score, %s: the file, %s: why
  const char* scoresNotRead;     // %s: the file, %s: why
  const char* replayNotKept;     // %s: the file, %s: why
  const char* replayLetGo;       // %s: the replay's name
  // fendra --submit
  const char* noBoardUrl;              // --submit without the board's address
  const char* badBoardUrl;             // %s: an address that is no http:// or https:// one
  const char* noBoardName;             // no name given, none kept
  const char* nameNotKept;             // %s: the file, %s: why
  const char* noReplayToSubmit;        // no file given, none kept
  const char* submitted;               // %s: the file, %u: rank, %s: course, %u: score
  const char* submittedBelow;          // the same, of a game ranked past the table's best
  const char* boardRefused;            // %s: the file, %s: the board's reason
  const char* boardUnreachable;        // %s: the file, %s: why
  const char* fileUnread;              // %s: the file, %s: why
  const char* unguarded;               // %s: the lock file, %s: why
  const char* anotherCopyUnreachable;  // %s: the lock file
  // Why, in our own words (the system's reasons stay as the C library
  // gives them).
  const char* readOnly;
  const char* notPlainFile;
  const char* isFifo;
  const char* isFolder;
  const char* isDevice;
  const char* isSocket;
  const char* notFolder;      // %s: the folder
  const char* folderNotMade;  // %s: the folder, %s: the system's reason
  const char* tooLarge;
  const char* pathTooLong;
  // fendra --daily
  const char* badDay;  // %s: what --daily= was given
  // Today's game's result to share: %s the date, %s the course, %s the
  // score with its thousands marked, %s the link that plays the game.
  const char* shareLine;
  const char* courseNames[COURSE_COUNT];
};

extern const TerminalTexts TERMINAL_TEXTS[LANGUAGE_COUNT];

// Whether the terminal takes UTF-8 (the locale's character set); true
// until said otherwise.
void SetTerminalUtf8(bool utf8);

// The current language's, where the terminal can show it; else English.
const TerminalTexts& Said();
// That language.
Language SaidLanguage();
