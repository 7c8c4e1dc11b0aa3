// Showing a message by its string id through the application's handler.
#include <string>

#include "ui/app/cad_app.h"

int CMfcMessageHandler::ShowMessageById(UINT stringId, int severity, CWnd* owner) {
  std::string text;
  if (!LoadStringResource(stringId, text)) text.clear();
  ShowMessage(text, severity, owner);
  return 0;
}
