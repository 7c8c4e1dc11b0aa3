#pragma once
// Dotted engine variable names and their packed form.
//
// A name such as STDR.P3.NCOPY$ has up to six parts. Each part packs into one
// signed 32-bit number: the character codes (A..Z 1..26, 0..9 27..36, "$" 37,
// "." 38) fill six slots from the left, a "$" or "." suffix of a shorter part
// moves to the sixth slot, and the value is five base-37 digits followed by a
// base-39 digit. A part written with a leading "&" (program-local) is stored
// positive, every other part negative; tables compare magnitudes only, so the
// packed value is also the sort key of the variable tables.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/status_word.h"

namespace engine {

struct ParserState;

enum VariableKind : int32_t { kNumberVariable = 0, kTextVariable = 1, kGroupVariable = 2 };

struct VariableName {
  std::array<int32_t, 6> parts{};  // packed parts, first to last
  int16_t count = 0;               // parts in use (1..6)
  uint8_t relative = 0;            // written with a leading ".": a field of the current records
  int32_t kind = kNumberVariable;  // kind of the last part
};

// The packed value that stands for a whole table when variables are copied.
inline constexpr int32_t kWholeTableKey = 1;
// The largest magnitude a part packs to (ZZZZZ followed by a "."): a word
// read from a file beyond it names no variable.
inline constexpr int32_t kLargestPackedPart = 1973491532;
// Longest text of a printed name: six parts of "&" plus six characters.
inline constexpr int kMaxVariableNameText = 6 * 7 + 1;

// 0 number, 1 text, 2 group, from the magnitude's last base-39 digit.
int32_t variableKindOfPart(int32_t part);

// Packs characters first..last (1-based, inclusive) of text into one part.
// Errors (in status, with the parser record's error column = last; for the
// text forms without a parser record the engine's): "UIVLNG" more than six
// characters, "UIDMIS" no character before the suffix, "UIVNAM" a digit first
// or a character outside the alphabet. On error out is left unchanged.
void packNamePartText(ParserState& parser, platform::StatusWord& status, std::string_view text, int first,
                      int last, int32_t& out);
void packNamePartText(platform::StatusWord& status, std::string_view text, int first, int last, int32_t& out);
// The same on the command-line buffer of the parser record.
void packNamePart(ParserState& parser, platform::StatusWord& status, int first, int last, int32_t& out);
// Packs "L<n>$" (the text variable of line n).
void packLineNamePart(platform::StatusWord& status, int16_t n, int32_t& out);

// Parses characters first..last of text as a dotted name. Adds "UIVLNG" for a
// seventh part, "UIDINV" for "&" outside the start of an absolute name, the
// packing errors of each part, and "UIDMIS" for an empty span. Returns the
// kind (0 after an error). An earlier status is not cleared.
int32_t parseVariableName(ParserState& parser, platform::StatusWord& status, std::string_view text, int first,
                          int last, VariableName& out);
int32_t parseVariableName(platform::StatusWord& status, std::string_view text, int first, int last,
                          VariableName& out);
// The same on the command-line buffer of the parser record.
void splitVariableName(ParserState& parser, platform::StatusWord& status, int first, int last,
                       VariableName& out);

// Writes one part as text into out from position start (1-based) and leaves
// last at the final character written. Nothing is written past capacity.
void unpackNamePart(int32_t part, int start, int16_t& last, char* out, int capacity);
// Writes the whole name ("." first for a record field, "&" before a local part).
void variableNameToText(const VariableName& name, int start, int16_t& last, char* out,
                        int capacity);
// The printed name as a string.
std::string variableNameText(const VariableName& name);

// Part counts, record flags and every packed part (signs included) equal.
bool variableNamesEqual(const VariableName& a, const VariableName& b);

}  // namespace engine
