// What a replay's reader and verifier found, in each language (UTF-8):
// fendra --verify and --replay on a terminal, and the page's notices.
#pragma once

#include "replay/verify.h"
#include "texts/texts.h"

extern const VerdictWords* const VERDICT_WORDS[LANGUAGE_COUNT];
