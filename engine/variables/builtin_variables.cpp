/*
 * Answers reads of built-in design variables from the current part's data, and offers typed
 * getters over the variable store. The two resolvers take a parsed name: the number resolver
 * delivers a value, the text resolver only a replacement name to read instead. Most getters go
 * through readNumber, which preserves the shared message-muting switch, while grain lookups for a
 * part probe the table cells directly. The kind of a standard-design parameter is sought in the
 * parameter menus first and in the built-in lists after that.
 */
#include "engine/variables/builtin_variables.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/status_word.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/part_style_size.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 0.01745329f;
constexpr int kPartGeometryCompose = 2;

// The full set of built-in design variables; lists 1..4 are drawn from it.
constexpr BuiltinName kDesignNames[] = {
    {"DSEC", 1},  {"CAL", 1},   {"IL", 1},     {"OG", 1},     {"CRRV", 1},  {"HRRV", 1},
    {"SRRV", 1},  {"DA", 1},    {"DB", 1},     {"HGHT", 1},   {"CREPOI", 1}, {"GRAIN", 0},
    {"ASIZE", 1}, {"DSIZE", 1}, {"TSIZE", 1},  {"L", 1},      {"W", 1},     {"D", 1},
    {"CHGT", 1},  {"CRECHD", 1}, {"CHAMFD", 1}, {"CHWWG", 1}, {"CHWXG", 1}};
constexpr BuiltinName kSizeNames[] = {{"L", 1},    {"W", 1},  {"D", 1},  {"DSEC", 1},
                                      {"CAL", 1},  {"IL", 1}, {"OG", 1}, {"CRRV", 1}};
// The number beside a name is its isLength flag; GRAIN is the only name in these tables that
// carries 0.
constexpr BuiltinName kComposeNames[] = {{"CAL", 1},  {"IL", 1},    {"OG", 1},    {"CRRV", 1},
                                         {"HRRV", 1}, {"SRRV", 1},  {"ASIZE", 1}, {"DSIZE", 1},
                                         {"TSIZE", 1}, {"GRAIN", 0}};
constexpr BuiltinName kBoardNames[] = {{"CAL", 1},  {"IL", 1},   {"OG", 1},
                                       {"CRRV", 1}, {"HRRV", 1}, {"SRRV", 1}};
constexpr BuiltinName kParameterNames[] = {
    {"DSEC", 1}, {"CAL", 1},    {"IL", 1},    {"OG", 1},    {"CRRV", 1},
    {"HRRV", 1}, {"SRRV", 1},   {"DA", 1},    {"DB", 1},    {"HGHT", 1},
    {"CREPOI", 1}, {"GRAIN", 0}, {"ASIZE", 1}, {"DSIZE", 1}, {"TSIZE", 1}};

// Board values and texts a composed design reads from the current part's
// design-database record (DB<part>.BOARD.<name>).
constexpr std::array<std::string_view, 10> kBoardNumberNames = {
    "CAL", "IL", "OG", "CRRV", "TEST", "WGHARA", "CSTARA", "CSTWGH", "HRRV", "SRRV"};
constexpr std::array<std::string_view, 4> kBoardTextNames = {"BRD$", "BDD$", "FLU$", "TST$"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
  for (std::string_view entry : list)
    if (entry == name) return true;
  return false;
}

// Rounds half away from zero in double precision.
int roundHalfAway(float value) {
  // 2.5 gives 3 and -2.5 gives -3. The sum is made in double because in float 0.49999997 + 0.5
  // would already round up to 1.
  const double v = value;
  return static_cast<int>(v < 0.0 ? v - 0.5 : v + 0.5);
}

// The number getter on a name built here, keeping the caller's muting switch
// (the getter sets it back to 0 when done).
int readNumber(VariableWorkspace* ws, platform::StatusWord& status, const std::string& name, float& value) {
  // Without the saved copy, a caller that had muted messages would find them switched on again
  // after its first read.
  VariableGlobals& g = *recordsOf(ws).variables;
  const int16_t muting = g.messageMuting;
  const int result = getNumberVariable(ws, status, name, value);
  g.messageMuting = muting;
  return result;
}

