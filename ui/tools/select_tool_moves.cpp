// CSelectTool: changing the selection in the view. A press on the selection
// starts the hold timer; when it fires the tool moves (mode 2) and every
// mouse move draws the preview of the move, resize, scale, dimension or
// section drop; the release builds the command and runs it as one undo
// step. The arrow keys nudge the selection, a series of nudges becoming one
// undo step when it ends.
#include <cmath>
#include <cstdio>

#include "defaults/startup_app_groups.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/dimension_tool_entries.h"
#include "frontend/hint_entries.h"
#include "frontend/part_entries.h"
#include "frontend/selection_entries.h"
#include "frontend/snap_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/select_tool.h"
#include "ui/viewcore/cad_view.h"

namespace {

// Snap mask used in two places that should agree: a press that lands on the selection, and the
// application snap mode once the hold timer has fired.
constexpr int kPointsAndCoordinates = 0x700;
constexpr int kLineSnapMode = 0xA000;
constexpr int kLineSnapOption = 4;
constexpr UINT kDuplicatesMessage = 25277;
constexpr UINT kPartOverlap = 20497;
constexpr UINT kPartOutside = 20498;
constexpr UINT kPartTooClose = 20523;
constexpr UINT kPartsApart = 20524;
// The nudge message: stretch with a lasso, stretch without one, move; along
// the line; by.
constexpr UINT kStretchLassoWord = 18782;
constexpr UINT kStretchWord = 18781;
constexpr UINT kMoveWord = 18783;
constexpr UINT kAlongLineWord = 18780;
constexpr UINT kByWord = 18785;
// Keys.
constexpr UINT kKeyBackspace = 8;
constexpr UINT kKeyShift = 16;
constexpr UINT kKeyLeft = 37;
constexpr UINT kKeyUp = 38;
constexpr UINT kKeyRight = 39;
constexpr UINT kKeyDown = 40;
// The platform keeps no keyboard delay setting: its usual one (0-3) stands in.
constexpr int kKeyboardDelaySetting = 1;
// When this bit is set in the view's tool flag, PressOnSelection passes a copy option of 0 to the
// drag; when it is clear, it passes 1.
constexpr int kToolFlagNoCopy = 1;
constexpr COLORREF kNudgeArrowColour = RGB(128, 128, 0);
constexpr double kPi = 3.14159265358979323846;

bool contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

engine::Point2D toPoint(const CCoord& c) {
  return engine::Point2D{c.x, c.y};
}

// Relies on the order of the ItemKind enumeration: whatever lies between Distance and Diameter
// counts as a dimension, so a new kind placed inside that range is treated as one too. A null item
// gives false, which lets callers pass a snapped item without checking it.
bool isDimensionKind(const engine::Item* item) {
  return item && item->kind >= engine::ItemKind::Distance && item->kind <= engine::ItemKind::Diameter;
}

// The snap length of a fresh snap settings group: the inch one in an inch
// workspace.
float snapLength(float unitFactor) {
  // The threshold of 10 only has to separate an inch factor of 25.4 from a millimetre factor of 1.
  // The value comes from a newly built default group, not from the settings the user has changed.
  const defaults::CStartupSnapOptions group;
  return defaults::FloatAt(group, unitFactor > 10.0f ? 3 : 4);
}

// Case-insensitive comparison of two reference texts.
bool sameReference(const std::string& a, const std::string& b) {
  // Unequal lengths settle the answer at once and let the loop index both strings with one
  // counter. The casts to unsigned char are needed because toupper is undefined for negative char
  // values other than EOF.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Rounds a step to 1, 2.5, 5 or 10 tenths of a power of ten p and keeps its sign. RunNudge uses it
// to turn the length of one pixel into a readable distance. For example 12 gives 10, 2 gives 2.5,
// 4 gives 5 and 0.07 gives 0.1.
double RoundedNudgeStep(double q) {
  const double magnitude = std::fabs(q);
  // Zero has to leave here, because log10 of zero is minus infinity and the power below would be
  // meaningless.
  if (magnitude <= 0.0) return 0.0;
  // p is the power of ten at or above the magnitude: 4 gives 10 and 0.07 gives 0.1. An exact power
  // below one goes up a decade, so 0.1 gives p = 1 and then falls through to the default step p /
  // 10, which is 0.1 again.
  const double p = magnitude >= 1.0 ? std::pow(10.0, std::ceil(std::log10(magnitude)))
                                    : std::pow(10.0, std::floor(std::log10(magnitude)) + 1.0);
  // The limits are tested from the largest down and the first match wins. With p = 10, values
  // above 5.5 become 10, above 3 become 5, above 1.3 become 2.5, and the rest become 1.
  double step = p / 10.0;
  if (magnitude > 0.55 * p)
    step = p;
  else if (magnitude > 0.3 * p)
    step = p / 2.0;
  else if (magnitude > 0.13 * p)
    step = p / 4.0;
  return q < 0.0 ? -step : step;
}

// ---- pressing on the selection ----

int CSelectTool::PressOnSelection(CCadView* view, UINT flags, CPoint pixel, const CCoord& point) {
  (void)flags;
  const double tolerance = DesignTolerance(view);
  // Set before the early return, so a refused press also leaves it at 1. It goes back to 0 at the
  // end only if this press itself made the selection.
  selectOnRelease_ = 1;
  if (CanPressOnSelection() == 0 || !view) return 0;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  CSelectionRecord* selection = view->GetSelection();
  const engine::Item* selected = selection ? selection->items : nullptr;
  const bool onSelection = engine::enginePickInSelection(workspace, output, selected, toPoint(point),
                                                         static_cast<float>(tolerance));
  // On the selection the snap looks only for points and coordinates, as a place to hold the items
  // by; elsewhere it uses the general selection mode, which can find a new item to select.
  CCadApp* app = GetCadApp();
  engine::SnapResult snap = engine::engineSnapPoint(
      workspace, output, view->GetDrawState(), toPoint(point), static_cast<float>(tolerance),
      onSelection ? kPointsAndCoordinates : kSelectSnapMode, app ? app->GetSnapFlags() : 0, mode_ & 0xff, 1);
  DropUnsafeTexts(snap);
  anchorText_ = snap.hasExpression ? snap.expression : std::string();
  anchorIsExpression_ = 0;
  const bool snapped = snap.hasItem != 0 && snap.item != nullptr;
  const bool shiftOrControl = (mouseFlags_ & (MK_SHIFT | MK_CONTROL)) != 0;
  // Nothing was hit directly. A handle or scale frame is tried first, but not with Shift or
  // Control down; after that the press counts as a click on a duplicate marker, and the status
  // pane is cleared if there is nothing to report.
  if (!onSelection && !snapped) {
    if ((handleKind_ || scalable_) && !shiftOrControl &&
        engine::engineHandlePressed(workspace, output, selected, toPoint(point), scalable_ != 0, groupBox_,
                                    static_cast<float>(tolerance))) {
      lastPreviewPoint_ = anchor_;
      axisStart_ = anchor_;
      return 1;
    }
    const engine::Point2D at = toPoint(point);
    const int n = engine::engineToggleDuplicateAt(workspace, &at, static_cast<float>(tolerance));
    std::string message;
    if (engine::engineDuplicateOverlayCount(workspace) > 0 || n > 0) {
      view->UpdateAllViews(nullptr, 0, nullptr);
      char text[128];
      std::snprintf(text, sizeof text, LoadResourceString(kDuplicatesMessage).c_str(), n);
      message = text;
    }
    SetPaneStatus(message);
    return 0;
  }
  // The same call without a point and with zero tolerance. A nonzero result means that the
  // duplicate display changed, so the views are redrawn and the count is reported before the
  // selection is handled.
  const int n = engine::engineToggleDuplicateAt(workspace, nullptr, 0.0f);
  if (n != 0) {
    view->UpdateAllViews(nullptr, 0, nullptr);
    char text[128];
    std::snprintf(text, sizeof text, LoadResourceString(kDuplicatesMessage).c_str(), n);
    SetPaneStatus(text);
  }
  bool selectedNow = false;
  if (snapped && !onSelection && !engine::engineItemInItemList(snap.item->number, selected)) {
    SelectAtPointOrBox(pixel, view, static_cast<UINT>(mouseFlags_));
    selectedNow = true;
  } else {
    lastResult_ = 0;
  }
  (void)AnalyseSelection();
  // Fetched again because SelectAtPointOrBox may have changed the selection since the first read.
  selection = view->GetSelection();
  if (dimensionAlignment_ != -1) {
    // Must start at 0: IsFreeHandMove can return without writing to it when the override forbids
    // free moves.
    int allGeometry = 0;
    const int free = IsFreeHandMove(&allGeometry);
    if (free == 1 || handleKind_ || scalable_) {
      const float factor = view->GetUnitFactor();
      if (anchorText_.empty())
        anchorText_ = "COORD(" + FormatLengthExpression(anchor_.x, factor) + "," +
                      FormatLengthExpression(anchor_.y, factor) + ")";
      // A text with COORD in it is a fixed position; anything else refers to geometry and is kept
      // as an expression, so that FinishMove can write a command that refers to it. The text built
      // just above always contains COORD and so gives 0.
      anchorIsExpression_ = contains(anchorText_, "COORD") ? 0 : 1;
      // A plain coordinate on a selection that is all geometry starts no drag here, unless a
      // handle or the scale frame is in use.
      if (!(contains(anchorText_, "COORD") && allGeometry == 1 && !handleKind_ && !scalable_)) {
        // Remembers which dimension was grabbed. FinishMove compares it with the item under the
        // release, so that a dimension is not aligned to itself.
        dimensionReference_ =
            snapped && isDimensionKind(snap.item.get()) ? snap.itemReference : std::string();
        lastPreviewPoint_ = anchor_;
        // The expression yields workspace units, and multiplying by the factor gives design units:
        // 2 in an inch workspace becomes 50.8. Each axis is handled separately, and one that fails
        // to evaluate keeps the value of the anchor.
        if (anchorIsExpression_) {
          int error = 0;
          const double x = view->EvaluateNumber("xord(" + anchorText_ + ")", &error);
          if (error == 0) lastPreviewPoint_.x = static_cast<float>(x * factor);
          const double y = view->EvaluateNumber("yord(" + anchorText_ + ")", &error);
          if (error == 0) lastPreviewPoint_.y = static_cast<float>(y * factor);
        }
        axisStart_ = lastPreviewPoint_;
        if (dragInfo_.view) {
          // The order matters: the record is initialised, then the copy option is set, then the
          // drag begins from that record. BuildPreviewAt later passes the same record for every
          // preview of the drag.
          engine::engineInitDragInfo(workspace, output, &dragInfo_);
          dragInfo_.copyOption = (view->GetToolFlag() & kToolFlagNoCopy) == 0 ? 1 : 0;
          engine::engineBeginDrag(workspace, output, &dragInfo_, selection ? selection->items : nullptr,
                                  toPoint(lastPreviewPoint_));
        }
      }
    }
  }
  if (selectedNow) selectOnRelease_ = 0;
  return onSelection || snapped ? 1 : 0;
}

int CSelectTool::GetHoldDelay() {
  return 250 * kKeyboardDelaySetting + 250;
}

// Turns a held press into a move. The hold preview is built at the cursor position of this moment,
// and holdStarted_ is raised only afterwards; it tells DrawMovePreview that the first preview is
// still the held one.
void CSelectTool::OnTimer(UINT_PTR timerId) {
  if (timerId != static_cast<UINT_PTR>(GetCommandId())) return;
  if (holdStarted_ == 0) {
    EnterMode(kSelectMoving);
    holdPoint_ = cursorPoint_;
    BuildHoldPreview();
    holdStarted_ = 1;
    SetAppSnapMode(kPointsAndCoordinates);
  }
  // A window timer repeats until it is killed, so it is stopped here even when the hold had
  // already started. The view that took the press is preferred, since the timer belongs to one
  // window.
  if (CCadView* view = pressView_ ? pressView_ : WorkView()) view->KillTimer(timerId);
  holdTimer_ = 0;
}

// Tells whether the selection may be moved freely. With both settings on the answer is 1, with
// only geometry on it is 1 for a selection that is geometry, with only annotation on it is 1 for a
// selection without geometry, and with both off it is 0.
int CSelectTool::IsFreeHandMove(int* allGeometry) {
  CCadApp* app = GetCadApp();
  const defaults::CStartupSnapOptions group;
  bool freeGeometry = app ? app->GetSnapSettings().freeHandGeom != 0 : defaults::BoolAt(group, 9);
  bool freeAnnotation = app ? app->GetSnapSettings().freeHandAnno != 0 : defaults::BoolAt(group, 10);
  // The override counts only when negative, that is with its top bit set. Bit 27 then forbids free
  // moves outright, before allGeometry is written; bits 0 and 1 can only switch a permission on,
  // never off.
  if (freeHandOverride_ < 0) {
    if (freeHandOverride_ & (1 << 27)) return 0;
    if (freeHandOverride_ & 1) freeGeometry = true;
    if (freeHandOverride_ & 2) freeAnnotation = true;
  }
  CCadView* view = WorkView();
  CSelectionRecord* selection = Selection();
  engine::EngineContext* workspace = view ? view->GetWorkspace() : nullptr;
  engine::EngineView* output = view ? view->GetPlotContext() : nullptr;
  const engine::Item* items = selection ? selection->items : nullptr;
  const int geometry = engine::engineSelectionIsGeometry(workspace, output, items) ? 1 : 0;
  if (allGeometry) *allGeometry = geometry;
  if (freeGeometry) return freeAnnotation ? 1 : geometry;
  if (freeAnnotation) return engine::engineSelectionHasNoGeometry(workspace, output, items) ? 1 : 0;
  return 0;
}

// ---- previews ----

void CSelectTool::FreePreviews() {
  engine::engineFreeItemList(&movePreview_);
  engine::engineFreeItemList(&holdPreview_);
}

// Chooses one kind of preview, and the order of the tests is the priority: handle or scale, single
// dimension, aligned dimensions, section drop, then the ordinary drag. The caller must free the
// old list first, because the last branch overwrites the pointer. If no branch applies, out keeps
// its value.
void CSelectTool::BuildPreviewAt(const CCoord& point, engine::Item** out, bool holdPreview) {
  (void)holdPreview;
  CCadView* view = WorkView();
  if (!view || !out) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  CSelectionRecord* selection = view->GetSelection();
  const engine::Item* items = selection ? selection->items : nullptr;
  const float tolerance = static_cast<float>(view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()));
  const bool shift = shiftDown_ != 0, control = controlDown_ != 0;
  // Shift or Control turns a handle press into an ordinary move or copy preview, so both have to
  // be up here.
  if ((handleKind_ || scalable_) && !shift && !control) {
    if (scalable_) {
      // The null argument is the command text. FinishMove calls the same function the other way
      // round, with a command and no item list, so preview and command come from one calculation.
      engine::engineScalePreview(workspace, output, view->GetDrawState(), toPoint(point), tolerance,
                                 &scaleRecord_, nullptr, out);
    } else {
      engine::engineResizePreview(workspace, output, view->GetDrawState(), toPoint(point), tolerance,
                                  snapLength(view->GetUnitFactor()), snapExpressions_, alignmentXText_,
                                  &resizeRecord_, nullptr, out);
    }
    return;
  }
  float value = 0.0f;
  // Shift switches a single dimension from placing its text to aligning it. FinishMove makes the
  // same choice when it picks between the position and extend commands.
  if (singleDimension_ && !shift) {
    (void)engine::engineDimensionPreview(workspace, output, items, toPoint(point),
                                         engine::kPreviewTextPosition, out, &value);
    return;
  }
  if (dimensionAlignment_ == 1 || (singleDimension_ && shift)) {
    (void)engine::engineDimensionPreview(workspace, output, items, toPoint(point), engine::kPreviewAlign, out,
                                         &value);
    return;
  }
  if (single906_) {
    engine::Point2D drop;
    // These two members outlive the preview: FinishMove reads the drop kind and point to choose
    // its command, so they always describe the last point previewed.
    sectionDropKind_ = engine::engineDragLeaderLabels(workspace, output, items, toPoint(anchor_),
                                                        toPoint(point), tolerance, out, &drop);
    sectionDropPoint_ = CCoord(drop.x, drop.y);
    return;
  }
  if (dragInfo_.view) *out = engine::engineDragPreview(workspace, output, &dragInfo_, toPoint(point));
}

// Rebuilds the preview only when the cursor has moved by more than the point tolerance on either
// axis; otherwise it draws the list it already has. The first move after the hold finishes the
// hold preview, and later moves fill movePreview_.
void CSelectTool::DrawMovePreview(CDC* dc) {
  const CCoord cursor = cursorPoint_;
  if (std::fabs(cursor.x - lastPreviewPoint_.x) > engine::kPointTolerance ||
      std::fabs(cursor.y - lastPreviewPoint_.y) > engine::kPointTolerance) {
    if (holdStarted_) {
      RedrawHoldPreview();
      lastPreviewPoint_ = cursor;
    } else {
      engine::engineFreeItemList(&movePreview_);
      CCoord p = cursor;
      const bool dimensionMove = singleDimension_ || dimensionAlignment_ == 1;
      // Shift locks the move to the axis with the larger travel. A cursor 10 to the right of and 3
      // above the start gives a point 10 to the right at the starting height, with verticalLock_
      // 0. Dimensions are left out because Shift means alignment for them.
      if (shiftDown_ && !dimensionMove) {
        if (std::fabs(cursor.x - axisStart_.x) >= std::fabs(cursor.y - axisStart_.y)) {
          p = CCoord(cursor.x, axisStart_.y);
          verticalLock_ = 0;
        } else {
          p = CCoord(axisStart_.x, cursor.y);
          verticalLock_ = 1;
        }
      }
      BuildPreviewAt(p, &movePreview_, false);
      // Stores the cursor itself and not the locked point. With the locked point the comparison
      // above would see a difference on the free axis at every call and rebuild without need.
      lastPreviewPoint_ = cursor;
    }
  }
  if (movePreview_) DrawItemList(dc, movePreview_);
}

// Starts the resize or scale record and then builds and draws the first preview from it. The
// record must be begun before BuildPreviewAt, which reads it. Beginning may also shift anchor_ to
// the point that the record settled on.
void CSelectTool::BuildHoldPreview() {
  CCadView* view = WorkView();
  engine::engineFreeItemList(&holdPreview_);
  if (!view) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  CSelectionRecord* selection = view->GetSelection();
  const engine::Item* items = selection ? selection->items : nullptr;
  const float tolerance = static_cast<float>(view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()));
  const float length = snapLength(view->GetUnitFactor());
  if ((handleKind_ == 1 || handleKind_ == 2) && !scalable_) {
    // A print section takes no margin; the margin of a file window is the
    // page gutter, which this edition's page options do not keep.
    const float margin = 0.0f;
    if (engine::engineBeginResize(workspace, output, items, toPoint(anchor_), tolerance, length, margin,
                                  margin, &resizeRecord_) &&
        resizeRecord_.handle == engine::kHandleInside)
      anchor_ = CCoord(resizeRecord_.point.x, resizeRecord_.point.y);
  } else if (scalable_) {
    if (engine::engineBeginScale(workspace, output, items, toPoint(anchor_), tolerance, &scaleRecord_)) {
      anchor_ = CCoord(scaleRecord_.point.x, scaleRecord_.point.y);
      // A single text is not scaled: the scale state is dropped and its record released, so
      // BuildPreviewAt below takes another branch for it. The anchor found by the scale record is
      // kept.
      const bool oneText = items && !items->next && items->kind == engine::ItemKind::Text;
      if (oneText) {
        scalable_ = 0;
        handleUnderCursor_ = 0;
        engine::engineReleaseScaleRecord(output, &scaleRecord_);
      }
    }
  }
  BuildPreviewAt(holdPoint_, &holdPreview_, true);
  if (holdPreview_)
    if (CDC* dc = FeedbackDc()) DrawItemList(dc, holdPreview_);
}

