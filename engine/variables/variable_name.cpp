/*
 * Converts dotted names between text and packed 32-bit parts. Parsing walks a 1-based, inclusive
 * span, cuts it after each dot and packs the pieces until one fails; printing peels the digits off
 * again, last slot first. The public parsing entries differ in where the text comes from and which
 * parser record receives the error column, but share the same internal routines. Errors go to the
 * caller's status word, so success has to be read there, not from a returned kind of 0.
 */
#include "engine/variables/variable_name.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/status_word.h"
#include "engine/parser/parser_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kCodeDollar = 37;
constexpr int kCodeDot = 38;

// Widened to 64 bits first, because the magnitude of the smallest 32-bit value does not fit in 32
// bits.
int64_t magnitudeOf(int32_t part) { return std::llabs(static_cast<int64_t>(part)); }

// Code of a letter or digit, 0 for anything else.
int characterCode(char c) {
  // Both letter cases share codes 1 to 26, so names ignore case.
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c >= '0' && c <= '9') return c - '0' + 27;
  return 0;
}

char codeCharacter(int code) {
  if (code >= 1 && code <= 26) return static_cast<char>('A' + code - 1);
  if (code >= 27 && code <= 36) return static_cast<char>('0' + code - 27);
  if (code == kCodeDollar) return '$';
  if (code == kCodeDot) return '.';
  return '?';
}

// The code, and the position in the error column of the parser record.
void setError(platform::StatusWord& status, int16_t& errorColumn, platform::StatusCode code, int position) {
  status.set(code);
  errorColumn = static_cast<int16_t>(position);
}

// Character at 1-based position p of text ('\0' outside).
char at(std::string_view text, int p) {
  // A position past the text has no character code, so packPart refuses a span that overruns its
  // text.
  return p >= 1 && static_cast<size_t>(p) <= text.size() ? text[static_cast<size_t>(p - 1)] : '\0';
}

// Packs one part; false on error (status and error position set).
bool packPart(platform::StatusWord& status, int16_t& errorColumn, std::string_view text, int first, int last,
              int32_t& out) {
  const char lastChar = at(text, last);
  const bool hasSuffix = lastChar == '$' || lastChar == '.';
  bool local = false;
  if (at(text, first) == '&') {
    // The '&' survives only as the sign. Dropping it before the length check lets six characters
    // follow it; a lone '&' leaves none and gives UIDMIS.
    local = true;
    ++first;
  }
  const int n = last - first + 1;
  if (n > 6) {
    setError(status, errorColumn, status::UIVLNG, last);
    return false;
  }
  if (n <= 0 || (n == 1 && hasSuffix)) {
    setError(status, errorColumn, status::UIDMIS, last);
    return false;
  }
  std::array<int, 6> slots{};
  bool bad = false;
  for (int i = 0; i < n; ++i) {
    const char c = at(text, first + i);
    int code = characterCode(c);
    if (i == 0 && code >= 27) {
      bad = true;  // a digit first
      continue;
    }
    if (code == 0) {
      if (i == n - 1 && c == '$') {
        code = kCodeDollar;
      } else if (i == n - 1 && c == '.') {
        code = kCodeDot;
      } else {
        bad = true;
        continue;
      }
    }
    slots[static_cast<size_t>(i)] = code;
  }
  if (bad) {
    setError(status, errorColumn, status::UIVNAM, last);
    return false;
  }
  // The suffix moves to the last slot so that one digit tells the kind: "A$" becomes 1,0,0,0,0,37.
  // In a six-character part it is there already.
  if (hasSuffix && n < 6) {
    slots[5] = slots[static_cast<size_t>(n - 1)];
    slots[static_cast<size_t>(n - 1)] = 0;
  }
  // The first five slots hold at most 36, hence base 37; the sixth may hold 37 or 38, hence base
  // 39. "A$" gives 1 * 37^4 * 39 + 37 = 73092316, and the largest part, "Z9999.", gives
  // 1973491532, which still fits 32 bits.
  int64_t value = 0;
  for (int i = 0; i < 5; ++i) value = value * 37 + slots[static_cast<size_t>(i)];
  value = value * 39 + slots[5];
  out = static_cast<int32_t>(local ? value : -value);
  return true;
}

int32_t parseName(platform::StatusWord& status, int16_t& errorColumn, std::string_view text, int first,
                  int last, VariableName& out) {
  out = VariableName{};
  int p = first;
  if (p <= last && at(text, p) == '.') {
    out.relative = 1;
    ++p;
  }
  if (p > last) {
    setError(status, errorColumn, status::UIDMIS, last);
    return 0;
  }
  bool failed = false;
  while (p <= last && !failed) {
    int end = p;
    // The dot belongs to the part it ends: "STDR.P3.NCOPY$" splits into 1-5, 6-8 and 9-14. A part
    // that starts with a dot is that dot alone, which packPart refuses with UIDMIS.
    if (at(text, p) != '.') {
      while (end < last && at(text, end) != '.') ++end;
    }
    if (out.count == 6) {
      setError(status, errorColumn, status::UIVLNG, end);
      ++out.count;
      failed = true;
      break;
    }
    // Counted before it is checked, so after an error the count includes the refused part, whose
    // packed value stays 0.
    const int index = out.count++;
    if (at(text, p) == '&' && (index > 0 || out.relative)) {
      setError(status, errorColumn, status::UIDINV, p);
      failed = true;
      break;
    }
    if (!packPart(status, errorColumn, text, p, end, out.parts[static_cast<size_t>(index)])) failed = true;
    p = end + 1;
  }
  if (out.count > 6) out.count = 6;
  // The loop ran at least once, so count is 1 or more and the index is valid.
  out.kind = failed ? kNumberVariable : variableKindOfPart(out.parts[static_cast<size_t>(out.count - 1)]);
  return out.kind;
}

}  // namespace

