#pragma once
// Every modal loop of the framework (dialogs, message boxes, common dialogs)
// runs through runModal. The product answers with a real Qt modal loop; a
// test installs a handler that answers from its script, so an unexpected
// modal fails the test instead of waiting for a user.
#include <functional>
#include <string>

#include "pal/qt_wnd/win_defs.h"

namespace pal {

class CDialog;
class CColorDialog;
class CFileDialog;

enum class ModalKind { Dialog, MessageBox, FileDialog, ColorDialog, PopupMenu };

struct ModalRequest {
  ModalKind kind = ModalKind::Dialog;
  UINT templateId = 0;        // dialog template id (Dialog)
  std::string className;      // run-time class name of the dialog (Dialog)
  std::string text;           // message text (MessageBox)
  std::string caption;        // caption (MessageBox)
  UINT type = 0;              // MB_ flags (MessageBox)
  CDialog* dialog = nullptr;  // the dialog object, its window created (Dialog)
  CFileDialog* fileDialog = nullptr;  // the prompt; the answer fills its paths (FileDialog)
  CColorDialog* colorDialog = nullptr;  // the answer sets its colour (ColorDialog)
  HMENU menu = nullptr;  // the popup shown; the answer is the chosen command, 0 none (PopupMenu)
  POINT point{0, 0};     // where it opens, in screen coordinates (PopupMenu)
};

// Answers a modal request with its end code (IDOK, IDYES...).
using ModalHandler = std::function<INT_PTR(ModalRequest&)>;

// Installs the handler; returns the one it replaces. An empty handler puts
// back the platform's own modal loops.
ModalHandler setModalHandler(ModalHandler handler);
INT_PTR runModal(ModalRequest& request);

}  // namespace pal
