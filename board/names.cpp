#include "board/names.h"

#include <stdint.h>

// The code point at `text[*at]`, moving past it; -1 for bytes that are no
// UTF-8 (an overlong form, a surrogate, beyond U+10FFFF, cut short).
static int32_t NextCodePoint(const std::string& text, size_t* at) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t size = text.size(), i = *at;
  unsigned char lead = bytes[i];
  int extra;
  int32_t point, least;
  if (lead < 0x80) {
    *at = i + 1;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, point = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, point = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, point = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (size - i - 1 < static_cast<size_t>(extra)) return -1;
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = bytes[i + k];
    if ((next & 0xC0) != 0x80) return -1;
    point = point << 6 | (next & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
  *at = i + 1 + extra;
  return point;
}

// Blanks, trimmed from the ends and kept inside: the spaces of Unicode
// (Zs). Tabs and line breaks are controls, refused anywhere.
static bool Blank(int32_t c) {
  return c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Control (Cc), format (Cf), line and paragraph separators and the
// noncharacters: what a name may not hold.
static bool Unprintable(int32_t c) {
  static const int32_t RANGES[][2] = {
      {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
      {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
      {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFDD0, 0xFDEF},   {0xFEFF, 0xFEFF},
      {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
      {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
  };
  if ((c & 0xFFFE) == 0xFFFE) return true;  // U+FFFE, U+FFFF and their kin in every plane
  for (const auto& range : RANGES) {
    if (c >= range[0] && c <= range[1]) return true;
  }
  return false;
}

// What shows nothing, or nothing anyone can read, on its own: the other
// default-ignorable characters (fillers, variation selectors), marks that
// only combine with a character before them, the braille blank, and the
// private-use areas, whose glyphs are whatever a font makes of them. A
// name needs one character besides these.
static bool ShowsNothingAlone(int32_t c) {
  static const int32_t RANGES[][2] = {
      {0x0300, 0x036F},     {0x034F, 0x034F}, {0x115F, 0x1160},   {0x17B4, 0x17B5},
      {0x180B, 0x180F},     {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x20D0, 0x20FF},
      {0x2800, 0x2800},     {0x3164, 0x3164}, {0xE000, 0xF8FF},   {0xFE00, 0xFE0F},
      {0xFE20, 0xFE2F},     {0xFFA0, 0xFFA0}, {0xE0100, 0xE01EF}, {0xF0000, 0xFFFFD},
      {0x100000, 0x10FFFD},
  };
  for (const auto& range : RANGES) {
    if (c >= range[0] && c <= range[1]) return true;
  }
  return false;
}

bool AcceptName(const std::string& text, std::string* name) {
  bool shown = false;
  // Where the name's first and last non-blank characters lie, in bytes.
  size_t first = text.size(), end = 0;
  int characters = 0, sinceLastShown = 0;
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    int32_t c = NextCodePoint(text, &at);
    if (c < 0) return false;
    if (Blank(c)) {
      if (first < text.size()) ++sinceLastShown;
      continue;
    }
    if (Unprintable(c)) return false;
    if (!ShowsNothingAlone(c)) shown = true;
    if (first == text.size()) first = start;
    characters += sinceLastShown + 1;
    sinceLastShown = 0;
    end = at;
    if (characters > NAME_MAX_CHARACTERS) return false;
  }
  if (characters == 0 || !shown) return false;
  *name = text.substr(first, end - first);
  return true;
}
