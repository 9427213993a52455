// A player's name on the world table: URL-decoded UTF-8, 1 to 16
// characters once blanks are trimmed from both ends; any script, but no
// control, format, separator or surrogate character and no noncharacter,
// and at least one character that shows on its own (not only fillers,
// combining marks or private-use characters), so that a name shows as what
// it says.
#pragma once

#include <stddef.h>

#include <string>

const int NAME_MAX_CHARACTERS = 16;

// The trimmed name in `name`; false, with `name` untouched, when the text
// is no acceptable name.
bool AcceptName(const std::string& text, std::string* name);
