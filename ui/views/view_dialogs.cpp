/*
 * Implements four dialogs for number formats and for the side and grain of a design. Each keeps
 * zero-based choices in members that DoDataExchange moves to and from the controls; handlers read
 * them with UpdateData(TRUE), change them and write them back with UpdateData(FALSE). The two
 * format dialogs translate the choices into format letters and a record, stored on OK. The
 * orientation dialog differs in that its turn buttons change the design at once, so Cancel has to
 * undo them.
 */
#include "ui/views/view_dialogs.h"

#include <algorithm>
#include <cmath>

#include "defaults/startup_app_groups.h"
#include "frontend/document_entries.h"
#include "frontend/view_entries.h"
#include "ui/viewcore/usage_events.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/des_view.h"
#include "ui/views/qn_view.h"

namespace views {

// One letter holds both the format style and whether trailing zeros show. This joins the two; the
// next two functions take them apart again.
char FormatCodeFromStyle(int style, bool trailingZeros) { return defaults::formatLetterFromType(style, trailingZeros); }

int FormatStyleOfCode(char code) { return defaults::formatTypeFromLetter(code); }

bool FormatCodeHasTrailingZeros(char code) { return defaults::letterShowsTrailingZeros(code); }

// ---- units and number format ----

IMPLEMENT_DYNAMIC(COptUnitFormDlg, CDialog)

BEGIN_MESSAGE_MAP(COptUnitFormDlg, CDialog)
  ON_COMMAND(COptUnitFormDlg::kInchesRadio, &COptUnitFormDlg::OnUnitsClicked)
  ON_COMMAND(COptUnitFormDlg::kMillimetresRadio, &COptUnitFormDlg::OnUnitsClicked)
  ON_CBN_SELCHANGE(COptUnitFormDlg::kSixteenthsCombo, &COptUnitFormDlg::OnSixteenthsListChanged)
END_MESSAGE_MAP()

namespace {
constexpr int kMaxDecimalsChoice = 5;
constexpr int kMaxFormatChoice = 3;
// Millimetres per unit: 25.4 for an inch, 1 for a millimetre.
constexpr float kInches = 25.4f;
constexpr float kMillimetres = 1.0f;
}  // namespace

COptUnitFormDlg::COptUnitFormDlg(int loadFromApplication, CWnd* parent)
    : CDialog(IDD, parent), loadFromApplication_(loadFromApplication) {}

// The reference follows record_.unitFactor at the moment of the call: changing the factor
// afterwards does not move a reference already taken. OnUnitsChanged and OnOK rely on this.
NumberFormat& COptUnitFormDlg::currentUnits() {
  return IsInchUnitScale(record_.unitFactor) ? record_.inch : record_.metric;
}

// Loads the members only; the caller shows them with UpdateData(FALSE).
void COptUnitFormDlg::showUnits() {
  const NumberFormat& units = currentUnits();
  m_decimalsChoice = units.decimals;
  m_formatChoice = FormatStyleOfCode(units.format);
  m_trailingZeros = FormatCodeHasTrailingZeros(units.format) ? 1 : 0;
}

BOOL COptUnitFormDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CCadApp* app = GetCadApp()) app->ExchangeUnitsFormat(record_, kFill);
  // With the flag set, the application's units and format replace the member values; otherwise the
  // values already in the members are shown.
  if (loadFromApplication_ != 0) {
    m_unitsValue = record_.unitFactor;
    const NumberFormat& units = currentUnits();
    m_decimalPlaces = units.decimals;
    m_formatCode = FormatCodeFromStyle(FormatStyleOfCode(units.format), FormatCodeHasTrailingZeros(units.format));
  }
  // The radio order is inches 0, millimetres 1, which the code reading m_unitsChoice relies on.
  m_unitsChoice = IsInchUnitScale(m_unitsValue) ? 0 : 1;
  m_decimalsChoice = m_decimalPlaces;
  m_formatChoice = FormatStyleOfCode(m_formatCode);
  m_trailingZeros = FormatCodeHasTrailingZeros(m_formatCode) ? 1 : 0;
  m_sixteenthsChoice = record_.twentieths;
  m_sixteenthsTexts = {LoadResourceString(23616), LoadResourceString(23617)};
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSixteenthsCombo))) {
    // The list is filled before UpdateData(FALSE), since an index can only be selected once its
    // line exists.
    list->ResetContent();
    for (const std::string& text : m_sixteenthsTexts) (void)list->AddString(text);
  }
  UpdateData(FALSE);
  return TRUE;
}

void COptUnitFormDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each radio call names the first button of its group; the member is the position in the group,
  // or -1 when none is ticked.
  DDX_Radio(pDX, kInchesRadio, m_unitsChoice);
  DDX_Radio(pDX, kFirstDecimalsRadio, m_decimalsChoice);
  DDX_Radio(pDX, kFirstFormatRadio, m_formatChoice);
  DDX_Check(pDX, kTrailingZerosCheck, m_trailingZeros);
  DDX_CBIndex(pDX, kSixteenthsCombo, m_sixteenthsChoice);
}

void COptUnitFormDlg::OnUnitsClicked() {
  if (!UpdateData(TRUE)) return;
  OnUnitsChanged();
  UpdateData(FALSE);
}

void COptUnitFormDlg::OnSixteenthsListChanged() {
  if (!UpdateData(TRUE)) return;
  OnSelChangeSixteenths();
  UpdateData(FALSE);
}

// Saves the shown settings under the old units before switching. Going from inches with 3 decimals
// to millimetres stores 3 in record_.inch, sets the factor to 1 and then shows record_.metric, so
// each unit keeps its own settings.
void COptUnitFormDlg::OnUnitsChanged() {
  // The settings shown so far belong to the units that were current.
  NumberFormat& previous = currentUnits();
  previous.decimals = m_decimalsChoice;
  previous.format = FormatCodeFromStyle(m_formatChoice, m_trailingZeros != 0);
  record_.unitFactor = m_unitsChoice == 1 ? kMillimetres : kInches;
  showUnits();
}

// Choosing a line in this list also selects the last format radio, the one the list belongs to.
void COptUnitFormDlg::OnSelChangeSixteenths() { m_formatChoice = 3; }

void COptUnitFormDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A choice out of its range keeps the dialog open, as the framework's
  // range check of the radio groups does.
  if (m_decimalsChoice < 0 || m_decimalsChoice > kMaxDecimalsChoice || m_formatChoice < 0 ||
      m_formatChoice > kMaxFormatChoice || m_unitsChoice < 0 || m_unitsChoice > 1 || m_sixteenthsChoice < 0 ||
      m_sixteenthsChoice > 1)
    return;
  m_unitsValue = m_unitsChoice == 1 ? kMillimetres : kInches;
  m_decimalPlaces = m_decimalsChoice;
  m_formatCode = FormatCodeFromStyle(m_formatChoice, m_trailingZeros != 0);
  // The factor must be set first, because currentUnits uses it to pick the half of the record that
  // receives the format.
  record_.unitFactor = m_unitsValue;
  NumberFormat& units = currentUnits();
  units.decimals = m_decimalPlaces;
  // Small fractions are kept as fractions.
  units.format = FormatCodeFromStyle(FormatStyleOfCode(m_formatCode), FormatCodeHasTrailingZeros(m_formatCode));
  record_.twentieths = m_sixteenthsChoice;
  // The application's settings change only here, so leaving the dialog by Cancel discards all
  // edits of the record.
  if (CCadApp* app = GetCadApp()) app->ExchangeUnitsFormat(record_, kStore);
  EndDialog(IDOK);
}

// ---- side and grain ----

IMPLEMENT_DYNAMIC(CImportSideGrainDlg, CDialog)

CImportSideGrainDlg::CImportSideGrainDlg(int grain, int side, CWnd* parent)
    : CDialog(IDD, parent), m_grain(grain), m_side(side) {}

