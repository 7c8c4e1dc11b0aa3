// The engine's side of menu forms: choices, field checks and the actions
// they start.
#include "engine/interpreter/form_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/files/program_reader.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/parser/statement.h"
#include "engine/parser/text_utils.h"
#include "engine/session/menu_focus.h"
#include "engine/session/menu_values.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kNumberExpression = 350;
constexpr float kCheckTolerance = 0.0001f;
constexpr int32_t kChoiceNewEntry = 212;
constexpr int32_t kChoiceEntryDone = 108;
constexpr int32_t kActionBlock = 0;

bool exitBlank(const TextScreen& s) { return s.exitCode[0] == ' '; }

void setExitCode(TextScreen& s, const platform::StatusWord& w) {
  std::copy(w.text.begin(), w.text.end(), s.exitCode.begin());
}

// A failure of the running check or evaluation goes to the exit code; the
// status is cleared.
void moveStatusToExit(EngineGlobals& g, TextScreen& s) {
  setExitCode(s, g.statusCode);
  g.statusCode.clear();
}

VariableStore* variableStore() {
  EngineContext* ws = currentWorkspace();
  return ws != nullptr ? &ws->variables.store : nullptr;
}

ControlLevel* innermostBlock(EngineGlobals& g) {
  ControlStack& k = g.interpreter.control;
  if (k.controlLevelCount <= runningLevel(g).controlBase) return nullptr;
  return &k.controlLevels[static_cast<size_t>(k.controlLevelCount)];
}

void markInnermost(EngineGlobals& g, int32_t kind) {
  if (ControlLevel* b = innermostBlock(g)) b->kind = kind;
}

// The parts of a text split at the commas outside brackets and quotes.
std::vector<std::string_view> splitTopLevel(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  parts.push_back(text.substr(from));
  return parts;
}

// Runs the check at a position of the running command-text file (line *
// 256 + column + 1): the statement that starts there is read by the rules of
// the file's reader (continuation lines joined, ";" ending a statement, "!"
// a comment); a position past the end of its line reads the next line's
// first statement. The level's own reader is not moved. The statement is a
// number expression, or a minimum and a maximum separated by a comma; the
// values are left on the number stack.
void evalTextLine(EngineGlobals& g, int32_t position) {
  g.parsed.numberCount = 0;
  ProgramText* t = levelProgramText(g, g.interpreter.calls.executionLevel);
  const int line = position / 256;
  int column = std::max(position % 256 - 1, 0);
  if (t == nullptr || line < 1 || line > static_cast<int>(t->lines.size())) {
    g.statusCode.set(status::UIFEOF);
    return;
  }
  int32_t read = line - 1;
  int32_t first = 0;
  std::string joined;
  if (!takeProgramLine(t->lines, read, joined, first, g.statusCode) || !g.statusCode.isBlank()) return;
  if (first != line || column >= static_cast<int>(joined.size())) {
    // Nothing is left on the check's own line: its statement is the next one.
    if (first == line && !takeProgramLine(t->lines, read, joined, first, g.statusCode)) return;
    if (!g.statusCode.isBlank()) return;
    column = 0;
  }
  auto reader = std::make_unique<ParserState>();
  std::vector<char> buffer(joined.begin(), joined.end());
  buffer.resize(std::max<size_t>(buffer.size(), 1));
  int16_t length = static_cast<int16_t>(std::min<size_t>(joined.size(), kCommandLineSize));
  reader->rawPosition = static_cast<int16_t>(column);
  takeNextStatement(*reader, std::span<char>(buffer.data(), buffer.size()), length, g.statusCode);
  const std::string_view statement(&reader->commandLine[1], static_cast<size_t>(std::max<int16_t>(reader->lineLength, 0)));
  if (statement.find_first_not_of(' ') == std::string_view::npos) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  std::array<float, 2> values{};
  int count = 0;
  for (std::string_view part : splitTopLevel(statement)) {
    if (count == 2) return (void)g.statusCode.set(status::UIDSUR);
    if (!evalTextAsNumber(g, part, values[static_cast<size_t>(count)])) return;
    ++count;
  }
  g.parsed.numberCount = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i) g.parsed.numbers[static_cast<size_t>(i + 1)] = values[static_cast<size_t>(i)];
}

