#pragma once
// Engine start-up and shutdown. The user interface calls engineStart once,
// before any other entry point, and engineShutdown once at exit; there is no
// restart. Starting checks the settings and the display, builds the engine's
// tables and leaves "EXE INITFILE" in the command line; the first command the
// runner runs, "EXE TRVNIXSTARTUP", replaces it.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The product version handed to the engine ("26.07" until set); a null text
// leaves it unchanged.
const std::string& engineVersionText();
void setEngineVersionText(const char* text);

// The version number the engine reports: the version text as a number
// (programVersionFromText), 184 until the engine starts.
int16_t engineVersionNumber();

// The display test: empty when the screen draws device-independent bitmaps
// and has more than 256 colours, else the message that stops the start.
std::string displayCapabilitiesMessage();

// Builds the engine's tables and global block; sets the initialised flag.
void initEngine();
// Puts the parser, the interpreter and the engine's lists into their start state.
void resetEngineState();
// Starts the engine: true with an empty message, or false with the message
// that says why (the display test's message, or the missing "GUIROOTDIR").
[[nodiscard]] bool startEngine(std::string& message);
// Releases what the engine holds.
void stopEngine();

// The user interface's start entry: sets the version text, starts the engine
// and shows a message the start left (whether or not it started); then runs
// the start-up command. 1 when the engine started and the command ran, else 0.
int engineStart(const char* versionText);
// Closes the interpreter's files, then stops the engine.
void engineShutdown();

// The engine's message box: caption "Trevalnix Message", information icon,
// no owner window.
void showEngineMessage(std::string_view utf8Text);

// The pattern formatted printf-style with the one text (its "%s").
std::string formatStringWithName(const char* pattern, const char* text);

// While the engine has a window of its own: "File not found" with the name
// and the folders of the search path's text entries, as a message box.
void showFileNotFound(std::string_view name);

}  // namespace engine