// Both members are zero-based: 0 is the vertical grain and the inside.
void CImportSideGrainDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, kVerticalRadio, m_grain);
  DDX_Radio(pDX, kInsideRadio, m_side);
}

// ---- dimension-format override ----

IMPLEMENT_DYNAMIC(CDimFormatOvrrdDlg, CDialog)

namespace {
constexpr int kMaxFormatDecimals = 6;
constexpr int kLastUnitIndex = 8;
// Indexed by the inch format choice, so the order must match inchFormatChoice below, which does
// the reverse.
constexpr char kInchLetters[4] = {'D', 'Q', 'F', '`'};

// Lower case and upper case give the same choice, as do the two quote marks; an unknown letter
// falls back to 0. On OK the choice is written in the form of kInchLetters, so 'q' reads as 1 and
// is stored as 'Q'.
int inchFormatChoice(char letter) {
  switch (letter) {
    case 'Q':
    case 'q': return 1;
    case 'F':
    case 'f': return 2;
    case '`':
    case '\'': return 3;
    default: return 0;
  }
}

// Keeps a record's value within what the edit fields accept: 9 becomes 6 and -1 becomes 0.
int32_t clampDecimals(int32_t decimals) { return std::clamp(decimals, 0, kMaxFormatDecimals); }
}  // namespace

CDimFormatOvrrdDlg::CDimFormatOvrrdDlg(int32_t overrideOn, engine::DimFormatOverride* record, bool metric,
                                       int32_t consistent, CWnd* parent)
    : CDialog(IDD, parent), m_override(overrideOn), m_consistent(consistent), m_metric(metric), record_(record) {}

BEGIN_MESSAGE_MAP(CDimFormatOvrrdDlg, CDialog)
  ON_CBN_SELCHANGE(CDimFormatOvrrdDlg::kUnitsList, &CDimFormatOvrrdDlg::OnUnitsChanged)
  ON_COMMAND(CDimFormatOvrrdDlg::kOverrideCheck, &CDimFormatOvrrdDlg::OnOverrideClicked)
  ON_COMMAND(CDimFormatOvrrdDlg::kRoundingCheck, &CDimFormatOvrrdDlg::OnInchFormatClicked)
  ON_COMMAND_RANGE(CDimFormatOvrrdDlg::kFirstInchFormatRadio, CDimFormatOvrrdDlg::kFirstInchFormatRadio + 3,
                   &CDimFormatOvrrdDlg::OnInchFormatRange)
END_MESSAGE_MAP()

namespace {

// Controls absent from the dialog are skipped.
void enable(CWnd& dialog, std::initializer_list<UINT> ids, bool on) {
  for (UINT id : ids)
    if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

constexpr UINT kMmPart[] = {5427, 5428, 5429};
constexpr UINT kDecimalsPart[] = {5437, 5436, 5422};
constexpr UINT kRoundingEntries = 6;

}  // namespace

void CDimFormatOvrrdDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kOverrideCheck, m_override);
  DDX_CBIndex(pDX, kUnitsList, m_unitIndex);
  DDX_Text(pDX, 5428, m_mmDecimals);
  // Each range check has to follow the transfer of its own field directly, since a failing check
  // returns the focus to the control handled last. UpdateData(TRUE) then fails and its caller
  // stops.
  DDV_MinMaxInt(pDX, m_mmDecimals, 0, kMaxFormatDecimals);
  DDX_Check(pDX, 5430, m_trailingZeros);
  DDX_Radio(pDX, kFirstInchFormatRadio, m_inchFormat);
  DDX_Text(pDX, 5436, m_inchDecimals);
  DDV_MinMaxInt(pDX, m_inchDecimals, 0, kMaxFormatDecimals);
  DDX_Check(pDX, kRoundingCheck, m_rounding);
  DDX_CBIndex(pDX, kRoundingList, m_roundingIndex);
  DDX_Check(pDX, 5797, m_consistent);
}

