#include "engine/standard_designs/text_menu_conversion.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/sections/type_renumbering.h"
#include "engine/undo/history_walk.h"
#include "engine/standard_designs/std_menu_edits.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int kMaxTextNames = 1000;
constexpr int kProgramValuesMenu = 5;
constexpr int kTextParameter = 4;

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

std::string entryGroup(int menu, bool restriction, int entry) {
  return "STDV.M" + std::to_string(menu) + "." + (restriction ? "RAD" : "V") + std::to_string(entry) + ".";
}

std::string readText(EngineContext* workspace, const std::string& name) {
  std::string text;
  getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, text);
  return text;
}

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '.' ||
         c == '&' || c == '_' || c == '%';
}

// Quoting for the generated commands: double quotes around, inner ones doubled.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

bool hasHistory(EngineContext* workspace) { return workspace->undo.undoList != nullptr; }

bool hasOldFileWindow(EngineContext* workspace) {
  bool found = false;
  forEachTreeItem(workspace->root, [&](Item& item) {
    const FileWinItem* window = asFileWin(&item);
    if (window != nullptr && (window->fileType < 5 || window->fileType == 7)) found = true;
  });
  return found;
}

int entryCount(EngineContext* workspace, int menu) {
  VariableWorkspace* ws = storeOf(workspace);
  return stdMenuProgramKind(ws, engineStatus().statusCode, menu) == kRestrictionMenu
             ? stdMenuRestrictionCount(ws, engineStatus().statusCode, menu)
             : stdMenuVariableCount(ws, engineStatus().statusCode, menu);
}

// The words of a text split at blanks, with their starts.
struct Word {
  size_t start;
  std::string text;
};

std::vector<Word> wordsOf(std::string_view text) {
  std::vector<Word> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    words.push_back({at, std::string(text.substr(at, end - at))});
    at = end;
  }
  return words;
}

// The FILEWIN form of a FITDESIGN WINDOW command, or empty.
std::string fileWindowCommand(const std::string& text) {
  const std::string upper = upperCased(text);
  if (text.size() < 17 || upper.rfind("FITDESIG", 0) != 0) return {};
  const std::vector<Word> words = wordsOf(text);
  if (words.size() < 2 || upperCased(words[1].text) != "WINDOW") return {};
  size_t gap = 0;
  size_t itemref = 0;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string word = upperCased(words[i].text);
    if (word == "GAP" && gap == 0) gap = i;
    if (word == "ITEMREF" && gap != 0 && i > gap + 1 && itemref == 0) itemref = i;
  }
  if (gap == 0 || itemref == 0 || gap + 1 >= words.size() || itemref + 1 >= words.size()) return {};
  auto span = [&](size_t from, size_t to) {  // words from..to-1 as they stand
    std::string_view all(text);
    const size_t end = words[to - 1].start + words[to - 1].text.size();
    return std::string(all.substr(words[from].start, end - words[from].start));
  };
  const std::string window = span(1, gap);
  const std::string firstGap = words[gap + 1].text;
  const std::string rest = gap + 2 < itemref ? span(gap + 2, itemref) : std::string();
  const std::string reference = words[itemref + 1].text;
  char buffer[4096 + 256];
  std::snprintf(buffer, sizeof buffer, kFileWindowForm, window.c_str(), firstGap.c_str(), rest.c_str(),
                reference.c_str());
  return buffer;
}

struct MenuVariableTexts {
  std::string name;
  std::string current;
  std::string description;
  std::string formula;
};

// The TEXT form of a command that sets one of the menu's variables, or empty.
std::string textFromFileCommand(const std::string& text, const std::vector<MenuVariableTexts>& variables) {
  std::string target;
  const int at = parseTextCommandTarget(text, &target);
  if (at == 0 || target.empty()) return {};
  for (const MenuVariableTexts& v : variables) {
    if (upperCased(v.name) != target) continue;
    const std::string& shown = !v.current.empty() ? v.current : !v.description.empty() ? v.description : v.formula;
    const std::string& description = !v.description.empty() ? v.description : v.formula;
    const std::string rest = text.substr(static_cast<size_t>(at) + target.size());
    std::string out = "TEXT " + quoted(shown) + " FILENUM 1 DESC " + quoted(description) + " CALCEXP " +
                      quoted(v.formula) + rest;
    if (out.size() > 4095) out.resize(4095);
    return out;
  }
  return {};
}

}  // namespace

