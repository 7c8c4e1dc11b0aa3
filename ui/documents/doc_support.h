#pragma once
// What the documents need of the application's shared services: string texts
// by id, message boxes with the product title, the message handler through
// which a document reports, the path-text helpers, and running an engine
// command line with the command error box on failure.
//
// Interim: these are the least the documents need until the application's
// own helpers exist beside them; they keep the names and behaviour the
// application gives them and live in this namespace so the two never clash.
#include <string>
#include <string_view>

#include "pal/qt_wnd/afx.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace documents {

// The string of that id, or an empty text when there is none.
std::string loadString(UINT id);
// The pattern with every "%1" replaced by the argument.
std::string formatString1(std::string_view pattern, std::string_view argument);

// A message box with the product title (string 112) as caption, owned by
// the given window, else by the main window.
int AppMessageBox(const std::string& text, UINT flags, CWnd* owner = nullptr);

// Where a document's reports go.
class CMessageHandler {
 public:
  virtual ~CMessageHandler() = default;
  // Severity 0 error, 1 warning, any other value information.
  virtual void ShowMessage(const std::string& text, int severity, CWnd* owner) = 0;
};

// Shows each report in a message box.
class CMfcMessageHandler : public CMessageHandler {
 public:
  void ShowMessage(const std::string& text, int severity, CWnd* owner) override;
};

// Path text, with "\\", "/" and ":" as separators.
std::string GetFileNamePart(std::string_view path);
// Up to and including the last separator; ".\\" (or empty with keepEmpty) for none.
std::string GetPathDirectory(std::string_view path, bool keepEmpty = false);
// After the last "."; empty when there is none.
std::string GetFileExtension(std::string_view path);
// The path without its extension in base; whether the extension (from the
// last ".") matches an entry of the filter text (entries split at ";", each
// compared from its first "." without regard to case).
bool SplitExtensionMatch(std::string_view path, std::string& base, std::string_view filter);
// The design and drawing file types (string 21607) and the 3D model types
// (string 24853).
bool StripDesignExtension(std::string_view path, std::string& base);
bool Strip3DModelExtension(std::string_view path, std::string& base);

// Runs one command line on the workspace with the view. On failure: with a
// flag, the flag is 1 and nothing is shown; without one, the command error box
// shows string 21660 and the command, with the engine's message.
bool RunEngineCommandText(engine::EngineContext* workspace, engine::EngineView* view, const std::string& text,
                          int* errorFlag);
// The error box of a failed engine operation: the text, and with the flag the
// engine's message for its last error code.
void ShowEngineError(const std::string& text, bool withEngineMessage);

}  // namespace documents
