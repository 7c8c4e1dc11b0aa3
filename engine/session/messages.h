#pragma once
// The engine's message table and the message line of a status code.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/session/engine_globals.h"
#include "platform/status_word.h"

namespace engine {

// Longest message text before framing (a "UFANEX" text with its file name).
inline constexpr size_t kMaxMessageText = 132;

// The table's English text for a six-character code, or null when the code has
// no row. Case and blanks count.
const std::string* findMessageRow(std::string_view code);
// Number of codes in the table.
size_t messageTableSize();

// What a message line takes from the state around it.
struct MessageSources {
  bool engineStarted = true;      // before the engine starts, messages are framed
  std::string_view exitText;      // the text "ZMEXIT" shows
  std::string_view lastFileName;  // appended to "UFANEX"
};

// The message line of a code:
// - "PV" and a four-character name: "Process variable NAME not present";
// - "ZMEXIT": the exit text, as it stands, never framed;
// - any other code: its table text, or the six characters of the code when it
//   has no row; "UFANEX" appends ": " and the last file name, up to 132
//   characters in all.
// Before the engine has started, the text is cut to 123 characters and framed
// by three fill characters and a blank on each side: "-" for warnings ("W"),
// "*" for structure errors ("A"), "+" for everything else.
// Codes shorter than six characters are blank-padded.
std::string composeMessageText(std::string_view code, const MessageSources& sources);

// The message line of a code from the engine's state: its exit message, the
// started flag and the name of the last file the engine tried to open.
void getMessageText(const EngineGlobals& g, std::string_view code, std::string& text);
inline void getMessageText(const EngineGlobals& g, const platform::StatusWord& code, std::string& text) {
  getMessageText(g, std::string_view(code.text.data(), code.text.size()), text);
}

// getMessageText; for "UIVUND" a blank and the name of the undefined variable
// ("&" before a program-local name) follow. The command line serves as the
// work buffer: it holds the blank and the name afterwards.
void getMessageTextForVariable(EngineGlobals& g, const platform::StatusWord& code, std::string& text);

}  // namespace engine
