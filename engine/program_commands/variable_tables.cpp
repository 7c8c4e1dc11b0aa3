/*
 * Fills a program's record variables from a text file or from stored default definitions. File
 * lines become numbered text members, while a default is looked up by name and reduced to one
 * value, one file name or a list of conflicting definitions. For a default, the menu record must
 * be found first; the workspace's own definitions then decide if there are any, and otherwise the
 * record does. Member reads report to engineStatus().statusCode while the tests look at
 * g.statusCode, so the code counts on both naming the same status. Steps check that status before
 * going on, and the first error is the one kept.
 */
#include "engine/base/engine_status.h"
#include "engine/program_commands/variable_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/report_commands/file_channels.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/program_commands/member_names.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_parse.h"
#include "engine/variables/group_members.h"
#include "engine/variables/variable_access.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionVariable = 285;
constexpr float kInch = 25.4f;
// The values stored for a missing limit lie beyond the sentinels below, so a comparison with a
// sentinel recognises them.
constexpr float kNoLowerLimit = -9999999.0f;
constexpr float kNoUpperLimit = 9999999.0f;
constexpr float kLowerSentinel = -999999.0f;
constexpr float kUpperSentinel = 999999.0f;
// Caps only the listed numbers of a conflict; the total is still reported in full.
constexpr int kMaxListedDefinitions = 15;
// Position, counted from 1, of the record word that chooses between the largest and the smallest
// value.
constexpr size_t kRangeWord = 6;

bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

}  // namespace

// Takes the first name slot of the command as the target. The name is copied out before its kind
// is checked, so a caller must not use the group when the result is false.
bool targetGroup(EngineGlobals& g, VariableName& group) {
  if (!optionPresent(g, kOptionVariable) || g.interpreter.names.nameSlotCount < 1) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  group = g.interpreter.names.nameSlots[0];
  if (group.kind != kGroupVariable) {
    g.statusCode.set(status::UIVTYP);
    return false;
  }
  return true;
}

namespace {

// ---- DEFAULT ----

bool isNumericForm(char letter) { return std::string_view("IMNWXYZ").find(letter) != std::string_view::npos; }
// Values of these two forms are taken as they stand, with no limits and no unit conversion.
bool isValueForm(char letter) { return letter == 'C' || letter == 'R'; }

// A number of a definition or record in the workspace's units: inch values
// (I) in a metric workspace and millimetre values (M) in an inch workspace
// are converted.
float converted(char letter, float value, float unitFactor) {
  if (unitFactor == 1.0f && letter == 'I') return value * kInch;
  if (unitFactor != 1.0f && letter == 'M') return value / kInch;
  return value;
}

// One "D<m>." record, with m kept as its number for conflict reports. Only the fields that belong
// to its form letter are read; the others keep their zero or empty start values.
struct Definition {
  int number = 0;
  char letter = ' ';
  float minimum = 0.0f;
  float maximum = 0.0f;
  float value = 0.0f;
  std::string file;
};

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    // A last word without a blank after it ends at the end of the text. Trailing blanks leave p at
    // the end, so no empty word is stored and callers may read a word's first character.
    const size_t end = std::min(text.find(' ', p), text.size());
    if (end > p) words.push_back(text.substr(p, end - p));
    p = end;
  }
  return words;
}

float numberOfWord(const std::string& word) {
  float value = 0.0f;
  parseMixedNumberFrom(word, 1, static_cast<int>(word.size()), value);
  return value;
}

