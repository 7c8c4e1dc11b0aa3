// ENDMENu: the run of a menu form on the engine's text screen.
#include "frontend/menu_run.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/interpreter/form_choice.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/parser/statement.h"
#include "engine/session/engine_globals.h"
#include "engine/session/menu_entries.h"
#include "engine/session/menu_focus.h"
#include "engine/session/menu_values.h"
#include "engine/session/messages.h"
#include "engine/session/pull_down_menus.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_table.h"
#include "frontend/command_runner.h"
#include "frontend/engine_window_layer.h"
#include "frontend/front_end_commands.h"
#include "frontend/line_editor.h"
#include "frontend/menu_navigation.h"
#include "frontend/screen_events.h"
#include "frontend/text_menus.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr uint8_t kEnter = 3;
constexpr uint8_t kCancelKey = 9;
constexpr uint8_t kDown = 10;
constexpr uint8_t kUp = 31;
constexpr uint8_t kLeft = 8;
constexpr uint8_t kRight = 28;
constexpr uint8_t kEsc = 29;
constexpr uint8_t kEndKey = 22;
constexpr int kMaxScreenWidth = 90;
constexpr int kCommandColumn = 10;
constexpr int kCommandWidth = 70;

bool isMove(uint8_t key) { return key == kLeft || key == kRight || key == kDown || key == kUp; }

std::string_view exitText(const TextScreen& s) { return std::string_view(s.exitCode.data(), s.exitCode.size()); }
bool exitBlank(const TextScreen& s) { return s.exitCode[0] == ' '; }
void clearExit(TextScreen& s) { s.exitCode.fill(' '); }

// The run record of one pass of the menu loop.
struct MenuRun {
  int current = -1;       // the target index of the current field
  int helpPresses = 0;
  std::string typed;      // the text typed into the current prompt field
  bool typedHere = false; // something was typed into the current field
};

class MenuScreenRun {
 public:
  MenuScreenRun(EngineGlobals& g, EngineContext* workspace, EngineView* view, const EditorKeyReader& keys,
                const bool& cancelled, const MenuEventReader& events)
      : g_(g), s_(textScreen()), out_(textOutput()), workspace_(workspace), view_(view), keys_(keys),
        cancelled_(cancelled), events_(events), store_(workspace ? &workspace->variables.store : nullptr) {}

  MenuExitState run();

 private:
  uint8_t nextKey() {
    if (pendingKey_ != 0) {
      const uint8_t k = pendingKey_;
      pendingKey_ = 0;
      return k;
    }
    if (cancelled_) return kCancelKey;
    return keys_();
  }
  EditorKeyReader keyReader() {
    return [this] { return nextKey(); };
  }
  int targetOfEntry(int entry) const {
    for (size_t i = 0; i < targets_.size(); ++i) {
      if (targets_[i].entry == entry) return static_cast<int>(i);
    }
    return -1;
  }
  MenuEntry* entryAt(int target) const {
    if (target < 0 || target >= static_cast<int>(targets_.size())) return nullptr;
    return formEntry(*form_, targets_[static_cast<size_t>(target)].entry);
  }
  void highlight(int target, bool on) {
    if (target >= 0 && target < static_cast<int>(targets_.size())) {
      highlightField(s_, *form_, targets_[static_cast<size_t>(target)], on);
    }
  }
  // The text cursor at the end of the field's label (a prompt field's input
  // column), within the screen's width.
  void placeCursor(int target) {
    if (target < 0 || target >= static_cast<int>(targets_.size())) return;
    const MenuTarget& t = targets_[static_cast<size_t>(target)];
    const MenuEntry* e = entryAt(target);
    int column = t.column + std::max(t.width, 1);
    int row = t.row;
    if (e && e->kind == kEntryPrompt && e->width > 0) {
      column = e->fieldColumn;
      row = e->code;
    }
    column = std::min(column, std::min<int>(s_.width, kMaxScreenWidth));
    moveTextCursor(out_, static_cast<int16_t>(column), static_cast<int16_t>(row));
  }
  void makeCurrent(int target) {
    if (target == run_.current) return;
    highlight(run_.current, false);
    run_.current = target;
    highlight(target, true);
    placeCursor(target);
    if (entryAt(target)) setFormChoice(*form_, targets_[static_cast<size_t>(target)].entry);
    run_.typed.clear();
    run_.typedHere = false;
  }
  void clearMessageLine() {
    clearRowFrom(s_, 1, s_.messageRow);
    messageShown_ = false;
  }
  void showMessage(std::string_view code);
  void drawMenu();
  void help(MenuEntry& e);
  void typedCommand();
  // Runs a command line on the menu's workspace and view; the screen after
  // it as the command asks (a pause before a full redraw for the commands
  // that write on it when the line was typed at the prompt).
  void runCommandText(const std::string& text, bool typedAtPrompt);
  // The typed text goes into the prompt field; false when a check refused it
  // (the field keeps its old value).
  bool takeOverPromptValue(MenuEntry& e, const std::string& typed);
  void refresh() { redrawScreen(s_, out_); }

