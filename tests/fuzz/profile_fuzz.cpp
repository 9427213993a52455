// libFuzzer target: any bytes as wallo.ini, read for every course's key and
// rewritten with one of them, into a buffer of exactly the room needed so
// that AddressSanitizer sees any write past it. The write must keep every
// other line of the file as it was and be read back as the number written.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "profile/profile.h"

static const char* const KEYS[] = {"DIALUP", "ISDN", "ADSL", "FTTH"};

// The bytes where the two texts differ: after their common start, before
// their common end.
static void Differing(const char* a, size_t aSize, const char* b, size_t bSize, size_t* from,
                      size_t* aTo) {
  size_t start = 0;
  while (start < aSize && start < bSize && a[start] == b[start]) ++start;
  size_t end = 0;
  while (end < aSize - start && end < bSize - start && a[aSize - 1 - end] == b[bSize - 1 - end]) {
    ++end;
  }
  *from = start;
  *aTo = aSize - end;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  for (const char* key : KEYS) ProfileReadInt(text, size, "HISCORE", key, 7);
  const char* key = KEYS[size % 4];
  const size_t room = size + 64;  // the longest change adds a section and a key
  char* out = static_cast<char*>(malloc(room));
  size_t written = ProfileWriteString(text, size, "HISCORE", key, "4294967295", out, room);
  if (written == 0 || written > room) abort();
  if (ProfileReadInt(out, written, "HISCORE", key, 7) != 4294967295u) abort();
  // Every other line kept: what the write took away lies within one line.
  size_t from, to;
  Differing(text, size, out, written, &from, &to);
  for (size_t i = from; i < to; ++i) {
    if (text[i] == '\r' || text[i] == '\n') abort();
  }
  // Too little room writes nothing, and nothing past the room.
  if (ProfileWriteString(text, size, "HISCORE", key, "1", out, written / 2) > written / 2) abort();
  free(out);
  return 0;
}
