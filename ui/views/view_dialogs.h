#pragma once
// The modal dialogs a view opens for its own commands: the units and number
// format of the application (template 172), the side and grain of a design
// that holds neither (template 473); the layers dialog and the overlay
// properties have headers of their own. Like the layer dialogs, their
// choices are members that the dialog reads on OK (a test's modal script
// sets them through the same members before it ends the dialog).
// User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/app/cad_app.h"
#include "ui/views/layers_dialog.h"
#include "ui/views/overlay_properties.h"

class CCadView;

namespace views {

// One-character number format codes: style 0 decimal gives "D" ("." with
// trailing zeros), styles 1 and 2 fractions "F" ("f"), style 3 sixteenths the
// grave accent (the apostrophe); any other style "D". Back from a code: the
// grave accent and the apostrophe are style 3, "F", "Q", "f" and "q" style 1,
// anything else style 0; the apostrophe, ".", "f" and "q" ask for trailing
// zeros.
char FormatCodeFromStyle(int style, bool trailingZeros);
int FormatStyleOfCode(char code);
bool FormatCodeHasTrailingZeros(char code);

// The units and number format of the application: inches or millimetres,
// decimal places, decimal, fraction or sixteenths notation, trailing zeros,
// sixteenths or twentieths. Each unit system keeps its own decimals and
// notation while the dialog is open; OK applies them to the application.
class COptUnitFormDlg : public CDialog {
  DECLARE_DYNAMIC(COptUnitFormDlg)
 public:
  static constexpr UINT IDD = 172;
  static constexpr UINT kInchesRadio = 1081;
  static constexpr UINT kMillimetresRadio = 1082;
  static constexpr UINT kSixteenthsCombo = 2460;
  // Load-from-application set: the dialog starts from the application's
  // units; otherwise from the result values the caller set.
  explicit COptUnitFormDlg(int loadFromApplication, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Inches or millimetres clicked (after m_unitsChoice changed): the shown
  // choices go into the units left, and those of the new units are shown.
  void OnUnitsChanged();
  // The sixteenths list changed: the sixteenths notation is chosen.
  void OnSelChangeSixteenths();
  void OnOK() override;

  // The choices the dialog shows.
  int32_t m_decimalsChoice = 0;  // radio 0..5
  int32_t m_formatChoice = 0;    // radio 0 decimal, 1 fractions, 2 small fractions, 3 sixteenths
  int32_t m_unitsChoice = 1;     // radio 0 inches, 1 millimetres
  int32_t m_trailingZeros = 0;
  int32_t m_sixteenthsChoice = 0;  // combo 0 sixteenths, 1 twentieths
  std::vector<std::string> m_sixteenthsTexts;
  // The results: format code, decimal places, units value (25.4 or 1.0).
  char m_formatCode = 'D';
  int32_t m_decimalPlaces = 0;
  float m_unitsValue = 1.0f;

 private:
  DECLARE_MESSAGE_MAP()
  void OnUnitsClicked() { OnUnitsChanged(); }
  NumberFormat& currentUnits();
  void showUnits();
  int32_t loadFromApplication_;
  UnitsFormat record_;
};

// The side and grain of an imported design: grain 0 vertical (radio 2476),
// 1 horizontal (2477); side 0 inside (2474), 1 outside (2475) facing up.
class CImportSideGrainDlg : public CDialog {
  DECLARE_DYNAMIC(CImportSideGrainDlg)
 public:
  static constexpr UINT IDD = 473;
  CImportSideGrainDlg(int grain, int side, CWnd* parent = nullptr);
  int32_t m_grain;
  int32_t m_side;
};

}  // namespace views
