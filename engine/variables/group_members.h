#pragma once
// Reading and writing the members of a group variable by short field name.
//
// Much of the engine keeps structured settings as groups (a line type under
// TYPES.TP3., a menu record R1. with NAME$, TITLE$ and PREV) and reads them
// field by field. The caller first gets the group's member table (from
// findVariableTable, from getMemberGroup, or by naming a top-level group with
// a null table) and then reads or writes members by field name.
//
// Field name: at most seven characters, ending at the first character below
// "!" (a blank or NUL), so a blank-padded field ("NAME$  ") and a plain name
// read alike. For reading it may be a dotted path ("SUB.X"); the setters use
// its first part only.
// Group table: the member table; null asks a reader to look the field name
// up as a full variable name of the workspace (no built-in redirection).
// An empty table is an empty group, which the setters cannot fill.
//
// Each getter's reporting differs, as its comment says: "stays" leaves the
// status for the caller, "cleared" blanks it before returning.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

inline constexpr int kMemberFieldSize = 7;

// The member's cell and kind (0 number, 1 text, 2 group); cell is null
// unless the status is blank. "UIVUND" for a missing part, "UIVTYP" for a
// part before the last that is not a group, "NOCREC" for a record field
// without current records, parser statuses for a malformed field.
void getMemberValue(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                    std::string_view field, VariableCell*& cell, int32_t& kind);

// 0 on failure; another kind "UIVTYP"; status stays.
void getMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, float& out);
// 1 with the number, else 0 and value 0; status cleared.
int getMemberFloat(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                   std::string_view field, float& out);
// The number, else 0; status cleared.
float getMemberNumberOr0(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                         std::string_view field);
// The number rounded (+0.5, toward zero) to 16 bits, also in out; 0 on
// failure. Another kind "UIVTYP"; status stays; a status already set on entry
// answers 0 without a look-up.
int getMemberInt(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                 std::string_view field, int16_t& out);
// 1 when the member is a number; status cleared.
int hasMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                    std::string_view field);
// The text cut to capacity characters (no terminator) and its length, length
// 0 on failure; another kind "UIVTYP"; status stays.
void getMemberString(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, char* out, int capacity, int16_t& length);
// As getMemberString, answering 1 or 0; status cleared.
int getMemberText(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                  std::string_view field, char* out, int capacity, int16_t& length);
// Empty on failure; another kind "UIVTYP"; status stays.
void getMemberStringStd(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                        std::string_view field, std::string& out);
// 1 or 0, empty on failure; status cleared.
int getMemberTextStd(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, std::string& out);
// The member table of a group member, null on failure; another kind
// "UIVTYP"; status stays.
void getMemberGroup(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                    std::string_view field, VariableTable*& out);
// The member table or null; status cleared. A field longer than seven
// characters answers null without a look-up.
VariableTable* getMemberTable(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                              std::string_view field);

// Write the member, creating it in the group when missing. An empty or null
// group takes nothing ("UIVUND"); "UIVNUM" when no member cell is left.
void setMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, float value);
// An empty text leaves the member without text.
void setMemberString(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, const char* text, int length);
// Writes an existing member only; "UIVUND" when it is missing.
void setExistingMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                             std::string_view field, float value);

// The letter, the decimal digits of n and "." padded with blanks to seven
// characters (R and 1 give "R1.    "). False, and seven blanks, when it does
// not fit (more than five characters of digits and sign).
bool formatPrefixName(char letter, int n, std::array<char, kMemberFieldSize>& out);

}  // namespace engine
