#pragma once
// ModalScript: the expected modal loops of a test, in order. Each DoModal,
// message box or common dialog is matched against the next expectation
// (dialog template id or run-time class, message text), whose answer fills
// the dialog through its normal API and gives the end code. A modal that does
// not match, or that comes when none is expected, fails the test and ends
// with IDCANCEL; expectations left over when the script ends fail it too.
#include <deque>
#include <functional>
#include <string>

#include "pal/qt_wnd/afx.h"

namespace pal_test {

class ModalScript {
 public:
  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // A dialog of that template id; answer runs with the dialog (its window
  // created and initialised) and returns the end code.
  ModalScript& expectDialog(pal::UINT templateId, std::function<pal::INT_PTR(pal::CDialog&)> answer);
  // A dialog of that run-time class.
  ModalScript& expectDialogClass(const std::string& className, std::function<pal::INT_PTR(pal::CDialog&)> answer);
  // A message box whose text contains textPart, answered with code.
  ModalScript& expectMessageBox(const std::string& textPart, int code);
  // A colour prompt; answer sees it (its start colour, flags) and returns
  // the end code, setting the chosen colour for IDOK.
  ModalScript& expectColorDialog(std::function<pal::INT_PTR(pal::CColorDialog&)> answer);

  // The requests seen so far, in order (dialogs by class name, boxes by text).
  const std::vector<std::string>& seen() const { return seen_; }
  size_t pending() const { return expected_.size(); }

 private:
  struct Expectation {
    pal::ModalKind kind;
    pal::UINT templateId = 0;
    std::string className;
    std::string text;
    int code = 0;
    std::function<pal::INT_PTR(pal::CDialog&)> answer;
    std::function<pal::INT_PTR(pal::CColorDialog&)> colourAnswer;
  };
  pal::INT_PTR answer(pal::ModalRequest& request);
  std::deque<Expectation> expected_;
  std::vector<std::string> seen_;
  pal::ModalHandler previous_;
};

// The handler a fixture installs when no script is active: every modal fails.
pal::INT_PTR failOnModal(pal::ModalRequest& request);

}  // namespace pal_test
