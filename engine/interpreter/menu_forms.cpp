// Menu forms of the text screen as the block statements see them.
#include "engine/interpreter/menu_forms.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/parser/parser_state.h"
#include "engine/plot_output/view_marks.h"
#include "engine/session/menu_focus.h"
#include "engine/session/pull_down_menus.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The key that goes back to the form below.
constexpr int16_t kKeyBack = 203;
constexpr int32_t kEndInitStatement = 108;
constexpr int kOptionInitial = 137;
constexpr int kOptionOverview = 190;
constexpr int32_t kUnreachedEnd = 2147483000;

// Levels count from 1 and the array from 0, so level 1 is forms[0]. The result is null for a level
// outside 1..kFormLevels and for one whose record has not been made, so callers test it.
MenuForm* formAt(const TextScreen& s, int level) {
  if (level < 1 || level > kFormLevels) return nullptr;
  return s.forms[static_cast<size_t>(level - 1)].get();
}

// The first character alone decides: a code that starts with a blank counts as absent.
bool exitCodeBlank(const TextScreen& s) { return s.exitCode[0] == ' '; }

void setExitCode(TextScreen& s, const platform::StatusWord& w) {
  std::copy(w.text.begin(), w.text.end(), s.exitCode.begin());
}

// Finished menus and REAd blocks are left out, so unwinding past them pops no form.
bool isMenuFrame(int32_t kind) { return kind == kMenuDefinitionBlock || kind == kMenuShownBlock; }

// Whether the frame holds the position where its ENDMENu was reached (an
// open block's end is far beyond any program).
bool reachedEnd(const ControlLevel& frame) { return frame.end > 0 && frame.end < kUnreachedEnd; }

}  // namespace

bool pushMenuForm(EngineGlobals& g) {
  TextScreen& s = textScreen();
  if (s.formLevel >= kFormLevels) {
    // Forms nest with the program levels that open them.
    g.statusCode.set(status::AEXLEV);
    return false;
  }
  // The level has not been raised yet, so the count of open forms is the index of the new one:
  // with 2 forms open, forms[2] becomes level 3.
  std::unique_ptr<MenuForm>& slot = s.forms[static_cast<size_t>(s.formLevel)];
  if (!slot) {
    slot = std::make_unique<MenuForm>();
  } else {
    // The level's record is used again, as a new form.
    freeFormEntries(s.menuPools, *slot);
    // Both releases must come before the record is overwritten with a blank form, which would lose
    // its entries and change list.
    freeChangeList(s.menuPools, *slot);
    *slot = MenuForm{};
  }
  slot->keyNames = s.keyNames;
  slot->shortValue = s.formShortValue;
  slot->formState = kFormDone;
  s.dataText[0] = ' ';
  // Raised last, so a refused push leaves the level as it was.
  ++s.formLevel;
  return true;
}

void popMenuForm(EngineGlobals& g) {
  TextScreen& s = textScreen();
  if (s.formLevel <= 0) return;
  MenuForm* closed = formAt(s, s.formLevel);
  bool closedWasShown = false;
  // What is needed from the closed form is read here, before its entries are released and the
  // level drops.
  if (closed) {
    s.chosenEntry = closed->choiceCode;
    if (closed->releasesPlotState) resetViewPlotState(true);
    closedWasShown = closed->displayed != 0;
  }
  // A failing status takes precedence over the cancel key. With neither, an exit code set by an
  // inner form stays and travels on outwards.
  if (!g.statusCode.isBlank()) {
    setExitCode(s, g.statusCode);
  } else if (s.chosenEntry == kKeyCancel) {
    setExitCode(s, platform::StatusWord(status::ZZEXIT));
  }
  if (closed) {
    freeFormEntries(s.menuPools, *closed);
    freeChangeList(s.menuPools, *closed);
  }
  --s.formLevel;
  if (s.formLevel > 0) {
    if (MenuForm* form = formAt(s, s.formLevel)) {
      // A redraw already asked for (1 or 2) is kept; only 0 is raised.
      if (closedWasShown && form->redrawState == 0) form->redrawState = 1;
      if (!exitCodeBlank(s) || s.chosenEntry == kKeyBack) {
        // The shown flag must be tested before the next line sets it, or a hidden form would come
        // back without being drawn.
        if (form->redrawState == 0 && form->displayed == 0) form->redrawState = 1;
        form->displayed = 1;
        if (s.seedValue == 0 && form->formState == kFormActionRuns && formEntry(*form, form->returnEntry)) {
          setFormChoice(*form, form->returnEntry);
        }
      }
    }
  } else {
    // This test has to precede the copy of the exit code below. After a cancel the status is still
    // blank here, so the screen becomes ready, and then the status turns into "ZZEXIT" if there is
    // a window.
    if (g.statusCode.isBlank()) s.screenReady = 1;
    if (hasEngineWindow(g.output) && !exitCodeBlank(s)) {
      g.statusCode.text = s.exitCode;
    }
    s.exitCode.fill(' ');
    s.terminate = 0;
  }
  // Forgetting the last block statement keeps an ENDINIt read before this close from making the
  // next form count as initialised.
  s.lastBlockCode = kNoCommand;
}