bool CDimFormatOvrrdDlg::usesTwentieths() const {
  const CCadApp* app = GetCadApp();
  return app != nullptr && app->UsesTwentieths();
}

// Fills the lists and limits the two spin buttons to the same 0 to 6 as the field checks.
void CDimFormatOvrrdDlg::fillLists() {
  const std::string inch = LoadResourceString(22142), mm = LoadResourceString(22143);
  const std::string inchMarked = inch + ":" + LoadResourceString(23594);
  const std::string mmMarked = mm + ":" + LoadResourceString(23593);
  if (auto* units = dynamic_cast<CComboBox*>(GetDlgItem(kUnitsList))) {
    units->ResetContent();
    // The position of a text is the unitType stored in the record, 0 to 8: 1 is inch, 2 is mm, 3
    // and 4 are the pairs with the second unit in brackets, and 5 to 8 are the marked forms.
    // OnUnitsChanged tests these positions, so the order is fixed.
    for (const std::string& text : {LoadResourceString(23660), inch, mm, inch + "/[" + mm + "]", mm + "/[" + inch + "]",
                                    inchMarked, mmMarked, inchMarked + "/" + mmMarked, mmMarked + "/" + inchMarked})
      (void)units->AddString(text);
  }
  if (auto* rounding = dynamic_cast<CComboBox*>(GetDlgItem(kRoundingList))) {
    rounding->ResetContent();
    for (int denominator : kRoundingDenominators) (void)rounding->AddString("1/" + std::to_string(denominator));
  }
  for (UINT spin : {5429u, 5437u})
    if (auto* arrows = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin))) arrows->SetRange(0, kMaxFormatDecimals);
}

// Top of a chain that decides which controls can be used: this goes on to OnUnitsChanged, and that
// to OnInchFormatClicked. With the override off everything else is disabled and the chain ends
// here.
void CDimFormatOvrrdDlg::OnOverrideClicked() {
  if (!UpdateData(TRUE)) return;
  const bool on = m_override != 0;
  enable(*this, {5424, 5425, kUnitsList, 5430}, on);
  if (!on) {
    for (UINT id : kMmPart) enable(*this, {id}, false);
    enable(*this, {5431, kRoundingList, kRoundingCheck, 5437, 5436, 5422, 5432, 5433, 5434, 5435}, false);
    return;
  }
  OnUnitsChanged();
}

void CDimFormatOvrrdDlg::OnUnitsChanged() {
  if (!UpdateData(TRUE)) return;
  // Index 0 shows the current units: millimetres in a metric document.
  const bool inchOnly = m_unitIndex == 1 || m_unitIndex == 5 || (m_unitIndex == 0 && !m_metric);
  // The pairs 3, 4, 7 and 8 are neither inch-only nor millimetre-only and leave both parts
  // enabled. Index 0 in a metric document counts as millimetres, so the inch part is disabled.
  const bool mmOnly = m_unitIndex == 2 || m_unitIndex == 6 || (m_unitIndex == 0 && m_metric);
  for (UINT id : kMmPart) enable(*this, {id}, !inchOnly);
  if (mmOnly) {
    enable(*this, {5431, kRoundingList, kRoundingCheck, 5437, 5436, 5422, 5432, 5433, 5434, 5435}, false);
    return;
  }
  enable(*this, {5431, 5432, 5433, 5434, 5435}, true);
  OnInchFormatClicked();
}

