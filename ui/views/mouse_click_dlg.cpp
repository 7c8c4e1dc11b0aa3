/*
 * Checks the typed press and release points and ends the dialog with the id of the chosen button
 * only when every needed field evaluates.
 */
#include "ui/views/mouse_click_dlg.h"

#include <cmath>

#include "ui/viewcore/cad_view.h"

namespace views {

IMPLEMENT_DYNAMIC(CMouseClickDlg, CDialog)

BEGIN_MESSAGE_MAP(CMouseClickDlg, CDialog)
  ON_COMMAND(CMouseClickDlg::kMiddleButton, &CMouseClickDlg::OnMiddle)
  ON_COMMAND(CMouseClickDlg::kRightButton, &CMouseClickDlg::OnRight)
END_MESSAGE_MAP()

CMouseClickDlg::CMouseClickDlg(MViewDataMgr* evaluator, CWnd* parent) : CDialog(IDD, parent), evaluator_(evaluator) {}

// The error flag starts at 1 without an evaluator, so that case fails like a bad text. Infinite
// and NaN results fail too, and value is then left untouched.
bool CMouseClickDlg::evaluate(const std::string& text, UINT field, float& value) {
  int error = evaluator_ == nullptr ? 1 : 0;
  const double number = evaluator_ != nullptr ? evaluator_->EvaluateNumber(text, &error) : 0.0;
  if (error != 0 || !std::isfinite(number)) {
    invalidField_ = field;
    return false;
  }
  value = static_cast<float>(number);
  return true;
}

// Stops at the first bad field. An empty press field is skipped, but the release fields are always
// evaluated. With press X "5" and press Y empty, pressXValue becomes 5 while pressGiven stays 0.
bool CMouseClickDlg::ValidateCoordinates() {
  invalidField_ = 0;
  pressXValue = pressYValue = 0.0f;
  pressGiven = 0;
  if (!pressX.empty()) {
    if (!evaluate(pressX, kPressX, pressXValue)) return false;
    pressGiven = 1;
  }
  if (!pressY.empty()) {
    if (!evaluate(pressY, kPressY, pressYValue)) {
      pressGiven = 0;
      return false;
    }
    pressGiven = 1;
  } else {
    pressGiven = 0;
  }
  if (!evaluate(releaseX, kReleaseX, releaseXValue) || !evaluate(releaseY, kReleaseY, releaseYValue)) {
    pressGiven = 0;
    return false;
  }
  return true;
}

void CMouseClickDlg::OnOK() {
  if (ValidateCoordinates()) EndDialog(IDOK);
}

void CMouseClickDlg::OnMiddle() {
  if (ValidateCoordinates()) EndDialog(static_cast<int>(kMiddleButton));
}

void CMouseClickDlg::OnRight() {
  if (ValidateCoordinates()) EndDialog(static_cast<int>(kRightButton));
}

}  // namespace views