// The default record of the entry whose action text is the name, from the
// menu table in "&DEF.DFLT."; "DEFNOT" when no entry has it.
bool findDefaultRecord(EngineGlobals& g, VariableWorkspace* ws, const std::string& name, std::string& record) {
  VariableTable* defaults = nullptr;
  VariableTable* table = nullptr;
  getMemberGroup(ws, engineStatus().statusCode, nullptr, "&DEF.", defaults);
  if (blank(g)) getMemberGroup(ws, engineStatus().statusCode, defaults, "DFLT.", table);
  int16_t nodes = 0;
  if (blank(g)) getMemberInt(ws, engineStatus().statusCode, table, "NUMNOD", nodes);
  // The table is a list of nodes "R<k>.", each with entries "N<j>."; the first entry whose TER$
  // equals the name exactly, case included, is used.
  for (int k = 1; k <= nodes && blank(g); ++k) {
    VariableTable* node = nullptr;
    getMemberGroup(ws, engineStatus().statusCode, table, numberedField("R", k, "."), node);
    int16_t entries = 0;
    if (blank(g)) getMemberInt(ws, engineStatus().statusCode, node, "NUMREC", entries);
    for (int j = 1; j <= entries && blank(g); ++j) {
      VariableTable* entry = nullptr;
      getMemberGroup(ws, engineStatus().statusCode, node, numberedField("N", j, "."), entry);
      std::string action;
      if (blank(g)) getMemberStringStd(ws, engineStatus().statusCode, entry, "TER$", action);
      // After a failed read this only skips the rest of the step; the loop conditions then end
      // both loops.
      if (!blank(g) || action != name) continue;
      VariableTable* data = nullptr;
      getMemberGroup(ws, engineStatus().statusCode, entry, "ZDATA.", data);
      if (blank(g)) getMemberStringStd(ws, engineStatus().statusCode, data, "REC1$", record);
      return blank(g);
    }
  }
  // Set only when the search ended without an error, so that a failed read is not reported as a
  // missing name.
  if (blank(g)) g.statusCode.set(status::DEFNOT);
  return false;
}

// The workspace's definitions "DEF.D<m>." of the name, their numbers in the
// workspace's units.
std::vector<Definition> matchingDefinitions(EngineGlobals& g, VariableWorkspace* ws, const std::string& name,
                                            float unitFactor) {
  std::vector<Definition> found;
  VariableTable* definitions = nullptr;
  int16_t count = 0;
  getMemberGroup(ws, engineStatus().statusCode, nullptr, "DEF.", definitions);
  if (blank(g)) getMemberInt(ws, engineStatus().statusCode, definitions, "ND", count);
  if (!blank(g)) {
    // A workspace without definitions is a normal case, not an error. Clearing the status and
    // returning an empty list makes the caller fall back on the default record.
    g.statusCode.clear();
    return found;
  }
  for (int m = 1; m <= count && blank(g); ++m) {
    VariableTable* d = nullptr;
    getMemberGroup(ws, engineStatus().statusCode, definitions, numberedField("D", m, "."), d);
    std::string defined;
    if (blank(g)) getMemberStringStd(ws, engineStatus().statusCode, d, "NAME$", defined);
    if (!blank(g) || defined != name) continue;
    Definition def;
    def.number = m;
    std::string form;
    getMemberStringStd(ws, engineStatus().statusCode, d, "FORM$", form);
    def.letter = form.empty() ? ' ' : form[0];
    if (def.letter == 'F') {
      getMemberStringStd(ws, engineStatus().statusCode, d, "FILE$", def.file);
    } else if (isNumericForm(def.letter)) {
      getMemberNumber(ws, engineStatus().statusCode, d, "MIN", def.minimum);
      getMemberNumber(ws, engineStatus().statusCode, d, "MAX", def.maximum);
      getMemberNumber(ws, engineStatus().statusCode, d, "VALUE", def.value);
      // Missing limits are left alone: -9999999 is below the sentinel and stays as it is, where a
      // conversion would turn it into another number.
      if (def.minimum > kLowerSentinel) def.minimum = converted(def.letter, def.minimum, unitFactor);
      if (def.maximum < kUpperSentinel) def.maximum = converted(def.letter, def.maximum, unitFactor);
      def.value = converted(def.letter, def.value, unitFactor);
    } else if (isValueForm(def.letter)) {
      getMemberNumber(ws, engineStatus().statusCode, d, "VALUE", def.value);
    }
    // An entry whose reads failed is added too, but the loop then ends and defaultValueCommand
    // drops the whole list because the status is not blank.
    found.push_back(def);
  }
  return found;
}

