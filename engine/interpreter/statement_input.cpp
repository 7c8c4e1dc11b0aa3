// Statement input and the interpreted block statements of command-text files.
#include "engine/interpreter/statement_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/command_params/parsed_command.h"
#include "engine/compiler/compiled_lines.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/expressions/expression_tree.h"
#include "engine/expressions/icode_ops.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/interpreter/program_variables.h"
#include "engine/session/menu_buttons.h"
#include "engine/session/menu_focus.h"
#include "engine/session/display_settings.h"
#include "engine/session/text_screen.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/interpreter/statement_index.h"
#include "engine/interpreter/translated_statements.h"
#include "engine/parser/statement.h"
#include "engine/parser/word_checks.h"
#include "engine/session/text_screen.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int32_t kExecute = 0;        // statements execute
constexpr int32_t kSkipToElse = 1;     // skip to ELSe/ENDIf/RECover
constexpr int32_t kSkipBlock = 2;      // skip a whole block
constexpr int32_t kRereadToLabel = 3;  // re-read up to a label behind
constexpr int32_t kSearchLabel = 4;    // search a label ahead
constexpr int32_t kTryInRecover = 299;

ControlStack& control(EngineGlobals& g) { return g.interpreter.control; }
int32_t& skipState(EngineGlobals& g) { return g.interpreter.control.labelSearchState; }

std::string_view argumentText(const EngineGlobals& g) {
  if (g.argumentStart <= 0 || g.argumentStart > g.lineLength) return {};
  return std::string_view(&g.commandLine[static_cast<size_t>(g.argumentStart)],
                          static_cast<size_t>(g.lineLength - g.argumentStart + 1));
}

bool levelHasBlock(EngineGlobals& g) { return control(g).controlLevelCount > runningLevel(g).controlBase; }
ControlLevel& innermost(EngineGlobals& g) {
  return control(g).controlLevels[static_cast<size_t>(control(g).controlLevelCount)];
}

void blockEndError(EngineGlobals& g, CommandCode code) {
  switch (code) {
    case kCmdElse: g.statusCode.set(status::AAELSE); break;
    case kCmdEndIf:
    case kCmdIf: g.statusCode.set(status::AENDIF); break;
    case kCmdEndTry:
    case kCmdTry: g.statusCode.set(status::AENDTR); break;
    case kCmdRecover: g.statusCode.set(status::ARECOV); break;
    default: g.statusCode.set(status::AMTITL); break;
  }
}

// Checks that the innermost block of the level has the expected kind; on
// success restores the label count and refuses text after the statement.
bool closeBlock(EngineGlobals& g, int32_t expected) {
  if (!levelHasBlock(g)) {
    blockEndError(g, expected == kTryInRecover ? kCmdRecover : expected);
    return false;
  }
  ControlLevel& block = innermost(g);
  const bool matches = block.kind == expected || (expected == kCmdAction && block.kind == kCmdPreaction);
  if (!matches) {
    blockEndError(g, g.commandCode);
    return false;
  }
  control(g).labelCount = block.savedLabelCount;
  if (g.argumentStart > 0) {
    g.errorColumn = g.argumentStart;
    g.statusCode.set(status::UIDSUR);
    return false;
  }
  return true;
}

// The workspace's rebuild flag as the block saved it (set when above 0).
void restoreRebuildFlag(const ControlLevel& block) {
  if (EngineContext* ws = currentWorkspace()) ws->rebuilding = block.savedRebuildFlag > 0 ? 1 : 0;
}

void popBlock(EngineGlobals& g) {
  if (control(g).controlLevelCount > 0) --control(g).controlLevelCount;
}

bool pushBlock(EngineGlobals& g) {
  ControlStack& k = control(g);
  if (k.controlLevelCount >= kMaxControlLevels) {
    g.statusCode.set(status::ACTLEV);
    return false;
  }
  ControlLevel& block = k.controlLevels[static_cast<size_t>(++k.controlLevelCount)];
  block = ControlLevel{};
  block.kind = g.commandCode;
  block.savedErrorCodeCount = k.errorCodeCount;
  block.savedLabelCount = k.labelCount;
  const EngineContext* ws = currentWorkspace();
  block.savedRebuildFlag = ws != nullptr ? ws->rebuilding : 0;
  block.state = skipState(g) == kRereadToLabel ? kExecute : skipState(g);
  block.line = g.interpreter.calls.errorLine;
  if (skipState(g) == kSearchLabel) skipState(g) = kSkipBlock;
  return true;
}

// Evaluates a text as an expression of the kind (a number or a condition)
// and pops the value.
bool evaluateNumber(EngineGlobals& g, std::string_view text, int kind, float& value) {
  const IcodeServices& services = runningServices(currentWorkspace()).icode;
  if (services.compileAndRunText == nullptr) {
    g.statusCode.set(status::UICSYS);
    return false;
  }
  const int16_t before = g.parsed.numberCount;
  services.compileAndRunText(g, text, kind);
  if (!g.statusCode.isBlank()) return false;
  if (g.parsed.numberCount <= before) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  value = g.parsed.numbers[static_cast<size_t>(g.parsed.numberCount)];
  g.parsed.numberCount = before;
  return true;
}

void defineLabel(EngineGlobals& g) {
  const std::string_view text = argumentText(g);
  if (text.empty()) return (void)g.statusCode.set(status::UIDMIS);
  size_t end = 0;
  long n = 0;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
    n = std::min(n * 10 + (text[end] - '0'), 100000L);
    ++end;
  }
  if (end == 0) return (void)g.statusCode.set(status::UIDMIS);
  while (end < text.size() && text[end] == ' ') ++end;
  if (end < text.size()) return (void)g.statusCode.set(status::UIDSUR);
  if (n >= 32768) return (void)g.statusCode.set(status::UIDVAL);
  ControlStack& k = control(g);
  if (k.labelCount >= kMaxLabels) return (void)g.statusCode.set(status::ALBLEV);
  ++k.labelCount;
  k.labels[static_cast<size_t>(k.labelCount)] = static_cast<int16_t>(n);
  k.labelLines[static_cast<size_t>(k.labelCount)] = g.interpreter.calls.errorLine;
}

