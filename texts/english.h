// The game's English texts, beside the Japanese ones of texts/japanese.h
// and in the same order. Plain ASCII but for the two packet marks: a
// backslash or a tilde would show as a yen sign or an overline in the
// game's Japanese fonts.
#pragma once

// The course screen. The access keys are the Japanese screen's: D, I, A, F,
// H, S and X.
#define EN_COURSE_SCREEN_CAPTION "Fendra - Choose a course"
#define EN_COURSE_TITLE "Fendra - Strike the leaks back!"
#define EN_STORY_GROUP "Story"
#define EN_STORY                                                             \
  "You are the firewall that guards a P2P network. You must shut out every " \
  "transfer that would leak information."
#define EN_RULES_GROUP "Rules"
#define EN_RULES                                                                   \
  "Move the bar to strike back the leak packets, the black ● dots, and let the " \
  "normal ones, the white ○ dots, through. The other way round is a miss; five " \
  "misses end the game."
#define EN_CHOOSE_COURSE "Choose a course."
#define EN_DIALUP_CHOICE "&Dial-up"
#define EN_ISDN_CHOICE "&ISDN"
#define EN_ADSL_CHOICE "&ADSL"
#define EN_FTTH_CHOICE "&Fibre"
#define EN_HISCORE_BUTTON "&High scores"
#define EN_START_BUTTON "&Start"
#define EN_EXIT_BUTTON "E&xit"

#define EN_DIALUP_CAPTION "Fendra - Dial-up course"
#define EN_ISDN_CAPTION "Fendra - ISDN course"
#define EN_ADSL_CAPTION "Fendra - ADSL course"
#define EN_FTTH_CAPTION "Fendra - Fibre course"

#define EN_LEAK_LEGEND "Leak packet (strike it back!)"
#define EN_NORMAL_LEGEND "Normal packet (let it through!)"

#define EN_HISCORE_BOX_TITLE "High scores"
#define EN_HISCORE_REPORT_FORMAT                                                      \
  "Dial-up course: %u points\r\nISDN course: %u points\r\nADSL course: %u points\r\n" \
  "Fibre course: %u points\r\n"
#define EN_SCORE_BOX_TITLE "Game over"
#define EN_SCORE_REPORT_FORMAT "Score: %u\r\nHigh score: %u"
#define EN_REPLAY_CAPTION_FORMAT "%s (replay, %u points)"
#define EN_REPLAY_PARTED_CAPTION_FORMAT "%s (replay, parted from its file at step %u)"
#define EN_REPLAY_PARTED_TITLE "Replay"
#define EN_REPLAY_PARTED_FORMAT                                  \
  "This replay parts from its file at step %2$u\r\nof the %1$s " \
  "course: this build plays it\r\nas another game than the one recorded."
#define EN_WATCH_STATE_FORMAT "%s - %s"
#define EN_WATCH_PAUSED "paused: Space goes on, Escape leaves"
#define EN_WATCH_ENDED "the end of the replay: Enter or Escape leaves"
#define EN_DIALUP_NAME "Dial-up"
#define EN_ISDN_NAME "ISDN"
#define EN_ADSL_NAME "ADSL"
#define EN_FTTH_NAME "Fibre"
// Today's game: the date, then the course's name.
#define EN_DAILY_CAPTION_FORMAT "Fendra - Today's game, %s, %s course"

// The packets' labels, entry for entry as the Japanese ones: 0-49 normal
// (harmless to let through), 50-103 leaks (never to let out); "Net call"
// stands twice, as its Japanese entry does. Each fits the room the rules
// repaint behind its Japanese entry (ten pixels a byte).
// clang-format off
#define EN_PACKET_LABELS \
    /*   0 */ "Mail", "Encrypted", "Web page", "Info", "Blog", "Game tips", "Diary", "Pen diary", "Recipe", "Freeware", \
    /*  10 */ "Forum", "Snapshot", "Net game", "Art", "Image", "Video", "Free song", "Ad copy", "Cod roe", "Squid", \
    /*  20 */ "News", "Map", "Timetable", "Coupon", "TV guide", "Bargains", "Chat", "Lexicon", "Glossary", "Word book", \
    /*  30 */ "Word list", "E-J words", "J-E words", "Search", "Results", "Globe", "Net call", "Web meet", "Web novel", "SNS", \
    /*  40 */ "Web2.0", "Net call", "Quotes", "Misquotes", "Demo", "Patch", "Checkup", "Vaccine", "Catalogue", "Green guide", \
    /*  50 */ "Personal data", "Address", "Phone number", "Name", "Classified", "Nuclear", "Staff list", "Clients", "Minutes", "Secret files", \
    /*  60 */ "Client files", "Blueprints", "In-house", "Dept. only", "Do not remove", "Case files", "Destroyer", "Submarine", "Tax records", "Aegis", \
    /*  70 */ "Warship", "Fighter", "Card No.", "Password", "ID number", "Love note", "Photos", "Eek!", "Roster", "Address list", \
    /*  80 */ "Secret", "Secret diary", "Virus", "Worm", "Medical data", "State secret", "Secret note", "Secret memo", "Movie", "Illegal", \
    /*  90 */ "Awkward pics", "Comiket loot", "Mouse-type", "Mouse-ish", "Three rings", "Future cat", "Future dog", "Clam wife", "Shell wife", "Cat gadget", \
    /* 100 */ "Jasrack", "Thief cat", "Phone book", "Address book"
// clang-format on
