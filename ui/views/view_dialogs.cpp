#include "ui/views/view_dialogs.h"

#include "defaults/startup_app_groups.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/des_view.h"

namespace views {

char FormatCodeFromStyle(int style, bool trailingZeros) { return defaults::UnitsFormatLetter(style, trailingZeros); }

int FormatStyleOfCode(char code) {
  int32_t style = 0;
  bool trailingZeros = false;
  defaults::UnitsFormatStyle(code, style, trailingZeros);
  return style;
}

bool FormatCodeHasTrailingZeros(char code) {
  int32_t style = 0;
  bool trailingZeros = false;
  defaults::UnitsFormatStyle(code, style, trailingZeros);
  return trailingZeros;
}

// ---- units and number format ----

IMPLEMENT_DYNAMIC(COptUnitFormDlg, CDialog)

BEGIN_MESSAGE_MAP(COptUnitFormDlg, CDialog)
  ON_COMMAND(COptUnitFormDlg::kInchesRadio, &COptUnitFormDlg::OnUnitsClicked)
  ON_COMMAND(COptUnitFormDlg::kMillimetresRadio, &COptUnitFormDlg::OnUnitsClicked)
  ON_CBN_SELCHANGE(COptUnitFormDlg::kSixteenthsCombo, &COptUnitFormDlg::OnSelChangeSixteenths)
END_MESSAGE_MAP()

namespace {
constexpr int kMaxDecimalsChoice = 5;
constexpr int kMaxFormatChoice = 3;
constexpr float kInches = 25.4f;
constexpr float kMillimetres = 1.0f;
}  // namespace

COptUnitFormDlg::COptUnitFormDlg(int loadFromApplication, CWnd* parent)
    : CDialog(IDD, parent), loadFromApplication_(loadFromApplication) {}

NumberFormat& COptUnitFormDlg::currentUnits() {
  return IsInchUnitScale(record_.unitFactor) ? record_.inch : record_.metric;
}

void COptUnitFormDlg::showUnits() {
  const NumberFormat& units = currentUnits();
  m_decimalsChoice = units.decimals;
  m_formatChoice = FormatStyleOfCode(units.format);
  m_trailingZeros = FormatCodeHasTrailingZeros(units.format) ? 1 : 0;
}

BOOL COptUnitFormDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CCadApp* app = GetCadApp()) app->ExchangeUnitsFormat(record_, kFill);
  if (loadFromApplication_ != 0) {
    m_unitsValue = record_.unitFactor;
    const NumberFormat& units = currentUnits();
    m_decimalPlaces = units.decimals;
    m_formatCode = FormatCodeFromStyle(FormatStyleOfCode(units.format), FormatCodeHasTrailingZeros(units.format));
  }
  m_unitsChoice = IsInchUnitScale(m_unitsValue) ? 0 : 1;
  m_decimalsChoice = m_decimalPlaces;
  m_formatChoice = FormatStyleOfCode(m_formatCode);
  m_trailingZeros = FormatCodeHasTrailingZeros(m_formatCode) ? 1 : 0;
  m_sixteenthsChoice = record_.twentieths;
  m_sixteenthsTexts = {LoadResourceString(23616), LoadResourceString(23617)};
  return TRUE;
}

void COptUnitFormDlg::OnUnitsChanged() {
  // The settings shown so far belong to the units that were current.
  NumberFormat& previous = currentUnits();
  previous.decimals = m_decimalsChoice;
  previous.format = FormatCodeFromStyle(m_formatChoice, m_trailingZeros != 0);
  record_.unitFactor = m_unitsChoice == 1 ? kMillimetres : kInches;
  showUnits();
}

void COptUnitFormDlg::OnSelChangeSixteenths() { m_formatChoice = 3; }

void COptUnitFormDlg::OnOK() {
  // A choice out of its range keeps the dialog open, as the framework's
  // range check of the radio groups does.
  if (m_decimalsChoice < 0 || m_decimalsChoice > kMaxDecimalsChoice || m_formatChoice < 0 ||
      m_formatChoice > kMaxFormatChoice || m_unitsChoice < 0 || m_unitsChoice > 1 || m_sixteenthsChoice < 0 ||
      m_sixteenthsChoice > 1)
    return;
  m_unitsValue = m_unitsChoice == 1 ? kMillimetres : kInches;
  m_decimalPlaces = m_decimalsChoice;
  m_formatCode = FormatCodeFromStyle(m_formatChoice, m_trailingZeros != 0);
  record_.unitFactor = m_unitsValue;
  NumberFormat& units = currentUnits();
  units.decimals = m_decimalPlaces;
  // Small fractions are kept as fractions.
  units.format = FormatCodeFromStyle(FormatStyleOfCode(m_formatCode), FormatCodeHasTrailingZeros(m_formatCode));
  record_.twentieths = m_sixteenthsChoice;
  if (CCadApp* app = GetCadApp()) app->ExchangeUnitsFormat(record_, kStore);
  CDialog::OnOK();
}

// ---- side and grain ----

IMPLEMENT_DYNAMIC(CImportSideGrainDlg, CDialog)

CImportSideGrainDlg::CImportSideGrainDlg(int grain, int side, CWnd* parent)
    : CDialog(IDD, parent), m_grain(grain), m_side(side) {}

}  // namespace views