// What DEFAULT leaves in the target group.
struct DefaultResult {
  // When set, the value and the file name are ignored and the definitions' numbers are stored
  // instead.
  bool conflict = false;
  bool isFile = false;
  float value = 0.0f;
  std::string file;
};

// The choice among the definitions, by the first one's form letter.
bool resolveDefinitions(EngineGlobals& g, const std::vector<Definition>& defs, int16_t rounding,
                        const std::string& record, DefaultResult& out) {
  // Needs at least one definition; the caller takes the record path when the list is empty.
  const Definition& first = defs.front();
  if (isValueForm(first.letter)) {
    out.value = first.value;
    // Comparing with the first value is enough, since one difference from it already makes a
    // conflict.
    out.conflict = std::any_of(defs.begin(), defs.end(), [&](const Definition& d) { return d.value != first.value; });
    return true;
  }
  if (first.letter == 'F') {
    out.isFile = true;
    out.file = first.file;
    out.conflict = std::any_of(defs.begin(), defs.end(), [&](const Definition& d) { return d.file != first.file; });
    return true;
  }
  if (!isNumericForm(first.letter)) {
    g.statusCode.set(status::DEFNOT);
    return false;
  }
  // Narrows to the range common to the definitions: 2..10 and 5..20 give 5..10, while 2..4 and
  // 5..8 give a low of 5 above a high of 4, which is a conflict.
  float low = first.minimum;
  float high = first.maximum;
  for (const Definition& d : defs) {
    low = std::max(low, d.minimum);
    high = std::min(high, d.maximum);
  }
  if (low > high) {
    out.conflict = true;
    return true;
  }
  // Rounding type 1 takes the lower end of the common range and type 2 the upper end, so the
  // record is not needed for them.
  if (rounding == 1 || rounding == 2) {
    out.value = rounding == 1 ? low : high;
    return true;
  }
  const std::vector<std::string> words = wordsOf(record);
  if (words.size() < kRangeWord) {
    g.statusCode.set(status::DEFNOT);
    return false;
  }
  const std::string& choice = words[kRangeWord - 1];
  // A word of three letters that begins with A asks for the largest value; any other word gets the
  // smallest.
  const bool largest = choice.size() == 3 && (choice[0] == 'A' || choice[0] == 'a');
  bool any = false;
  // Stands as the result when no definition's value lies in the common range: the upper end for
  // largest, the lower end for smallest.
  float best = largest ? high : low;
  for (const Definition& d : defs) {
    // For the range 5..10 and the values 4, 6 and 9, the 4 is passed over; largest then gives 9
    // and smallest gives 6.
    if (d.value < low || d.value > high) continue;
    if (!any || (largest ? d.value > best : d.value < best)) best = d.value;
    any = true;
  }
  out.value = best;
  return true;
}

// The default record alone: its first word's letter is the form.
bool resolveRecord(EngineGlobals& g, const std::string& record, int16_t rounding, float unitFactor,
                   DefaultResult& out) {
  const std::vector<std::string> words = wordsOf(record);
  const char letter = words.empty() ? ' ' : words[0][0];
  if (isValueForm(letter) || letter == 'F') {
    // These forms hold their value or file name in the second word, whatever the rounding type.
    if (words.size() < 2) {
      g.statusCode.set(status::DEFNOT);
      return false;
    }
    out.isFile = letter == 'F';
    if (out.isFile) {
      out.file = words[1];
    } else {
      out.value = numberOfWord(words[1]);
    }
    return blank(g);
  }
  if (!isNumericForm(letter)) {
    g.statusCode.set(status::DEFNOT);
    return false;
  }
  // A numeric record holds its letter, minimum, maximum and value in that order. In a metric
  // workspace "I 0.1 0.5 0.25" gives 0.25 * 25.4 = 6.35 with rounding type 0, and 0.1 * 25.4 =
  // 2.54 with type 1.
  const size_t index = rounding == 1 ? 1 : rounding == 2 ? 2 : 3;
  if (words.size() <= index) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  const std::string& word = words[index];
  if ((rounding == 1 || rounding == 2) && word[0] == '-') {
    out.value = rounding == 1 ? kNoLowerLimit : kNoUpperLimit;
    return true;
  }
  out.value = converted(letter, numberOfWord(word), unitFactor);
  return blank(g);
}