int32_t variableKindOfPart(int32_t part) {
  // The suffix is the lowest digit whatever the sign: 73092316 % 39 is 37, a text.
  const int64_t last = magnitudeOf(part) % 39;
  if (last == kCodeDollar) return kTextVariable;
  if (last == kCodeDot) return kGroupVariable;
  return kNumberVariable;
}

void packNamePartText(ParserState& parser, platform::StatusWord& status, std::string_view text, int first,
                      int last, int32_t& out) {
  packPart(status, parser.errorColumn, text, first, last, out);
}

void packNamePartText(platform::StatusWord& status, std::string_view text, int first, int last,
                      int32_t& out) {
  packNamePartText(parserState(), status, text, first, last, out);
}

void packNamePart(ParserState& parser, platform::StatusWord& status, int first, int last, int32_t& out) {
  // Element 0 of the buffer is skipped, so position 1 of the span is commandLine[1].
  packPart(status, parser.errorColumn, std::string_view(parser.commandLine.data() + 1, kCommandLineSize),
           first, last, out);
}

void packLineNamePart(platform::StatusWord& status, int16_t n, int32_t& out) {
  char text[16];
  // Four digits are the most that fit: "L9999$" has six characters, while 10000 gives UIVLNG and
  // leaves out unchanged.
  const int length = std::snprintf(text, sizeof text, "L%d$", static_cast<int>(n));
  packPart(status, parserState().errorColumn, std::string_view(text, static_cast<size_t>(length)), 1, length,
           out);
}

int32_t parseVariableName(ParserState& parser, platform::StatusWord& status, std::string_view text, int first,
                          int last, VariableName& out) {
  return parseName(status, parser.errorColumn, text, first, last, out);
}

int32_t parseVariableName(platform::StatusWord& status, std::string_view text, int first, int last,
                          VariableName& out) {
  return parseVariableName(parserState(), status, text, first, last, out);
}

void splitVariableName(ParserState& parser, platform::StatusWord& status, int first, int last,
                       VariableName& out) {
  parseName(status, parser.errorColumn, std::string_view(parser.commandLine.data() + 1, kCommandLineSize),
            first, last, out);
}

void unpackNamePart(int32_t part, int start, int16_t& last, char* out, int capacity) {
  int p = start;
  auto put = [&](char c) {
    // The position advances even when nothing is stored, so last reports the full length and may
    // exceed capacity.
    if (p >= 1 && p <= capacity) out[p - 1] = c;
    ++p;
  };
  // No parsed name packs to 1, since a first letter alone contributes at least 37^4 * 39.
  if (part == 1 || part == -1) {
    put('#');
    put('W');
    put('.');
  } else {
    if (part > 0) put('&');
    int64_t rest = magnitudeOf(part);
    std::array<int, 6> slots{};
    slots[5] = static_cast<int>(rest % 39);
    rest /= 39;
    for (int i = 4; i >= 1; --i) {
      slots[static_cast<size_t>(i)] = static_cast<int>(rest % 37);
      rest /= 37;
    }
    slots[0] = static_cast<int>(rest);
    const bool suffix = slots[5] == kCodeDollar || slots[5] == kCodeDot;
    // A letter or digit in the sixth slot means all six characters are in use; otherwise the name
    // ends at the last filled slot and the suffix, if there is one, follows directly.
    if (slots[5] != 0 && !suffix) {
      for (int code : slots) put(codeCharacter(code));
    } else {
      int used = 0;
      for (int i = 0; i < 5; ++i)
        if (slots[static_cast<size_t>(i)] != 0) used = i + 1;
      for (int i = 0; i < used; ++i) put(codeCharacter(slots[static_cast<size_t>(i)]));
      if (suffix) put(codeCharacter(slots[5]));
    }
  }
  last = static_cast<int16_t>(p - 1);
}

void variableNameToText(const VariableName& name, int start, int16_t& last, char* out,
                        int capacity) {
  int p = start;
  if (name.relative) {
    if (p >= 1 && p <= capacity) out[p - 1] = '.';
    ++p;
  }
  // Set before the loop so that a name without parts still returns a valid end position.
  last = static_cast<int16_t>(p - 1);
  for (int i = 0; i < name.count && i < 6; ++i) {
    unpackNamePart(name.parts[static_cast<size_t>(i)], p, last, out, capacity);
    p = last + 1;
  }
}

std::string variableNameText(const VariableName& name) {
  char text[kMaxVariableNameText];
  int16_t last = 0;
  variableNameToText(name, 1, last, text, kMaxVariableNameText);
  // The buffer is not terminated, so the length comes from last, limited to what was stored.
  return std::string(text, static_cast<size_t>(std::min<int>(last, kMaxVariableNameText)));
}

bool variableNamesEqual(const VariableName& a, const VariableName& b) {
  // The kind is left out because it follows from the last part. Signs count here, so "&A" and "A"
  // differ.
  if (a.count != b.count || a.relative != b.relative) return false;
  for (int i = 0; i < a.count && i < 6; ++i)
    if (a.parts[static_cast<size_t>(i)] != b.parts[static_cast<size_t>(i)]) return false;
  return true;
}

}  // namespace engine
