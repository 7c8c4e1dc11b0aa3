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

#include "engine/context/display_switches.h"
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
  static constexpr UINT kFirstDecimalsRadio = 1076;
  static constexpr UINT kFirstFormatRadio = 2642;
  static constexpr UINT kTrailingZerosCheck = 2456;
  static constexpr UINT kSixteenthsCombo = 2460;
  // Load-from-application set: the dialog starts from the application's
  // units; otherwise from the result values the caller set.
  // (The handlers of the controls read them first and show the result.)
  explicit COptUnitFormDlg(int loadFromApplication, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The choices to and from the controls: the units, decimals and format
  // radio groups, the trailing-zeros box and the sixteenths list.
  void DoDataExchange(CDataExchange* pDX) override;
  // Inches or millimetres clicked (after m_unitsChoice changed): the shown
  // choices go into the units left, and those of the new units are shown.
  void OnUnitsChanged();
  // The sixteenths list changed: the sixteenths notation is chosen.
  void OnSelChangeSixteenths();
  void OnOK() override;

  // The choices the dialog shows.
  int m_decimalsChoice = 0;  // radio 0..5
  int m_formatChoice = 0;    // radio 0 decimal, 1 fractions, 2 small fractions, 3 sixteenths
  int m_unitsChoice = 1;     // radio 0 inches, 1 millimetres
  int m_trailingZeros = 0;
  int m_sixteenthsChoice = 0;  // combo 0 sixteenths, 1 twentieths
  std::vector<std::string> m_sixteenthsTexts;
  // The results: format code, decimal places, units value (25.4 or 1.0).
  char m_formatCode = 'D';
  int32_t m_decimalPlaces = 0;
  float m_unitsValue = 1.0f;

 private:
  DECLARE_MESSAGE_MAP()
  void OnUnitsClicked();
  void OnSixteenthsListChanged();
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
  static constexpr UINT kVerticalRadio = 2476;
  static constexpr UINT kInsideRadio = 2474;
  CImportSideGrainDlg(int grain, int side, CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  int m_grain;
  int m_side;
};

// The dimension-format override of a design view (template 12114): whether
// the view prints every dimension in its own format, in which units, inch
// format and decimals, with trailing zeros, rounded to which inch fraction,
// and the engine-wide consistent-rounding switch. OK writes the choices into
// the caller's record; the caller reads the override and consistent flags.
class CDimFormatOvrrdDlg : public CDialog {
  DECLARE_DYNAMIC(CDimFormatOvrrdDlg)
 public:
  static constexpr UINT IDD = 12114;
  static constexpr UINT kOverrideCheck = 5423;
  static constexpr UINT kUnitsList = 5426;
  static constexpr UINT kFirstInchFormatRadio = 5432;
  static constexpr UINT kRoundingCheck = 5420;
  static constexpr UINT kRoundingList = 5421;
  // The rounding list's fractions of an inch, by their denominators.
  static constexpr int kRoundingDenominators[6] = {4, 8, 16, 20, 32, 64};
  CDimFormatOvrrdDlg(int32_t overrideOn, engine::DimFormatOverride* record, bool metric, int32_t consistent,
                     CWnd* parent = nullptr);

  // The choices from the record: units, decimals, trailing zeros, the inch
  // format from its letter, and the rounding entry of its denominator; the
  // units and rounding lists and the decimals' spins (0 to 6).
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The record from the choices (Q small fractions, F large fractions, the
  // grave accent sixteenths, D decimal; rounding 0 unless chosen).
  void OnOK() override;
  // The enabled states: the override switch opens the format controls; the
  // units open the millimetre and inch parts; the inch format and the
  // rounding switch open the decimals and the rounding list (sixteenths and
  // twentieths round to their own fraction).
  void OnOverrideClicked();
  void OnUnitsChanged();
  void OnInchFormatClicked();

  int m_override;         // 5423
  int m_unitIndex = 0;    // 5426: 0..8
  int m_inchFormat = -1;  // radios from 5432: decimal, small fractions, large fractions, sixteenths
  int m_roundingIndex = -1;  // 5421: -1 none
  int m_rounding = 0;        // 5420
  int m_trailingZeros = 0;   // 5430
  int m_consistent;          // 5797
  int m_mmDecimals = 0;      // 5428 with its spin 5429, 0..6
  int m_inchDecimals = 0;    // 5436 with its spin 5437, 0..6
  bool m_metric;

 private:
  void OnInchFormatRange(UINT) { OnInchFormatClicked(); }
  void fillLists();
  bool usesTwentieths() const;
  engine::DimFormatOverride* record_;
  DECLARE_MESSAGE_MAP()
};

class CQNView;

// The structural orientation of the design in a design view (template 578):
// the side of the board the drawing shows (0 inside, 1 outside) and the
// direction the grain runs in the view (0 vertical, grain code 1; 1
// horizontal, code 2). Each quarter turn (5535 counter-clockwise, 5534
// clockwise) turns the design at once as its own undo step; OK writes the
// grain and the side, Cancel takes the turns back.
class CStructOrientDlg : public CDialog {
  DECLARE_DYNAMIC(CStructOrientDlg)
 public:
  static constexpr UINT IDD = 578;
  static constexpr UINT kInsideRadio = 2848;
  static constexpr UINT kOutsideRadio = 2849;
  static constexpr UINT kVerticalRadio = 2851;
  static constexpr UINT kHorizontalRadio = 2852;
  static constexpr UINT kTurnLeftButton = 5535;
  static constexpr UINT kTurnRightButton = 5534;
  explicit CStructOrientDlg(CQNView* view, CWnd* parent = nullptr);

  // The side from the design side (-1 outside), the grain from the grain code.
  BOOL OnInitDialog() override;
  void OnInside() { m_side = 0; }
  void OnOutside() { m_side = 1; }
  void OnVertical() { m_grain = 0; }
  void OnHorizontal() { m_grain = 1; }
  void DoDataExchange(CDataExchange* pDX) override;
  // A quarter turn: the grain choice flips, the design turns with the new
  // grain code, the view is fitted and redrawn.
  void Turn(int angle);
  void OnTurnLeft() { Turn(90); }
  void OnTurnRight() { Turn(-90); }
  void OnOK() override;
  void OnCancel() override;

  int m_side = -1;
  int m_grain = -1;
  int32_t m_dieSide = -1;  // its controls are hidden
  int32_t m_rotations = 0;

 private:
  void refitView();
  CQNView* view_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace views
