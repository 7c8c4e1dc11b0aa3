// GET and PROmpt: one value per named variable from an answer line. GET reads
// the line from the GET file (an input channel); PROmpt writes its prompt and
// takes the line from the GET file when one is open, else from the user.
//
// The answer is split into tokens: blanks are skipped, a token ends at a
// blank or a comma outside parentheses and quotes, a quoted text stays whole
// with its quotes, a comma after a token is passed over, and the last
// variable takes the rest of the line. A lone text variable takes the whole
// line. Number variables take their token evaluated as an expression. An
// empty token takes the variable's default, else "UIDMIS"; PROmpt shows the
// error, writes "? " and asks again, GET ends with it. A Tab alone, or an
// answer of three or four characters that abbreviates "EXIt", ends PROmpt
// with "ZZEXIT".
//
// LOOp, SELection and TRANSPT take the answer from picks in the graphics
// window instead (prompt_picks.h); without graphics they, FROm and POINTSEL
// are refused with "UIPNOC". KEEp makes the next screen read answer Enter at
// once; FROm puts the pointer on its point. The answer goes on the listing
// ("!" and the answer; GET's while GET is traced) and, for PROmpt typed
// while a program runs, on the journal.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/transform.h"
#include "engine/interpreter/command_journal.h"
#include "engine/interpreter/form_choice.h"
#include "engine/report_commands/file_channels.h"
#include "engine/session/engine_globals.h"
#include "engine/session/message_output.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "frontend/front_end_commands.h"
#include "frontend/command_runner.h"
#include "frontend/engine_window_layer.h"
#include "frontend/line_editor.h"
#include "frontend/prompt_picks.h"
#include "frontend/rubber_band.h"
#include "frontend/screen_events.h"
#include "frontend/window_echo.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kNoDefault = 1e10f;
constexpr char kTab = 9;

// The default of each variable, in order: text variables take the texts after
// the prompt, number variables its numbers.
struct Defaults {
  std::vector<std::string> texts;
  std::vector<float> numbers;
};

Defaults collectDefaults(const EngineGlobals& g, bool prompt) {
  Defaults d;
  if (!prompt) return d;
  // The texts and numbers after the prompt text, or those given with
  // VARiable (an empty text or a number of 1e10 or more gives none).
  auto take = [&](int option, int firstText) {
    if (!optionPresent(g, option)) return;
    const ParameterSlot& slot = parameterSlot(g, option);
    for (int k = firstText; k < slot.textCount; ++k) {
      const std::string_view text = textAt(g, slot.firstText + k);
      if (option == option::kVariable && text.empty()) continue;
      d.texts.emplace_back(text);
    }
    for (int k = 0; k < slot.numberCount; ++k) d.numbers.push_back(numberAt(g, slot.firstNumber + k));
  };
  take(option::kLeadingArgument, 1);
  take(option::kVariable, 0);
  return d;
}

// The tokens of the answer for count variables.
std::vector<std::string> splitAnswer(const std::string& answer, int count) {
  std::vector<std::string> tokens;
  size_t p = 0;
  for (int v = 0; v < count; ++v) {
    while (p < answer.size() && answer[p] == ' ') ++p;
    if (v == count - 1) {
      tokens.push_back(answer.substr(p));
      break;
    }
    const size_t start = p;
    int depth = 0;
    char quote = 0;
    for (; p < answer.size(); ++p) {
      const char c = answer[p];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (depth > 0) --depth;
      } else if (depth == 0 && (c == ' ' || c == ',')) {
        break;
      }
    }
    tokens.push_back(answer.substr(start, p - start));
    while (p < answer.size() && answer[p] == ' ') ++p;
    if (p < answer.size() && answer[p] == ',') ++p;
  }
  return tokens;
}

// "EXIt" by the abbreviation rule: its first three letters at least.
bool answersExit(const std::string& answer) {
  if (answer.size() == 1 && answer[0] == kTab) return true;
  if (answer.size() < 3 || answer.size() > 4) return false;
  static constexpr char kWord[] = "EXIT";
  for (size_t i = 0; i < answer.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(answer[i])) != kWord[i]) return false;
  }
  return true;
}

