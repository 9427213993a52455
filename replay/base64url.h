// Replays as text, for links: base64url (RFC 4648, section 5) without
// padding.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The text of `size` bytes takes this many characters.
inline size_t Base64UrlLength(size_t size) {
  return size / 3 * 4 + (size % 3 ? size % 3 + 1 : 0);
}

// Writes the text and a terminating zero into `text`, which holds
// Base64UrlLength(size) + 1 characters.
void EncodeBase64Url(const uint8_t* bytes, size_t size, char* text);

// The bytes of `length` characters of text into `bytes` (at most
// `capacity`); their count, or -1 when the text is not base64url without
// padding or does not fit.
long DecodeBase64Url(const char* text, size_t length, uint8_t* bytes, size_t capacity);

// The same for the text of a link someone may have made by other means:
// with padding, or in the standard alphabet (+ and / for - and _), each
// read as the same bytes.
long DecodeReplayLink(const char* text, size_t length, uint8_t* bytes, size_t capacity);