// Ends the hold phase. Clearing holdStarted_ makes it run once per hold: either the first mouse
// move calls it or, if the mouse never moved, EndMove does.
void CSelectTool::RedrawHoldPreview() {
  if (!holdStarted_ || !dragView_) return;
  BuildHoldPreview();
  holdStarted_ = 0;
}

// Takes ownership of items: the list is either kept as movePreview_ or freed here, so the caller
// must not use it afterwards. It is freed while the hold preview still stands and when the cursor
// has not moved.
void CSelectTool::DrawGivenPreview(CDC* dc, engine::Item* items) {
  const CCoord cursor = cursorPoint_;
  if (std::fabs(cursor.x - lastPreviewPoint_.x) > engine::kPointTolerance ||
      std::fabs(cursor.y - lastPreviewPoint_.y) > engine::kPointTolerance) {
    if (holdStarted_) {
      engine::engineFreeItemList(&items);
    } else {
      engine::engineFreeItemList(&movePreview_);
      movePreview_ = items;
    }
  } else {
    engine::engineFreeItemList(&items);
  }
  if (movePreview_) DrawItemList(dc, movePreview_);
}

void CSelectTool::DrawPartHover(CDC* dc) {
  CCadView* view = WorkView();
  const CCoord cursor = cursorPoint_;
  if (view && (std::fabs(cursor.x - lastPreviewPoint_.x) > engine::kPointTolerance ||
               std::fabs(cursor.y - lastPreviewPoint_.y) > engine::kPointTolerance)) {
    engine::engineFreeItemList(&movePreview_);
    int kind = 0, part = 0;
    float value = 0.0f;
    const float tolerance = static_cast<float>(view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()));
    movePreview_ =
        engine::enginePartAtPoint(view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState(),
                                  toPoint(cursor), tolerance, &kind, &part, &value);
    const std::string name = "P" + std::to_string(part);
    // The status text depends on the kind found: an overlap shows its length, kinds 3 and 4 name
    // the part, such as P3, and kind 5 shows a fixed text. Other kinds leave the pane as it was.
    switch (kind) {
      case 2:
        SetPaneStatus(LoadResourceString(kPartOverlap) + FormatLength(value, -1));
        break;
      case 3:
        SetPaneStatus(LoadResourceString(kPartOutside) + name);
        break;
      case 4:
        SetPaneStatus(LoadResourceString(kPartTooClose) + name);
        break;
      case 5:
        SetPaneStatus(LoadResourceString(kPartsApart));
        break;
      default:
        break;
    }
    lastPreviewPoint_ = cursor;
  }
  if (movePreview_) DrawItemList(dc, movePreview_);
}

