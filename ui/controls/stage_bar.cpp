/*
 * Keeps the two-state and text buttons of a view's toolbar in step with the view, and passes
 * button commands back to it. Updates read the view's codes or texts, locate the button through
 * FindEither or CommandToIndex, and swap its command or text. Commands deduce the next setting
 * from what the button currently shows, so the swap is more than display. The bar never deletes
 * view_ and only tests it for null, so SetView must replace it before the view is destroyed.
 */
#include "ui/controls/stage_bar.h"

#include <cmath>

#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/resource_table.h"
#include "ui/app/ui_helpers.h"

IMPLEMENT_DYNAMIC(CStageBar, CTrevalnixToolBar)
IMPLEMENT_DYNAMIC(C3DStageBar, CStageBar)
IMPLEMENT_DYNAMIC(CCanvasStageBar, CStageBar)

namespace {
constexpr UINT kGrainHorizontal = 224;
constexpr UINT kGrainVertical = 227;
constexpr UINT kSideOutside = 279;
constexpr UINT kSideInside = 280;
constexpr UINT kMillimetres = 2411;
constexpr UINT kInches = 2412;
constexpr UINT kLayers = 1007;
constexpr UINT kPrintItems = 2410;
constexpr UINT kBladeDown = 13042;
constexpr UINT kBladeUp = 13043;
constexpr UINT kSave = 57603;
constexpr UINT kSaveAs = 57604;
constexpr UINT kAutoSizeShowText = 0x10 | 0x40;
constexpr UINT kNoPrintItems = 23049;
constexpr UINT kDrawingAids = 28354;
constexpr UINT kDrawingAidsTip = 26748;
constexpr UINT kBladeDownTip = 20768;
constexpr UINT kBladeUpTip = 20769;
constexpr UINT kMainAccelerators = 12678;

// One-sided test: a factor of 1 or anything below it counts as metric, and only one exceeding 1 by
// more than the tolerance counts as inches; 25.4 leaves 24.4 and gives false.
bool isMetric(double unitFactor) { return unitFactor - 1.0 <= kUnitFactorToleranceD; }
}  // namespace

// Without a window CommandToIndex is skipped and the index stays -1, so the caller gets false and
// *corner is left untouched.
bool CStageBar::ButtonCornerOnScreen(UINT command, POINT* corner) {
  const int button = GetSafeHwnd() != nullptr ? CommandToIndex(command) : -1;
  if (button < 0 || corner == nullptr) return false;
  CRect place;
  GetItemRect(button, &place);
  *corner = POINT{place.left, place.bottom};
  ClientToScreen(corner);
  return true;
}

int CStageBar::FindEither(UINT first, UINT second) const {
  const int index = CommandToIndex(first);
  return index >= 0 ? index : CommandToIndex(second);
}

// With 224 on the bar, ShowCommand(224, 227, 227) finds its index and replaces the command in the
// same slot, keeping the style. Called again it returns false, so a repeated update causes no
// resize.
bool CStageBar::ShowCommand(UINT first, UINT second, UINT to) {
  const int index = FindEither(first, second);
  if (index < 0 || GetItemID(index) == to) return false;
  SetButtonInfo(index, to, GetButtonStyle(index));
  if (!GetButtonText(index).empty()) AdjustSizeImmediate(TRUE);
  return true;
}

int CStageBar::UpdateSideAndGrainButtons() {
  if (view_ == nullptr) return 0;
  (void)ShowCommand(kSideOutside, kSideInside, view_->StageSideCode() == 1 ? kSideInside : kSideOutside);
  (void)ShowCommand(kGrainHorizontal, kGrainVertical,
                    view_->StageGrainCode() == 1 ? kGrainVertical : kGrainHorizontal);
  return 1;
}

int CStageBar::UpdateUnitsButton() {
  if (view_ == nullptr) return 0;
  (void)ShowCommand(kMillimetres, kInches, isMetric(view_->StageUnitFactor()) ? kMillimetres : kInches);
  return 1;
}

int CStageBar::UpdateLayerButton() {
  if (view_ == nullptr) return 0;
  const int index = CommandToIndex(kLayers);
  if (index < 0) return 0;
  const std::string text = view_->StageLayerText();
  // Compared before SetButtonText overwrites the old text. A changed text can need another width,
  // so only then is the bar resized; otherwise it is just repainted.
  const bool changed = GetButtonText(index) != text;
  (void)SetButtonText(index, text);
  (void)AfterTextChange();
  if (changed)
    AdjustSizeImmediate(TRUE);
  else if (GetSafeHwnd() != nullptr)
    Invalidate(TRUE);
  return 1;
}

int CStageBar::UpdatePrintItemsButton() {
  if (view_ == nullptr) return 0;
  const int index = CommandToIndex(kPrintItems);
  if (index < 0) return 0;
  // An empty text shows the button's own label.
  const std::string text = view_->StagePrintItemsText();
  if (GetButtonText(index) == text) return 1;
  (void)SetButtonText(index, text);
  AdjustSizeImmediate(TRUE);
  return 1;
}