void labelStatement(EngineGlobals& g) {
  const int32_t state = skipState(g);
  if (state != kExecute && state != kRereadToLabel && state != kSearchLabel) return;
  defineLabel(g);
  if (!g.statusCode.isBlank() || (state != kRereadToLabel && state != kSearchLabel)) return;
  const ControlStack& k = control(g);
  if (k.labels[static_cast<size_t>(k.labelCount)] != k.labelSearchLabel) return;
  if (state == kSearchLabel || g.interpreter.calls.errorLine == k.labelSearchLine) skipState(g) = kExecute;
}

void gotoStatement(EngineGlobals& g) {
  if (skipState(g) != kExecute) return;
  // A jump asks for the user's interrupt, as the jumps of a compiled program
  // do: a loop of statements that the statement input runs by itself never
  // comes back to the dispatcher, which would see it.
  if (const auto poll = runningServices(currentWorkspace()).icode.pollInterrupt) poll();
  if (workspaceGlobals().interruptRequested) return (void)g.statusCode.set(status::ZZSTOP);
  const std::string_view text = argumentText(g);
  if (text.empty()) return (void)g.statusCode.set(status::UIDMIS);
  float value = 0.0f;
  if (!evaluateNumber(g, text, expr::kNumber, value)) return;
  g.parsed.numberCount = 0;
  int label = 0;
  if (!labelOfJumpValue(value, label)) return (void)g.statusCode.set(status::UIDVAL);
  ControlStack& k = control(g);
  k.labelSearchLabel = static_cast<int16_t>(label);
  LevelRecord& level = runningLevel(g);
  for (int i = level.labelBase + 1; i <= k.labelCount; ++i) {
    if (k.labels[static_cast<size_t>(i)] != k.labelSearchLabel) continue;
    k.controlLevelCount = level.controlBase;
    k.labelCount = level.labelBase;
    k.errorCodeCount = level.errorCodeBase;
    k.labelSearchLine = k.labelLines[static_cast<size_t>(i)];
    skipState(g) = kRereadToLabel;
    if (level.callType < kCallAction) {
      repositionTextFile(g, 0, 0);
    } else {
      repositionTextFile(g, level.codeStart / 256, 255);
    }
    return;
  }
  k.labelSearchLine = g.interpreter.calls.errorLine;
  skipState(g) = kSearchLabel;
}

void ifStatement(EngineGlobals& g) {
  if (!pushBlock(g)) return;
  if (skipState(g) != kExecute) {
    if (skipState(g) != kRereadToLabel) skipState(g) = kSkipBlock;
    return;
  }
  const std::string_view text = argumentText(g);
  if (text.empty()) return (void)g.statusCode.set(status::UIDMIS);
  float value = 0.0f;
  if (!evaluateNumber(g, text, expr::kLogical, value)) return;
  if (value == 0.0f) skipState(g) = kSkipToElse;
}

// The second half of ELSe and RECover: which part runs next.
void switchPart(EngineGlobals& g, bool recover) {
  ControlLevel& block = innermost(g);
  control(g).errorCodeCount = block.savedErrorCodeCount;
  int32_t& state = skipState(g);
  if (state == kSkipToElse) {
    state = kExecute;
    if (recover) restoreRebuildFlag(block);  // an error was caught
  } else if (state == kExecute) {
    state = kSkipBlock;
  } else if (state == kSearchLabel) {
    block.state = kSearchLabel;
    state = kSkipBlock;
  }
}

void elseStatement(EngineGlobals& g) {
  if (!closeBlock(g, kCmdIf)) return;
  switchPart(g, false);
}

void recoverStatement(EngineGlobals& g) {
  const bool ok = closeBlock(g, kCmdTry);
  // Marked also when the check failed, so that the TRY no longer catches.
  if (levelHasBlock(g)) innermost(g).kind = kTryInRecover;
  if (ok) switchPart(g, true);
}

// ENDIf and the ends of ACTion, ASSist, MINIt and DEFSUBrout blocks.
void endBlock(EngineGlobals& g, int32_t expected, bool& ready) {
  if (!closeBlock(g, expected)) {
    if (g.commandCode == kCmdEndIf || levelHasBlock(g)) return;
    // The end of an action or subroutine called as a level.
    g.statusCode.clear();
    ready = true;
    popCallLevel(g, true);
    return;
  }
  if (skipState(g) != kRereadToLabel && skipState(g) != kSearchLabel) skipState(g) = innermost(g).state;
  if (g.commandCode != kCmdEndIf && skipState(g) == kExecute) restoreRebuildFlag(innermost(g));
  popBlock(g);
}

void endTryStatement(EngineGlobals& g) {
  if (!closeBlock(g, kTryInRecover)) {
    g.statusCode.clear();
    if (!closeBlock(g, kCmdTry)) return;
  }
  if (skipState(g) != kRereadToLabel && skipState(g) != kSearchLabel) skipState(g) = innermost(g).state;
  control(g).errorCodeCount = innermost(g).savedErrorCodeCount;
  if (skipState(g) == kExecute) restoreRebuildFlag(innermost(g));
  popBlock(g);
}

void tryStatement(EngineGlobals& g) {
  if (!pushBlock(g)) return;
  // Inside a TRY nothing is worked round as during a rebuild: errors reach
  // the block.
  if (EngineContext* ws = currentWorkspace()) ws->rebuilding = 0;
  if (skipState(g) != kExecute && skipState(g) != kRereadToLabel) {
    skipState(g) = kSkipBlock;
    return;
  }
  ControlStack& k = control(g);
  const std::string_view text = argumentText(g);
  size_t i = 0;
  while (i < text.size() && g.statusCode.isBlank()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    const std::string_view word = text.substr(i, end - i);
    i = end;
    if (word.size() != 6) {
      g.statusCode.set(status::UIEINV);
    } else if (k.errorCodeCount >= kMaxErrorCodes) {
      g.statusCode.set(status::AERLEV);
    } else {
      auto& code = k.errorCodes[static_cast<size_t>(++k.errorCodeCount)];
      std::copy(word.begin(), word.end(), code.begin());
      checkErrorCodePattern(std::span<char, 6>(code.data(), 6), g.statusCode);
    }
  }
  if (!g.statusCode.isBlank()) popBlock(g);
}

