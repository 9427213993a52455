// Which compressed form of a file a browser is sent: the page's text and
// module lie beside their .br and .gz copies (make web writes them), and a
// browser that accepts one gets it as it stands, never compressed anew.
#pragma once

#include <string>

enum Coding { CODING_IDENTITY, CODING_BROTLI, CODING_GZIP, CODING_COUNT };

// The file name's suffix and the Content-Encoding of each form.
extern const char* const CODING_SUFFIX[CODING_COUNT];
extern const char* const CODING_NAME[CODING_COUNT];

// The form to send of those `offered` (offered[CODING_IDENTITY] is the
// file itself), as an Accept-Encoding header asks: the highest weight a
// form has (its own, else the "*" one; no weight, none at all), Brotli
// before gzip at equal weight; the file itself when no form is taken.
Coding ChooseCoding(const std::string& acceptEncoding, const bool offered[CODING_COUNT]);
