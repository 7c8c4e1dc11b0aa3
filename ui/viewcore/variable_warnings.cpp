// The too-many-variables warning and the question about undefined variables.
#include "ui/viewcore/variable_warnings.h"

#include "frontend/snap_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"

namespace {

constexpr UINT kTooManyVariables = 19744;
constexpr UINT kUndefinedAndTooMany = 19745;
constexpr UINT kDefineUndefined = 22167;

// The string with the names in its "%s".
std::string withNames(UINT id, const std::string& names) {
  std::string text = LoadResourceString(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) return text.replace(at, 2, names);
  return text + "\n" + names;  // a text without the place: the names below it
}

}  // namespace

bool WarnTooManyVariables(engine::EngineContext* workspace, CMessageHandler* handler) {
  if (!engine::engineTooManyVariables(workspace)) return false;
  if (handler) handler->ShowMessage(LoadResourceString(kTooManyVariables), 0, nullptr);
  return true;
}

bool AskDefineUndefinedVariables(engine::EngineContext* workspace, const std::string& names) {
  if (engine::engineTooManyVariables(workspace)) {
    AppMessageBox(withNames(kUndefinedAndTooMany, names), MB_OK);
    return false;
  }
  return AppMessageBox(withNames(kDefineUndefined, names), MB_YESNO | MB_ICONQUESTION) == IDYES;
}