// Whether word is the keyword or an abbreviation of it that keeps its
// capitals (REP .. REPRINT for "REPrint"), in any case.
bool isKeywordWord(std::string_view word, std::string_view keyword) {
  size_t capitals = 0;
  while (capitals < keyword.size() && std::isupper(static_cast<unsigned char>(keyword[capitals]))) ++capitals;
  if (word.size() < capitals || word.size() > keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) != std::toupper(static_cast<unsigned char>(keyword[i]))) {
      return false;
    }
  }
  return true;
}

// The word after ACTion, ASSist, MINIt or PREACTION that names how the menu
// runs the block (REPrint, UPDate, PULldown) becomes the statement's option;
// what follows it is the statement's argument.
std::string_view takeBlockOption(EngineGlobals& g, std::string_view text) {
  struct Word {
    const char* keyword;
    int option;
  };
  static constexpr Word kWords[] = {{"REPrint", 216}, {"UPDate", 280}, {"PULldown", 208}};
  g.parsed.present.reset();
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first);
  const size_t end = std::min(text.find(' '), text.size());
  for (const Word& w : kWords) {
    if (!isKeywordWord(text.substr(0, end), w.keyword)) continue;
    g.parsed.present.set(static_cast<size_t>(w.option));
    text = text.substr(end);
    const size_t rest = text.find_first_not_of(' ');
    return rest == std::string_view::npos ? std::string_view{} : text.substr(rest);
  }
  return text;
}

// Opens a block read in sequence: skipped when the file is skipping, else
// handed on to the dispatcher and then skipped (the menu or GOSUB runs it).
void openSequentialBlock(EngineGlobals& g, bool& ready) {
  if (!pushBlock(g)) return;
  if (skipState(g) != kExecute) {
    if (skipState(g) != kRereadToLabel) skipState(g) = kSkipBlock;
    return;
  }
  ready = true;
  skipState(g) = kSkipToElse;
}

bool runMenuLine(EngineGlobals& g, uint8_t& stop);

// DEFSUBrout: the line is run up to its command, which the dispatcher then
// runs (the subroutine joins the level's list); its block is skipped.
void subroutineBegin(EngineGlobals& g, bool& ready) {
  if (skipState(g) == kExecute) {
    uint8_t stop = 0;
    if (!runMenuLine(g, stop)) return;
    g.interpreter.currentOpcode = stop ? int16_t{0} : kOpcodeEnded;
  }
  openSequentialBlock(g, ready);
}

// ACTion, ASSist, DEFSUBrout, MINIt, PREACTION: a block read in sequence is
// not executed (a menu runs it later); with an argument the statement is a
// command of its own, handed on to the dispatcher. DEFSUBrout's line (the
// subroutine's name) is compiled and run first: a line that does not compile
// opens no block and its error stands. A skipped DEFSUBrout is not compiled,
// so that a skipped line's errors do not count, but still opens its block.
void blockBegin(EngineGlobals& g, bool& ready) {
  if (g.commandCode == kCmdDefineSubroutine) return subroutineBegin(g, ready);
  const std::string_view argument = takeBlockOption(g, argumentText(g));
  if (argument.find_first_not_of(' ') != std::string_view::npos) {
    if (skipState(g) != kExecute) return;
    // The dispatcher reads the argument from the line itself.
    ready = true;
    g.interpreter.currentOpcode = 0;
    return;
  }
  openSequentialBlock(g, ready);
}

bool isMenuBlock(int32_t kind) {
  return kind == kMenuDefinitionBlock || kind == kMenuShownBlock || kind == kReadBlock;
}

