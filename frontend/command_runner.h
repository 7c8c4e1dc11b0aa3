#pragma once
// The command runner: runs a line of the command language for a document and
// hands back the engine's six-letter status code, and the last-error buffer
// through which the user interface learns the code of a failed call.
#include <array>
#include <string_view>

namespace engine {

struct EngineGlobals;
struct EngineContext;
struct EngineView;

// Six letters, first letter blank when there is no error.
using StatusBuffer = std::array<char, 6>;

// Runs the text with the workspace and view current (either may be null) and
// the owner record in the view while it runs. Runs until the program level is
// back where it was, so a line that starts a program runs it to its end.
// 1 when the command ended without error (a warning counts as success), else
// 0; the status code is left in `status`. The caller holds the engine lock.
// A text longer than the command-line buffer is refused with "UITBUF".
int runEngineCommand(EngineContext* workspace, EngineView* view, void* owner, std::string_view text,
                     StatusBuffer& status);
// Takes the engine lock and runs the text with the last-error buffer as status.
int engineRunCommand(EngineContext* workspace, EngineView* view, void* owner, std::string_view text);

// Moves a pending status code (then the secondary one) into the last-error
// buffer and blanks them.
void takeEngineErrorCode();
// The last-error buffer.
const StatusBuffer& engineLastErrorCode();
// Blanks its first letter: the call's code counts as success.
void clearEngineLastError();

// Whether commands are traced (or messages echoed): the listing is on.
bool tracing(const EngineGlobals& g);
// A line on the alternate channel (the listing): the trace file when one is
// open, else the text window.
void writeTraceLine(EngineGlobals& g, std::string_view first, std::string_view second);

// Runs "EXE TRVNIXSTARTUP" on a temporary workspace and view; 1 when it ran
// without error.
int engineRunStartupCommand();

}  // namespace engine
