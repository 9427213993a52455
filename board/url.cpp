/*
 * Cuts a request target at its first question mark, then finds one query value at a time by
 * scanning the text, with no table built. QueryValue compares keys as written, undecoded, and
 * hands only the value to PercentDecode. WholeNumber reads plain decimal text and answers -1 for
 * whatever it refuses.
 */
#include "board/url.h"

#include <string.h>

void SplitTarget(const std::string& target, std::string* path, std::string* query) {
  size_t mark = target.find('?');
  *path = target.substr(0, mark);
  *query = mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool PercentDecode(const std::string& text, bool plusIsBlank, std::string* decoded) {
  decoded->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '%') {
      decoded->push_back(plusIsBlank && c == '+' ? ' ' : c);
      continue;
    }
    // The '%' and two more characters must remain; i is below the size, so the subtraction cannot
    // wrap.
    if (text.size() - i < 3) return false;
    int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    decoded->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

bool QueryValue(const std::string& query, const char* key, std::string* value) {
  size_t keySize = strlen(key);
  for (size_t start = 0; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    // This may find an equals sign in a later pair: in "a&b=2" it is at 3, past the end at 1, so
    // "a" has an empty value.
    size_t equals = query.find('=', start);
    size_t keyEnd = equals < end ? equals : end;
    if (keyEnd - start == keySize && query.compare(start, keySize, key) == 0) {
      std::string raw = equals < end ? query.substr(equals + 1, end - equals - 1) : "";
      // A failed decode leaves the part before the bad '%' in `value`, hence the clearing.
      if (!PercentDecode(raw, true, value)) value->clear();
      return true;
    }
    start = end + 1;
  }
  return false;
}

long long WholeNumber(const std::string& text, long long low, long long high) {
  // Eighteen digits always fit a long long, so the loop needs no overflow test.
  if (text.empty() || text.size() > 18) return -1;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? value : -1;
}