// The screen's own words are reset even when no form is open; the form's part is then skipped.
void resetMenuFormWords() {
  TextScreen& s = textScreen();
  s.menuSteps = {1, 40, 1, 0};
  if (MenuForm* form = currentForm(s)) {
    form->keyNames = s.keyNames;
    form->shortValue = s.formShortValue;
    freeFormEntries(s.menuPools, *form);
    form->assistTarget = 0;
  }
  s.entryCommand = kNoCommand;
}

void initMenuForm(EngineGlobals& g) {
  TextScreen& s = textScreen();
  MenuForm* form = currentForm(s);
  if (!form) return;
  // For the first level this asks for level 0, which gives null, and so the full redraw value 2.
  const MenuForm* up = formAt(s, s.formLevel - 1);
  form->redrawState = up != nullptr && up->displayed != 0 ? 1 : 2;
  form->okAction = 0;
  form->reinitAction = 0;
  form->overview = optionPresent(g, kOptionOverview) ? 1 : 0;
  form->choiceIndex = 0;
  form->choiceCode = 0;
  form->formState = kFormDone;
  form->okActionState = 0;
  form->okActionRan = 0;
  // Taken now because the last block code is cleared at the end of this function.
  const bool afterEndInit = s.lastBlockCode == kEndInitStatement;
  if (optionPresent(g, kOptionInitial)) {
    const ParameterSlot& slot = parameterSlot(g, kOptionInitial);
    // INItial without a number counts as 1, which is neither 0 nor above 1.5, so the form stays
    // uninitialised even after ENDINIt. INItial 2 initialises it after ENDINIt but not without
    // one.
    const float v = slot.numberCount > 0 ? numberAt(g, slot.firstNumber) : 1.0f;
    if (v == 0.0f) {
      form->initialised = 1;
    } else {
      form->initialised = v > 1.5f && afterEndInit ? 1 : 0;
    }
  } else {
    form->initialised = afterEndInit ? 1 : 0;
  }
  // Depends on the initialised flag worked out above: an overview that is not initialised yet
  // stays hidden whatever the screen's default is.
  form->displayed = form->overview != 0 && form->initialised == 0 ? 0 : s.shownDefault;
  resetMenuFormWords();
  s.lastBlockCode = kNoCommand;
}

void markFormShown(int level) {
  if (level < 1) return;
  MenuForm* form = formAt(textScreen(), level);
  if (!form) return;
  if (form->redrawState == 0 && form->displayed == 0) form->redrawState = 1;
  form->displayed = 1;
}

void selectMenuEntry(int entry) {
  TextScreen& s = textScreen();
  MenuForm* form = currentForm(s);
  if (!form) return;
  int from = entry;
  s.chosenEntry = entryCode(*form, entry);
  if (s.chosenEntry == 0) {
    // There is no break, so each candidate overwrites the one before and the last stands, even if
    // its code is 0 again. The index is kept in step so that the positions below belong to the
    // entry really chosen.
    for (int i = 1; i <= form->entryCount; ++i) {
      const MenuEntry* e = formEntry(*form, i);
      if (!e || e->kind == kEntryRadioGroup || e->kind == kEntryCheckBox) continue;
      s.chosenEntry = entryCode(*form, i);
      from = i;
    }
  }
  if (form->displayed == 0) return;
  if (const MenuEntry* e = formEntry(*form, from)) {
    if (e->kind == kEntryRadioGroup) {
      // The other two positions keep their earlier values.
      s.chosenPositions[0] = 0;
    } else {
      s.chosenPositions = {e->row, e->column, e->textLength};
    }
  }
}

bool parentSeedPending(int level) {
  if (level < 2) return false;
  const TextScreen& s = textScreen();
  const MenuForm* form = formAt(s, level);
  const MenuForm* up = formAt(s, level - 1);
  if (!form || !up || form->displayed != 0) return false;
  // With return entry 2 and current entry 5 the parent is still waiting; with 5 and 5 it is not.
  return up->overview != 0 && up->returnEntry < up->choiceIndex;
}

void unwindMenuFrames(EngineGlobals& g) {
  ControlStack& k = g.interpreter.control;
  // Control levels are indexed from 1, so the count is also the index of the top one. The form is
  // popped while its level is still counted, then the level is dropped.
  while (k.controlLevelCount > runningLevel(g).controlBase) {
    if (isMenuFrame(k.controlLevels[static_cast<size_t>(k.controlLevelCount)].kind)) popMenuForm(g);
    --k.controlLevelCount;
  }
}

