#include "profile/profile.h"

#include <string.h>

// Blanks as the profile functions skip them: space, the control characters
// from tab to carriage return, and the end-of-file character of old DOS
// files (Ctrl+Z).
static bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A';
}

static char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

static bool SameName(const char* name, size_t length, const char* wanted) {
  if (strlen(wanted) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (Lower(name[i]) != Lower(wanted[i])) return false;
  }
  return true;
}

// One line of the text. Lines end at any run of carriage returns and line
// feeds, as the profile functions split them (so blank lines vanish).
struct Line {
  size_t start, end;        // the line without its line break
  size_t breakEnd;          // after the line's first line break
  size_t next;              // where the next line starts
  size_t trimmed, trimEnd;  // the line without surrounding blanks
};

static bool IsBreak(char c) {
  return c == '\r' || c == '\n';
}

static Line LineAt(const char* text, size_t size, size_t at) {
  Line line;
  line.start = at;
  line.end = at;
  while (line.end < size && !IsBreak(text[line.end])) ++line.end;
  line.breakEnd = line.end;
  if (line.breakEnd < size && text[line.breakEnd] == '\r') ++line.breakEnd;
  if (line.breakEnd < size && text[line.breakEnd] == '\n') ++line.breakEnd;
  line.next = line.end;
  while (line.next < size && IsBreak(text[line.next])) ++line.next;
  line.trimmed = line.start;
  line.trimEnd = line.end;
  while (line.trimmed < line.trimEnd && IsBlank(text[line.trimmed])) ++line.trimmed;
  while (line.trimEnd > line.trimmed && IsBlank(text[line.trimEnd - 1])) --line.trimEnd;
  return line;
}

// A section header "[name]": the name runs to the line's last "]", blanks
// inside the brackets trimmed.
static bool IsSection(const char* text, const Line& line, size_t* name, size_t* length) {
  if (line.trimmed == line.trimEnd || text[line.trimmed] != '[') return false;
  for (size_t close = line.trimEnd; close > line.trimmed + 1; --close) {
    if (text[close - 1] != ']') continue;
    size_t start = line.trimmed + 1, end = close - 1;
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    *name = start;
    *length = end - start;
    return true;
  }
  return false;
}

// A key line "name=value": the name and the value without surrounding blanks.
static bool IsKey(const char* text, const Line& line, const char* key, size_t* nameEnd,
                  size_t* value, size_t* valueEnd) {
  const char* equals =
      static_cast<const char*>(memchr(text + line.trimmed, '=', line.trimEnd - line.trimmed));
  // A line without "=" is a key of that name with no value: it reads as
  // missing, and a write gives it one.
  size_t end = equals ? static_cast<size_t>(equals - text) : line.trimEnd;
  *nameEnd = end;
  while (*nameEnd > line.trimmed && IsBlank(text[*nameEnd - 1])) --*nameEnd;
  if (!SameName(text + line.trimmed, *nameEnd - line.trimmed, key)) return false;
  *value = equals ? end + 1 : line.trimEnd;
  while (*value < line.trimEnd && IsBlank(text[*value])) ++*value;
  *valueEnd = line.trimEnd;
  return true;
}

// Where things stand for one section and key: the first section of that
// name, and the key's line in it. The profile functions look no further
// than the first section of a name.
struct Place {
  bool section, key;
  size_t sectionEnd;  // after the last line of the section that is not blank
  Line keyLine;
  size_t nameEnd;  // the key's name runs from keyLine.trimmed to here
  size_t value, valueEnd;
};

static Place Find(const char* text, size_t size, const char* section, const char* key) {
  Place place = {};
  size_t at = 0;
  // A UTF-8 byte order mark is no part of the first line.
  if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) at = 3;
  bool inside = false;
  while (at < size) {
    Line line = LineAt(text, size, at);
    at = line.next;
    size_t name, length;
    if (IsSection(text, line, &name, &length)) {
      if (inside) break;
      inside = SameName(text + name, length, section);
      if (inside) {
        place.section = true;
        place.sectionEnd = line.breakEnd;
      }
      continue;
    }
    if (!inside) continue;
    if (line.trimmed != line.trimEnd) place.sectionEnd = line.breakEnd;
    if (!place.key && IsKey(text, line, key, &place.nameEnd, &place.value, &place.valueEnd)) {
      place.key = true;
      place.keyLine = line;
    }
  }
  return place;
}

// The value as GetPrivateProfileIntA turns it into a number: at most 29
// characters of it, surrounding quotes gone, then blanks and a sign, a
// 0x, 0o or 0b prefix, and digits in that base until the first that is
// not one, in unsigned 32-bit arithmetic.
static uint32_t ValueToInt(const char* value, size_t length) {
  if (length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0]) {
    ++value;
    length -= 2;
  }
  if (length > 29) length = 29;
  const char* end = value + length;
  while (value < end && static_cast<unsigned char>(*value) <= ' ') ++value;
  bool negative = false;
  if (value < end && (*value == '-' || *value == '+')) negative = *value++ == '-';
  uint32_t base = 10;
  if (end - value >= 2 && value[0] == '0') {
    if (value[1] == 'x') base = 16;
    if (value[1] == 'o') base = 8;
    if (value[1] == 'b') base = 2;
    if (base != 10) value += 2;
  }
  uint32_t result = 0;
  for (; value < end; ++value) {
    char c = Lower(*value);
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'z') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    result = result * base + digit;
  }
  return negative ? 0u - result : result;
}

uint32_t ProfileReadInt(const char* text, size_t size, const char* section, const char* key,
                        uint32_t fallback) {
  Place place = Find(text, size, section, key);
  if (!place.key || place.value == place.valueEnd) return fallback;
  return ValueToInt(text + place.value, place.valueEnd - place.value);
}

// Appends bytes to `out`; false once they no longer fit.
struct Writer {
  char* out;
  size_t capacity, size;
  bool fits;
  void Put(const char* bytes, size_t length) {
    if (!fits || length > capacity - size) {
      fits = false;
      return;
    }
    memcpy(out + size, bytes, length);
    size += length;
  }
  void Put(const char* text) { Put(text, strlen(text)); }
};

size_t ProfileWriteString(const char* text, size_t size, const char* section, const char* key,
                          const char* value, char* out, size_t capacity) {
  Place place = Find(text, size, section, key);
  Writer writer = {out, capacity, 0, true};
  if (place.key) {
    // The key's line becomes name=value, the name spelt as the file
    // spells it; its line break stays.
    writer.Put(text, place.keyLine.start);
    writer.Put(text + place.keyLine.trimmed, place.nameEnd - place.keyLine.trimmed);
    writer.Put("=");
    writer.Put(value);
    writer.Put(text + place.keyLine.end, size - place.keyLine.end);
  } else if (place.section) {
    writer.Put(text, place.sectionEnd);
    if (place.sectionEnd > 0 && !IsBreak(text[place.sectionEnd - 1])) writer.Put("\r\n");
    writer.Put(key);
    writer.Put("=");
    writer.Put(value);
    writer.Put("\r\n");
    writer.Put(text + place.sectionEnd, size - place.sectionEnd);
  } else {
    writer.Put(text, size);
    if (size > 0 && !IsBreak(text[size - 1])) writer.Put("\r\n");
    writer.Put("[");
    writer.Put(section);
    writer.Put("]\r\n");
    writer.Put(key);
    writer.Put("=");
    writer.Put(value);
    writer.Put("\r\n");
  }
  return writer.fits ? writer.size : 0;
}