// Compiles and runs a menu or subroutine statement's line so that its
// arguments are read; stop tells whether it stopped on its command
// instruction.
bool runMenuLine(EngineGlobals& g, uint8_t& stop) {
  stop = 0;
  const auto compileAndRunLine = runningServices(currentWorkspace()).icode.compileAndRunLine;
  if (compileAndRunLine == nullptr) {
    g.statusCode.set(status::UICSYS);
    return false;
  }
  g.parsed.commandText.assign(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
  compileAndRunLine(g, kCommandTextKind, true, stop);
  return g.statusCode.isBlank();
}

// MTITle: begins a menu definition (a block whose start is this line) and
// opens its form. Read again while its menu is open (the menu resumes at its
// title), the line is only run.
void menuTitleStatement(EngineGlobals& g) {
  const int32_t here = static_cast<int32_t>(g.interpreter.calls.errorLine) * 256;
  uint8_t stop = 0;
  if (textScreen().formLevel > 0) {
    if (levelHasBlock(g) && isMenuBlock(innermost(g).kind)) {
      if (innermost(g).kind == kMenuDefinitionBlock && innermost(g).start != here) {
        return (void)g.statusCode.set(status::AENDME);
      }
      (void)runMenuLine(g, stop);
      return;
    }
    if (!levelHasBlock(g)) {
      const ControlStack& k = control(g);
      for (int i = 1; i <= k.controlLevelCount; ++i) {
        if (k.controlLevels[static_cast<size_t>(i)].kind == kMenuDefinitionBlock) {
          return (void)g.statusCode.set(status::AENDME);
        }
      }
    }
  }
  if (!pushBlock(g)) return;
  innermost(g).start = here;
  if (skipState(g) != kExecute) return;
  if (!runMenuLine(g, stop) || !pushMenuForm(g)) return popBlock(g);
  initMenuForm(g);
}

// ENDMENu: ends a menu definition; the statement is then handed on, and the
// menu is shown while its block stays open.
void endMenuStatement(EngineGlobals& g, bool& ready) {
  if (skipState(g) != kExecute) {
    if (levelHasBlock(g)) popBlock(g);
    return;
  }
  uint8_t stop = 0;
  if (!runMenuLine(g, stop)) return;
  // Handed on to the dispatcher whether or not the line held options.
  ready = true;
  g.commandCode = kCmdEndMenu;
  g.interpreter.currentOpcode = 0;
  if (!levelHasBlock(g)) return (void)g.statusCode.set(status::ABFORM);
  ControlLevel& block = innermost(g);
  TextScreen& screen = textScreen();
  MenuForm* form = currentForm(screen);
  // Key codes the line left on the number stack become the form's buttons.
  if (form != nullptr && g.parsed.numberCount > 0) addKeyButtons(g, screen);
  control(g).labelCount = block.savedLabelCount;
  if (g.statusCode.isBlank()) switch (block.kind) {
    case kCmdAction:
    case kMenuShownBlock:
      // A form asked to be shown again is defined anew, its pending choice
      // applied while it waits for a choice.
      block.kind = form != nullptr && form->reshow != 0 ? kMenuDefinitionBlock : kMenuFinishedBlock;
      if (form != nullptr && form->reshow != 0 && form->formState == kFormWaiting) applyPendingChoice(screen, *form);
      break;
    case kMenuDefinitionBlock:
      block.kind = kMenuFinishedBlock;
      block.end = static_cast<int32_t>(g.interpreter.calls.errorLine) * 256;
      // A form without entries (its statements made none) keeps no focus.
      if (form != nullptr && form->entryCount > 0 && chooseFocusEntry(screen, *form, g.statusCode)) {
        form->complete = 1;
      }
      break;
    case kReadBlock: {
      // The read command runs; a command it stops on goes to the dispatcher.
      uint8_t readStop = 0;
      (void)runMenuReadChoice(g, readStop);
      if (readStop == 0) g.commandCode = kCmdEndMenu;
      break;
    }
    default:
      g.statusCode.set(status::ABFORM);
      break;
  }
  if (g.statusCode.isBlank()) return;
  resumeAfterMenu(g);
  popBlock(g);
}

void blockStatement(EngineGlobals& g, bool& ready) {
  switch (g.commandCode) {
    case kCmdIf: return ifStatement(g);
    case kCmdElse: return elseStatement(g);
    case kCmdRecover: return recoverStatement(g);
    case kCmdEndIf: return endBlock(g, kCmdIf, ready);
    case kCmdEndAction: return endBlock(g, kCmdAction, ready);
    case kCmdEndAssist: return endBlock(g, kCmdAssist, ready);
    case kCmdEndInit: return endBlock(g, kCmdMinit, ready);
    case kCmdEndSubroutine: return endBlock(g, kCmdDefineSubroutine, ready);
    case kCmdEndTry: return endTryStatement(g);
    case kCmdTry: return tryStatement(g);
    case kCmdMenuTitle: return menuTitleStatement(g);
    case kCmdEndMenu: return endMenuStatement(g, ready);
    default: return blockBegin(g, ready);
  }
}

// Whether command tracing writes the statement being read.
bool isTraced(const EngineGlobals& g) {
  const TraceSwitches& t = g.interpreter.trace;
  const CommandCode code = g.commandCode;
  return t.traceCommands && code >= 0 && code <= kNoCommand && t.tracedCommands.test(static_cast<size_t>(code));
}

// A level ends: its statement is marked ready and the caller resumes.
void endLevel(EngineGlobals& g, bool& ready) {
  ready = true;
  // One level is unwound: back at typed input, a menu form its programs
  // left open is closed and reported.
  unwindCallLevels(g, false, false, false);
  g.interpreter.currentOpcode = kOpcodeEnded;
}

void compiledStatement(EngineGlobals& g, bool& ready) {
  LevelRecord& level = runningLevel(g);
  runIcode(level.fileCode, level.codeStart, level.position, 0);
  if (g.interpreter.currentOpcode == kOpcodeEnded) endLevel(g, ready);
}

// Runs one non-block line of a text file: its macro calls are expanded, and
// a line that needs run-time substitution is compiled when it runs. The whole
// line ran when it did not stop on a command instruction.
void commandStatement(EngineGlobals& g) {
  const IcodeServices& services = runningServices(currentWorkspace()).icode;
  if (services.compileAndRunLine == nullptr) return (void)g.statusCode.set(status::UICSYS);
  if (services.expandCommandMacros != nullptr && !g.interpreter.macroList.empty()) services.expandCommandMacros(g);
  g.parsed.commandText.assign(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
  g.interpreter.currentOpcode = 0;
  uint8_t stop = 0;
  services.compileAndRunLine(g, kCommandTextKind, true, stop);
  if (!stop) g.interpreter.currentOpcode = kOpcodeEnded;
}

// --- statements run from their translations ------------------------------------

// Whether statements may run from their translations now: nothing traces
// them, no macro or file context changes what they read, the compiler would
// compile them as it did, and the file is executing.
bool translationsHold(EngineGlobals& g) {
  const InterpreterState& in = g.interpreter;
  const IcodeServices& services = runningServices(currentWorkspace()).icode;
  return services.compileAndRunText != nullptr && services.compileAndRunText == services.translatedText &&
         services.compileAndRunLine != nullptr && services.compileAndRunLine == services.translatedLine &&
         !in.trace.traceCommands && !variableGlobals().assignmentTrace && in.macroList.empty() &&
         in.fileContextName.empty() && in.systemVariables.pendingSystemVariableCount == 0 && g.statusCode.isBlank() &&
         skipState(g) == kExecute && compilesPlainly(icodeCompiler(), expr::kLogical);
}

// A statement run as before so that its translation can be made from what it
// compiled and left.
struct Capture {
  TranslationSlot* slot = nullptr;
  StatementPlace place;
  int16_t entryScan = 0;
  platform::StatusWord entryStatus;
  std::vector<uint8_t> code;
};

bool beginCapture(EngineGlobals& g, ProgramText* t, Capture& c, bool compiles) {
  if (t == nullptr) return false;
  c.place = readerPlace(*t);
  c.slot = translationSlot(*t, c.place);
  if (c.slot == nullptr || c.slot->state != TranslationSlot::kUntried || !translationsHold(g)) return false;
  c.entryScan = g.scanPosition;
  c.entryStatus = g.statusCode;
  if (compiles) compiledCodeCapture() = &c.code;
  return true;
}

// A line that stopped on its command: a GOSUB whose code holds the one text
// of its name and nothing else becomes the call of that name, cased as the
// call cases it.
bool translateGosub(EngineGlobals& g, std::span<const uint8_t> code, TranslatedStatement& form) {
  const OptionPresentSet& present = g.parsed.present;
  if (g.commandCode != kCmdGosub || present.count() != 1 || !present.test(kLeadingArgument) ||
      parameterSlot(g, kLeadingArgument).textCount != 1) {
    return false;
  }
  const int command = icode::opcodeEntry(icode::kCommandEntryBase + kCmdGosub);
  bool commandSeen = false;
  size_t at = 0;
  while (at < code.size()) {
    int op = 0;
    const uint8_t* operands = nullptr;
    if (!takeInstruction(code, at, op, operands)) return false;
    if (op == icode::kEnd) break;
    if (op == command) {
      commandSeen = true;
    } else if (op != 0 && op != icode::kText && op != icode::kTextMore && op != icode::kLeadingArgumentEnd) {
      return false;
    }
  }
  if (!commandSeen) return false;
  form.kind = TranslatedKind::kGosub;
  getTextParamCasedString(g, kLeadingArgument, form.subroutine);
  return true;
}

// ENDSUBrout met while executing: its translation ends the level of a
// subroutine called by GOSUB when it runs there with no block open. Made
// before it runs, as the level it ends takes its reader with it.
void translateEndSubroutine(EngineGlobals& g, ProgramText* t) {
  Capture c;
  if (!beginCapture(g, t, c, false)) return;
  auto form = std::make_unique<TranslatedStatement>();
  form->kind = TranslatedKind::kEndSubroutine;
  c.slot->form = std::move(form);
  c.slot->state = TranslationSlot::kMade;
}

// After the statement ran: its translation when it ran whole and compiled to
// code a translation holds.
void finishCapture(EngineGlobals& g, ProgramText& t, Capture& c, TranslatedKind kind) {
  compiledCodeCapture() = nullptr;
  if (!g.statusCode.isBlank()) return;
  const IcodeServices& services = runningServices(currentWorkspace()).icode;
  auto form = std::make_unique<TranslatedStatement>();
  form->kind = kind;
  form->compiles = kind != TranslatedKind::kLabel;
  bool made = true;
  switch (kind) {
    case TranslatedKind::kSet:
      // A line that stops on a command for the dispatcher is translated only
      // when the command is a GOSUB of a constant name.
      made = g.interpreter.currentOpcode == kOpcodeEnded
                 ? translateNumberCode(c.code, true, services, form->code)
                 : translateGosub(g, c.code, *form);
      form->commandText = g.parsed.commandText;
      break;
    case TranslatedKind::kIf:
      made = translateNumberCode(c.code, false, services, form->code);
      break;
    case TranslatedKind::kGoto: {
      // A jump back to a label of constant number; a jump ahead is tried
      // again when it runs again.
      if (skipState(g) != kRereadToLabel) return;
      int label = 0;
      made = translateNumberCode(c.code, false, services, form->code) && form->code.steps.size() == 1 &&
             form->code.steps[0].op == NumberStep::kConstant &&
             labelOfJumpValue(form->code.steps[0].value, label);
      form->label = static_cast<int16_t>(label);
      break;
    }
    case TranslatedKind::kLabel:
      made = constantLabel(argumentText(g), form->label);
      break;
    case TranslatedKind::kGosub:
    case TranslatedKind::kEndSubroutine:
      made = false;  // made from a SET's capture and before the statement runs
      break;
  }
  if (!made) {
    c.slot->state = TranslationSlot::kRefused;
    return;
  }
  const EngineDisplaySettings& settings = engineDisplaySettings();
  form->fractionSeparator = settings.fractionSeparator;
  form->twentiethsMode = settings.twentiethsMode;
  form->entryScan = c.entryScan;
  form->entryStatus = c.entryStatus;
  takeSnapshot(g, 0, form->after);
  form->next = placeAfter(t, c.place);
  form->nextSlot = translationSlot(t, form->next);
  c.slot->form = std::move(form);
  c.slot->state = TranslationSlot::kMade;
}

// The way back to the label at `line`, read again as the reader reads it up
// to a label behind: known when every statement from the program's start up
// to it is a command (passed), a LABel of constant number outside blocks
// (defined again) or part of a well-formed DEFSUBrout or IF block without
// labels (its blocks opened and closed, nothing run); the label itself stands
// outside blocks.
bool planJumpBack(ProgramText& t, TranslatedStatement& s, int16_t line) {
  s.rereadLine = line;
  s.rereadKnown = false;
  s.rereadLabels.clear();
  s.rereadDepth = 0;
  std::vector<CommandCode> open;
  for (StatementPlace p = firstPlace(t); p.valid(); p = placeAfter(t, p)) {
    CommandCode code = kNoCommand;
    std::string_view argument;
    if (!statementWord(t, p, code, argument)) return false;
    if (!isBlockStatement(code)) continue;
    if (code == kCmdDefineSubroutine || code == kCmdIf) {
      open.push_back(code);
      s.rereadDepth = std::max(s.rereadDepth, static_cast<int16_t>(open.size()));
      continue;
    }
    if (code == kCmdElse || code == kCmdEndIf || code == kCmdEndSubroutine) {
      // Closing a block refuses text after the statement.
      const CommandCode opens = code == kCmdEndSubroutine ? kCmdDefineSubroutine : kCmdIf;
      if (!argument.empty() || open.empty() || open.back() != opens) return false;
      if (code != kCmdElse) open.pop_back();
      continue;
    }
    int16_t label = 0;
    if (code != kCmdLabel || !open.empty() || !constantLabel(argument, label)) return false;
    s.rereadLabels.emplace_back(label, static_cast<int16_t>(p.line + 1));
    if (label == s.label && p.line + 1 == line) {
      s.rereadKnown = true;
      s.rereadLabel = p;
      s.resume = placeAfter(t, p);
      s.resumeSlot = translationSlot(t, s.resume);
      return true;
    }
  }
  return false;
}

// A GOTo back to a label defined before: the jump gotoStatement makes and the
// reading again up to the label, done at once. False, with nothing done,
// when it is not known so. The user's interrupt is asked for as the jump
// asks for it; `scopeKept` tells that the variables' tables and scope are
// still those of the run (what answers the interrupt may change them).
bool jumpBack(EngineGlobals& g, ProgramText& t, TranslatedStatement& s, const CellScope& scope, bool& scopeKept) {
  const LevelRecord& level = runningLevel(g);
  if (level.callType >= kCallAction) return false;
  ControlStack& k = control(g);
  int found = 0;
  for (int i = level.labelBase + 1; i <= k.labelCount; ++i) {
    if (k.labels[static_cast<size_t>(i)] == s.label) {
      found = i;
      break;
    }
  }
  if (found == 0) return false;
  const int16_t line = k.labelLines[static_cast<size_t>(found)];
  if (s.rereadLine != line) (void)planJumpBack(t, s, line);
  if (!s.rereadKnown) return false;
  if (level.labelBase + static_cast<int>(s.rereadLabels.size()) > kMaxLabels) return false;
  if (level.controlBase + s.rereadDepth > kMaxControlLevels) return false;
  if (scope.services->pollInterrupt) {
    scope.services->pollInterrupt();
    scopeKept = currentWorkspace() != nullptr && cellScopeHolds(scope, currentWorkspace()->variables.store);
  }
  if (workspaceGlobals().interruptRequested) return false;  // the statement runs as before and stops
  g.parsed.numberCount = 0;
  k.labelSearchLabel = s.label;
  k.controlLevelCount = level.controlBase;
  k.labelCount = level.labelBase;
  k.errorCodeCount = level.errorCodeBase;
  k.labelSearchLine = line;
  for (const auto& [label, at] : s.rereadLabels) {
    ++k.labelCount;
    k.labels[static_cast<size_t>(k.labelCount)] = label;
    k.labelLines[static_cast<size_t>(k.labelCount)] = at;
  }
  skipState(g) = kExecute;
  return true;
}

// Where a run of translated statements stands: the last statement taken, the
// last that compiled (and whether it was the last taken) and the last SET.
struct RunPlace {
  StatementPlace last;
  const TranslatedStatement* lastCompiled = nullptr;
  const TranslatedStatement* lastSet = nullptr;
  bool endsCompiled = false;
};

// Leaves the reader, the parser record and the level as reading and running
// the statements of the run up to its last would have left them.
void settleRun(EngineGlobals& g, ProgramText& t, const RunPlace& r) {
  takeStatementAt(g, t, r.last);
  if (r.endsCompiled) {
    replaySnapshot(g, r.lastCompiled->after);
  } else if (r.lastCompiled != nullptr) {
    g.scanPosition = r.lastCompiled->after.scanPosition;
    g.statusCode = r.lastCompiled->after.status;
  }
  if (r.lastSet != nullptr) g.parsed.commandText = r.lastSet->commandText;
  LevelRecord& running = runningLevel(g);
  running.position = (static_cast<int32_t>(g.interpreter.calls.errorLine) << 16) | (running.position & 0xFFFF);
  g.interpreter.currentOpcode = kOpcodeEnded;
}

// What the statement runner does once a statement is done, before the next.
void endOfStatement(EngineGlobals& g) {
  clearCommandState(g);
  g.interpreter.names.nameSlotCount = 0;
}

// The GOSUB at `at`, read and compiled up to its command, as the dispatcher
// runs it. The run is settled on it only as far as the call reads it: the
// caller's reader after the statement (where the caller resumes), the
// statement's place, and the scan and status its compilation left. The rest
// of the record the statement left (its line, its word) is written only where
// the run ends in the subroutine before it takes a statement (settleCall).
// False with the call's status when the level is not pushed, the run then
// settled whole and the statement ending as its command failed.
bool callSubroutine(EngineGlobals& g, ProgramText& t, RunPlace& run, StatementPlace at, const TranslatedStatement& s) {
  placeReaderAt(t, at);
  g.interpreter.calls.errorLine = static_cast<int16_t>(at.line + 1);
  g.errorColumn = s.after.errorColumn;
  g.scanPosition = s.after.scanPosition;
  g.statusCode = s.after.status;
  g.commandCode = s.after.commandCode;
  LevelRecord& running = runningLevel(g);
  running.position = (static_cast<int32_t>(g.interpreter.calls.errorLine) << 16) | (running.position & 0xFFFF);
  g.interpreter.currentOpcode = kOpcodeEnded;
  std::string name = s.subroutine;
  if (!pushCallLevel(g, kCallGosub, name, 0)) {
    const platform::StatusWord failed = g.statusCode;
    run.last = at;
    run.endsCompiled = true;
    run.lastCompiled = &s;
    run.lastSet = nullptr;
    settleRun(g, t, run);
    g.statusCode = failed;
    g.interpreter.currentOpcode = 0;
    g.parsed.commandText = s.commandText;
    return false;
  }
  endOfStatement(g);
  return true;
}

// What the call left in the record that callSubroutine did not write, for a
// run that ends in the subroutine before taking a statement there.
void settleCall(EngineGlobals& g, const TranslatedStatement& call) {
  replaySnapshot(g, call.after);
  endOfStatement(g);
}

// The ENDSUBrout at `at` ending the level of the subroutine, as the statement
// input ends it: what the run leaves of scan and status, the level popped.
// The level's reader is not moved: it goes with the level. What reading the
// statement leaves in the record is written only where the run ends before
// the caller takes a statement (settleEnd, the place left in `unsettled`),
// when the caller reads the same index; else, and while commands are traced,
// at once.
void endSubroutine(EngineGlobals& g, const ProgramText& t, const RunPlace& run, StatementPlace at,
                   StatementPlace& unsettled) {
  const ProgramText* caller = levelProgramText(g, g.interpreter.calls.executionLevel - 1);
  const bool later = run.lastCompiled != nullptr && caller != nullptr && caller->index != nullptr &&
                     caller->index == t.index && !g.interpreter.trace.traceCommands;
  if (!later) takeStatementRecordAt(g, t, at);
  if (run.lastCompiled != nullptr) {
    g.scanPosition = run.lastCompiled->after.scanPosition;
    g.statusCode = run.lastCompiled->after.status;
  }
  g.interpreter.currentOpcode = kOpcodeEnded;
  popCallLevel(g, true);
  endOfStatement(g);
  unsettled = later ? at : StatementPlace{};
}

// What endSubroutine left unwritten, for a run that ends in the caller before
// taking a statement there: the statement's record under the status the run
// left and what popping the level wrote over it (no command, the caller's
// line).
void settleEnd(EngineGlobals& g, const ProgramText& caller, StatementPlace at) {
  const platform::StatusWord status = g.statusCode;
  takeStatementRecordAt(g, caller, at);
  g.statusCode = status;
  g.commandCode = kNoCommand;
  g.interpreter.calls.errorLine = static_cast<int16_t>(caller.linesRead);
}

// Runs the statements ahead from their translations while they run so, and
// leaves the reader, the parser record and the level as reading and running
// them would have left them. A GOSUB and the ENDSUBrout of its level change
// the level the run goes on in; true when the run ended in another level
// than it began in, or a call failed: the statement input then ends the
// statement there.
bool runTranslatedStatements(EngineGlobals& g, ProgramText& reading) {
  if (!translationsHold(g)) return false;
  EngineContext* ws = currentWorkspace();
  if (ws == nullptr) return false;
  ProgramText* t = &reading;
  StatementPlace at = nextReaderPlace(*t);
  TranslationSlot* slot = translationSlot(*t, at);
  if (slot == nullptr || slot->state != TranslationSlot::kMade) return false;
  const IcodeServices& services = servicesOf(ws).icode;
  CellScope scope = beginCellScope(ws->variables.store, services);
  const EngineDisplaySettings& settings = engineDisplaySettings();
  ControlStack& k = control(g);
  RunPlace run;
  bool moved = false;
  // The GOSUBs of the run whose levels are running, innermost last.
  std::array<const TranslatedStatement*, kMaxExecutionLevel + 1> calls{};
  int callDepth = 0;
  const int16_t entryScan = g.scanPosition;
  const platform::StatusWord entryStatus = g.statusCode;
  // The GOSUB whose level the run went on in and has taken no statement of
  // yet (callSubroutine).
  const TranslatedStatement* unsettledCall = nullptr;
  // The ENDSUBrout whose record the run has not written (endSubroutine).
  StatementPlace unsettledEnd;
  while (slot != nullptr && slot->state == TranslationSlot::kMade) {
    TranslatedStatement& s = *slot->form;
    const TranslatedStatement* lastCompiled = run.lastCompiled;
    if (s.compiles && (s.entryRun != scope.run || s.entryAfter != lastCompiled)) {
      // Compiled again, it would start from the record the compiling
      // statement before it left.
      const int16_t scan = lastCompiled != nullptr ? lastCompiled->after.scanPosition : entryScan;
      const platform::StatusWord& status = lastCompiled != nullptr ? lastCompiled->after.status : entryStatus;
      if (s.entryScan != scan || !(s.entryStatus == status) || s.fractionSeparator != settings.fractionSeparator ||
          s.twentiethsMode != settings.twentiethsMode) {
        // The statements before it now leave the record otherwise than when
        // it was translated (a pardoned status they keep, a setting): it is
        // translated again from its next run, a few times at most.
        if (slot->remakes < TranslationSlot::kMostRemakes) {
          ++slot->remakes;
          slot->state = TranslationSlot::kUntried;
        }
        break;
      }
      s.entryRun = scope.run;
      s.entryAfter = lastCompiled;
    }
    StatementPlace taken = at;
    StatementPlace next = s.next;
    TranslationSlot* nextSlot = s.nextSlot;
    float value = 0.0f;
    if (s.kind == TranslatedKind::kSet) {
      if (!runNumberCode(g, scope, s.code, value)) break;
      run.lastSet = &s;
    } else if (s.kind == TranslatedKind::kIf) {
      if (k.controlLevelCount >= kMaxControlLevels || !runNumberCode(g, scope, s.code, value)) break;
      g.commandCode = kCmdIf;
      g.interpreter.calls.errorLine = static_cast<int16_t>(at.line + 1);
      (void)pushBlock(g);
      if (value == 0.0f) skipState(g) = kSkipToElse;
    } else if (s.kind == TranslatedKind::kLabel) {
      if (k.labelCount >= kMaxLabels) break;
      ++k.labelCount;
      k.labels[static_cast<size_t>(k.labelCount)] = s.label;
      k.labelLines[static_cast<size_t>(k.labelCount)] = static_cast<int16_t>(at.line + 1);
    } else if (s.kind == TranslatedKind::kGosub || s.kind == TranslatedKind::kEndSubroutine) {
      const bool call = s.kind == TranslatedKind::kGosub;
      if (!call && (levelHasBlock(g) || runningLevel(g).callType != kCallGosub)) break;
      if (call) {
        if (!callSubroutine(g, *t, run, at, s)) return true;
        unsettledCall = &s;
        unsettledEnd = StatementPlace{};
      } else {
        endSubroutine(g, *t, run, at, unsettledEnd);
        unsettledCall = nullptr;
      }
      moved = true;
      run = RunPlace{};
      run.lastCompiled = call ? &s : lastCompiled;
      t = levelProgramText(g, g.interpreter.calls.executionLevel);
      if (t == nullptr) return true;
      // The call and its end change no variable table nor the redirection
      // of names: the cells found stay good while the tables stand.
      if (!cellScopeHolds(scope, ws->variables.store)) scope = beginCellScope(ws->variables.store, services);
      if (call) {
        // The subroutine's level reads the same lines from where it began.
        const int32_t position = runningLevel(g).position;
        if (s.bodyPosition != position) {
          s.body = nextReaderPlace(*t);
          s.bodySlot = translationSlot(*t, s.body);
          s.bodyPosition = position;
        }
        calls[static_cast<size_t>(callDepth++)] = &s;
        at = s.body;
        slot = s.bodySlot;
      } else if (callDepth > 0) {
        // Back after the GOSUB of this run that called the level.
        const TranslatedStatement& caller = *calls[static_cast<size_t>(--callDepth)];
        at = caller.next;
        slot = caller.nextSlot;
      } else {
        at = nextReaderPlace(*t);
        slot = translationSlot(*t, at);
      }
      continue;
    } else {
      bool scopeKept = true;
      if (!jumpBack(g, *t, s, scope, scopeKept)) break;
      taken = s.rereadLabel;
      next = s.resume;
      nextSlot = s.resumeSlot;
      if (!scopeKept) nextSlot = nullptr;  // the next run finds the cells again
    }
    run.last = taken;
    run.endsCompiled = s.compiles && s.kind != TranslatedKind::kGoto;
    if (s.compiles) run.lastCompiled = &s;
    at = next;
    slot = nextSlot;
    if (skipState(g) != kExecute) break;
  }
  if (run.last.valid()) {
    settleRun(g, *t, run);
  } else if (moved) {
    if (unsettledCall != nullptr) settleCall(g, *unsettledCall);
    if (unsettledEnd.valid()) settleEnd(g, *t, unsettledEnd);
    g.interpreter.currentOpcode = kOpcodeEnded;
  }
  return moved;
}

}  // namespace

bool isBlockStatement(CommandCode code) {
  switch (code) {
    case kCmdAction: case kCmdAssist: case kCmdDefineSubroutine: case kCmdElse: case kCmdEndAction:
    case kCmdEndAssist: case kCmdEndIf: case kCmdEndInit: case kCmdEndMenu: case kCmdEndSubroutine:
    case kCmdEndTry: case kCmdGoto: case kCmdIf: case kCmdLabel: case kCmdMinit: case kCmdMenuTitle:
    case kCmdPreaction: case kCmdRecover: case kCmdReturn: case kCmdTry:
      return true;
    default:
      return false;
  }
}

bool replayStatement(EngineGlobals& g) {
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr || workspace->undo.replayPending == 0) return false;
  int run = 0;
  nextReplayRecord(workspace, &run);
  runningLevel(g).position = static_cast<int32_t>(workspace->undo.replayReturnPosition);
  g.interpreter.currentOpcode = kOpcodeEnded;
  if (run == 0) return true;  // the queue ran out: nothing more to run
  // Replayed records hold recorded commands, never the block statements
  // of a command-text file.
  if (isBlockStatement(g.commandCode)) {
    g.statusCode.set(status::UMCINP);
    return true;
  }
  commandStatement(g);
  return true;
}