// Part 3 and "GRAIN" give "STDR.P3.GRAIN".
std::string partMember(int part, const char* member) {
  return "STDR.P" + std::to_string(part) + "." + member;
}

// The design-database name of a board value of the current part, or empty.
std::string boardRecordName(VariableWorkspace* ws, std::string_view name) {
  // strnlen keeps the read inside the buffer even if the prefix fills it without a terminator. An
  // empty result means that no prefix could be made, and callers must test for it.
  char prefix[kDbRecordNameSize];
  if (!dbRecordPrefix(ws, "BOARD.", prefix, kDbRecordNameSize)) return {};
  return std::string(prefix, strnlen(prefix, kDbRecordNameSize)) + std::string(name);
}

// STDR.P<part>.GRAIN when it exists, else the workspace's own GRAIN; truncated.
int grainOfPart(VariableWorkspace* ws, platform::StatusWord& status, int part) {
  // When neither variable exists the result is 0, because the table getter zeroes value before it
  // looks. A part of 0 or less goes straight to the workspace's GRAIN.
  float value = 0.0f;
  if (part > 0 && getTableNumberVariable(ws, status, partMember(part, "GRAIN"), value))
    return static_cast<int>(value);
  getTableNumberVariable(ws, status, "GRAIN", value);
  return static_cast<int>(value);
}

// Any letter other than L or W selects the depth, so the caller has to check the name first.
void resolveStyleSize(VariableWorkspace* ws, platform::StatusWord& status, int part, char letter, int& found,
                      float& value) {
  PartStyleSize size;
  getPartStyleSize(ws, status, part, size);
  if (letter == 'L') {
    found = size.lengthFound;
    value = size.length;
  } else if (letter == 'W') {
    found = size.widthFound;
    value = size.width;
  } else {
    found = size.depthFound;
    value = size.depth;
  }
}

// Whether the name takes part in the redirections at all.
bool redirectable(const VariableWorkspace* ws, const VariableName& name, int part) {
  // The part test comes first and also covers a null workspace, for which the number resolver
  // passes part 0. One-piece names such as L, GRAIN or CAL are redirected only in compose mode;
  // three-piece names such as LAY.SHT1.SIZEX pass in every mode.
  if (part <= 0) return false;
  if (recordsOf(ws).variables->partGeometryMode == kPartGeometryCompose && name.count == 1) return true;
  return name.count == 3;
}

}  // namespace

void addBuiltinVariables(BuiltinVariableResolvers& resolvers) {
  resolvers.number = &resolveBuiltinVariable;
  resolvers.text = &resolveBuiltinStringVariable;
}

// Probes the table cells for a number variable. A name that does not parse, is not a number
// variable or has no cell gives 0 with value 0, and the status is cleared on the way out, so a
// caller can try one name after another but cannot tell these cases apart.
int getTableNumberVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text,
                           float& value) {
  value = 0.0f;
  if (!ws) return 0;
  const VariableRecords records = recordsOf(ws);
  VariableGlobals& g = *records.variables;
  // The old setting is put back at the end instead of 0, so that calls made while messages are
  // already muted leave them muted.
  const int16_t muting = g.messageMuting;
  g.messageMuting = 1;
  VariableName name;
  parseVariableName(*records.parser, status, text, 1, static_cast<int>(text.size()), name);
  int found = 0;
  if (status.isBlank() && name.kind == kNumberVariable) {
    VariableTableBlock* block = nullptr;
    int position = 0;
    int32_t cell = 0;
    lookupVariableCell(ws, status, name, 0, block, position, cell);
    if (status.isBlank() && cell) {
      found = 1;
      value = getCellNumber(variableStoreOf(*ws), cell);
    }
  }
  g.messageMuting = muting;
  status.clear();
  return found;
}