bool storeDefault(VariableWorkspace* ws, const VariableName& group, const std::vector<Definition>& defs,
                  const DefaultResult& result) {
  // CNFLCT tells the program which members to read. With 20 conflicting definitions, NS is 20
  // while only P1 to P15 are written.
  if (result.conflict) {
    if (!writeMemberNumber(ws, group, "CNFLCT", 1.0f)) return false;
    if (!writeMemberNumber(ws, group, "NS", static_cast<float>(defs.size()))) return false;
    const size_t listed = std::min<size_t>(defs.size(), kMaxListedDefinitions);
    for (size_t k = 0; k < listed; ++k) {
      if (!writeMemberNumber(ws, group, numberedField("P", static_cast<int>(k + 1), ""),
                             static_cast<float>(defs[k].number))) {
        return false;
      }
    }
    return true;
  }
  if (!writeMemberNumber(ws, group, "CNFLCT", 0.0f)) return false;
  return result.isFile ? writeMemberText(ws, group, "FILE$", result.file)
                       : writeMemberNumber(ws, group, "VALUE", result.value);
}

}  // namespace

void colourTableCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (call.workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  VariableWorkspace* ws = &call.workspace->variables.store;
  std::string fileName;
  getTextParamAsString(g, kLeadingArgument, fileName);
  VariableName group;
  if (!targetGroup(g, group)) return;
  VariableTable* table = nullptr;
  // The group is looked up before the file is opened, so a failure here leaves no file unit to
  // close.
  findVariableEntry(ws, engineStatus().statusCode, group, table);
  if (!blank(g)) return;
  platform::FileUnit* unit = openNamedFileUnit(g, fileName, true, false);
  if (unit == nullptr) return;
  int lines = 0;
  while (blank(g)) {
    platform::LineField field;
    int16_t length = 0;
    platform::readFileUnitLine(*unit, field, length);
    // The end of the file counts only when nothing was read with it, so a last line without a line
    // end is still stored.
    if (unit->atEnd && length == 0) break;
    if (!unit->status.isBlank()) {
      g.statusCode = unit->status;
      break;
    }
    // Empty lines are neither stored nor counted: "A", an empty line and "B" give L1$, L2$ and an
    // NRECS of 2.
    if (length == 0) continue;
    ++lines;
    (void)writeMemberText(ws, group, numberedField("L", lines, "$"), std::string_view(field.data(), length));
  }
  // Closing has its own status word, so it cannot hide an error from reading; it is passed on only
  // when there was none. The unit is closed and deleted after a failed read as well.
  platform::StatusWord closing;
  platform::closeFileUnit(*unit, closing);
  platform::deleteFileUnit(unit);
  if (blank(g) && !closing.isBlank()) g.statusCode = closing;
  if (blank(g)) (void)writeMemberNumber(ws, group, "NRECS", static_cast<float>(lines));
}

void defaultValueCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (call.workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  VariableWorkspace* ws = &call.workspace->variables.store;
  std::string name;
  getTextParamAsString(g, kLeadingArgument, name);
  VariableName group;
  if (!targetGroup(g, group)) return;
  int16_t rounding = 0;
  // The rounding type is a variable outside any group. An error in reading it ends the command
  // before the target group is changed.
  getMemberInt(ws, engineStatus().statusCode, nullptr, "&RNDTYP", rounding);
  std::string record;
  // The record is required even when the workspace has definitions of the name, because their
  // choice of largest or smallest comes from it.
  if (!blank(g) || !findDefaultRecord(g, ws, name, record)) return;
  const float unitFactor = call.workspace->unitFactor;
  const std::vector<Definition> defs = matchingDefinitions(g, ws, name, unitFactor);
  if (!blank(g)) return;
  DefaultResult result;
  const bool resolved = defs.empty() ? resolveRecord(g, record, rounding, unitFactor, result)
                                     : resolveDefinitions(g, defs, rounding, record, result);
  if (resolved) (void)storeDefault(ws, group, defs, result);
}

}  // namespace engine
