/*
 * Builds the message line of a status code in three layers. composeMessageText works only from its
 * arguments and the message table, getMessageText gathers those arguments from the engine's state,
 * and getMessageTextForVariable adds the undefined variable's name.
 */
#include "engine/session/messages.h"

#include <algorithm>

#include "engine/session/engine_state.h"
#include "engine/variables/variable_name.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The frame adds eight characters, so a framed line has at most 131.
constexpr size_t kMaxFramedText = 123;

char fillCharacter(char first) {
  if (first == 'W') return '-';
  if (first == 'A') return '*';
  return '+';
}

}  // namespace

std::string composeMessageText(std::string_view code, const MessageSources& sources) {
  const std::string c = platform::StatusWord(code).str();
  // Leaving here keeps the exit text clear of both the cutting and the framing below.
  if (c == status::ZMEXIT.view()) return std::string(sources.exitText);

  std::string text;
  if (c.compare(0, 2, "PV") == 0) {
    text = "Process variable " + c.substr(2) + " not present";
  } else if (const std::string* row = findMessageRow(c)) {
    text = *row;
  } else {
    text = c;
  }
  if (c == status::UFANEX.view() && !sources.lastFileName.empty()) {
    text += ": ";
    text += sources.lastFileName;
    if (text.size() > kMaxMessageText) text.resize(kMaxMessageText);
  }
  if (sources.engineStarted) return text;

  if (text.size() > kMaxFramedText) text.resize(kMaxFramedText);
  const std::string fill(3, fillCharacter(c[0]));
  return fill + ' ' + text + ' ' + fill;
}

void getMessageText(const EngineGlobals& g, std::string_view code, std::string& text) {
  MessageSources sources;
  sources.engineStarted = engineInitialised() != 0;
  const auto& exit = g.exitMessage;
  sources.exitText = std::string_view(exit.text.data(), std::clamp<int>(exit.length, 0, exit.text.size()));
  // Must outlive the composeMessageText call, because sources only holds a view of it.
  std::string lastFile;
  if (platform::StatusWord(code) == status::UFANEX) platform::getLastFileName(lastFile);
  sources.lastFileName = lastFile;
  text = composeMessageText(code, sources);
}

void getMessageTextForVariable(EngineGlobals& g, const platform::StatusWord& code, std::string& text) {
  getMessageText(g, code, text);
  if (!(code == status::UIVUND)) return;
  // The command line counts from 1, so the blank goes to position 1 and the name starts at 2.
  // lineLength follows, which leaves the buffer and its length in agreement.
  g.commandLine[1] = ' ';
  int16_t last = 1;
  unpackNamePart(g.lastFailingPart, 2, last, &g.commandLine[1], kCommandLineSize);
  g.lineLength = last;
  text.append(&g.commandLine[1], static_cast<size_t>(last));
}

}  // namespace engine