// The return value tells whether the name is handled here, found whether it has a value. Both are
// needed: GRAIN in compose mode with no grain set returns 1 with found 0, while an unrelated name
// returns 0.
int resolveBuiltinVariable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int& found, float& value) {
  found = 0;
  const int part = ws ? workspaceCurrentPart(*ws) : 0;
  if (!redirectable(ws, name, part)) return 0;
  const std::string text = variableNameText(name);
  if (text == "L" || text == "W" || text == "D") {
    resolveStyleSize(ws, status, part, text[0], found, value);
    return 1;
  }
  if (text == "GRAIN") {
    const int grain = grainOfPart(ws, status, part);
    value = static_cast<float>(grain);
    // The grain is already truncated, so 0.7 becomes 0 and counts as not found, as does a negative
    // number.
    found = grain > 0 ? 1 : 0;
    return 1;
  }
  if (text == "LAY.SHT1.SIZEX" || text == "LAY.SHT1.SIZEY") {
    found = readNumber(ws, status, partMember(part, text.back() == 'X' ? "SHEETW" : "SHEETH"), value);
    // The sheet's stored size is divided by the workspace's unit scale: a SHEETW of 500 at a scale
    // of 10 reads as 50. The division is done even when nothing was found, so value counts only
    // with found.
    value /= workspaceUnitScale(*ws);
    return 1;
  }
  if (listed(kBoardNumberNames, text)) {
    // Without a record prefix found keeps the 0 set at the top, and the name still counts as
    // handled.
    const std::string record = boardRecordName(ws, text);
    value = 0.0f;
    if (!record.empty()) found = readNumber(ws, status, record, value);
    return 1;
  }
  return 0;
}

// Redirects a board text of a composed design by handing back the parsed name of the database
// record; the text itself is not read here. A return of 0 means that the original name stands.
int resolveBuiltinStringVariable(VariableWorkspace* ws, platform::StatusWord& status,
                                 const VariableName& name, VariableName& out) {
  const int part = ws ? workspaceCurrentPart(*ws) : 0;
  const VariableRecords records = recordsOf(ws);
  if (records.variables->partGeometryMode != kPartGeometryCompose || name.count != 1 || part <= 0) return 0;
  const std::string text = variableNameText(name);
  if (!listed(kBoardTextNames, text)) return 0;
  const std::string record = boardRecordName(ws, text);
  if (record.empty()) return 0;
  VariableName parsed;
  parseVariableName(*records.parser, status, record, 1, static_cast<int>(record.size()), parsed);
  if (!status.isBlank()) return 0;
  // Set only after a successful parse, so a failure leaves the caller's out as it was. The status
  // of a failed parse stays set.
  out = parsed;
  return 1;
}

// --- design-database records ----------------------------------------------------

int getDbRecordInt(VariableWorkspace* ws, platform::StatusWord& status, const char* member, int& out) {
  // Cleared first, so every return of 0 leaves out at 0.
  out = 0;
  char name[kDbRecordNameSize];
  if (!ws || !member || !dbRecordPrefix(ws, member, name, kDbRecordNameSize)) return 0;
  float value = 0.0f;
  if (!readNumber(ws, status, std::string(name, strnlen(name, kDbRecordNameSize)), value)) return 0;
  out = roundHalfAway(value);
  return 1;
}

int getDbRecordString(VariableWorkspace* ws, platform::StatusWord& status, const char* member, char* out,
                      int capacity) {
  // With a usable buffer the caller finds a terminated text on every return, empty on failure.
  if (!out || capacity <= 0) return 0;
  out[0] = '\0';
  char name[kDbRecordNameSize];
  if (!ws || !member || !dbRecordPrefix(ws, member, name, kDbRecordNameSize)) return 0;
  const VariableRecords records = recordsOf(ws);
  VariableGlobals& g = *records.variables;
  const std::string text(name, strnlen(name, kDbRecordNameSize));
  VariableName parsed;
  const int16_t muting = g.messageMuting;
  g.messageMuting = 1;
  parseVariableName(*records.parser, status, text, 1, static_cast<int>(text.size()), parsed);
  int16_t length = 0;
  // One character is held back for the terminator written at out[length] below. A record that is
  // not a text sets UIVTYP, but only to reach the failure branch: the status is cleared there, and
  // the caller learns of the failure from the 0 alone.
  if (status.isBlank() && parsed.kind == kTextVariable)
    getStringVariablePath(ws, status, parsed, out, capacity - 1, length);
  else if (status.isBlank())
    status.set(status::UIVTYP);
  g.messageMuting = muting;
  if (!status.isBlank()) {
    status.clear();
    out[0] = '\0';
    return 0;
  }
  out[length] = '\0';
  return 1;
}