// ---- handles ----

void CSelectTool::TrackHandle(UINT flags) {
  if (!handleKind_ && !scalable_) return;
  // With Shift or Control down a press does not take a handle, so none is reported under the
  // cursor either.
  if (flags & (MK_SHIFT | MK_CONTROL)) {
    handleUnderCursor_ = 0;
    return;
  }
  CCadView* view = WorkView();
  if (!view) return;
  CSelectionRecord* selection = view->GetSelection();
  handleUnderCursor_ = engine::engineHandleAt(
      view->GetWorkspace(), view->GetPlotContext(), selection ? selection->items : nullptr,
      toPoint(cursorPoint_), static_cast<float>(DesignTolerance(view)), scalable_ != 0, groupBox_);
}

// A click inside the handle frame that never became a move, and that finds nothing to snap to,
// drops the selection along with its handle and scale state. If an item is found there, the
// selection stays.
void CSelectTool::CheckInsideRelease(CCadView* view, UINT flags, CPoint point) {
  if (mode_ != kSelectIdle || handleUnderCursor_ != engine::kHandleInside ||
      (flags & (MK_SHIFT | MK_CONTROL)) || !view)
    return;
  CCadApp* app = GetCadApp();
  const CCoord at = view->DeviceToDesign(CCoord(point.x, point.y));
  const engine::SnapResult snap =
      engine::engineSnapPoint(view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState(), toPoint(at),
                              static_cast<float>(DesignTolerance(view)), kSelectSnapMode,
                              app ? app->GetSnapFlags() : 0, mode_ & 0xff, 1);
  if (snap.hasItem) return;
  if (CSelectionRecord* selection = view->GetSelection()) selection->Clear(true);
  handleKind_ = scalable_ = 0;
  handleUnderCursor_ = 0;
  pal::SetCursor(nullptr);
}