bool textRefersToName(std::string_view text, std::string_view name) {
  if (name.empty()) return false;
  const std::string upper = upperCased(text);
  const std::string wanted = upperCased(name);
  char quote = 0;
  for (size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (!isNameChar(c) || (i > 0 && isNameChar(upper[i - 1]))) continue;
    size_t end = i;
    while (end < upper.size() && isNameChar(upper[end])) ++end;
    if (std::string_view(upper).substr(i, end - i) == wanted) return true;
    i = end - 1;
  }
  return false;
}

int parseTextCommandTarget(std::string_view text, std::string* name) {
  name->clear();
  const std::string upper = upperCased(text);
  if (upper.size() < 11 || upper.rfind("TEXT ", 0) != 0) return 0;
  size_t at = 4;
  while (at < upper.size() && upper[at] == ' ') ++at;
  size_t end = at;
  while (end < upper.size() && upper[end] != ' ') ++end;
  const std::string word = upper.substr(at, end - at);
  if (word.size() >= 2 && word.size() <= 6) {
    if (word[0] < 'A' || word[0] > 'Z' || word.back() != '$') return 0;
    *name = word;
    return static_cast<int>(at);
  }
  static const char* const kRecordFields[] = {"BDD$",         "DBREC.CUST.NAME$", "DBREC.OWNER.NAME$", "DBSLSPNAM(1)",
                                              "DBDSGNNAM(1)", "DBREC.DESC$",      "DBREC.SDSC1$",      "DBREC.SDSC2$",
                                              "DBREC.SDSC3$", "DBREC.AUTHR$",     "DBREC.RVSUM$"};
  if (word.rfind("DBGETUSR(", 0) == 0 && word.back() == ')') return static_cast<int>(at);
  for (const char* field : kRecordFields)
    if (word == field) return static_cast<int>(at);
  return 0;
}

int findStdVariableUses(EngineContext* workspace, std::string_view name, int menu, int entry,
                        std::vector<StdVariableUse>* uses) {
  const bool restriction =
      stdMenuProgramKind(storeOf(workspace), engineStatus().statusCode, menu) == kRestrictionMenu;
  const std::string group = entryGroup(menu, restriction, entry);
  const std::string entryName = readText(workspace, group + (restriction ? "CURR$" : "VAR$"));
  struct Member {
    const char* member;
    int which;
  };
  static const Member kRestriction[] = {{"DEF$", 1}};
  static const Member kVariable[] = {{"FORM$", 1}, {"CHECK$", 2}, {"ECHK$", 4}, {"ROUND$", 3}};
  int found = 0;
  auto judge = [&](const Member& m) {
    const std::string text = readText(workspace, group + m.member);
    if (!textRefersToName(text, name)) return;
    ++found;
    if (uses != nullptr) uses->push_back({std::string(name), menu, entry, entryName, m.which, text});
  };
  if (restriction) {
    for (const Member& m : kRestriction) judge(m);
  } else {
    for (const Member& m : kVariable) judge(m);
  }
  engineStatus().statusCode.clear();
  return found;
}

int historyUsesVariable(EngineContext* workspace, std::string_view name) {
  HistoryWalk walk;
  if (prepareHistoryWalk(workspace, &walk, false) == 0) return 0;
  while (const UndoRecord* record = nextHistoryRecord(&walk))
    if (record->savedVariable == 0 && textRefersToName(record->commandText, name)) return 1;
  return 0;
}