int CStageBar::ToggleUnits() {
  if (view_ == nullptr) return 0;
  const int index = FindEither(kMillimetres, kInches);
  if (index < 0) return 0;
  view_->StageSetUnits(GetItemID(index) == kMillimetres);
  (void)UpdateUnitsButton();
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
  return 1;
}

int CStageBar::ShowPrintItemsDialog() {
  if (view_ == nullptr) return 0;
  if (view_->StagePrintItemTypeCount() > 0) return view_->StagePrintItemsDialog();
  std::string text;
  (void)LoadStringResource(kNoPrintItems, text);
  (void)AfxMessageBox(text, MB_OK);
  return 1;
}

// A bar without the grain or side button (this edition's design bar has
// no side button) changes the view's design all the same, from the state
// the view reports.
int CStageBar::ChangeGrain(int rotate, int angle) {
  if (view_ == nullptr) return 0;
  const int index = FindEither(kGrainHorizontal, kGrainVertical);
  // A button showing 224 means horizontal grain is in force, so the command turns it vertical;
  // without the button the view's grain code decides.
  const bool toVertical = index >= 0 ? GetItemID(index) == kGrainHorizontal : view_->StageGrainCode() != 1;
  view_->StageChangeGrain(toVertical ? 1 : 2, rotate, angle);
  if (index >= 0) SetButtonInfo(index, toVertical ? kGrainVertical : kGrainHorizontal, GetButtonStyle(index));
  return 1;
}

int CStageBar::ChangePrintSide(int flag) {
  if (view_ == nullptr) return 0;
  const int index = FindEither(kSideOutside, kSideInside);
  // Showing 279 (outside) gives toInside, so the button becomes 280 and the view gets +1. The swap
  // comes before the view call here, so code run by the view that looks at the bar already finds
  // the new side.
  const bool toInside = index >= 0 ? GetItemID(index) == kSideOutside : view_->StageSideCode() != 1;
  if (index >= 0) SetButtonInfo(index, toInside ? kSideInside : kSideOutside, GetButtonStyle(index));
  view_->StageChangePrintSide(toInside ? 1 : -1, flag);
  return 1;
}

int CStageBar::UpdateSaveButton() {
  if (view_ == nullptr) return 0;
  (void)ShowCommand(kSave, kSaveAs, view_->StageWorkspaceMode() == 4 ? kSaveAs : kSave);
  return 1;
}

int CStageBar::UpdateBladeButton() {
  if (view_ == nullptr) return 0;
  (void)ShowCommand(kBladeDown, kBladeUp, view_->StageBoardSideCode() == 0 ? kBladeUp : kBladeDown);
  return 1;
}

void CStageBar::UpdateAllButtons() {
  if (view_ == nullptr) return;
  bool changed = false;
  const int printItems = CommandToIndex(kPrintItems);
  if (printItems >= 0) {
    SetButtonStyle(printItems, GetButtonStyle(printItems) | kAutoSizeShowText);
    const std::string text = view_->StagePrintItemsText();
    changed = changed || GetButtonText(printItems) != text;
    (void)SetButtonText(printItems, text);
  }
  const int layers = CommandToIndex(kLayers);
  if (layers >= 0) {
    SetButtonStyle(layers, GetButtonStyle(layers) | kAutoSizeShowText);
    const std::string text = view_->StageLayerText();
    changed = changed || GetButtonText(layers) != text;
    (void)SetButtonText(layers, text);
  }
  (void)UpdateUnitsButton();
  (void)UpdateSideAndGrainButtons();
  (void)UpdateSaveButton();
  // One resize here covers both text changes, after the command swaps; it is skipped when neither
  // text differs from what was shown.
  if (changed) AdjustSizeImmediate(TRUE);
}

// Each dialog's answer becomes the next action: 7268 opens the layers, an answer of 26100 the
// overlay properties, 7268 from there the layers again, and an answer of 1 is returned. A first
// action that is neither code returns at once with no dialog.
int CStageBar::RunLayersLoop(int action) {
  if (view_ == nullptr) return 0;
  for (;;) {
    if (action == kReopenLayersDialog)
      action = view_->StageLayersDialog();
    else if (action == kOverlayPropertiesResult)
      action = view_->StageOverlayProperties();
    else
      return action;
  }
}

int C3DStageBar::Update3DButtons() {
  if (GetView() != nullptr) {
    (void)UpdateUnitsButton();
    (void)UpdateSaveButton();
  }
  return 1;
}

BOOL CStageBar::OnUserToolTip(UINT nID, std::string& text) const {
  if (nID == kBladeDown || nID == kBladeUp)
    return pal::LoadStringResource(nID == kBladeDown ? kBladeDownTip : kBladeUpTip, text);
  if (nID != kDrawingAids || !pal::LoadStringResource(kDrawingAidsTip, text)) return FALSE;
  const std::string shortcut = pal::GetAcceleratorText(kMainAccelerators, kDrawingAids);
  if (!shortcut.empty()) text += " (" + shortcut + ")";
  return TRUE;
}