// ---- the end of a move ----

void CSelectTool::EndMove(CCadView* view, UINT flags, CPoint point) {
  ResetSnapKind();
  CDragTool::OnLButtonUp(view, flags, point);
  // Only an end point or expression snap keeps the point that the base class found; any other
  // release uses the cursor position.
  if (mode_ == kSelectMoving && snapKind_ != kSnapKindEndPoint && snapKind_ != kSnapKindExpression)
    point_ = cursorPoint_;
  (void)ApplyAlignment();
  if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
  EraseFeedback();
  RedrawHoldPreview();
  if (moved_ == 1) FinishMove();
  FreePreviews();
}

// Writes a point as command text. On canvas kind 0 it is a plain coordinate pair; otherwise an
// expression related to the selection is tried first. If that fails, numbers with three decimals
// serve: (50.8, 25.4) with a factor of 25.4 gives "(2.000,1.000)".
std::string CSelectTool::FormatCommandPoint(const CCoord& point) {
  CCadView* view = WorkView();
  const float factor = view ? view->GetUnitFactor() : 1.0f;
  engine::EngineContext* workspace = view ? view->GetWorkspace() : nullptr;
  if (workspace && engine::engineCanvasKind(workspace) == 0)
    return "(" + FormatLengthExpression(point.x, factor) + "," + FormatLengthExpression(point.y, factor) +
           ")";
  std::string text;
  if (view) {
    CSelectionRecord* selection = view->GetSelection();
    engine::Item* hintItems = nullptr;
    int kind = 0;
    engine::engineSelectionItems(workspace, view->GetPlotContext(), selection ? selection->items : nullptr,
                                 &kind, &hintItems);
    const bool built = engine::enginePointExpression(workspace, view->GetPlotContext(), hintItems,
                                                     engine::engineSelectionPartNumber(workspace, nullptr),
                                                     toPoint(point), &text);
    // The hint list belongs to this function and has to be freed before either return.
    engine::engineFreeItemList(&hintItems);
    if (built) return text;
  }
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.3f,%.3f)", point.x / factor, point.y / factor);
  return buffer;
}