int countStdVariableUses(EngineContext* workspace, int menu, int variable, std::vector<StdVariableUse>* uses,
                         bool* history) {
  VariableWorkspace* ws = storeOf(workspace);
  std::string name;
  if (!getStdMenuVariableName(ws, engineStatus().statusCode, menu, variable, name)) return 0;
  int found = 0;
  const int menus = stdMenuCount(ws, engineStatus().statusCode);
  for (int m = menu + 1; m <= menus; ++m)
    for (int e = 1; e <= entryCount(workspace, m); ++e) found += findStdVariableUses(workspace, name, m, e, uses);
  for (int e = variable + 1; e <= entryCount(workspace, menu); ++e)
    found += findStdVariableUses(workspace, name, menu, e, uses);
  if (history != nullptr) *history = historyUsesVariable(workspace, name) != 0;
  return found;
}

int collectTextCommandVariables(EngineContext* workspace, int n, std::vector<std::string>* names) {
  HistoryWalk walk;
  if (prepareHistoryWalk(workspace, &walk, false) == 0) return static_cast<int>(names->size());
  while (const UndoRecord* record = nextHistoryRecord(&walk)) {
    std::string name;
    if (parseTextCommandTarget(record->commandText, &name) == 0 || name.empty()) continue;
    if (static_cast<int>(names->size()) < n && std::find(names->begin(), names->end(), name) == names->end())
      names->push_back(name);
  }
  return static_cast<int>(names->size());
}

bool convertTextParameterMenu(EngineContext* workspace) {
  VariableWorkspace* ws = storeOf(workspace);
  const int menus = stdMenuCount(ws, engineStatus().statusCode);
  if (menus <= 1 || !hasHistory(workspace) || !hasOldFileWindow(workspace)) return false;
  int candidate = 0;
  bool collected = false;
  std::vector<std::string> textNames;
  for (int m = 1; m <= menus; ++m) {
    if (stdMenuProgramKind(ws, engineStatus().statusCode, m) != kProgramValuesMenu) continue;
    int count = stdMenuVariableCount(ws, engineStatus().statusCode, m);
    if (count <= 0 || stdMenuVisibleCount(workspace, m) != 0) continue;
    for (int v = count; v >= 1; --v) {
      bool history = false;
      if (countStdVariableUses(workspace, m, v, nullptr, &history) == 0 && !history &&
          deleteStdMenuVariable(workspace, m, v) == 1)
        --count;
    }
    bool allSetByText = true;
    for (int v = 1; v <= count && allSetByText; ++v) {
      StdMenuVariable info;
      if (stdMenuVariableInfo(ws, engineStatus().statusCode, m, v, info) == 0 ||
          info.type != kTextParameter) {
        allSetByText = false;
        break;
      }
      if (!collected) {
        collectTextCommandVariables(workspace, kMaxTextNames, &textNames);
        collected = true;
      }
      if (std::find(textNames.begin(), textNames.end(), upperCased(info.name)) == textNames.end())
        allSetByText = false;
    }
    if (count == 0 || allSetByText) candidate = m;
  }
  engineStatus().statusCode.clear();
  if (candidate == 0) return false;
  std::vector<MenuVariableTexts> variables;
  for (int v = 1; v <= stdMenuVariableCount(ws, engineStatus().statusCode, candidate); ++v) {
    StdMenuVariable info;
    if (stdMenuVariableInfo(ws, engineStatus().statusCode, candidate, v, info) == 0) continue;
    const std::string group = entryGroup(candidate, false, v);
    variables.push_back({info.name, info.text, readText(workspace, group + "DESC$"), readText(workspace, group + "FORM$")});
  }
  HistoryWalk walk;
  if (prepareHistoryWalk(workspace, &walk, false) != 0) {
    while (UndoRecord* record = nextHistoryRecord(&walk)) {
      if (record->savedVariable != 0) continue;
      std::string rewritten = textFromFileCommand(record->commandText, variables);
      if (rewritten.empty()) rewritten = fileWindowCommand(record->commandText);
      if (!rewritten.empty()) record->commandText = std::move(rewritten);
    }
  }
  deleteStdMenu(workspace, candidate);
  engineStatus().statusCode.clear();
  return true;
}

}  // namespace engine