// The decimals start enabled and are disabled again where a fraction decides the precision.
void CDimFormatOvrrdDlg::OnInchFormatClicked() {
  if (!UpdateData(TRUE)) return;
  for (UINT id : kDecimalsPart) enable(*this, {id}, true);
  if (m_inchFormat != 3) {
    enable(*this, {kRoundingCheck}, true);
    enable(*this, {kRoundingList}, m_rounding != 0);
    // With rounding on, choices 1 and 2 take their precision from the rounding list, so decimals
    // do not apply; choice 0 keeps them.
    if (m_rounding != 0 && (m_inchFormat == 1 || m_inchFormat == 2))
      for (UINT id : kDecimalsPart) enable(*this, {id}, false);
    return;
  }
  // Sixteenths (or twentieths) round to their own fraction.
  if (usesTwentieths()) {
    enable(*this, {kRoundingCheck}, false);
    // Twentieths leave no choice: rounding is ticked for the user, its check box is locked and the
    // list is set to the fourth entry. Sixteenths use the third entry and leave rounding optional.
    m_rounding = 1;
    for (UINT id : kDecimalsPart) enable(*this, {id}, false);
    m_roundingIndex = 3;
  } else {
    enable(*this, {kRoundingCheck}, true);
    if (m_rounding != 0)
      for (UINT id : kDecimalsPart) enable(*this, {id}, false);
    m_roundingIndex = 2;
  }
  enable(*this, {kRoundingList}, false);
  // Needed only on this path, since it alone changes members that the controls must show.
  UpdateData(FALSE);
}

BOOL CDimFormatOvrrdDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* sixteenths = GetDlgItem(5435)) sixteenths->SetWindowText(LoadResourceString(usesTwentieths() ? 23617 : 23616));
  fillLists();
  if (record_ == nullptr) return TRUE;
  // Values from the record are brought into range first, so an odd one cannot select a missing
  // line.
  m_unitIndex = std::clamp<int32_t>(record_->unitType, 0, kLastUnitIndex);
  m_mmDecimals = clampDecimals(record_->mmDecimals);
  m_trailingZeros = record_->trailingZeros != 0 ? 1 : 0;
  m_inchFormat = inchFormatChoice(record_->inchFormat);
  m_inchDecimals = clampDecimals(record_->inchDecimals);
  m_rounding = record_->rounding >= 1 ? 1 : 0;
  // -1 shows no line and remains when no denominator fits the record's rounding; OnOK then stores
  // 0.
  m_roundingIndex = m_rounding != 0 ? -1 : 0;
  // Fractions are compared with a tolerance instead of denominators for equality. A rounding below
  // 1 never gets here, so the division cannot be by zero.
  if (m_rounding != 0)
    for (int i = 0; i < 6; ++i)
      if (std::fabs(1.0 / kRoundingDenominators[i] - 1.0 / record_->rounding) <= kSameRounding) {
        m_roundingIndex = i;
        break;
      }
  UpdateData(FALSE);
  if (CWnd* warning = GetDlgItem(5987)) warning->ShowWindow(SW_HIDE);
  // Must come after UpdateData(FALSE): it begins by reading the controls, and would otherwise
  // replace the loaded values with the empty ones on screen.
  OnOverrideClicked();
  return TRUE;
}

// Fills the caller's record in place. The override and consistent ticks are not part of it and
// stay in the dialog's members.
void CDimFormatOvrrdDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (record_ != nullptr) {
    record_->unitType = static_cast<int16_t>(std::clamp<int32_t>(m_unitIndex, 0, kLastUnitIndex));
    record_->inchFormat = kInchLetters[m_inchFormat >= 0 && m_inchFormat < 4 ? m_inchFormat : 0];
    record_->inchDecimals = clampDecimals(m_inchDecimals);
    record_->mmDecimals = clampDecimals(m_mmDecimals);
    record_->trailingZeros = m_trailingZeros != 0 ? 1 : 0;
    // 0 stands for no rounding and is stored when the box is unticked or the list has no valid
    // line.
    record_->rounding = m_rounding != 0 && m_roundingIndex >= 0 && m_roundingIndex < static_cast<int>(kRoundingEntries)
                            ? kRoundingDenominators[m_roundingIndex]
                            : 0;
  }
  EndDialog(IDOK);
}

// ---- structural orientation ----

IMPLEMENT_DYNAMIC(CStructOrientDlg, CDialog)