std::string CSelectTool::FormatSectionPoint(const CCoord& point) {
  CCadView* view = WorkView();
  const float factor = view ? view->GetUnitFactor() : 1.0f;
  engine::EngineContext* workspace = view ? view->GetWorkspace() : nullptr;
  if (workspace && engine::engineCanvasKind(workspace) == 0)
    return "(" + FormatLengthExpression(point.x, factor) + "," + FormatLengthExpression(point.y, factor) +
           ")";
  std::string text;
  if (view &&
      engine::enginePointExpression(workspace, view->GetPlotContext(), nullptr, 2, toPoint(point), &text))
    return text;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.3f,%.3f)", point.x / factor, point.y / factor);
  return buffer;
}

// Turns the finished drag into one command, with the cases in nearly the same order as in
// BuildPreviewAt. Control copies instead of moving, and Shift keeps an ordinary move to one axis.
// Nothing is run when the command comes out empty.
void CSelectTool::FinishMove() {
  CCadView* view = WorkView();
  if (!view) return;
  CSelectionRecord* selection = view->GetSelection();
  std::string reference;
  if (selection) selection->FormatAsText(reference);
  const bool control = (mouseFlags_ & MK_CONTROL) != 0;
  const bool shift = (mouseFlags_ & MK_SHIFT) != 0;
  const auto groupCommand = [control, &reference](const std::string& motion) {
    return control ? engine::engineCopySelection(reference, motion) : engine::engineMoveSelection(reference, motion);
  };
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  if (handleKind_ || scalable_) {
    const float tolerance = static_cast<float>(view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()));
    std::string command;
    // Uses lastPreviewPoint_ and not point_, so the result matches the preview that was last
    // drawn.
    if (scalable_) {
      engine::engineScalePreview(workspace, output, view->GetDrawState(), toPoint(lastPreviewPoint_),
                                 tolerance, &scaleRecord_, &command, nullptr);
    } else {
      engine::engineResizePreview(workspace, output, view->GetDrawState(), toPoint(lastPreviewPoint_),
                                  tolerance, snapLength(view->GetUnitFactor()), snapExpressions_,
                                  alignmentXText_, &resizeRecord_, &command, nullptr);
    }
    if (!command.empty()) (void)view->RunUndoableWithItems(command, 1, 0);
    return;
  }
  // A section whose drop kind is 0 does not enter here; it is moved like any other selection
  // further down.
  if (singleDimension_ || dimensionAlignment_ == 1 || (single906_ && sectionDropKind_ != 0)) {
    std::string target = FormatCommandPoint(point_);
    std::string command;
    if (singleDimension_ && !shift) {
      command = "change " + reference + " level 0 to position " + target;
    } else if (single906_ && sectionDropKind_ == 1) {
      command = "CHANGE " + reference + " LEVEL 0 TO POSITION " + FormatSectionPoint(sectionDropPoint_);
    } else if (single906_ && sectionDropKind_ == 2) {
      command = "CHANGE " + reference + " LEVEL 0 TO TO " + FormatSectionPoint(sectionDropPoint_);
    } else {
      const engine::Item* snapped = GetSnappedItem();
      // Dropping on another dimension aligns to that dimension by reference instead of to a bare
      // point. The comparison ignores case and excludes the dimension grabbed at the press.
      if (isDimensionKind(snapped) && !sameReference(snapResult_.itemReference, dimensionReference_)) {
        target = "position(" + snapResult_.itemReference + ")";
        SetSnapText(target);
      }
      if (!singleDimension_) target += " KEEP";
      command = "change " + reference + " level 0 to extend " + target;
      BuildCoordinateText(0);
    }
    (void)view->RunUndoableWithItems(command, 1, 1);
    return;
  }
  const int entry = GetEntryMode();
  const bool dropExpression = entry == kSnapKindEndPoint || entry == kSnapKindExpression;
  const std::string e = GetReferenceText();
  std::string command;
  // Both ends refer to geometry, so the command is written wholly with references and contains no
  // measured numbers. With Shift, the difference is taken only along the axis that the preview
  // locked.
  if (dropExpression && anchorIsExpression_) {
    if (shift && verticalLock_) {
      command = groupCommand("group by y yord(" + e + ")-yord(" + anchorText_ + ")");
    } else if (shift) {
      command = groupCommand("group by x xord(" + e + ")-xord(" + anchorText_ + ")");
    } else {
      command = groupCommand("from " + anchorText_ + " group pos " + e);
    }
  } else {
    std::string dx, dy;
    const double factor = view->GetUnitFactor() > 0.0f ? view->GetUnitFactor() : 1.0;
    const std::string suffix = UnitSuffix();
    // When only one end is an expression, the other is written as a number in workspace units with
    // the unit suffix. An anchor at 50.8 with a factor of 25.4 is therefore subtracted as 2. With
    // two plain points the difference itself is formatted.
    if (dropExpression) {
      dx = "xord(" + e + ")-" + FormatNumber(anchor_.x / factor, 'D', 4) + suffix;
      dy = "yord(" + e + ")-" + FormatNumber(anchor_.y / factor, 'D', 4) + suffix;
    } else if (anchorIsExpression_) {
      dx = FormatNumber(point_.x / factor, 'D', 4) + suffix + "-xord(" + anchorText_ + ")";
      dy = FormatNumber(point_.y / factor, 'D', 4) + suffix + "-yord(" + anchorText_ + ")";
    } else {
      dx = DisplayNumber(point_.x - anchor_.x);
      dy = DisplayNumber(point_.y - anchor_.y);
    }
    // Clears the motion across the locked axis: a vertical lock zeroes dx, a horizontal one dy.
    if (shift) (verticalLock_ ? dx : dy) = "0.0";
    command = groupCommand("group by " + dx + " " + dy);
  }
  if (command.empty()) return;
  if (!control) {
    (void)view->RunUndoableWithItems(command, 1, 0);
    return;
  }
  (void)view->RunUndoableForPart(command, 0);
  // After a copy the selection is cleared and the view is told. The record is fetched again, since
  // the command has run in between.
  if (CSelectionRecord* record = view->GetSelection()) record->Clear(true);
  view->OnItemsCopied(1);
}