// Stores the tokens; false with the status at the first value that fails.
bool assignValues(EngineGlobals& g, VariableStore* store, const std::vector<VariableName>& names,
                  const std::string& answer, const Defaults& defaults, bool get) {
  int texts = 0, numbers = 0;
  for (const VariableName& n : names) (n.kind == kTextVariable ? texts : numbers)++;
  const std::vector<std::string> tokens =
      texts == 1 && numbers == 0 ? std::vector<std::string>{answer} : splitAnswer(answer, static_cast<int>(names.size()));
  size_t textIndex = 0, numberIndex = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const VariableName& name = names[i];
    const bool text = name.kind == kTextVariable;
    const size_t defaultIndex = text ? textIndex++ : numberIndex++;
    const std::string token = i < tokens.size() ? tokens[i] : std::string();
    if (!token.empty() || get) {
      if (text) {
        setStringVariablePart(store, g.statusCode, name, 1, token.data(), 1, static_cast<int>(token.size()));
      } else {
        float value = 0.0f;
        if (!evalTextAsNumber(g, token, value)) return false;
        setNumberVariablePath(store, g.statusCode, name, 1, value);
      }
    } else if (text && defaultIndex < defaults.texts.size()) {
      const std::string& d = defaults.texts[defaultIndex];
      setStringVariablePart(store, g.statusCode, name, 1, d.data(), 1, static_cast<int>(d.size()));
    } else if (!text && defaultIndex < defaults.numbers.size() && defaults.numbers[defaultIndex] < kNoDefault) {
      setNumberVariablePath(store, g.statusCode, name, 1, defaults.numbers[defaultIndex]);
    } else {
      g.statusCode.set(status::UIDMIS);
    }
    if (!g.statusCode.isBlank()) return false;
  }
  return true;
}

bool inputChannelOpen(const EngineGlobals& g) {
  return g.channels.states[static_cast<size_t>(kFirstChannel)] == kChannelReading;
}

// The line of the GET file, or false with the status.
bool readGetFileLine(EngineGlobals& g, std::string& line) {
  if (!readChannelLine(g)) return false;
  line.assign(g.channels.channelLine.data(), static_cast<size_t>(g.channels.channelLineLength));
  return true;
}

// The answer the user types at the line editor; every position ends a unit.
bool readTypedAnswer(EngineGlobals& g, TextOutput& out, EngineView* view, std::string& line) {
  EditorInput input;
  input.keys = textWindowKeys(out);
  input.everyPositionEndsUnit = true;
  input.picks = PickTarget{&engineWindowLayer(), currentWorkspace(), view};
  return readCommandLine(g, out, input, line);
}

void writePrompt(EngineGlobals& g, TextOutput& out) {
  if (!optionPresent(g, option::kLeadingArgument)) return;
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  if (slot.textCount < 1) return;
  const std::string_view text = textAt(g, slot.firstText);
  // Leading screen-control codes (with their row and column) go first; the
  // graphics window is never split here, so a line end follows them.
  size_t p = 0;
  while (p < text.size()) {
    const auto c = static_cast<uint8_t>(text[p]);
    if (c == 137 || c == 138 || c == 146 || c == 147) {
      writeChar(out, text[p++]);
    } else if (c == kCursorAddressCode && p + 2 < text.size()) {
      for (int k = 0; k < 3; ++k) writeChar(out, text[p++]);
    } else {
      break;
    }
  }
  writeNewLine(out);
  writeStdString(out, text.substr(p));
  flushTextOutput(out);
}

// The answer on the listing ("!" and the answer), for GET only while GET is
// traced; PROmpt's answer also on the journal while a program runs and the
// answer was typed.
void echoAnswer(EngineGlobals& g, const std::string& answer, bool get) {
  const TraceSwitches& t = g.interpreter.trace;
  const bool getTraced = get && t.traceCommands && t.tracedCommands.test(static_cast<size_t>(commandCodeOf("GET")));
  if (!get && g.interpreter.calls.executionLevel > 0 && !inputChannelOpen(g)) journalAnswerLine(g, answer);
  if (getTraced || tracing(g)) writeTraceLine(g, "!", answer);
}