  EngineGlobals& g_;
  TextScreen& s_;
  TextOutput& out_;
  EngineContext* workspace_;
  EngineView* view_;
  const EditorKeyReader& keys_;
  const bool& cancelled_;
  const MenuEventReader& events_;
  VariableStore* store_;
  MenuForm* form_ = nullptr;
  std::vector<MenuTarget> targets_;
  MenuRun run_;
  uint8_t pendingKey_ = 0;
  bool messageShown_ = false;
};

void MenuScreenRun::showMessage(std::string_view code) {
  std::string text;
  platform::StatusWord word;
  std::copy_n(code.begin(), std::min<size_t>(code.size(), word.text.size()), word.text.begin());
  getMessageTextForVariable(g_, word, text);
  const int width = std::min<int>(s_.width, kMaxScreenWidth);
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  clearRowFrom(s_, 1, s_.messageRow);
  const int column = form_->leftColumn > 0 ? width - static_cast<int>(text.size()) + 1 : 1;
  for (size_t i = 0; i < text.size(); ++i) {
    putCell(s_, column + static_cast<int>(i), s_.messageRow, kMessageAttribute, text[i]);
  }
  refresh();
  writeChar(out_, static_cast<char>(kBellCode));
  flushTextOutput(out_);
  messageShown_ = true;
  if (tracing(g_)) writeTraceLine(g_, "--- ", text);
}

void MenuScreenRun::drawMenu() {
  if (store_) showAllEntryValues(g_, s_, *store_);
  for (int i = 0; i < static_cast<int>(targets_.size()); ++i) highlight(i, i == run_.current);
  form_->displayed = 1;
  refresh();
}

void MenuScreenRun::help(MenuEntry& e) {
  ++run_.helpPresses;
  const std::string_view code(e.helpCode.data(), e.helpCode.size());
  // The entries carry a help message; a help action of their own is not
  // recorded by the menu statements, so a further "?" has no more help.
  if (run_.helpPresses == 1) {
    showMessage(code);
  } else {
    showMessage("NMHELP");
  }
}

bool MenuScreenRun::takeOverPromptValue(MenuEntry& e, const std::string& typed) {
  const int entry = targets_[static_cast<size_t>(run_.current)].entry;
  setFormChoice(*form_, entry);
  // The value before the change, to be put back.
  std::array<char, 4096> oldText{};
  int16_t oldLength = 0;
  float oldNumber = 0.0f;
  if (store_ && e.cell != 0) {
    if (e.valueType == 1) {
      oldLength = getCellString(*store_, e.cell, oldText.data(), static_cast<int>(oldText.size()));
    } else {
      oldNumber = getCellNumber(*store_, e.cell);
    }
  }
  clearExit(s_);
  int16_t length = static_cast<int16_t>(typed.size());
  bool failed = false;
  storeFieldText(g_, typed, length, failed);
  if (!failed && exitBlank(s_)) {
    bool hasCheck = false;
    (void)checkFieldValue(g_, entry, hasCheck);
  }
  if (exitBlank(s_)) {
    if (store_) showEntryValue(g_, s_, *store_, entry, false, true);
    highlight(run_.current, true);
    refresh();
    return true;
  }
  const std::string code(exitText(s_));
  clearExit(s_);
  if (store_ && e.cell != 0) {
    if (e.valueType == 1) {
      setCellString(*store_, e.cell, oldText.data(), oldLength);
    } else {
      setCellNumber(*store_, e.cell, oldNumber);
    }
    showEntryValue(g_, s_, *store_, entry, false, true);
  }
  s_.redrawRequested = 0;
  highlight(run_.current, true);
  showMessage(code);
  return false;
}