// ---- the lasso ----

void CSelectTool::BuildLassoCommand(const engine::Item* polygon) {
  lassoCommand_.clear();
  CCadView* view = WorkView();
  if (!view || !polygon) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  engine::Item* inside = nullptr;
  engine::Item* startInside = nullptr;
  engine::Item* endInside = nullptr;
  engine::engineClassifyLasso(workspace, output, polygon, &inside, &startInside, &endInside);
  std::string text;
  const auto part = [&](const engine::Item* list) {
    std::string piece;
    // A nonzero result means failure, and any partly written text is thrown away.
    if (list && engine::engineFormatSelectionShort(workspace, output, list, &piece) != 0) piece.clear();
    return piece;
  };
  text = part(inside);
  if (startInside) text += " startpt " + part(startInside);
  if (endInside) text += " endpt " + part(endInside);
  engine::engineFreeItemList(&inside);
  engine::engineFreeItemList(&startInside);
  engine::engineFreeItemList(&endInside);
  if (!text.empty()) lassoCommand_ = "MOVELASSO " + text + " KEEP 0 ";
}

// ---- nudges ----

int CSelectTool::IsAlongLineNudge() {
  return controls_ && controls_->showNudges && controls_->alongLineAvailable && controls_->alongLine ? 1 : 0;
}

