/*
 * Edits and evaluates the menus of a standard design, which are stored as numbered variable groups
 * under STDV. Menus, their variables and their restrictions count from 1 without gaps, so deleting
 * one copies the later groups down, removes the last and then writes the lower count. The
 * variables that the entries name lie outside those groups and are deleted by name. Evaluation
 * reads an entry's formula, passes it to the running services and writes the result to the named
 * variable. The store calls share one status word, which is why it is restored or cleared between
 * steps.
 */
#include "engine/standard_designs/std_menu_edits.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "engine/standard_designs/std_menu_tree.h"
#include "engine/undo/import_brackets.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Menu 3 gives STDV.M3., to which member names are appended directly.
std::string menuGroup(int menu) { return "STDV.M" + std::to_string(menu) + "."; }

// On failure out keeps its value, which lets a caller go on to a fallback.
bool readNumber(EngineContext* workspace, const std::string& name, int* out) {
  float value = 0.0f;
  if (getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) != 1) return false;
  *out = static_cast<int>(std::lround(value));
  return true;
}

// Defining first lets the same call serve a variable that does not exist yet.
void writeNumber(EngineContext* workspace, const std::string& name, int value) {
  defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, static_cast<float>(value));
}

// Copies a group onto another name, replacing what was there; the status
// word is left as it was found.
bool moveGroup(EngineContext* workspace, const std::string& from, const std::string& to) {
  // The target may be missing, and what its deletion leaves in the status word must not be
  // mistaken for a result of the copy.
  const platform::StatusWord before = engineStatus().statusCode;
  deleteVariable(storeOf(workspace), engineStatus().statusCode, to);
  engineStatus().statusCode = before;
  return copyVariable(storeOf(workspace), engineStatus().statusCode, from, to);
}

// Writes the menu count: NMEN up to 150, else NMEN2 with NMEN at 150.
void writeMenuCount(EngineContext* workspace, int count) {
  // A count of 151 is stored as NMEN2 151 with NMEN 150. Back at 150, NMEN2 has to go, or the two
  // would disagree.
  if (count <= kStdMenuCountLimit) {
    writeNumber(workspace, "STDV.NMEN", count);
    deleteVariable(storeOf(workspace), engineStatus().statusCode, "STDV.NMEN2");
  } else {
    writeNumber(workspace, "STDV.NMEN2", count);
    writeNumber(workspace, "STDV.NMEN", kStdMenuCountLimit);
  }
  engineStatus().statusCode.clear();
}

void deleteNamedVariable(EngineContext* workspace, const std::string& name) {
  if (!name.empty()) deleteVariable(storeOf(workspace), engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
}

}  // namespace

// A restriction menu shows all its restrictions. Other menus show NVVAR entries, or all their
// variables when NVVAR is missing.
int stdMenuVisibleCount(EngineContext* workspace, int menu) {
  VariableWorkspace* ws = storeOf(workspace);
  if (stdMenuProgramKind(ws, engineStatus().statusCode, menu) == kRestrictionMenu)
    return stdMenuRestrictionCount(ws, engineStatus().statusCode, menu);
  int shown = 0;
  if (readNumber(workspace, menuGroup(menu) + "NVVAR", &shown)) return shown;
  return stdMenuVariableCount(ws, engineStatus().statusCode, menu);
}

int deleteStdMenu(EngineContext* workspace, int n) {
  VariableWorkspace* ws = storeOf(workspace);
  const int count = stdMenuCount(ws, engineStatus().statusCode);
  // A number out of range changes nothing.
  if (n < 1 || n > count) return 0;
  const int variables = stdMenuVariableCount(ws, engineStatus().statusCode, n);
  // The names have to be read before the groups are shifted, because the shift overwrites the
  // entries that hold them.
  for (int v = 1; v <= variables; ++v) {
    std::string name;
    if (getStringVariableStd(ws, engineStatus().statusCode, menuGroup(n) + "V" + std::to_string(v) + ".VAR$",
                             name) == 1)
      deleteNamedVariable(workspace, name);
  }
  const int restrictions = stdMenuRestrictionCount(ws, engineStatus().statusCode, n);
  for (int r = 1; r <= restrictions; ++r) {
    std::string name;
    if (getStringVariableStd(ws, engineStatus().statusCode,
                             menuGroup(n) + "RAD" + std::to_string(r) + ".CURR$", name) == 1)
      deleteNamedVariable(workspace, name);
  }
  // The order must be upwards, so that each group is copied on before it is overwritten. Deleting
  // menu 2 of 4 copies M3 to M2 and M4 to M3, after which the doubled M4 is deleted.
  for (int i = n; i < count; ++i)
    if (!moveGroup(workspace, menuGroup(i + 1), menuGroup(i))) return 0;
  deleteVariable(ws, engineStatus().statusCode, menuGroup(count));
  writeMenuCount(workspace, count - 1);
  return 1;
}

