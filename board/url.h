// A request's target taken apart: its path and its query, and the query's
// values percent-decoded.
#pragma once

#include <string>

// Everything before the first '?' is the path; after it, the query.
void SplitTarget(const std::string& target, std::string* path, std::string* query);
// %XX decoded (and '+' as a blank in a query's values); false when a '%'
// is not followed by two hex digits.
bool PercentDecode(const std::string& text, bool plusIsBlank, std::string* decoded);
// Whether `key` is in the query; its value, decoded, in `value` (empty
// when it cannot be decoded, which no caller accepts).
bool QueryValue(const std::string& query, const char* key, std::string* value);
// A whole number from `low` to `high` written in decimal digits only, or -1.
long long WholeNumber(const std::string& text, long long low, long long high);