int CSelectTool::IsStretchNudge() {
  return controls_ && controls_->showNudges && controls_->stretchAvailable && controls_->stretch ? 1 : 0;
}

// Rounded and fixed nudges exclude each other. When the fixed choice is not available both return
// 0, and RunNudge then steps by exactly one pixel.
int CSelectTool::IsRoundedNudge() {
  return controls_ && controls_->showNudges && controls_->fixedAvailable && !controls_->fixed ? 1 : 0;
}

int CSelectTool::IsFixedNudge() {
  return controls_ && controls_->showNudges && controls_->fixedAvailable && controls_->fixed ? 1 : 0;
}

// Returns design units in either case, so inch settings are multiplied by 25.4: 0.5 becomes 12.7.
// The keys are read at the time of the call, and both together are tested before each alone, as
// otherwise their own distance would never be reached.
float CSelectTool::GetFixedNudgeDistance(int inch) {
  NudgeSettings values;
  if (CCadApp* app = GetCadApp()) values = *app->GetNudgeSettings();
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  if (shift && control) return inch ? values.fixedNudgeShiftCtrlIN * 25.4f : values.fixedNudgeShiftCtrlMM;
  if (shift) return inch ? values.fixedNudgeShiftIN * 25.4f : values.fixedNudgeShiftMM;
  if (control) return inch ? values.fixedNudgeCtrlIN * 25.4f : values.fixedNudgeCtrlMM;
  return inch ? values.fixedNudgeIN * 25.4f : values.fixedNudgeMM;
}

// Merges the undo steps of the series into one. The flag makes repeated calls harmless, and
// RunNudge raises it again with the next nudge.
void CSelectTool::EndNudgeSeries() {
  if (!nudging_) return;
  CCadApp* app = GetCadApp();
  if (app) app->BeginWaitCursor();
  if (CCadView* view = WorkView())
    (void)engine::engineMergeGeometryUndo(view->GetWorkspace(), view->GetPlotContext());
  if (app) app->EndWaitCursor();
  nudging_ = 0;
}

// Finds the direction for the Up key from the line under the cursor: along the line or square to
// it, whichever is nearer to vertical. RunNudge turns this angle for the other keys. It returns 0
// and leaves angle alone if no suitable line is there.
int CSelectTool::FindNudgeDirection(float* angle) {
  CCadView* view = WorkView();
  if (!view || !angle) return 0;
  const float tolerance = static_cast<float>(view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()));
  const engine::SnapResult snap = engine::engineSnapPoint(
      view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState(), toPoint(cursorPoint_), tolerance,
      kLineSnapMode, kLineSnapOption, mode_ & 0xff, 1);
  const engine::LineItem* line = engine::asLine(snap.item.get());
  if (!snap.hasItem || !line || line->geometry.radius >= 0.0f) return 0;
  double a = engine::engineLineAngle(line->geometry);
  // A line at 30 degrees is nearer to horizontal, so its perpendicular at 120 is taken. One at 240
  // is steep enough but points down, so it becomes 420, which is 60 and points up. The result can
  // exceed a full turn.
  if (std::fabs(std::tan(a)) < 1.0) a += kPi / 2.0;
  if (std::sin(a) < 0.0) a += kPi;
  *angle = static_cast<float>(a);
  return 1;
}

void CSelectTool::DrawNudgeArrow(CDC* dc) {
  if (!IsAlongLineNudge() || !dragView_ || !dc) return;
  // The direction is searched for only while no feedback is visible; otherwise the stored angle is
  // used again. RunNudge reads the same two members, so this drawing also decides which way the
  // arrow keys move.
  if (!feedbackVisible_) {
    CSelectionRecord* selection = Selection();
    alongLineValid_ = selection && !selection->IsEmpty() ? FindNudgeDirection(&nudgeAngle_) : 0;
  }
  if (!alongLineValid_) return;
  const CCoord c = deviceSnapPoint_;
  // Window y runs down: the direction on screen has its y negated.
  const double ux = std::cos(nudgeAngle_), uy = -std::sin(nudgeAngle_);
  // A point at the distance along a direction (dirX, dirY) and off it.
  const auto at = [&](double dirX, double dirY, double along, double across) {
    return CCoord(static_cast<float>(c.x + dirX * along - dirY * across),
                  static_cast<float>(c.y + dirY * along + dirX * across));
  };
  const auto line = [dc](const CCoord& a, const CCoord& b) {
    POINT p{}, q{};
    a.ToPoint(p);
    b.ToPoint(q);
    dc->MoveToEx(p.x, p.y, nullptr);
    dc->LineTo(q.x, q.y);
  };
  SelectFeedbackPen(dc, 0, kNudgeArrowColour, 0);
  // Both ways along the direction and both ways across it: a shaft six
  // pixels wide from 4 to 40 pixels out, with a head of 6 pixels.
  const double directions[4][2] = {{ux, uy}, {-ux, -uy}, {-uy, ux}, {uy, -ux}};
  for (const auto& d : directions) {
    for (double side : {3.0, -3.0}) line(at(d[0], d[1], 4, side), at(d[0], d[1], 34, side));
    line(at(d[0], d[1], 40, 0), at(d[0], d[1], 34, 6));
    line(at(d[0], d[1], 40, 0), at(d[0], d[1], 34, -6));
  }
  ReleaseFeedbackPen(dc);
}

