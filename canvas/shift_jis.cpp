// Walking Shift-JIS text one character at a time.
#include "canvas/glyphs.h"

static bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int NextCharacter(const char* text, uint16_t* code) {
  uint8_t first = static_cast<uint8_t>(text[0]);
  if (first == 0) return 0;
  uint8_t second = static_cast<uint8_t>(text[1]);
  // A lead byte directly before the terminator counts as one character, so a caller that adds the
  // returned length never steps past the text's end.
  if (IsLeadByte(first) && second != 0) {
    *code = static_cast<uint16_t>(first << 8 | second);
    return 2;
  }
  *code = first;
  return 1;
}