BEGIN_MESSAGE_MAP(CStructOrientDlg, CDialog)
  ON_COMMAND(CStructOrientDlg::kInsideRadio, &CStructOrientDlg::OnInside)
  ON_COMMAND(CStructOrientDlg::kOutsideRadio, &CStructOrientDlg::OnOutside)
  ON_COMMAND(CStructOrientDlg::kVerticalRadio, &CStructOrientDlg::OnVertical)
  ON_COMMAND(CStructOrientDlg::kHorizontalRadio, &CStructOrientDlg::OnHorizontal)
  ON_COMMAND(CStructOrientDlg::kTurnLeftButton, &CStructOrientDlg::OnTurnLeft)
  ON_COMMAND(CStructOrientDlg::kTurnRightButton, &CStructOrientDlg::OnTurnRight)
END_MESSAGE_MAP()

namespace {
constexpr int kChangeGrainFeature = 29726;
constexpr int kChangePrintSideFeature = 29729;
}  // namespace

CStructOrientDlg::CStructOrientDlg(CQNView* view, CWnd* parent) : CDialog(IDD, parent), view_(view) {}

BOOL CStructOrientDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  if (workspace == nullptr) return TRUE;
  // The engine's side is 1 or -1 and its grain counts from 1, while the radios count from 0: side
  // -1 becomes 1 and grain 2 becomes 1. OnOK converts back the same way.
  m_side = engine::engineDesignSide(workspace) == -1 ? 1 : 0;
  m_grain = engine::engineDesignGrain(workspace) - 1;
  UpdateData(FALSE);
  return TRUE;
}

void CStructOrientDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, kInsideRadio, m_side);
  DDX_Radio(pDX, kVerticalRadio, m_grain);
}

// Uses the view without a test, so callers must have checked it.
void CStructOrientDlg::refitView() {
  (void)engine::engineZoomToExtents(view_->GetWorkspace(), view_->GetPlotContext(), view_->GetDrawState(), 0.0f);
  view_->OnUpdate(nullptr, 0, nullptr);
}

// A quarter turn swaps the grain direction, so the choice flips with each press. The turn is
// applied to the design immediately and counted for OnCancel.
void CStructOrientDlg::Turn(int angle) {
  m_grain = m_grain != 1 ? 1 : 0;
  // The radio to tick is computed from the vertical one, so the horizontal radio's id must be the
  // next number.
  if (GetSafeHwnd() != nullptr) CheckRadioButton(kVerticalRadio, kHorizontalRadio, kVerticalRadio + static_cast<UINT>(m_grain));
  if (view_ == nullptr) return;
  (void)view_->RotateForGrain(m_grain + 1, 1, angle);
  refitView();
  ++m_rotations;
  TrackFeatureStart(view_, "Change Grain", kChangeGrainFeature, {{"ec_s@Rotate", std::to_string(angle)}});
}

// Applies the grain with an angle of 0, as the turns themselves have already been made, and then
// the side.
void CStructOrientDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (view_ != nullptr) {
    (void)view_->RotateForGrain(m_grain + 1, 0, 0);
    std::vector<NameValuePair> properties{{"ec_s@Rotate", "0"}};
    TrackFeatureStart(view_, "Change Grain", kChangeGrainFeature, properties);
    // The rotate entry stays in the list, so the second event carries both properties.
    properties.push_back({"ec_s@Mirror", "true"});
    TrackFeatureStart(view_, "Change Print Side", kChangePrintSideFeature, properties);
    (void)view_->ReverseSide(m_side == 0 ? 1 : -1, 0);
  }
  EndDialog(IDOK);
}

void CStructOrientDlg::OnCancel() {
  if (view_ != nullptr && m_rotations > 0) {
    // One undo for each counted turn, so a turn has to remain a single undo step.
    for (int i = 0; i < m_rotations; ++i) (void)view_->RunCommandLine("undo", nullptr);
    refitView();
  }
  CDialog::OnCancel();
}

}  // namespace views