void closeTopMenuFrame(EngineGlobals& g) {
  const ControlStack& k = g.interpreter.control;
  if (k.controlLevelCount < 1) return;
  // The control level itself stays on the stack; dropping it is left to the caller.
  if (isMenuFrame(k.controlLevels[static_cast<size_t>(k.controlLevelCount)].kind)) popMenuForm(g);
}

void checkMenuLevelsClosed(EngineGlobals& g) {
  if (textScreen().formLevel <= 0) return;
  writeLine(g.output, "**Internal menu level error");
  popMenuForm(g);
}

void resumeAfterMenu(EngineGlobals& g) {
  const ControlStack& k = g.interpreter.control;
  if (k.controlLevelCount <= runningLevel(g).controlBase) return;
  const ControlLevel& top = k.controlLevels[static_cast<size_t>(k.controlLevelCount)];
  // Where ENDMENu was reached, unless the form must be drawn again (or the
  // end was never reached): then where the block began.
  const MenuForm* form = currentForm(textScreen());
  // Having no current form counts as needing a redraw, which leads back to the start of the block.
  const bool redraw = form == nullptr || form->redrawState != 0;
  const int32_t position = redraw || !reachedEnd(top) ? top.start : top.end;
  if (levelProgramText(g, g.interpreter.calls.executionLevel) != nullptr) {
    repositionTextFile(g, position / 256, position % 256);
  } else {
    // A compiled program's position is used as it stands, without splitting.
    runningLevel(g).position = position;
  }
}

void abandonMenuBlock(EngineGlobals& g) {
  ControlStack& k = g.interpreter.control;
  // No block of the running level is open, so there is no position to move and no control level to
  // drop, just the form.
  if (k.controlLevelCount <= runningLevel(g).controlBase) {
    popMenuForm(g);
    return;
  }
  const ControlLevel& top = k.controlLevels[static_cast<size_t>(k.controlLevelCount)];
  // If ENDMENu was not reached, the place after it is unknown and the running position is left
  // alone.
  if (reachedEnd(top)) {
    if (levelProgramText(g, g.interpreter.calls.executionLevel) != nullptr) {
      // Column 256 lies beyond the 0..255 that a packed position can hold, so reading goes on past
      // the ENDMENu found there.
      repositionTextFile(g, top.end / 256, 256);
    } else {
      runningLevel(g).position = top.end + 1;
    }
  }
  popMenuForm(g);
  --k.controlLevelCount;
}

bool runMenuReadChoice(EngineGlobals& g, uint8_t& stop) {
  stop = 0;
  // The put-aside line must be back before its text is copied into the command below.
  restoreCommandLineText();
  clearCommandState(g);
  // Done before the command runs, so a position that the command itself sets is not overwritten.
  resumeAfterMenu(g);
  const IcodeServices& services = runningServices(currentWorkspace()).icode;
  if (services.compileAndRunLine == nullptr) {
    g.statusCode.set(status::UICSYS);
  } else {
    // The text starts at index 1 of the line buffer. A negative length is raised to 0, since as a
    // size_t it would become huge.
    g.parsed.commandText.assign(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
    g.interpreter.currentOpcode = 0;
    services.compileAndRunLine(g, kCommandTextKind, true, stop);
  }
  ControlStack& k = g.interpreter.control;
  // The command may have closed the block, so the kind is changed only if a level above the base
  // remains. This happens after a failure too.
  if (k.controlLevelCount > runningLevel(g).controlBase) {
    k.controlLevels[static_cast<size_t>(k.controlLevelCount)].kind = kMenuShownBlock;
  }
  if (g.statusCode.isBlank()) return true;
  clearCommandState(g);
  TextScreen& s = textScreen();
  std::copy(g.statusCode.text.begin(), g.statusCode.text.end(), s.exitCode.begin());
  g.statusCode.clear();
  // On failure the caller gets false with stop at 0, whatever the command had set.
  stop = 0;
  return false;
}

void deleteLevelPullDowns(EngineGlobals& g) {
  const CallLevels& c = g.interpreter.calls;
  const int keep = c.levelRecords[static_cast<size_t>(std::max<int16_t>(c.inputLevel, 0))].inputLevelValue;
  PullDownRegistry& r = pullDownMenus();
  // Walking down from the newest keeps the lower indexes valid while menus are deleted. With 6
  // registered and 3 kept, indexes 5 and 4 are tried; index 0 is out of reach even when the kept
  // number is negative.
  for (int i = r.count - 1; i > keep && i >= 1; --i) {
    const PullDownMenu& menu = *r.menus[static_cast<size_t>(i)];
    // The name is copied first because it belongs to the menu being deleted.
    if (menu.state == kPullDownComplete) deletePullDown(r, std::string(menu.name));
  }
}

}  // namespace engine