// Up is positive because design y runs upwards, unlike window y. Backspace and Shift leave a
// running series open, Shift because it also selects another fixed distance; keys not listed here
// end the series.
void CSelectTool::OnKeyDown(CCadView* view, UINT key, UINT, UINT) {
  if (!view || view->Is3DView()) return;
  int dx = 0, dy = 0;
  UINT word = 0;
  switch (key) {
    case kKeyLeft:
      dx = -1, word = 18786;
      break;
    case kKeyUp:
      dy = 1, word = 18788;
      break;
    case kKeyRight:
      dx = 1, word = 18787;
      break;
    case kKeyDown:
      dy = -1, word = 18790;
      break;
    case kKeyBackspace:
    case kKeyShift:
      return;
    default:
      EndNudgeSeries();
      return;
  }
  RunNudge(dx, dy, word, static_cast<int>(key));
}

// Works out the step in design units, turns it by the arrow key, and runs a dimension, stretch or
// move command at once. Each nudge is its own undo step until EndNudgeSeries merges them.
void CSelectTool::RunNudge(int dx, int dy, UINT wordId, int key) {
  CCadView* view = WorkView();
  if (!view) return;
  const double factor = view->GetUnitFactor() > 0.0f ? view->GetUnitFactor() : 1.0;
  const bool inch = std::fabs(factor - 25.4) <= kUnitFactorToleranceD;
  const std::string suffix = inch ? "*#I" : "*#M";
  CSelectionRecord* selection = view->GetSelection();
  std::string reference;
  if (selection && !selection->IsEmpty()) selection->FormatAsText(reference);
  double step = 0.0;
  if (IsFixedNudge()) {
    step = GetFixedNudgeDistance(inch ? 1 : 0);
  } else {
    step = view->DeviceLengthToDesignD(1.0);
    // Rounding is done in workspace units and then converted back, so the number the user sees is
    // the round one. A pixel of 0.07 inch gives 0.1 inch, or 2.54 in design units.
    if (IsRoundedNudge()) step = RoundedNudgeStep(step / factor) * factor;
  }
  const bool along = alongLineValid_ != 0;
  double angle = nudgeAngle_;
  if (along) {
    // The stored angle belongs to the Up key. If it is 120 degrees, Left goes to 210, Right to 30
    // and Down to 300.
    switch (key) {
      case kKeyLeft:
        angle += kPi / 2.0;
        break;
      case kKeyRight:
        angle -= kPi / 2.0;
        break;
      case kKeyDown:
        angle += kPi;
        break;
      default:
        break;
    }
  }
  // Leaves before nudging_ is set, so keys pressed without a selection do not open a series.
  if (reference.empty()) return;
  nudging_ = 1;
  (void)AnalyseSelection();
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const double mx = along ? std::cos(angle) * step : dx * step;
  const double my = along ? std::sin(angle) * step : dy * step;
  std::string message;
  if (singleDimension_ || dimensionAlignment_ == 1) {
    const CCoord point(static_cast<float>(dimensionPoint_.x + mx),
                       static_cast<float>(dimensionPoint_.y + my));
    const std::string how = singleDimension_ && !shift ? " level 0 to position " : " level 0 to extend ";
    (void)view->RunUndoableWithItems("change " + reference + how + FormatCommandPoint(point), 1, 1);
  } else if (dimensionAlignment_ != -1) {
    std::string g;
    if (along) {
      // The angle may lie outside one turn after the additions above, so it is brought back first:
      // 470 degrees is written as 110.
      double degrees = angle;
      while (degrees > 2.0 * kPi) degrees -= 2.0 * kPi;
      while (degrees < 0.0) degrees += 2.0 * kPi;
      g = " BYANGLE " + FormatNumber(degrees * 180.0 / kPi, 'D', 2) + " BYLENGTH " +
          FormatNumber(step / factor, 'D', 4) + suffix;
    } else {
      g = " by " + FormatNumber(mx / factor, 'D', 4) + suffix + " " + FormatNumber(my / factor, 'D', 4) +
          suffix;
    }
    const bool stretch = IsStretchNudge() != 0;
    std::string command;
    if (stretch && !lassoCommand_.empty())
      command = lassoCommand_ + g;
    else if (along)
      command = engine::engineMoveSelection(reference, "group" + g);
    else
      command = engine::engineOffsetSelection(reference, engine::Point2D{float(mx), float(my)}, float(factor));
    // Without a command nothing runs, and the status text keeps its earlier message.
    if (command.empty()) return;
    (void)view->RunUndoableWithItems(command, 1, 0);
    const UINT head = stretch ? (lassoCommand_.empty() ? kStretchWord : kStretchLassoWord) : kMoveWord;
    message = LoadResourceString(head) + LoadResourceString(wordId);
    if (along) message += LoadResourceString(kAlongLineWord);
    // Shown in workspace units. Distances below 0.0001 are given six decimals, so that a tiny step
    // such as 0.00005 does not depend on the usual length format.
    const double display = std::fabs(step / factor);
    message += LoadResourceString(kByWord) +
               (display < 0.0001 ? FormatNumber(display, 'D', 6) : FormatLength(display, inch ? 1 : 0));
  }
  view->SetStatusText(message, 0);
}
