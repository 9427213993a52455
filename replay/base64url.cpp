/*
 * Turns bytes into base64url text and back, in groups of three bytes to four characters, with a
 * shorter last group. Both public decoders end in one shared routine; the one for links first
 * strips padding and also accepts the standard alphabet. Decoding can fail after some bytes are
 * written, so the output counts only when the result is not -1.
 */
#include "replay/base64url.h"

static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

void EncodeBase64Url(const uint8_t* bytes, size_t size, char* text) {
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int k = 0; k < 4; ++k) *text++ = ALPHABET[(group >> (18 - 6 * k)) & 63];
  }
  size_t rest = size - i;
  if (rest) {
    // One byte left gives two characters, two give three, with zero bits filling the rest: the
    // single byte 0xFF becomes "_w".
    uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    for (size_t k = 0; k <= rest; ++k) *text++ = ALPHABET[(group >> (18 - 6 * k)) & 63];
  }
  *text = 0;
}

// A character's six bits; the standard alphabet's two (+ and /) too, when
// `standard` allows them.
static int SextetOf(char c, bool standard) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-' || (standard && c == '+')) return 62;
  if (c == '_' || (standard && c == '/')) return 63;
  return -1;
}

static long Decode(const char* text, size_t length, uint8_t* bytes, size_t capacity, bool standard);

long DecodeBase64Url(const char* text, size_t length, uint8_t* bytes, size_t capacity) {
  return Decode(text, length, bytes, capacity, false);
}

long DecodeReplayLink(const char* text, size_t length, uint8_t* bytes, size_t capacity) {
  // Padding completes the last group to four characters: one or two.
  if (length % 4 == 0 && length > 0 && text[length - 1] == '=') {
    // "_w==" is cut to "_w"; a third = would stay and be refused as no letter of the alphabet.
    length -= length > 1 && text[length - 2] == '=' ? 2 : 1;
    if (length % 4 < 2) return -1;
  }
  return Decode(text, length, bytes, capacity, true);
}

static long Decode(const char* text, size_t length, uint8_t* bytes, size_t capacity,
                   bool standard) {
  // A single leftover character carries six bits, too few for a byte.
  if (length % 4 == 1) return -1;
  // Seven characters give 3 + 2 = 5 bytes. Checking this against capacity first lets the loop
  // write without further checks.
  size_t size = length / 4 * 3 + (length % 4 ? length % 4 - 1 : 0);
  if (size > capacity) return -1;
  uint32_t group = 0;
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    int sextet = SextetOf(text[i], standard);
    if (sextet < 0) return -1;
    group = group << 6 | static_cast<uint32_t>(sextet);
    if (i % 4 == 3) {
      bytes[out++] = static_cast<uint8_t>(group >> 16);
      bytes[out++] = static_cast<uint8_t>(group >> 8);
      bytes[out++] = static_cast<uint8_t>(group);
      group = 0;
    }
  }
  // A last group of 2 or 3 characters: its unused low bits must be zero,
  // so that every byte string has one text.
  switch (length % 4) {
    case 2:
      // Two characters carry 12 bits, four of them spare: "_x" would give the same byte as "_w"
      // and is refused.
      if (group & 0xF) return -1;
      bytes[out++] = static_cast<uint8_t>(group >> 4);
      break;
    case 3:
      if (group & 0x3) return -1;
      bytes[out++] = static_cast<uint8_t>(group >> 10);
      bytes[out++] = static_cast<uint8_t>(group >> 2);
      break;
  }
  return static_cast<long>(out);
}