// --- grain ----------------------------------------------------------------------

int getPartGrain(VariableWorkspace* ws, platform::StatusWord& status, int part) {
  // Takes any part number, unlike the resolver, which works on the current part.
  return ws ? grainOfPart(ws, status, part) : 0;
}

// Reads GRAIN through the number getter, not the table probe that getPartGrain uses, so a status
// set by that read is left for the caller. A workspace whose variable store has an empty root
// gives 0 without a read.
int getGrainDirection(VariableWorkspace* ws, platform::StatusWord& status) {
  if (!ws || variableStoreOf(*ws).root.empty()) return 0;
  float value = 0.0f;
  readNumber(ws, status, "GRAIN", value);
  return static_cast<int>(value);
}

// --- typed getters --------------------------------------------------------------

float getAngleVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                       float fallbackDegrees) {
  // The fallback is in degrees like the stored value and is converted with it: a missing variable
  // with fallback 90 gives about 1.5708 radians.
  float value = 0.0f;
  if (!readNumber(ws, status, std::string(name), value)) value = fallbackDegrees;
  return value * kDegreesToRadians;
}

int getIntVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name, int& out) {
  out = 0;
  float value = 0.0f;
  const int result = readNumber(ws, status, std::string(name), value);
  // Only a result of exactly 1 fills out, whereas getDbRecordInt accepts any nonzero result. The
  // getter's own result is passed on, so the caller can still tell the others apart.
  if (result == 1) out = roundHalfAway(value);
  return result;
}

// Truncates toward zero where getIntVariable rounds: 2.7 gives 2 here and 3 there. A missing
// variable and a stored 0 look the same to the caller.
int getIntVariableOr0(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name) {
  float value = 0.0f;
  return readNumber(ws, status, std::string(name), value) ? static_cast<int>(value) : 0;
}

float getRoundedVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                         float fallback) {
  float value = 0.0f;
  if (readNumber(ws, status, std::string(name), value) != 1) value = fallback;
  // Halves go up, also below zero: -2.5 gives -2, where roundHalfAway would give -3. The fallback
  // is rounded in the same way.
  return std::floor(value + 0.5f);
}

// --- standard-design parameter kinds ---------------------------------------------

int getStdParamType(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable, int& out) {
  // Menu 2 and variable 3 read "STDV.M2.V3.TYPE". Adding 0.5 before the cast rounds correctly for
  // type numbers of 0 and above; a stored 3.9999 gives 4.
  out = 0;
  float value = 0.0f;
  const std::string name =
      "STDV.M" + std::to_string(menu) + ".V" + std::to_string(variable) + ".TYPE";
  const int result = readNumber(ws, status, name, value);
  if (result) out = static_cast<int>(value + 0.5f);
  return result;
}

