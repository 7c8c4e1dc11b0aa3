/*
 * Turns menu, variable and restriction numbers into dotted names and reads or writes the workspace
 * variables behind them. The name builders nest, so one switch selects the design's own menus or
 * the imported copy. Many of the readers fill their result through small helpers that give 0 or
 * empty text for a missing member, while a StatusKeeper puts the caller's status back on return.
 * Current values are reached through the names the menus store, so such a read takes two look-ups.
 * Part parameters are copied as a whole group within a workspace, but member by member into
 * another one.
 */
#include "engine/variables/std_menus.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/parser/parser_state.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/variables/variable_globals.h"
#include "engine/variables/variable_name.h"

namespace engine {
namespace {

constexpr size_t kDescriptionLength = 100;
constexpr size_t kTitleLength = 80;

const char* prefixOf(bool fromFile) { return fromFile ? "STDVF.M" : "STDV.M"; }

// Menu 2 with "NVAR" gives "STDV.M2.NVAR", or "STDVF.M2.NVAR" for the from-file form.
std::string menuName(int menu, std::string_view member, bool fromFile = false) {
  return prefixOf(fromFile) + std::to_string(menu) + "." + std::string(member);
}

// Puts the variable level inside the menu level: menu 2, variable 3 and "VAR$" give
// "STDV.M2.V3.VAR$".
std::string variableName(int menu, int variable, std::string_view member, bool fromFile = false) {
  return menuName(menu, "V" + std::to_string(variable) + "." + std::string(member), fromFile);
}

// Same nesting for restrictions: menu 1, restriction 2 and "CURR$" give "STDV.M1.RAD2.CURR$".
std::string restrictionName(int menu, int restriction, std::string_view member, bool fromFile = false) {
  return menuName(menu, "RAD" + std::to_string(restriction) + "." + std::string(member), fromFile);
}

// Every read of these menus leaves the status as it was found: a missing
// member is an answer, not an error.
struct StatusKeeper {
  // Takes its copy when constructed, so it has to be declared before the first read of a function;
  // the destructor then covers every return path.
  explicit StatusKeeper(platform::StatusWord& s) : status(s), before(s) {}
  ~StatusKeeper() { status = before; }
  platform::StatusWord& status;
  platform::StatusWord before;
};

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A missing number gives 0 and
// can't be told from a stored 0; callers that need the difference call getNumberVariable
// themselves.
int roundedNumber(VariableWorkspace* ws, platform::StatusWord& status, const std::string& name) {
  float value = 0.0f;
  return getNumberVariable(ws, status, name, value) ? static_cast<int>(std::lround(value)) : 0;
}

std::string upperCased(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A missing text comes back empty, since getStringVariableStd clears its output on failure. The
// limit counts bytes, and the default leaves the text whole.
std::string readText(VariableWorkspace* ws, platform::StatusWord& status, const std::string& name,
                     size_t limit = std::string::npos) {
  std::string text;
  getStringVariableStd(ws, status, name, text);
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The last character of the name picks the read: "$" reads a text, "." is a group without a value,
// anything else is a number. A failed read leaves the field empty or 0, so out.name must be filled
// in first.
void readCurrentValue(VariableWorkspace* ws, platform::StatusWord& status, StdMenuVariable& out) {
  if (out.name.empty()) return;
  if (out.name.back() == '$')
    getStringVariableStd(ws, status, out.name, out.text);
  else if (out.name.back() != '.')
    getNumberVariable(ws, status, out.name, out.number);
}

}  // namespace

int stdMenuCount(VariableWorkspace* ws, platform::StatusWord& status) {
  float value = 0.0f;
  // The second name is tried only when the first can't be read, so a readable NMEN2 wins even when
  // it holds 0.
  if (getNumberVariable(ws, status, "STDV.NMEN2", value) || getNumberVariable(ws, status, "STDV.NMEN", value))
    return static_cast<int>(std::lround(value));
  return 0;
}

// The order of the tests decides when several apply. A menu with a program, GTPRM 1 and an NRST is
// kind 5, not a restriction menu, and a program name with both "GETLWD" and "STY" in it is kind 4.
int stdMenuProgramKind(VariableWorkspace* ws, platform::StatusWord& status, int menu) {
  std::string program;
  if (!getStringVariableStd(ws, status, menuName(menu, "EXE$"), program)) return 1;
  if (roundedNumber(ws, status, menuName(menu, "GTPRM")) > 0) return 5;
  float count = 0.0f;
  // The existence of NRST is enough here; a stored count of 0 still makes a restriction menu.
  if (getNumberVariable(ws, status, menuName(menu, "NRST"), count)) return kRestrictionMenu;
  program = upperCased(program);
  if (program.find("UTBFTMEN") != std::string::npos) return 3;
  if (program.find("GETLWD") != std::string::npos) return 4;
  if (program.find("STY") != std::string::npos) return 6;
  return 1;
}

int stdMenuVariableCount(VariableWorkspace* ws, platform::StatusWord& status, int menu, bool fromFile) {
  StatusKeeper keep(status);
  return roundedNumber(ws, status, menuName(menu, "NVAR", fromFile));
}

int stdMenuRestrictionCount(VariableWorkspace* ws, platform::StatusWord& status, int menu, bool fromFile) {
  StatusKeeper keep(status);
  return roundedNumber(ws, status, menuName(menu, "NRST", fromFile));
}

bool getStdMenuVariableName(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string& out) {
  // One number serves both kinds of menu: 2 means V2 in an ordinary menu but RAD2 in a restriction
  // menu. No status copy is kept, so the caller gets a blank status back from the last read.
  if (stdMenuProgramKind(ws, status, menu) == kRestrictionMenu)
    return getStringVariableStd(ws, status, menuName(menu, "RAD" + std::to_string(variable) + ".CURR$"),
                                out) != 0;
  return getStringVariableStd(ws, status, variableName(menu, variable, "VAR$"), out) != 0;
}

int stdMenuVariableInfo(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                        StdMenuVariable& out, bool fromFile) {
  StatusKeeper keep(status);
  out = StdMenuVariable{};
  std::string name;
  if (!getStringVariableStd(ws, status, variableName(menu, variable, "VAR$", fromFile), name)) return 0;
  // Measured before the cut, because a cut name may belong to another variable. "LENGTH12" becomes
  // "LENGTH1", and reading that would show a value that isn't this parameter's, so such names
  // return 1 without a value.
  const bool tooLong = name.size() > kStdMenuNameLength;
  out.name = upperCased(name.substr(0, kStdMenuNameLength));
  out.description = readText(ws, status, variableName(menu, variable, "DESC$", fromFile), kDescriptionLength);
  out.type = roundedNumber(ws, status, variableName(menu, variable, "TYPE", fromFile));
  // The name overrides the stored TYPE. This must come before the formula default below, which
  // depends on the final type.
  if (!out.name.empty() && out.name.back() == '$') out.type = 4;
  out.form = readText(ws, status, variableName(menu, variable, "FORM$", fromFile));
  // A number without a formula gets "0", while a text parameter keeps an empty formula.
  if (out.form.empty() && out.type != 4) out.form = "0";
  out.check = readText(ws, status, variableName(menu, variable, "CHECK$", fromFile));
  out.checkDescription = readText(ws, status, variableName(menu, variable, "CHKDS$", fromFile), kDescriptionLength);
  out.errorCheck = readText(ws, status, variableName(menu, variable, "ECHK$", fromFile));
  out.errorCheckDescription =
      readText(ws, status, variableName(menu, variable, "ECHKD$", fromFile), kDescriptionLength);
  float round = 0.0f;
  // Read without roundedNumber because a missing ROUND has to become kRoundNone, while a stored 0
  // stays 0.
  out.roundMode = getNumberVariable(ws, status, variableName(menu, variable, "ROUND", fromFile), round)
                      ? static_cast<int>(std::lround(round))
                      : kRoundNone;
  out.roundText = readText(ws, status, variableName(menu, variable, "ROUND$", fromFile));
  if (fromFile || tooLong) return 1;
  // Uses the name just placed in out, upper-cased, to find the variable itself.
  readCurrentValue(ws, status, out);
  return 2;
}

// Works like stdMenuVariableInfo, except that the name keeps its own case and the current value is
// always a number.
int stdRestrictionInfo(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                       StdRestriction& out, bool fromFile) {
  StatusKeeper keep(status);
  out = StdRestriction{};
  std::string name;
  if (!getStringVariableStd(ws, status, restrictionName(menu, restriction, "CURR$", fromFile), name)) return 0;
  const bool tooLong = name.size() > kStdMenuNameLength;
  out.name = name.substr(0, kStdMenuNameLength);
  out.title = readText(ws, status, restrictionName(menu, restriction, "RTL$", fromFile), kTitleLength);
  // A text default wins even when it is empty. Otherwise a numeric DEF is rounded and written as
  // digits: 2.6 becomes "3".
  if (!getStringVariableStd(ws, status, restrictionName(menu, restriction, "DEF$", fromFile), out.defaultText)) {
    float value = 0.0f;
    out.defaultText = getNumberVariable(ws, status, restrictionName(menu, restriction, "DEF", fromFile), value)
                          ? std::to_string(static_cast<int>(std::lround(value)))
                          : "0";
  }
  // Bounded at both ends: a stored 25 gives 20 and -1 gives 0, so the loop below runs at most
  // kStdRestrictionChoices times.
  out.choiceCount = std::clamp(roundedNumber(ws, status, restrictionName(menu, restriction, "NRIT", fromFile)), 0,
                               kStdRestrictionChoices);
  // A missing label is added as an empty text, which keeps choices as long as choiceCount and
  // B<i>$ at index i - 1.
  for (int i = 1; i <= out.choiceCount; ++i)
    out.choices.push_back(readText(ws, status, restrictionName(menu, restriction, "B" + std::to_string(i) + "$",
                                                               fromFile),
                                   kTitleLength));
  float value = 0.0f;
  // The value is looked up only for a whole name of this workspace; a name without a readable
  // number gives 1, and out.value stays 0.
  if (fromFile || tooLong || !getNumberVariable(ws, status, out.name, value)) return 1;
  out.value = static_cast<int>(std::lround(value));
  return 2;
}

int readStdMenuEntries(VariableWorkspace* ws, platform::StatusWord& status, int n, std::vector<StdMenuEntry>& out,
                       bool fromFile) {
  StatusKeeper keep(status);
  out.clear();
  float count = 0.0f;
  const std::string head = fromFile ? "STDVF." : "STDV.";
  // When neither count can be read, count stays 0 and the list comes back empty. A negative n or
  // count also ends with no entries, as the loop doesn't start.
  if (!getNumberVariable(ws, status, head + "NMEN2", count)) getNumberVariable(ws, status, head + "NMEN", count);
  const int menus = std::min(n, static_cast<int>(std::lround(count)));
  for (int m = 1; m <= menus; ++m) {
    StdMenuEntry entry;
    // A menu without a title ends the list, so out[i] is menu i + 1 without gaps.
    if (!getStringVariableStd(ws, status, menuName(m, "TIT$", fromFile), entry.title)) break;
    if (entry.title.size() > kTitleLength) entry.title.resize(kTitleLength);
    entry.variableCount = roundedNumber(ws, status, menuName(m, "NVAR", fromFile));
    float shown = 0.0f;
    // Without an NVVAR the menu shows all its variables; a stored 0 is kept as 0.
    entry.shownCount = getNumberVariable(ws, status, menuName(m, "NVVAR", fromFile), shown)
                           ? static_cast<int>(std::lround(shown))
                           : entry.variableCount;
    out.push_back(std::move(entry));
  }
  return static_cast<int>(out.size());
}

int listStdMenuVariables(VariableWorkspace* ws, platform::StatusWord& status, int menu, int n,
                         std::vector<StdMenuValue>& out, bool fromFile) {
  StatusKeeper keep(status);
  out.clear();
  // NVAR bounds the numbers tried, not the entries returned.
  const int count = std::min(n, roundedNumber(ws, status, menuName(menu, "NVAR", fromFile)));
  for (int v = 1; v <= count; ++v) {
    std::string name;
    // A missing name is skipped and the search goes on. With V1 and V3 defined and V2 missing, out
    // holds two entries, so a position in out isn't a variable number.
    if (!getStringVariableStd(ws, status, variableName(menu, v, "VAR$", fromFile), name)) continue;
    StdMenuValue entry;
    if (name.size() > kStdMenuNameLength) {
      entry.name = name.substr(0, kStdMenuNameLength);
    } else {
      entry.name = name;
      // The value is read with the uncut name in its stored case; a text parameter or an undefined
      // one stays at 0.
      if (!fromFile) getNumberVariable(ws, status, name, entry.value);
    }
    out.push_back(std::move(entry));
  }
  return static_cast<int>(out.size());
}

bool getStdMenuFormula(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                       std::string& out) {
  // The reads of a formula, a default and a restriction's variable name share this pattern: out is
  // emptied on failure, and the answer, not the status, tells a missing text from an empty one.
  StatusKeeper keep(status);
  return getStringVariableStd(ws, status, variableName(menu, variable, "FORM$"), out) != 0;
}

bool getStdRestrictionDefault(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                              std::string& out) {
  StatusKeeper keep(status);
  return getStringVariableStd(ws, status, restrictionName(menu, restriction, "DEF$"), out) != 0;
}

bool getStdRestrictionVariableName(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                                   std::string& out) {
  StatusKeeper keep(status);
  return getStringVariableStd(ws, status, restrictionName(menu, restriction, "CURR$"), out) != 0;
}

bool setStdRestrictionDefault(VariableWorkspace* ws, platform::StatusWord& status, int menu, int restriction,
                              std::string_view text) {
  const std::string name = restrictionName(menu, restriction, "DEF$");
  // An existing variable is fine here, so the answer isn't looked at; the result comes from the
  // store that follows.
  defineVariable(ws, status, name);
  return setStringVariable(ws, status, name, text) == 1;
}

int collectImportedMenuVariables(VariableWorkspace* ws, platform::StatusWord& status,
                                 std::vector<StdMenuNameSlot>& out) {
  StatusKeeper keep(status);
  out.clear();
  float count = 0.0f;
  if (!getNumberVariable(ws, status, "STDVF.NMEN2", count)) getNumberVariable(ws, status, "STDVF.NMEN", count);
  // Returns before the deletion at the end, so "STDVF." stays in place for a negative count.
  if (count < 0.0f) return 0;
  const int menus = static_cast<int>(std::lround(count));
  // Starts at menu 0, one below the usual first number; without members it has no program and no
  // variables and adds nothing. The limit is on the names gathered, not on the menus walked.
  for (int m = 0; m <= menus && static_cast<int>(out.size()) < kStdMenuCountLimit; ++m) {
    std::string program;
    // A menu without a program takes its values from the user, so it counts straight away.
    bool counts = !getStringVariableStd(ws, status, menuName(m, "EXE$", true), program);
    if (!counts) {
      program = upperCased(program);
      float value = 0.0f;
      // GTPRM has to be above 0 to mark a value source, while for NRST its existence is enough,
      // the same distinction stdMenuProgramKind makes.
      const bool source = getNumberVariable(ws, status, menuName(m, "GTPRM", true), value) && value > 0.0f;
      const bool restriction = getNumberVariable(ws, status, menuName(m, "NRST", true), value);
      // "GETLWD" outweighs "STY": a program name with both counts, one with "STY" alone does not.
      counts = !source && !restriction && program.find("UTBFTMEN") == std::string::npos &&
               (program.find("GETLWD") != std::string::npos || program.find("STY") == std::string::npos);
    }
    if (!counts) continue;
    const int variables = roundedNumber(ws, status, menuName(m, "NVAR", true));
    for (int v = 1; v <= variables && static_cast<int>(out.size()) < kStdMenuCountLimit; ++v) {
      std::string name;
      if (!getStringVariableStd(ws, status, variableName(m, v, "VAR$", true), name)) continue;
      // A missing TYPE reads as 0 and so counts as a length, unless the name ends in "$".
      if (roundedNumber(ws, status, variableName(m, v, "TYPE", true)) != 0 || (!name.empty() && name.back() == '$'))
        continue;
      // Copied with its length, never past the slot.
      StdMenuNameSlot slot;
      // At most 7, so the length fits in eight bits; it must be stored because the characters
      // carry no terminator.
      slot.length = static_cast<uint8_t>(std::min(name.size(), kStdMenuNameLength));
      std::copy_n(name.begin(), slot.length, slot.chars.begin());
      out.push_back(slot);
    }
  }
  // Comes after the last read. The slots hold their own characters, so the names survive the
  // deletion of the group.
  deleteVariable(ws, status, "STDVF.");
  return static_cast<int>(out.size());
}

void copyPartParameterVariables(VariableWorkspace* ws, platform::StatusWord& status, int a, int b) {
  StatusKeeper keep(status);
  const std::string from = "STDR.P" + std::to_string(a) + ".PVARS.";
  const std::string part = "STDR.P" + std::to_string(b) + ".";
  // Nothing is copied to a part that doesn't exist. The check itself leaves the status blank.
  if (!isVariableDefined(ws, status, part)) return;
  status.clear();
  if (isVariableDefined(ws, status, from)) {
    copyVariable(ws, status, from, part + "PVARS.");
  } else {
    // Part b must end up like part a, so old parameters of b go when a has none.
    deleteVariable(ws, status, part + "PVARS.");
  }
}

// For a = 2, a number "STDR.P2.PVARS.X" of 5 becomes X = 5 in the other workspace. The status is
// neither kept nor restored.
void copyPartParametersTo(VariableWorkspace* ws, platform::StatusWord& status, int a, VariableWorkspace* other) {
  if (!ws || !other) return;
  const std::string group = "STDR.P" + std::to_string(a) + ".PVARS.";
  VariableName name;
  parseVariableName(*recordsOf(ws).parser, status, group, 1, static_cast<int>(group.size()), name);
  VariableTable* table = nullptr;
  // The look-up needs a name that parsed; when either step fails, table stays null and the status
  // is cleared below.
  if (status.isBlank()) findVariableTable(ws, status, name, table);
  status.clear();
  if (!table) return;
  // The member names first: setting variables of the other workspace must
  // not walk a table that may be this one's.
  std::vector<int32_t> keys;
  for (const VariableTableBlock* b = table->first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i) keys.push_back(b->keys[static_cast<size_t>(i)]);
  for (int32_t key : keys) {
    // Nested groups have no value of their own and are skipped, so only direct members are copied.
    const int32_t kind = variableKindOfPart(key);
    if (kind == kGroupVariable) continue;
    char text[kMaxVariableNameText + 1] = {};
    int16_t last = 0;
    // The key goes to unpackNamePart with its sign reversed, though variableKindOfPart takes it as
    // stored. The buffer has one zeroed character more than the limit passed.
    unpackNamePart(-key, 1, last, text, kMaxVariableNameText);
    // A negative last would turn into a huge size when converted, so it is raised to 0, and the
    // empty name is then skipped.
    const std::string member(text, static_cast<size_t>(std::max<int16_t>(last, 0)));
    if (member.empty() || isBuiltinDesignName(member)) continue;
    if (kind == kTextVariable) {
      std::string value;
      // Read by its full name into a local value before the other workspace is touched, so the two
      // may be the same workspace.
      if (getStringVariableStd(ws, status, group + member, value) == 1) {
        defineVariable(other, status, member);
        setStringVariable(other, status, member, value);
      }
    } else {
      float value = 0.0f;
      if (getNumberVariable(ws, status, group + member, value) == 1) {
        defineVariable(other, status, member);
        setNumberVariable(other, status, member, value);
      }
    }
    // A member that can't be read or stored is passed over, and the next one starts with a blank
    // status.
    status.clear();
  }
}

bool setStdMenuVariableForm(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                            std::string_view text) {
  // No definition comes first here, unlike for a restriction default; setStringVariable is left to
  // make the variable where it can.
  return setStringVariable(ws, status, variableName(menu, variable, "FORM$"), text) == 1;
}

bool setStdMenuVariableCheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                             std::string_view text) {
  return setStringVariable(ws, status, variableName(menu, variable, "CHECK$"), text) == 1;
}

bool setStdMenuVariableEcheck(VariableWorkspace* ws, platform::StatusWord& status, int menu, int variable,
                              std::string_view text) {
  return setStringVariable(ws, status, variableName(menu, variable, "ECHK$"), text) == 1;
}

}  // namespace engine