void nextStatement(EngineGlobals& g, bool& ready) {
  ready = false;
  g.interpreter.currentOpcode = 0;
  if (replayStatement(g)) return;
  const int level = g.interpreter.calls.executionLevel;
  ProgramText* text = levelProgramText(g, level);
  if (level > 0 && text == nullptr) {
    if (runningLevel(g).fileCode != 0) return compiledStatement(g, ready);
    return endLevel(g, ready);  // no code of its own left to run
  }
  const uint8_t channel = level > 0 ? runningLevel(g).fileCode : 0;
  while (true) {
    ProgramText* reading = level > 0 ? programTextOfCode(g, channel) : nullptr;
    // A run that changed level has ended a statement there.
    if (reading != nullptr && skipState(g) == kExecute && runTranslatedStatements(g, *reading)) return;
    if (reading == nullptr) {
      readNextStatement(g, channel, g.statusCode, &readProgramTextStatement);
    } else {
      // Skipped statements that are plain commands are passed a run of lines
      // at a time.
      if (skipState(g) != kExecute && skipPlainLines(g, *reading)) {
        LevelRecord& running = runningLevel(g);
        running.position = (static_cast<int32_t>(g.interpreter.calls.errorLine) << 16) | (running.position & 0xFFFF);
      }
      readTextStatement(g, *reading);
    }
    if (level > 0 && !g.statusCode.isBlank() && g.statusCode == status::UIFEOF) {
      g.statusCode.clear();
      return endLevel(g, ready);
    }
    if (!g.statusCode.isBlank() && level > 0 && skipState(g) != kExecute) {
      g.statusCode.clear();  // a skipped line's own errors do not count
      continue;
    }
    if (!g.statusCode.isBlank()) return;
    if (g.wordLength <= 0) {  // typed input holds no further statement
      g.interpreter.currentOpcode = kOpcodeEnded;
      return;
    }
    LevelRecord& running = runningLevel(g);
    running.position = (static_cast<int32_t>(g.interpreter.calls.errorLine) << 16) | (running.position & 0xFFFF);
    if (isBlockStatement(g.commandCode)) {
      g.interpreter.currentOpcode = kOpcodeEnded;
      const bool skipping = skipState(g) != kExecute;
      if (!skipping && isTraced(g)) traceStatement(g);
      if (level == 0) return (void)g.statusCode.set(status::UMCINP);
      const CommandCode code = g.commandCode;
      Capture capture;
      const bool translating = (code == kCmdLabel || code == kCmdGoto || code == kCmdIf) &&
                               beginCapture(g, reading, capture, code != kCmdLabel);
      if (code == kCmdEndSubroutine && !skipping) translateEndSubroutine(g, reading);
      if (code == kCmdLabel) {
        labelStatement(g);
      } else if (code == kCmdGoto) {
        gotoStatement(g);
      } else if (code == kCmdReturn) {
        if (skipState(g) == kExecute) return endLevel(g, ready);
      } else {
        blockStatement(g, ready);
      }
      if (translating) {
        finishCapture(g, *reading, capture,
                      code == kCmdLabel  ? TranslatedKind::kLabel
                      : code == kCmdGoto ? TranslatedKind::kGoto
                                         : TranslatedKind::kIf);
      }
      // The statement that ends the skipping is traced once it is known.
      if (skipping && skipState(g) == kExecute && g.statusCode.isBlank() && isTraced(g)) traceStatement(g);
      if (!g.statusCode.isBlank() || ready) return;
      continue;
    }
    if (skipState(g) != kExecute) continue;
    if (level > 0 && isTraced(g)) traceStatement(g);
    Capture capture;
    const bool translating = beginCapture(g, reading, capture, true);
    commandStatement(g);
    if (translating) finishCapture(g, *reading, capture, TranslatedKind::kSet);
    if (!g.statusCode.isBlank()) return;
    if (g.interpreter.currentOpcode != kOpcodeEnded) return;  // a command to dispatch
    if (level == 0) return;
  }
}

}  // namespace engine