void runCheck(EngineGlobals& g, int32_t position) {
  LevelRecord& level = runningLevel(g);
  if (levelProgramText(g, g.interpreter.calls.executionLevel) == nullptr && level.fileCode != 0) {
    int32_t at = position;
    runIcode(level.fileCode, level.codeStart, at, 0);
  } else {
    evalTextLine(g, position);
  }
}

// Stores a text into the entry's variable: case and blanks as the entry
// asks for a text variable, evaluated for a number variable. false when the
// number did not evaluate (its status is in the exit code).
bool storeEntryText(EngineGlobals& g, TextScreen& s, const MenuEntry& e, std::string text) {
  if (!text.empty() && text[0] == '\0') text.clear();
  if (e.inputLength >= 1 && static_cast<int>(text.size()) > e.inputLength) text.resize(static_cast<size_t>(e.inputLength));
  VariableStore* store = variableStore();
  if (store == nullptr || e.cell == 0) return true;
  if (e.valueType == 1) {
    for (char& c : text) {
      if (caseMode(e) == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (caseMode(e) == 2) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (e.layoutFlag != 0 && !text.empty()) {
      int last = static_cast<int>(text.size());
      squeezeBlanks(std::span<char>(text.data(), text.size()), 1, last);
      text.resize(static_cast<size_t>(std::max(last, 0)));
    }
    setCellString(*store, e.cell, text.data(), static_cast<int>(text.size()));
    return true;
  }
  float value = 0.0f;
  if (!evalTextAsNumber(g, text, value)) {
    moveStatusToExit(g, s);
    return false;
  }
  setCellNumber(*store, e.cell, value);
  return true;
}

// Starts an action of the form's menu code as a level of its own.
bool startFormAction(EngineGlobals& g, int32_t position) {
  std::string name;
  return pushCallLevel(g, kCallAction, name, position);
}

bool hasAction(const MenuEntry* e) { return e != nullptr && e->actionPosition > 0; }

}  // namespace

bool evalTextAsNumber(EngineGlobals& g, std::string_view text, float& value) {
  value = 0.0f;
  const auto compileAndRunText = runningServices(currentWorkspace()).icode.compileAndRunText;
  if (compileAndRunText == nullptr) {
    g.statusCode.set(status::UICSYS);
    return false;
  }
  if (text.size() >= static_cast<size_t>(kCommandLineSize)) {
    g.statusCode.set(status::UITBUF);
    return false;
  }
  // The statement being run keeps its line.
  const auto savedLine = g.commandLine;
  const int16_t savedLength = g.lineLength;
  g.parsed.numberCount = 0;
  g.lineLength = static_cast<int16_t>(text.size());
  std::copy(text.begin(), text.end(), g.commandLine.begin() + 1);
  g.commandLine[text.size() + 1] = '\0';
  compileAndRunText(g, text, kNumberExpression);
  const bool ok = g.statusCode.isBlank() && g.parsed.numberCount >= 1;
  if (ok) value = g.parsed.numbers[static_cast<size_t>(g.parsed.numberCount)];
  if (g.statusCode.isBlank() && !ok) g.statusCode.set(status::UIDMIS);
  g.parsed.numberCount = 0;
  g.commandLine = savedLine;
  g.lineLength = savedLength;
  return ok;
}

bool checkFieldValue(EngineGlobals& g, int index, bool& hasCheck) {
  TextScreen& s = textScreen();
  MenuForm* form = currentForm(s);
  MenuEntry* e = form != nullptr ? formEntry(*form, index) : nullptr;
  hasCheck = false;
  if (e == nullptr) return true;
  g.parsed.numberCount = 0;
  g.parsed.textCount = 0;
  hasCheck = e->checkPosition > 0;
  VariableStore* store = variableStore();
  if (hasCheck) {
    runCheck(g, e->checkPosition);
    if (!g.statusCode.isBlank()) {
      moveStatusToExit(g, s);
    } else if (g.parsed.numberCount == 1) {
      if (g.parsed.numbers[1] == 0.0f) setExitCode(s, status::VCHECK);
    } else if (g.parsed.numberCount == 2 && store != nullptr && e->cell != 0) {
      const float v = getCellNumber(*store, e->cell);
      if (v < g.parsed.numbers[1] - kCheckTolerance) setExitCode(s, status::VSMALL);
      else if (v > g.parsed.numbers[2] + kCheckTolerance) setExitCode(s, status::VLARGE);
    }
  }
  g.parsed.numberCount = 0;
  if (exitBlank(s) && e->valueType == 1 && store != nullptr && e->cell != 0 && e->minimumLength > 0) {
    std::array<char, 4096> text{};
    const int16_t n = getCellString(*store, e->cell, text.data(), static_cast<int>(text.size()));
    if (n < e->minimumLength) setExitCode(s, status::VSHORT);
  }
  e->valid = exitBlank(s) ? 1 : 0;
  if (e->valid == 0) {
    setFormChoice(*form, index);
    s.redrawRequested = 1;
  }
  return e->valid != 0;
}

int16_t checkAllFieldValues(EngineGlobals& g) {
  MenuForm* form = currentForm(textScreen());
  if (form == nullptr) return 0;
  for (int i = 1; i <= form->entryCount; ++i) {
    bool hasCheck = false;
    if (!checkFieldValue(g, i, hasCheck)) return static_cast<int16_t>(i);
  }
  return 0;
}

void storePromptInput(EngineGlobals& g) {
  TextScreen& s = textScreen();
  MenuForm* form = currentForm(s);
  const MenuEntry* e = form != nullptr ? formEntry(*form, form->choiceIndex) : nullptr;
  if (e != nullptr && e->kind == kEntryPrompt) (void)storeEntryText(g, s, *e, s.inputBuffer);
  s.inputBuffer.clear();
}

void storeFieldText(EngineGlobals& g, std::string_view text, int16_t& length, bool& failed) {
  TextScreen& s = textScreen();
  MenuForm* form = currentForm(s);
  const MenuEntry* e = form != nullptr ? formEntry(*form, form->choiceIndex) : nullptr;
  failed = false;
  const std::string_view given = text.substr(0, static_cast<size_t>(std::clamp<int>(length, 0, static_cast<int>(text.size()))));
  if (e == nullptr || e->kind != kEntryPrompt) return;
  failed = !storeEntryText(g, s, *e, std::string(given));
  if (e->inputLength >= 1) length = std::min<int16_t>(length, e->inputLength);
}

void storePendingValues(EngineGlobals& g, bool redraw) {
  TextScreen& s = textScreen();
  MenuForm* form = currentForm(s);
  VariableStore* store = variableStore();
  if (form == nullptr) return;
  if (store != nullptr) {
    for (const ChangeNode& v : form->pendingValues) {
      if (v.valueType == 1) {
        setCellString(*store, v.cell, v.text.data(), static_cast<int>(v.text.size()));
      } else {
        setCellNumber(*store, v.cell, v.number);
      }
    }
  }
  if (redraw && form->displayed != 0) {
    // The fields show the values put back; the screen is sent again.
    if (store != nullptr) showAllEntryValues(g, s, *store);
    markAllRowsDirty(s);
    s.redrawRequested = 1;
  }
}

namespace {

// The choice of an entry's action: the entry itself, or an earlier entry
// of a group that must be dealt with first.
FormChoiceResult startEntryAction(EngineGlobals& g, TextScreen& s, MenuForm& form, int chosen, int index,
                                  FormChoiceResult r) {
  MenuEntry* e = formEntry(form, chosen);
  s.choiceKind = e->done == 0 ? kChoiceNewEntry : kChoiceEntryDone;
  s.choiceWasEntry = chosen == index ? 1 : 0;
  if (s.choiceWasEntry == 0) form.choiceFlags &= ~1;
  s.exitCode.fill(' ');
  s.actionValue = 0;
  setFormChoice(form, chosen);
  form.actionEntry = static_cast<int16_t>(chosen);
  form.formState = kFormActionRuns;
  if (e->group != 0 && form.autoAdvance != 0) form.displayed = 0;
  if (e->actionState != 0) form.reshow = e->actionState;
  (void)startFormAction(g, e->actionPosition);
  r.stay = false;
  return r;
}

// Cancel, reset and reinitialisation keys.
bool keyChoice(EngineGlobals& g, TextScreen& s, MenuForm& form, int code, FormChoiceResult& r) {
  if (code == kKeyReinit) {
    r.actionStarted = true;
    r.stay = false;
    s.exitCode.fill(' ');
    s.actionValue = 0;
    form.formState = kFormActionRuns;
    form.reshow = 1;
    form.actionEntry = 0;
    if (form.reinitAction <= 0) {
      // Nothing to run: the form waits again.
      r.actionStarted = false;
      r.stay = true;
      return true;
    }
    markInnermost(g, kActionBlock);
    (void)startFormAction(g, form.reinitAction);
    return true;
  }
  if (code == kKeyCancel) {
    if (s.formLevel >= 2) {
      if (MenuForm* parent = s.forms[static_cast<size_t>(s.formLevel - 2)].get()) markForm(s, *parent);
    }
    storePendingValues(g, form.redrawOnCancel != 0);
    r.formDone = true;
    r.stay = false;
    r.actionStarted = true;
    return true;
  }
  if (code == kKeyReset) {
    r.formDone = false;
    storePendingValues(g, false);
    if (form.reshowOnReset != 0) form.reshow = 1;
    return true;
  }
  return false;
}

// The form is accepted: every field is checked, then the form's OK action
// runs or the form ends.
FormChoiceResult acceptForm(EngineGlobals& g, TextScreen& s, MenuForm& form, int index, FormChoiceResult r) {
  if (checkAllFieldValues(g) != 0) {
    r.actionStarted = false;
    form.okActionRan = 0;
    markForm(s, form);
    return r;
  }
  if (form.okAction > 0) {
    r.actionStarted = true;
    s.actionValue = 0;
    if (index > 0) setFormChoice(form, index);
    if (form.displayed != 0) form.reshow = form.okActionState;
    form.formState = kFormOkActionRuns;
    form.actionEntry = form.choiceIndex;
    form.okActionRan = 0;
    (void)startFormAction(g, form.okAction);
    r.stay = false;
  } else if (form.autoAdvance == 0 || form.returnEntry != 0 || parentFormStops(s, s.formLevel)) {
    r.formDone = true;
    form.formState = kFormDone;
    r.stay = false;
    r.actionStarted = true;
    return r;
  } else {
    markForm(s, form);
  }
  r.formDone = false;
  return r;
}

}  // namespace

FormChoiceResult formChoice(EngineGlobals& g, bool fromAction, int index, int code) {
  TextScreen& s = textScreen();
  MenuForm* formPtr = currentForm(s);
  FormChoiceResult r;
  if (formPtr == nullptr) {
    g.statusCode.set(status::ABFORM);
    return r;
  }
  MenuForm& form = *formPtr;
  if (index == 0) {
    r.formDone = true;
    if (code <= kLastEntryCode) {
      int16_t i = 0;
      int16_t c = 0;
      firstSelectableEntry(form, i, c);
    }
  }
  r.actionStarted = false;
  r.stay = true;
  if (keyChoice(g, s, form, code, r)) return r;

  // Entries of a group are dealt with in order.
  int chosen = 0;
  const int walkEnd = std::min<int>(index, form.entryCount);
  for (int i = 1; i <= walkEnd; ++i) {
    const MenuEntry* e = formEntry(form, i);
    if (!hasAction(e)) continue;
    if (i == index) {
      chosen = i;
      r.actionStarted = !((fromAction && form.displayed != 0) || code > kLastEntryCode);
    } else if (e->group != 0 && (e->done == 0 || e->valid == 0)) {
      chosen = i;
      r.actionStarted = true;
      break;
    }
  }
  const MenuEntry* entry = formEntry(form, index);
  if (fromAction && !s.inputBuffer.empty() && entry != nullptr && entry->kind == kEntryPrompt) {
    storePromptInput(g);
    bool hasCheck = false;
    if (exitBlank(s) && checkFieldValue(g, index, hasCheck)) {
      chosen = index;
      r.actionStarted = hasAction(entry);
      r.stay = !r.actionStarted;
    }
  }
  if (r.actionStarted && chosen > 0) return startEntryAction(g, s, form, chosen, index, r);
  r.actionStarted = false;

  if (!r.formDone && code <= kLastEntryCode) {
    // A field is done: on to the next one.
    r.stay = false;
    if (entry == nullptr || entry->kind != kEntryPrompt) return r;
    bool hasCheck = false;
    if (!checkFieldValue(g, index, hasCheck)) return r;
    const int16_t next = nextSelectableEntry(form, index);
    if (next > 0) {
      setFormChoice(form, next);
      if (s.keepFormFlag == 0) s.redrawRequested = 1;
    } else {
      r.formDone = true;
      r.actionStarted = true;
    }
    return r;
  }
  return acceptForm(g, s, form, index, r);
}

void finishMenuLevel(EngineGlobals& g) {
  ControlStack& k = g.interpreter.control;
  if (ControlLevel* b = innermostBlock(g)) {
    // Reading goes on after the menu's ENDMENu.
    const int32_t end = b->end > 0 ? b->end : b->start;
    if (levelProgramText(g, g.interpreter.calls.executionLevel) != nullptr) {
      repositionTextFile(g, end / 256, 255);
    } else {
      runningLevel(g).position = end;
    }
    k.labelCount = b->savedLabelCount;
    --k.controlLevelCount;
  }
  if (MenuForm* form = currentForm(textScreen())) form->formState = kFormDone;
  popMenuForm(g);
}

void returnToForm(EngineGlobals& g) {
  TextScreen& s = textScreen();
  MenuForm* formPtr = currentForm(s);
  if (formPtr == nullptr) return;
  MenuForm& form = *formPtr;
  const int e = form.actionEntry;
  if (MenuEntry* done = formEntry(form, e)) {
    if (exitBlank(s)) {
      done->done = 1;
      done->valid = 1;
    } else {
      done->valid = 0;
      markForm(s, form);
    }
    for (int j = e + 1; j <= form.entryCount; ++j) {
      if (MenuEntry* later = formEntry(form, j)) later->valid = 0;
    }
  }
  bool endForm = false;
  const bool hadPending = s.pendingChoice > 0;
  if (hadPending) {
    form.choiceCode = s.pendingChoice;
    form.choiceIndex = entryIndexOfCode(form, s.pendingChoice);
    endForm = s.choiceMade != 0 || form.choiceIndex == 0;
  }
  bool nothingMore = false;
  if (form.formState != kFormWaiting && exitBlank(s)) {
    if (form.formState == kFormOkActionRuns) {
      endForm = endForm || form.returnEntry > 0 || s.formLevel <= 1;
    } else if (!endForm && (hadPending || form.choiceIndex == e)) {
      if (form.choiceCode > 205 || form.formState == 4 || (form.choiceCode > kLastEntryCode && form.formState == 2)) {
        nothingMore = true;
      } else {
        if (form.autoAdvance != 0 && form.displayed == 0 && form.choiceIndex == e) {
          const int16_t next = nextSelectableEntry(form, e);
          setFormChoice(form, next);
          form.actionEntry = next;
        }
        const MenuEntry* focus = formEntry(form, form.choiceIndex);
        if (form.choiceIndex > 0 && form.choiceCode <= kLastEntryCode && focus != nullptr && focus->group != 0) {
          s.pendingChoice = 0;
          const FormChoiceResult r = formChoice(g, true, form.choiceIndex, form.choiceCode);
          if (r.formDone) {
            endForm = true;
          } else if (r.actionStarted) {
            return;  // the next action runs; it comes back here when it ends
          }
        } else {
          markForm(s, form);
        }
      }
    }
  }
  s.pendingChoice = 0;
  if ((form.choiceIndex == 0 || exitBlank(s)) && endForm) {
    finishMenuLevel(g);
    return;
  }
  if (nothingMore) return;
  if (form.choiceIndex == 0) {
    int16_t index = 0;
    int16_t code = 0;
    firstSelectableEntry(form, index, code);
    if (s.debugForms != 0) std::printf("DORETACTION valid seed = %d\n", index);
  }
  restartFormWait(g);
}

void restartFormWait(EngineGlobals& g) {
  MenuForm* form = currentForm(textScreen());
  if (form != nullptr && form->formState != kFormOkActionRuns) form->formState = kFormActionRuns;
  resumeAfterMenu(g);
  markInnermost(g, kMenuShownBlock);
}

}  // namespace engine