namespace {

// The kind of variable v of menu m, whose name matched.
int menuParameterKind(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                      int programKind) {
  // Variables of a restriction menu are plain numbers without their type being read. Elsewhere
  // type 0 is a length, 4 a text, any other number plain, and an unreadable type leaves the kind
  // unknown.
  if (programKind == kRestrictionMenu) return kParamPlainNumber;
  int type = 0;
  if (!getStdParamType(ws, status, menu, variable, type)) return kParamUnknown;
  if (type == 0) return kParamLength;
  if (type == 4) return kParamText;
  return kParamPlainNumber;
}

// The kind from the parameter menus; false when no menu holds the name.
bool kindFromMenus(VariableWorkspace* ws, platform::StatusWord& status, const std::string& name, int& kind) {
  // The first match wins, lowest menu first and then lowest variable. The comparison is exact,
  // which is why the caller passes the name in upper case.
  const int menus = stdMenuCount(ws, status);
  for (int m = 1; m <= menus; ++m) {
    const int programKind = stdMenuProgramKind(ws, status, m);
    // Restriction menus keep their own count, so the program kind must be known before the loop
    // over the variables.
    const int count = programKind == kRestrictionMenu ? stdMenuRestrictionCount(ws, status, m)
                                                      : stdMenuVariableCount(ws, status, m);
    for (int v = 1; v <= count; ++v) {
      std::string own;
      if (!getStdMenuVariableName(ws, status, m, v, own) || own != name) continue;
      kind = menuParameterKind(ws, status, m, v, programKind);
      // A match ends the search even if its kind came out unknown; the built-in list is then not
      // consulted.
      return true;
    }
  }
  return false;
}

}  // namespace

int stdParamTypeByName(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name) {
  // Menu reads may leave an undefined variable's message in the command line.
  ParserState& parser = *recordsOf(ws).parser;
  // A full copy, not a reference: it has to outlast the menu reads, and line and length are put
  // back together at the end.
  const auto savedLine = parser.commandLine;
  const int16_t savedLength = parser.lineLength;
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int kind = kParamUnknown;
  if (!kindFromMenus(ws, status, upper, kind)) {
    int count = 0;
    // List 4 holds the parameter names only, so a design name such as CHGT stays unknown unless a
    // menu defines it. The isLength flag is stored as the kind unchanged, which ties the 0 and 1
    // of the tables to the numeric values of the kinds.
    const BuiltinName* list = builtinNameList(4, count);
    for (int i = 0; i < count; ++i)
      if (upper == list[i].name) kind = list[i].isLength;
  }
  parser.commandLine = savedLine;
  parser.lineLength = savedLength;
  return kind;
}

// --- running program --------------------------------------------------------------

bool programFrameSlot(const VariableGlobals& g, int n, int32_t& out) {
  // Slots are numbered from 1 and kept in blocks: number kFrameSlotBlockSize is the last of the
  // first block, the next number the first of the second. A frame number out of range, a number
  // past the blocks or a block that is not there gives false with out at 0.
  out = 0;
  if (n < 1 || g.currentFrame < 0 || g.currentFrame >= kProgramFrameCount) return false;
  const auto& blocks = g.frames[static_cast<size_t>(g.currentFrame)].slotBlocks;
  const size_t block = static_cast<size_t>(n - 1) / kFrameSlotBlockSize;
  if (block >= blocks.size() || !blocks[block]) return false;
  out = (*blocks[block])[static_cast<size_t>(n - 1) % kFrameSlotBlockSize];
  return true;
}

// --- built-in name lists ----------------------------------------------------------

const BuiltinName* builtinNameList(int list, int& count) {
  // Any number other than 1 to 4 selects the full set. The arrays are constants of the program, so
  // the caller may keep the pointer and must not free it.
  switch (list) {
    case 1:
      count = static_cast<int>(std::size(kSizeNames));
      return kSizeNames;
    case 2:
      count = static_cast<int>(std::size(kComposeNames));
      return kComposeNames;
    case 3:
      count = static_cast<int>(std::size(kBoardNames));
      return kBoardNames;
    case 4:
      count = static_cast<int>(std::size(kParameterNames));
      return kParameterNames;
    default:
      count = static_cast<int>(std::size(kDesignNames));
      return kDesignNames;
  }
}

// The match is exact, in upper case as the table is written. isLength may be null, and it is left
// untouched when the name is not found.
bool isBuiltinDesignName(std::string_view name, int* isLength) {
  for (const BuiltinName& entry : kDesignNames) {
    if (name != entry.name) continue;
    if (isLength) *isLength = entry.isLength;
    return true;
  }
  return false;
}

}  // namespace engine