void runPromptedInput(const CommandCall& call, bool get) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  VariableStore* store = &workspace->variables.store;
  clearPendingVariables(*store, g.statusCode);
  const std::vector<VariableName> names(g.interpreter.names.nameSlots.begin(),
                                        g.interpreter.names.nameSlots.begin() + g.interpreter.names.nameSlotCount);
  TextOutput& out = textOutput();
  TextScreen& screen = textScreen();
  const uint8_t echo = screen.echoTyped;
  const bool noEcho = !get && optionGivenBySpelling(g, "NOECHO");
  if (noEcho) screen.echoTyped = 0;
  const Defaults defaults = collectDefaults(g, !get);
  if (!get && optionGivenBySpelling(g, "CONTinue")) {
    // Nothing is pending for it to continue with.
    screen.echoTyped = echo;
    return (void)g.statusCode.set(status::ZZEXIT);
  }
  if (!get) writePrompt(g, out);
  EngineView* view = call.view ? call.view : currentView();
  const PickTarget target{&engineWindowLayer(), workspace, view};
  const bool graphics = target.havePlot();
  const char* picked = nullptr;
  if (!get) {
    // The picks, FROm and POINTSEL need the workspace's graphics.
    for (const char* word : {"LOOp", "SELection", "TRANSPT"}) {
      if (!picked && optionGivenBySpelling(g, word)) picked = word;
    }
    const bool needsGraphics = picked != nullptr || optionGivenBySpelling(g, "FROm") || optionGivenBySpelling(g, "POINTSEL");
    if (needsGraphics && !graphics) {
      screen.echoTyped = echo;
      return (void)g.statusCode.set(status::UIPNOC);
    }
    // KEEp: the next read of the screen answers Enter at once, on the row
    // below the current one.
    if (optionGivenBySpelling(g, "KEEp")) {
      ScreenEvent keep;
      keep.key = 3;
      keep.row = screen.cursorRow + 1;
      keep.column = screen.cursorColumn;
      setPendingScreenEvent(engineWindowLayer(), keep);
    }
    // FROm: the pointer goes to the FROm point of the view.
    if (graphics && optionGivenBySpelling(g, "FROm")) {
      const int option = optionKeywordNumber("FROm");
      const ParameterSlot& slot = parameterSlot(g, option);
      if (slot.numberCount >= 2) {
        Point2D p{numberAt(g, slot.firstNumber) * workspace->unitFactor,
                  numberAt(g, slot.firstNumber + 1) * workspace->unitFactor};
        Point2D mm;
        transformPoint(p, view->transform, mm);
        mmPointToPixels(engineWindowLayer(), 1, mm);
        requestCursorMove(engineWindowLayer(), 1, static_cast<int32_t>(std::lround(mm.x)),
                          static_cast<int32_t>(std::lround(mm.y)));
      }
    }
  }
  if (picked) {
    std::string answer, ends;
    bool ok = false;
    if (std::string_view(picked) == "LOOp") ok = loopPick(g, target, answer);
    else if (std::string_view(picked) == "SELection") ok = selectionPick(g, target, answer);
    else ok = windowEndPick(g, target, answer, ends);
    if (ok && std::string_view(picked) == "TRANSPT") {
      // The first variable takes the whole items, the second the ends.
      if (!names.empty()) {
        const VariableName& first = names[0];
        if (first.kind == kTextVariable) {
          setStringVariablePart(store, g.statusCode, first, 1, answer.data(), 1, static_cast<int>(answer.size()));
        }
      }
      if (names.size() >= 2 && names[1].kind == kTextVariable && g.statusCode.isBlank()) {
        setStringVariablePart(store, g.statusCode, names[1], 1, ends.data(), 1, static_cast<int>(ends.size()));
      }
    } else if (ok) {
      (void)assignValues(g, store, names, answer, defaults, false);
    }
    if (g.statusCode.isBlank()) echoAnswer(g, answer, false);
    // A key the digitising kept back belongs to this prompt.
    clearPendingScreenEvent(engineWindowLayer());
    screen.echoTyped = echo;
    return;
  }
  for (;;) {
    std::string answer;
    bool read = false;
    if (get) {
      read = readGetFileLine(g, answer);
    } else if (inputChannelOpen(g)) {
      read = readGetFileLine(g, answer);
      if (read) {
        if (answer.size() > 132) answer.resize(132);
        writeStdString(out, answer);
        writeNewLine(out);
      }
    } else {
      read = readTypedAnswer(g, out, call.view ? call.view : currentView(), answer);
    }
    if (!read) break;
    if (!get && answersExit(answer)) {
      g.statusCode.set(status::ZZEXIT);
      break;
    }
    if (assignValues(g, store, names, answer, defaults, get) || get) {
      if (g.statusCode.isBlank()) echoAnswer(g, answer, get);
      break;
    }
    // A bad answer to PROmpt is shown and asked again.
    const platform::StatusWord failed = g.statusCode;
    g.statusCode.clear();
    writeMessage(g, out, failed);
    writeText(out, "? ");
    flushTextOutput(out);
  }
  screen.echoTyped = echo;
}

}  // namespace

void promptedInputCommand(const CommandCall& call) {
  runPromptedInput(call, engineGlobals().commandCode != commandCodeOf("PROmpt"));
}

}  // namespace engine