void MenuScreenRun::typedCommand() {
  clearMessageLine();
  const char* label = "Command: ";
  for (int i = 0; label[i] != '\0'; ++i) putCell(s_, 1 + i, s_.messageRow, kPlainAttribute, label[i]);
  refresh();
  moveTextCursor(out_, kCommandColumn, s_.messageRow);
  // A command typed ahead (">" and more than 8 characters) is taken as it
  // stands; otherwise one is read.
  std::string text;
  uint8_t first = 0;
  bool typedAhead = false;
  if (g_.rawPosition >= 0 && g_.rawPosition < g_.rawLength && g_.rawLine[static_cast<size_t>(g_.rawPosition)] == '>' &&
      g_.rawLength - g_.rawPosition > 8) {
    text.assign(g_.rawLine.data() + g_.rawPosition + 1, static_cast<size_t>(g_.rawLength - g_.rawPosition - 1));
    g_.rawPosition = g_.rawLength;
    typedAhead = true;
  } else {
    first = nextKey();
    if (first != kEnter && first != kCancelKey) text = editLineWithFirstChar(g_, out_, keyReader(), first, kCommandWidth);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  clearMessageLine();
  if (text.empty() || first == kCancelKey) {
    // An empty line redraws the screen.
    markAllRowsDirty(s_);
    refresh();
    return;
  }
  runCommandText(text, !typedAhead);
}

void MenuScreenRun::runCommandText(const std::string& text, bool typedAtPrompt) {
  const bool typedAhead = !typedAtPrompt;
  // The first word names the command.
  auto parser = std::make_unique<ParserState>();
  const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(kCommandLineSize) - 1);
  std::copy_n(text.begin(), n, parser->commandLine.begin() + 1);
  parser->lineLength = static_cast<int16_t>(n);
  platform::StatusWord lookup;
  scanCommandWord(*parser);
  lookupCommandWord(*parser, lookup);
  if (!lookup.isBlank()) {
    showMessage(lookup.str());
    return;
  }
  const CommandCode code = parser->commandCode;
  // The command runs on the menu's workspace and view; the statement being
  // run and the current context are the menu's again after it.
  EngineContext* const savedWorkspace = currentWorkspace();
  EngineView* const savedView = currentView();
  const ParserState savedParser = static_cast<const ParserState&>(g_);
  StatusBuffer status{};
  (void)runEngineCommand(workspace_, view_, nullptr, text, status);
  static_cast<ParserState&>(g_) = savedParser;
  (void)setCurrentContext(savedWorkspace, savedView);
  g_.statusCode.clear();
  if (status[0] != ' ') {
    showMessage(std::string_view(status.data(), status.size()));
    return;
  }
  std::string word;
  for (const char* w : {"EXEcute", "GOSUB", "LISt", "LV", "NOW", "REAd"}) {
    if (commandCodeOf(w) == code) word = w;
  }
  bool full = !word.empty() && !typedAhead;
  if (!full && !typedAhead) {
    const bool bare = text.find(' ') == std::string::npos;
    for (const char* w : {"BDEfault", "CDEfault", "LDEfault", "OPTion", "SIZe", "STYle"}) {
      if (commandCodeOf(w) == code && bare) full = true;
    }
  }
  bool keep = false;
  for (const char* w : {"PLOt", "PRInt", "PROmpt", "REPlot", "TRACe", "ZOOm"}) keep = keep || commandCodeOf(w) == code;
  if (keep) return;
  if (full) {
    // The command wrote on the screen: a pause before the menu comes back.
    writeNewLine(out_);
    std::string pause;
    getMessageText(g_, std::string_view("HECONT"), pause);
    writeStdString(out_, pause);
    flushTextOutput(out_);
    (void)nextKey();
  }
  markAllRowsDirty(s_);
  drawMenu();
}

