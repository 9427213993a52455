// Header values as HTTP writes lists: parts between separators (outside
// quotes), with the blanks around them taken off.
#pragma once

#include <string>
#include <vector>

// `text` without the blanks and tabs at its ends.
std::string Trimmed(const std::string& text);
// The parts of a list between `separator`s outside quotes, trimmed; one
// empty part for an empty text.
std::vector<std::string> ListParts(const std::string& text, char separator);
