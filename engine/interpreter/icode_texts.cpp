// Text constants, the file context of variable access, and texts run as
// command lines or expressions.
#include <algorithm>
#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/files/text_encoding.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/call_levels.h"
#include "engine/interpreter/icode_run.h"
#include "engine/parser/statement.h"
#include "engine/undo/undo_records.h"
#include "engine/plot/charset.h"
#include "engine/session/dictionary_files.h"
#include "engine/session/phrase_dictionary.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {
namespace {

inline constexpr int kLastPoolPosition = 4095;

// The characters of a counted operand as the engine keeps them: a program
// file of the legacy character set is first translated, then a text that is
// not UTF-8 is taken as the system code page.
std::string operandText(IcodeRun& r) {
  const int n = r.operands[0];
  std::string text(reinterpret_cast<const char*>(r.operands + 1), static_cast<size_t>(n));
  if (!isSnippet(r) && r.fileCode > 0 && r.fileCode <= kFileCodes &&
      r.fl.codes[static_cast<size_t>(r.fileCode)].legacyCharset) {
    std::string converted(text.size(), '\0');
    convertLegacyCharset(text.data(), text.size(), converted.data());
    text.swap(converted);
  }
  if (!platform::isValidUtf8Chars(text.data(), text.size())) text = codePageBytesToUtf8(text, 0);
  return text;
}

// Where the next text would start in the pool.
int poolEnd(const EngineGlobals& g) {
  const ParsedCommand& p = g.parsed;
  return p.textCount == 0 ? 0 : p.textBounds[static_cast<size_t>(p.textCount + 1)];
}

// The characters the top text may take: from its start to the end of the
// text area.
size_t topTextRoom(const EngineGlobals& g) {
  const ParsedCommand& p = g.parsed;
  const int start = p.textCount == 0 ? 0 : p.textBounds[static_cast<size_t>(p.textCount)];
  return static_cast<size_t>(std::max(0, kParameterCharCount - start));
}

// A translatable text a running program pushed joins its level's phrase
// list and, while the dictionary is active, is replaced by its translation.
void translateIcodeText(IcodeRun& r) {
  EngineGlobals& g = r.g;
  const int level = g.interpreter.calls.executionLevel;
  if (g.dictionaryFileName.empty() || level <= 0) return;
  std::string_view top;
  if (!topText(r, top) || !isPhraseText(top)) return;
  const std::string name = runningLevel(g).name;
  bool added = false;
  LevelPhrase& phrase = recordLevelPhrase(level, name, top, added);
  if (g.dictionaryActive == 0) return;
  std::string text(top);
  const DictionaryEntry* entry = lookupPhrase(false, name, 1, text);
  if (entry != nullptr && added) {
    phrase.translation = entry->translations[0];
    phrase.translated = true;
  }
  // A translation longer than the room left behind the texts below it keeps
  // the program's own text.
  if (text != top && topTextRoom(g) >= text.size()) (void)replaceTopText(r, text);
}

void textConstant(IcodeRun& r, int code) {
  if (poolEnd(r.g) + r.operands[0] > kLastPoolPosition) return (void)failRun(r, status::UITBUF);
  const std::string text = operandText(r);
  if (poolEnd(r.g) + static_cast<int>(text.size()) > kLastPoolPosition) {
    return (void)failRun(r, status::UITBUF);
  }
  if (code == 170) {
    if (pushTextValue(r, text)) translateIcodeText(r);
    return;
  }
  if (code != 168) return (void)pushTextValue(r, text);
  std::string_view top;
  if (!topText(r, top)) return;
  (void)replaceTopText(r, std::string(top) + text);
}

}  // namespace

namespace {

// A logged line joins the step being recorded under its own command code.
void recordLoggedLine(IcodeRun& r) {
  EngineContext* ws = runWorkspace(r);
  if (ws == nullptr || !statusBlank(r)) return;
  const CommandCode logging = r.g.commandCode;
  scanCommandWord(r.g);
  lookupCommandWord(r.g, r.g.statusCode);
  clearStatus(r.g);
  recordCommandForUndo(ws);
  r.g.commandCode = logging;
}

}  // namespace

void executeTopText(IcodeRun& r, int kind, bool reset, bool logged) {
  std::string text;
  if (!popText(r, text)) return;
  if (text.size() >= static_cast<size_t>(kCommandLineSize)) return (void)failRun(r, status::UITBUF);
  if (text.empty()) return;
  setCommandLine(text);
  // Macro calls in the text are replaced by their macros' texts first.
  if (r.services.expandCommandMacros && !r.g.interpreter.macroList.empty()) {
    r.services.expandCommandMacros(r.g);
    text.assign(&r.g.commandLine[1], static_cast<size_t>(r.g.lineLength > 0 ? r.g.lineLength : 0));
  }
  // A command text on a canvas reads the board values of its part.
  if (kind == kCommandTextKind && r.services.addPartArgumentsToCommandLine &&
      r.services.addPartArgumentsToCommandLine(currentWorkspace()) == 1)
    text.assign(&r.g.commandLine[1], static_cast<size_t>(r.g.lineLength > 0 ? r.g.lineLength : 0));
  if (reset) clearCommandState(r.g);
  if (logged) recordLoggedLine(r);
  if (!r.services.compileAndRunText) {
    failRun(r, status::UICSYS);
  } else {
    r.services.compileAndRunText(r.g, text, kind);
    if (r.g.interpreter.currentOpcode == kOpcodeEnded) {
      r.g.interpreter.currentOpcode = 0;
      r.g.commandCode = kNoCommand;
      r.stop = false;
    } else {
      r.g.interpreter.currentOpcode = kOpcodeNestedCommand;
      r.stop = true;
    }
  }
  if (!statusBlank(r)) r.stop = true;
  if (kind != kCommandTextKind) r.stop = false;
}

void runTextInstruction(IcodeRun& r, int code) {
  switch (code) {
    case 3: return executeTopText(r, kTextExpressionKind, false);
    case 4: return executeTopText(r, kKeypadExpressionKind, false);
    case 5: return executeTopText(r, kCommandTextKind, false);
    case 172: r.g.interpreter.fileContextName = operandText(r); return;
    case 256: r.g.interpreter.fileContextName.clear(); return;
    default: return textConstant(r, code);  // 168..170
  }
}

}  // namespace engine