int deleteStdMenuVariable(EngineContext* workspace, int menu, int n) {
  VariableWorkspace* ws = storeOf(workspace);
  const bool restriction = stdMenuProgramKind(ws, engineStatus().statusCode, menu) == kRestrictionMenu;
  const int count = restriction ? stdMenuRestrictionCount(ws, engineStatus().statusCode, menu)
                                : stdMenuVariableCount(ws, engineStatus().statusCode, menu);
  if (n < 1 || n > count) return 0;
  // From here on both kinds of menu take the same path; only the group prefix, the member holding
  // the name and the count variable differ.
  const char* entry = restriction ? "RAD" : "V";
  auto group = [&](int i) { return menuGroup(menu) + entry + std::to_string(i) + "."; };
  std::string name;
  // Read before the shift puts the next entry in this place. Without a name the function ends with
  // nothing changed.
  if (getStringVariableStd(ws, engineStatus().statusCode, group(n) + (restriction ? "CURR$" : "VAR$"),
                           name) != 1)
    return 0;
  // Must be read before NVAR is lowered: without an NVVAR the visible count falls back to the
  // number of variables and would come out one too small.
  const int shown = stdMenuVisibleCount(workspace, menu);
  for (int i = n; i < count; ++i) moveGroup(workspace, group(i + 1), group(i));
  deleteVariable(ws, engineStatus().statusCode, group(count));
  if (restriction) {
    writeNumber(workspace, menuGroup(menu) + "NRST", count - 1);
  } else {
    writeNumber(workspace, menuGroup(menu) + "NVAR", count - 1);
    // Only deleting a visible entry lowers the visible count. With 3 of 5 shown, deleting entry 2
    // leaves 2 shown, while deleting entry 4 leaves 3.
    if (n <= shown) writeNumber(workspace, menuGroup(menu) + "NVVAR", shown - 1);
  }
  deleteNamedVariable(workspace, name);
  stripAllDoneMarks(workspace);
  return 1;
}

// Creates NVVAR when the menu has none; n is stored as given, without comparison with the number
// of variables.
void setStdMenuVisibleCount(EngineContext* workspace, int menu, int n) {
  writeNumber(workspace, menuGroup(menu) + "NVVAR", n);
  engineStatus().statusCode.clear();
}

void truncateStdMenus(EngineContext* workspace, int n) {
  VariableWorkspace* ws = storeOf(workspace);
  const int count = stdMenuCount(ws, engineStatus().statusCode);
  // Menus 1 to n are kept, so there is nothing to do when no more than n exist.
  if (n >= count) return;
  if (isVariableDefined(ws, engineStatus().statusCode, "STDV.T0.")) {
    StdMenuTreeNode root;
    // The tree is written back only if it could be read, but its nodes are freed in both cases.
    if (readStdMenuTree(workspace, &root, 0, false) != 0) {
      truncateStdMenuTree(workspace, &root, n);
      writeStdMenuTree(workspace, &root);
    }
    freeStdMenuTree(&root);
  }
  engineStatus().statusCode.clear();
  // Going down from the last menu needs no shifting: with 5 menus and n at 2, menus 5, 4 and 3 go,
  // and the first two keep their numbers.
  for (int m = count; m > n; --m) {
    const int variables = stdMenuVariableCount(ws, engineStatus().statusCode, m);
    for (int v = 1; v <= variables; ++v) {
      std::string name;
      if (getStringVariableStd(ws, engineStatus().statusCode, menuGroup(m) + "V" + std::to_string(v) + ".VAR$",
                               name) == 1)
        deleteNamedVariable(workspace, name);
    }
    deleteVariable(ws, engineStatus().statusCode, menuGroup(m));
    engineStatus().statusCode.clear();
  }
  writeMenuCount(workspace, n);
}


