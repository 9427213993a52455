/*
 * Picks the compressed form of a file to send by reading the Accept-Encoding header into one
 * weight per form and taking the heaviest form on offer. Weights are whole thousandths, so they
 * compare exactly, and -1 marks a form the header does not mention.
 */
#include "board/codings.h"

#include <string.h>
#include <strings.h>

#include "board/header_lists.h"

const char* const CODING_SUFFIX[CODING_COUNT] = {"", ".br", ".gz"};
const char* const CODING_NAME[CODING_COUNT] = {"identity", "br", "gzip"};

// A weight ("q=0.5") as thousandths, or -1 when it is not one.
static int Weight(const std::string& text) {
  // Five characters hold the longest weight, a digit, a point and three decimals; "0.25" gives 200
  // + 50 = 250.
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

Coding ChooseCoding(const std::string& acceptEncoding, const bool offered[CODING_COUNT]) {
  // The weight each form is given by name, and the one "*" gives; -1: none.
  int named[CODING_COUNT] = {-1, -1, -1};
  int any = -1;
  for (const std::string& element : ListParts(acceptEncoding, ',')) {
    std::vector<std::string> fields = ListParts(element, ';');
    // ListParts returns at least one part, so the first field exists even for an empty element.
    const std::string& name = fields[0];
    int weight = 1000;
    if (fields.size() > 1) {
      const std::string& parameter = fields[1];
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
    // The search starts after identity, which needs no weight because it is the fallback.
    for (int coding = CODING_BROTLI; coding < CODING_COUNT; ++coding) {
      bool alias = coding == CODING_GZIP && strcasecmp(name.c_str(), "x-gzip") == 0;
      if (strcasecmp(name.c_str(), CODING_NAME[coding]) == 0 || alias) named[coding] = weight;
    }
  }
  Coding chosen = CODING_IDENTITY;
  int best = 0;
  for (int coding = CODING_BROTLI; coding < CODING_COUNT; ++coding) {
    // A form's own weight wins even when it is 0: "br;q=0, *" refuses Brotli and gives gzip 1000.
    int weight = named[coding] >= 0 ? named[coding] : any;
    // The strict comparison keeps Brotli on a tie and never lets weight 0 win.
    if (offered[coding] && weight > best) {
      chosen = static_cast<Coding>(coding);
      best = weight;
    }
  }
  return chosen;
}
