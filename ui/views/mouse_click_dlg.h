#pragma once
// The dialog that feeds one click whose coordinates are typed in: press and
// release points in document units (expressions allowed), the Ctrl and
// Shift modifiers, and the button that ends it: Left (OK), Middle or Right.
#include <string>

#include "pal/qt_wnd/afx.h"

class MViewDataMgr;

namespace views {

class CMouseClickDlg : public CDialog {
  DECLARE_DYNAMIC(CMouseClickDlg)
 public:
  static constexpr UINT IDD = 986;
  static constexpr UINT kPressX = 2436;
  static constexpr UINT kPressY = 2437;
  static constexpr UINT kReleaseX = 2438;
  static constexpr UINT kReleaseY = 2439;
  static constexpr UINT kCtrlBox = 2456;
  static constexpr UINT kShiftBox = 2457;
  static constexpr UINT kMiddleButton = 1004;
  static constexpr UINT kRightButton = 1198;

  // The coordinates are evaluated by the view's expression evaluator.
  CMouseClickDlg(MViewDataMgr* evaluator, CWnd* parent = nullptr);

  // The coordinate texts (1 at first) and the modifier boxes.
  std::string pressX{"1"};
  std::string pressY{"1"};
  std::string releaseX{"1"};
  std::string releaseY{"1"};
  int ctrl = 0;
  int shift = 0;

  // The values once the dialog has ended with a button.
  float pressXValue = 0.0f;
  float pressYValue = 0.0f;
  float releaseXValue = 0.0f;
  float releaseYValue = 0.0f;
  // Whether the press point was given (its Y field decides: an empty press
  // X then counts as 0, a press X given alone is ignored).
  int pressGiven = 0;
  // The field whose text did not evaluate at the last try, 0 when none.
  UINT invalidField() const { return invalidField_; }

  // Evaluates the fields; false (the dialog stays open, the field is
  // marked) when one of them is not a number.
  bool ValidateCoordinates();
  // Left.
  void OnOK() override;
  void OnMiddle();
  void OnRight();

 private:
  bool evaluate(const std::string& text, UINT field, float& value);
  MViewDataMgr* evaluator_;
  UINT invalidField_ = 0;
  DECLARE_MESSAGE_MAP()
};

}  // namespace views