namespace {

// Upper-cased outside quoted texts: names and keywords of the command
// language do not care, file names in quotes do on this system.
std::string upper(std::string text) {
  char quote = 0;
  for (char& c : text) {
    if (quote != 0) {
      // Only the character that opened the quote closes it, so an apostrophe inside double quotes
      // does not end the text. The formula a+'Box' becomes A+'Box'.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else {
      // The cast is needed because toupper is undefined for negative values, which a plain char
      // above 127 can have.
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return text;
}

bool firstWordIsExe(const std::string& formula) {
  const size_t start = formula.find_first_not_of(' ');
  if (start == std::string::npos || formula.compare(start, 3, "EXE") != 0) return false;
  const size_t after = start + 3;
  // The word must end after EXE: a blank or the end of the text will do, but EXECUTE or EXE2 is an
  // ordinary expression.
  return after == formula.size() || !std::isalnum(static_cast<unsigned char>(formula[after]));
}

bool setNumber(EngineContext* workspace, const std::string& name, float value) {
  defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  return setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
}

bool setText(EngineContext* workspace, const std::string& name, const std::string& value) {
  defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  return setStringVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
}

// A formula that begins with EXE runs as a command line to its end.
bool runProgramFormula(EngineContext* workspace, const StdMenuVariable& entry) {
  EngineGlobals& g = engineGlobals();
  const EngineServices& services = runningServices(workspace);
  const std::string formula = upper(entry.form);
  // Tested on the upper-cased formula, so &value is found in either case, though not in mixed or
  // lower case inside quotes.
  const bool namesValue = formula.find("&VALUE") != std::string::npos;
  g.statusCode.clear();
  // Defined before the command line runs, so that the program finds the variable in which to leave
  // its result.
  if (namesValue) defineVariable(storeOf(workspace), g.statusCode, "&value");
  if (formula.find("&DUMB") != std::string::npos) defineVariable(storeOf(workspace), g.statusCode, "&dumb");
  g.statusCode.clear();
  platform::StatusWord failure;
  bool ran = services.commandLine != nullptr && services.commandLine(formula, failure);
  if (services.commandLine == nullptr) failure.set(status::UICSYS);
  bool set = true;
  // A formula that does not name &VALUE runs for its effects alone; set then stays true and the
  // entry's variable is not written here.
  if (ran && namesValue) {
    float value = 0.0f;
    set = getNumberVariable(storeOf(workspace), g.statusCode, "&VALUE", value) == 1 &&
          setNumber(workspace, entry.name, value);
  }
  g.statusCode.clear();
  // Success takes all three: the command line reported true, it left no failure status, and a
  // requested value was stored.
  return ran && failure.isBlank() && set;
}

}  // namespace

bool evaluateStdMenuVariable(EngineContext* workspace, int menu, int variable) {
  VariableWorkspace* ws = storeOf(workspace);
  StdMenuVariable entry;
  if (stdMenuVariableInfo(ws, engineStatus().statusCode, menu, variable, entry) == 0) return false;
  const bool text = entry.type == 4;
  // The branches return from this lambda instead of the function, so that each of them still
  // passes the clearing of the status word below.
  const bool ok = [&] {
    // Without a formula an existing value is kept; only an undefined variable is created, as an
    // empty text or as 0.
    if (entry.form.empty()) {
      return text ? (isVariableDefined(ws, engineStatus().statusCode, entry.name) || setText(workspace, entry.name, ""))
                  : (isVariableDefined(ws, engineStatus().statusCode, entry.name) || setNumber(workspace, entry.name, 0.0f));
    }
    const BuiltinExpressionServices& eval = runningServices(workspace).builtinExpressions;
    if (text) {
      // A name ending in a dot stands for a group, which cannot take a text value, so the entry
      // counts as done.
      if (!entry.name.empty() && entry.name.back() == '.') return true;
      std::string value;
      if (eval.evalText == nullptr || eval.evalText(workspace, entry.form, value, nullptr) != 1) return false;
      return setText(workspace, entry.name, value);
    }
    // Tested before any rounding is added, since a command line cannot be wrapped in a rounding
    // function; the entry's round mode has no effect on it.
    if (firstWordIsExe(entry.form)) return runProgramFormula(workspace, entry);
    std::string expression = upper(entry.form);
    // A form of a/3 with mode up and round text 10 becomes ROUNDUP(A/3,10). Any mode other than
    // none and up rounds down.
    if (entry.roundMode != kRoundNone && !entry.roundText.empty())
      expression = std::string(entry.roundMode == kRoundUp ? "ROUNDUP(" : "ROUNDDOWN(") + expression + "," +
                   entry.roundText + ")";
    float value = 0.0f;
    const bool evaluated = eval.evalNumber != nullptr && eval.evalNumber(workspace, expression, value) == 1;
    // The assignment stands first so that it also happens after a failed evaluation, leaving the
    // variable defined; the result is false all the same.
    return setNumber(workspace, entry.name, value) && evaluated;
  }();
  engineStatus().statusCode.clear();
  return ok;
}

bool applyStdRestrictionDefault(EngineContext* workspace, int menu, int restriction) {
  VariableWorkspace* ws = storeOf(workspace);
  const std::string group = menuGroup(menu) + "RAD" + std::to_string(restriction) + ".";
  std::string name, defaultText;
  const bool ok = [&] {
    // CURR$ holds the name of the variable that receives the choice, not the choice itself.
    if (getStringVariableStd(ws, engineStatus().statusCode, group + "CURR$", name) != 1 || name.empty()) return false;
    float value = 0.0f;
    // The text DEF$ takes precedence over the number DEF. If DEF$ exists but cannot be evaluated
    // the function fails, and DEF is not tried.
    if (getStringVariableStd(ws, engineStatus().statusCode, group + "DEF$", defaultText) == 1) {
      const BuiltinExpressionServices& eval = runningServices(workspace).builtinExpressions;
      if (eval.evalNumber == nullptr || eval.evalNumber(workspace, defaultText, value) != 1) return false;
    } else if (getNumberVariable(ws, engineStatus().statusCode, group + "DEF", value) != 1) {
      return false;
    }
    // The choice is stored as a whole number, with halves going up for positive values: 2.4 gives
    // 2 and 2.5 gives 3. The name is cut to the length limit for menu names first.
    return setNumber(workspace, name.substr(0, kStdMenuNameLength), std::trunc(value + 0.5f));
  }();
  engineStatus().statusCode.clear();
  return ok;
}

}  // namespace engine
