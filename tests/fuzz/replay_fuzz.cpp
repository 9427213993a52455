// libFuzzer target: any bytes as a replay file, read and replayed; the same
// bytes with their digest made right, so that the fuzzer gets past the
// digest to what the file says; and the bytes as a link's text.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "game/platform.h"
#include "replay/base64url.h"
#include "replay/verify.h"

// What the rules ask of a program that only verifies.
uint32_t MillisecondClock() {
  return 0;
}
void PlayEffect(Effect) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the bytes given, so that AddressSanitizer sees a read past them.
  std::vector<uint8_t> file(data, data + size);
  char line[200];
  DescribeVerdict(VerifyReplay(file.data(), file.size()), line, sizeof line);
  if (size >= 8) {
    SealReplay(file.data(), size);
    ReplayVerdict verdict = VerifyReplay(file.data(), file.size());
    DescribeVerdict(verdict, line, sizeof line);
    if (verdict.problem == REPLAY_BAD_DIGEST) abort();  // made right just now
  }
  std::vector<uint8_t> decoded(size * 3 / 4 + 1);
  long count =
      DecodeBase64Url(reinterpret_cast<const char*>(data), size, decoded.data(), decoded.size());
  if (count > static_cast<long>(decoded.size())) abort();
  if (count >= 0) {
    std::vector<char> text(Base64UrlLength(count) + 1);
    EncodeBase64Url(decoded.data(), count, text.data());
    // Every byte string has one text: decoding, then encoding, gives it back.
    if (strlen(text.data()) != size || memcmp(text.data(), data, size) != 0) abort();
  }
  return 0;
}