MenuExitState MenuScreenRun::run() {
  form_ = currentForm(s_);
  if (!form_) {
    g_.statusCode.set(status::ABFORM);
    return kMenuStays;
  }
  // The bar items of the levels below take this level's hidden state.
  const size_t level = static_cast<size_t>(std::clamp<int>(s_.formLevel, 1, kFormLevels));
  for (auto& slot : s_.assistRecords) {
    if (!slot || level + 1 >= slot->levelState.size()) continue;
    slot->levelState[level + 1] = slot->levelState[level] == 2 ? 2 : 1;
  }
  form_->complete = 1;
  s_.redrawRequested = 0;
  // The text window's menu bar is built anew for the menu.
  installMenuBar(engineWindowLayer(), pullDownMenus());
  targets_ = menuTargets(*form_);
  int16_t first = form_->choiceIndex;
  if (targetOfEntry(first) < 0) {
    int16_t code = 0;
    firstSelectableEntry(*form_, first, code);
  }
  run_.current = targetOfEntry(first);
  if (run_.current >= 0) setFormChoice(*form_, first);
  const int16_t levelBefore = g_.interpreter.calls.executionLevel;
  // A menu that is not on the screen starts its current field's action at
  // once.
  if (form_->displayed == 0) {
    if (const MenuEntry* e = entryAt(run_.current); e && e->actionPosition > 0) {
      (void)formChoice(g_, false, first, entryCode(*form_, first));
      if (g_.interpreter.calls.executionLevel > levelBefore) return kMenuActionQueued;
      if (!g_.statusCode.isBlank()) return kMenuStays;
    }
  }
  drawMenu();
  if (!exitBlank(s_)) {
    const std::string code(exitText(s_));
    clearExit(s_);
    if (code != "ZZEXIT") showMessage(code);
  }

  bool leave = false;
  bool cancel = false;
  while (!leave && g_.statusCode.isBlank()) {
    uint8_t key = 0;
    int current = run_.current;
    MenuNavigation result = kNavigationNothing;
    const EditorKeyReader reader = keyReader();
    bool firstKey = true;
    // A shown message goes at the first key; each move is drawn as made.
    const EditorKeyReader navigationKeys = [&]() -> uint8_t {
      const uint8_t k = nextKey();
      if (firstKey && messageShown_) {
        clearMessageLine();
        refresh();
      }
      firstKey = false;
      return k;
    };
    const MenuMoveHandler moved = [&](int, int to) {
      makeCurrent(to);
      refresh();
    };
    const bool mouse = events_ && s_.menuGraphicsCursor != 0;
    bool direct = false;
    const MenuEventReader navigationEvents = [&]() -> ScreenEvent {
      ScreenEvent e = events_();
      if (firstKey && messageShown_) {
        clearMessageLine();
        refresh();
      }
      firstKey = false;
      return e;
    };
    do {
      result = mouse ? navigateMenuByMouse(*form_, store_, engineWindowLayer(), navigationEvents,
                                           view_ && view_->plot, current, key, moved, direct)
                     : navigateMenuByKeys(*form_, store_, navigationKeys, current, key, moved);
    } while (result == kNavigationMoveAgain && !cancelled_);
    if (result == kNavigationLeave) {
      leave = true;
      continue;
    }
    if (result == kNavigationPullDown || result == kNavigationAccelerator) {
      // A pull-down entry (or one reached with Ctrl and its letter) runs its
      // command; the menu comes back after it.
      const PullDownItem* item =
          result == kNavigationPullDown ? pullDownMenus().chosenItem : engineWindowLayer().loop.ctrlChoice;
      if (item && !item->commandText.empty()) runCommandText(item->commandText, false);
      continue;
    }
    if (key != '?') run_.helpPresses = 0;
    MenuEntry* e = entryAt(run_.current);
    if (key == kCancelKey) {
      cancel = true;
      break;
    }
    // A key typed on a prompt field starts its editing.
    if (e && e->kind == kEntryPrompt && key != '?' && key != '>' && key != kEnter && !isMove(key)) {
      if (e->enabled == 0) {
        key = kEndKey;
      } else {
        const int width = std::max<int>(e->width, 1);
        uint8_t terminator = 0;
        const std::string typed = editLineWithFirstChar(g_, out_, reader, key, width, &terminator);
        if (cancelled_) {
          cancel = true;
          break;
        }
        if (terminator == kEsc) {
          key = e->actionPosition > 0 ? kEnter : kEndKey;
        } else {
          run_.typed = typed;
          run_.typedHere = true;
          const bool taken = takeOverPromptValue(*e, typed);
          if (!taken) {
            key = kEndKey;
          } else if (terminator == kDown || terminator == kUp) {
            pendingKey_ = terminator;
            key = kEndKey;
          } else {
            key = kEnter;
          }
        }
      }
    }
    // The answer on the listing: "!", the field's label and what was typed.
    if (e && key == kEnter && tracing(g_)) {
      writeTraceLine(g_, "!", e->kind == kEntryPrompt && run_.typedHere ? e->text + run_.typed : e->text);
    }
    if (key == '>') {
      typedCommand();
      continue;
    }
    if (key == '?') {
      if (e) help(*e);
      continue;
    }
    if (key == kEndKey) continue;
    if (key != kEnter) {
      showMessage("INVKEY");
      continue;
    }
    if (!e) continue;
    const int entry = targets_[static_cast<size_t>(run_.current)].entry;
    if (result == kNavigationValueSet) {
      setEntryChoice(s_, *form_, entry, e->choice);
      highlight(run_.current, true);
      refresh();
      if (e->actionPosition <= 0) continue;
    }
    // A number field into which nothing was typed is not validated.
    if (e->kind == kEntryPrompt && e->valueType != 1 && !run_.typedHere) {
      const int16_t next = nextSelectableEntry(*form_, entry);
      const int target = targetOfEntry(next);
      if (next <= 0 || target == run_.current) {
        leave = true;
      } else {
        makeCurrent(target);
        refresh();
      }
      continue;
    }
    clearExit(s_);
    const FormChoiceResult r = formChoice(g_, false, entry, entryCode(*form_, entry));
    if (g_.interpreter.calls.executionLevel > levelBefore) {
      // The field's action runs; the menu comes back when it ends.
      clearMessageLine();
      refresh();
      return kMenuActionQueued;
    }
    if (!g_.statusCode.isBlank()) break;
    if (!exitBlank(s_)) {
      const std::string code(exitText(s_));
      clearExit(s_);
      s_.redrawRequested = 0;
      const int back = targetOfEntry(form_->choiceIndex);
      if (back >= 0) makeCurrent(back);
      showMessage(code);
      continue;
    }
    if (r.formDone || e->kind == kEntryButton) {
      leave = true;
      continue;
    }
    if (e->kind == kEntryPrompt) {
      const int target = targetOfEntry(form_->choiceIndex);
      if (target < 0 || target == run_.current) {
        leave = true;
      } else {
        makeCurrent(target);
        refresh();
      }
    }
  }
  clearMessageLine();
  refresh();
  if (!g_.statusCode.isBlank()) return kMenuStays;
  if (cancel) {
    (void)formChoice(g_, false, 0, kKeyCancel);
    if (g_.statusCode.isBlank() && g_.interpreter.calls.executionLevel > levelBefore) return kMenuActionQueued;
  }
  finishMenuLevel(g_);
  return kMenuStays;
}

}  // namespace

MenuExitState runMenuScreen(EngineGlobals& g, EngineContext* workspace, EngineView* view, const EditorKeyReader& keys,
                            const bool& cancelled, const MenuEventReader& events) {
  MenuScreenRun run(g, workspace, view, keys, cancelled, events);
  return run.run();
}

void endMenuCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  bool cancelled = false;
  const EditorKeyReader keys = [&cancelled]() -> uint8_t {
    bool dry = false;
    const uint8_t key = readMenuKey(engineWindowLayer(), dry);
    cancelled = cancelled || dry;
    return key;
  };
  // Clicks come as screen events; a wait that runs dry cancels.
  const MenuEventReader events = [&cancelled, workspace, view]() -> ScreenEvent {
    ScreenEvent e = readScreenEvent(engineWindowLayer(), workspace, view, 2, 1);
    if (e.cancelled) cancelled = true;
    return e;
  };
  (void)runMenuScreen(g, workspace, view, keys, cancelled, events);
}

}  // namespace engine
