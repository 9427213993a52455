#include "board/codings.h"

#include <string.h>
#include <strings.h>

const char* const CODING_SUFFIX[CODING_COUNT] = {"", ".br", ".gz"};
const char* const CODING_NAME[CODING_COUNT] = {"identity", "br", "gzip"};

// A weight ("q=0.5") as thousandths, or -1 when it is not one.
static int Weight(const std::string& text) {
  if (text.empty() || text.size() > 5 || (text[0] != '0' && text[0] != '1')) return -1;
  int whole = text[0] - '0';
  if (text.size() == 1) return whole * 1000;
  if (text[1] != '.') return -1;
  int thousandths = 0, scale = 100;
  for (size_t i = 2; i < text.size(); ++i, scale /= 10) {
    if (text[i] < '0' || text[i] > '9') return -1;
    thousandths += (text[i] - '0') * scale;
  }
  if (whole == 1 && thousandths > 0) return -1;
  return whole * 1000 + thousandths;
}

static std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

Coding ChooseCoding(const std::string& acceptEncoding, const bool offered[CODING_COUNT]) {
  // The weight each form is given by name, and the one "*" gives; -1: none.
  int named[CODING_COUNT] = {-1, -1, -1};
  int any = -1;
  size_t start = 0;
  while (start <= acceptEncoding.size()) {
    size_t comma = acceptEncoding.find(',', start);
    if (comma == std::string::npos) comma = acceptEncoding.size();
    std::string element = acceptEncoding.substr(start, comma - start);
    start = comma + 1;
    size_t semicolon = element.find(';');
    std::string name = Trimmed(element.substr(0, semicolon));
    int weight = 1000;
    if (semicolon != std::string::npos) {
      std::string parameter = Trimmed(element.substr(semicolon + 1));
      // A weight that cannot be read takes nothing.
      bool isWeight = parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
                      parameter[1] == '=';
      weight = isWeight ? Weight(parameter.substr(2)) : -1;
      if (weight < 0) weight = 0;
    }
    if (name == "*") {
      any = weight;
      continue;
    }
    for (int coding = CODING_BROTLI; coding < CODING_COUNT; ++coding) {
      bool alias = coding == CODING_GZIP && strcasecmp(name.c_str(), "x-gzip") == 0;
      if (strcasecmp(name.c_str(), CODING_NAME[coding]) == 0 || alias) named[coding] = weight;
    }
  }
  Coding chosen = CODING_IDENTITY;
  int best = 0;
  for (int coding = CODING_BROTLI; coding < CODING_COUNT; ++coding) {
    int weight = named[coding] >= 0 ? named[coding] : any;
    if (offered[coding] && weight > best) {
      chosen = static_cast<Coding>(coding);
      best = weight;
    }
  }
  return chosen;
}
