// CDragTool: following the mouse. Every move erases the old feedback with
// the old cursor and draws the new one (snap markers, alignment lines, the
// subclass's rubber band), all in exclusive-or on the drag view's window; a
// left button release takes the point through the snap.
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "frontend/scene_view_entries.h"
#include "engine/geometry/curves.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/drag_tool.h"
#include "ui/viewcore/cad_view.h"

namespace {

// The cursor of dragging tools over their view's client area (hit-test 1).
constexpr UINT kDragCursorId = 194;
constexpr UINT kDragCursorHitClient = 1;

// Slightly less than two pi (6.2831853), so a full circle whose sweep has lost a little to
// rounding still passes the greater-than test in DrawItemMarkers.
constexpr float kFullCircleSweep = 6.2831755f;
constexpr float k3DHighlightTolerance = 5.0f;
constexpr UINT kRebuildWarningWord = 20554;

// The text of a rebuild warning kind (string id).
UINT warningWord(int kind) {
  // Entry 0 only fills the place, so kinds 1 to 10 index the table directly. Other kinds get the
  // general text below.
  static constexpr UINT kWords[] = {0, 20304, 19775, 18498, 23768, 22924, 18597, 28155, 28156, 22553, 22551};
  if (kind >= 1 && kind <= 10) return kWords[kind];
  return 18369;
}

CCoord toCoord(const engine::Point2D& p) { return CCoord(p.x, p.y); }

}  // namespace

// Kind 0 gives an empty text, which lets DrawSnapFeedback pass the result on unconditionally and
// so clear an earlier warning from the status line.
std::string RebuildWarningText(int kind) {
  if (kind == 0) return std::string();
  return LoadResourceString(kRebuildWarningWord) + ": " + LoadResourceString(warningWord(kind));
}

// ---- the tool's life ----

int CDragTool::Start(CCadView* view) {
  AttachView(view);
  SelectTargetLayer();
  // A refusal ends the start before SetView and Refresh, so this call sets no drag view.
  if (PrepareDrag() == 0) return 0;
  SetView(view);
  Refresh();
  return 1;
}

void CDragTool::End() {
  // Comes first because erasing repeats the drawing and needs the view and the snap state that the
  // following steps clear.
  EraseFeedback();
  if (viewBase_) {
    for (int kind : {12, 0, 5, 8}) viewBase_->ClearItems(kind);
  }
  RefreshControls();
  ClearSnapResult();
  ClearFeedbackSnap();
  snapExpressions_.clear();
  if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
}

void CDragTool::Refresh() {
  CTool::Refresh();
  UpdateStatusText();
  RefreshControls();
  if (viewBase_) viewBase_->ClearPendingFlag();
}

// Keeps the view and its window in step; a null view clears both.
void CDragTool::SetView(CCadView* view) {
  dragView_ = view;
  view_ = view ? view->GetWnd() : nullptr;
}

// Forgets the feedback without erasing it. With the flag at 0 and no view, a later EraseFeedback
// returns at once.
void CDragTool::DetachView() {
  feedbackVisible_ = 0;
  dragView_ = nullptr;
}

// Flag 1 erases the feedback but keeps the view. Flag 0 drops the view, and the next mouse move
// attaches one again through SetView.
void CDragTool::Suspend(int flag) {
  suspended_ = flag;
  if (flag == 1) {
    EraseFeedback();
    RefreshControls();
  } else if (flag == 0) {
    feedbackVisible_ = 0;
    dragView_ = nullptr;
  }
  // The controls are shown for flag 0 and hidden otherwise, but left as they are while the view
  // blocks tool input.
  if (!viewBase_ || !viewBase_->IsToolInputBlocked()) ShowControls(!flag);
}

void CDragTool::OnViewClosing(CCadView* view) {
  // Only the tool's own drag view matters. Its pointer must be dropped here, since erasing later
  // would go through a closed view.
  if (view != dragView_) return;
  feedbackVisible_ = 0;
  dragView_ = nullptr;
}

int CDragTool::OnSetCursor(CCadView* view, UINT hitTest, UINT /*message*/) {
  // The drawing cross over the client area of the tool's own view.
  if (hitTest != kDragCursorHitClient || view == nullptr || view != viewBase_) return 0;
  (void)ShowAppCursor(kDragCursorId);
  return 1;
}

void CDragTool::UpdateStatusText() {
  if (!viewBase_) return;
  // While input is blocked the prompt is emptied, so that it doesn't ask for a pick the tool won't
  // take.
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  CCadApp* app = GetCadApp();
  viewBase_->SetStatusText(app ? app->BuildPickPrompt() : std::string(), 0);
}

CDC* CDragTool::FeedbackDc() { return dragView_ ? dragView_->GetClientDC() : nullptr; }

// ---- painting and erasing ----

void CDragTool::OnViewPaint(CGWnd* window, CDC* dc) {
  // A repaint has replaced the window's pixels, so visible feedback is drawn once more. The flag
  // stays set, and the next EraseFeedback takes this drawing away.
  if (!feedbackVisible_ || !dragView_ || !dc || window != static_cast<CGWnd*>(dragView_)) return;
  DrawFeedback(dc);
  DrawSnapFeedback(dc);
  DrawToolFeedback(dc);
  DrawAlignmentLines(dc);
  if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
}

// Repeats the calls that drew the feedback, which removes it through the exclusive-or pen. The
// cursor and key state must still be the old ones. A second call does nothing, because the flag is
// cleared at the end.
void CDragTool::EraseFeedback() {
  if (!feedbackVisible_ || !dragView_) return;
  CDC* dc = FeedbackDc();
  const bool is3D = Is3D(dragView_);
  if (dc) {
    DrawFeedback(dc);
    // This takes the snap again from the old cursor and so also sets the marker and lock flags
    // anew. In a 3D view it would start a highlight, so there the engine clears the highlight
    // instead.
    if (!is3D) DrawSnapFeedback(dc);
  }
  if (is3D && markerDrawn_) (void)engine::engineClear3DHighlight(Workspace(), OutputObject());
  engine::EngineContext* workspace = Workspace();
  // In a 3D view the tool's own drawing is repeated only when the workspace mode is 2.
  const bool stop3D = is3D && (!workspace || engine::workspace3DMode(workspace) != 2);
  if (!stop3D && dc && WantsSnapFeedback()) {
    DrawToolFeedback(dc);
    DrawAlignmentLines(dc);
    if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
  }
  feedbackVisible_ = 0;
  markerDrawn_ = 0;
}

// Takes away just the snap marker or the 3D highlight and leaves the rest of the feedback in
// place.
void CDragTool::RedrawFeedback() {
  if (!markerDrawn_ || !dragView_) return;
  if (Is3D(dragView_)) {
    (void)engine::engineClear3DHighlight(Workspace(), OutputObject());
  } else {
    if (CDC* dc = FeedbackDc()) DrawSnapFeedback(dc);
    if (view_) {
      if (engine::EngineView* output = OutputObject()) engine::engineClearTrackedItems(output);
    }
  }
  // Has to come last, because DrawSnapFeedback sets the flag again while it erases.
  markerDrawn_ = 0;
}

// ---- mouse input ----

void CDragTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  const bool is3D = Is3D(view);
  subclassFeedback_ = 0;
  auto clearPassFlags = [this] { pointLocked_ = alignmentExpressionActive_ = alignmentUsed_ = markerDrawn_ = 0; };
  // In a 3D view the old marker flag must survive until it has been read for the redraw decision
  // and by EraseFeedback.
  if (!is3D) clearPassFlags();
  BeforeMouseMove(view, flags, point);
  // A 3D view is redrawn when its highlight goes away or comes.
  bool redraw = is3D && markerDrawn_ != 0;
  // Must run before the view, the keys and the cursor are replaced below, since it repeats the old
  // drawing from them.
  EraseFeedback();
  ResetAlignmentLocks();
  if (view != dragView_) SetView(view);
  shiftDown_ = (flags & kMouseShiftKey) ? 1 : 0;
  controlDown_ = (flags & kMouseControlKey) ? 1 : 0;
  // Both start at the raw cursor. The snap may move deviceSnapPoint_, while deviceCursor_ stays as
  // it is, so that erasing can find the same snap again.
  deviceSnapPoint_ = deviceCursor_ = CCoord(point.x, point.y);
  if (dragView_) cursorPoint_ = dragView_->DeviceToDesign(deviceCursor_);
  mouseFlags_ = static_cast<int32_t>(flags);
  UpdateStatusText();
  // Cleared once more, because erasing ran the snap again and may have set these flags.
  if (!is3D) clearPassFlags();
  if ((!is3D || WantsSnapFeedback()) && CanDrawFeedback() && dragView_) {
    if (CDC* dc = FeedbackDc()) {
      DrawFeedback(dc);
      DrawSnapFeedback(dc);
      if (is3D) redraw = redraw || markerDrawn_ != 0;
      if (WantsSnapFeedback()) {
        // Follows the snap, whose marker, point and alignment flags DrawAlignmentLines reads.
        DrawToolFeedback(dc);
        DrawAlignmentLines(dc);
        if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
      }
      feedbackVisible_ = 1;
      AfterFeedback();
      // subclassFeedback_ was zeroed at the start, so a nonzero value was set during this move and
      // cancels the full redraw.
      if (subclassFeedback_) redraw = false;
    }
  }
  // Only a 3D view whose highlight was or is now present gets the complete repaint.
  if (!is3D || !redraw || !dragView_) return;
  if (CWnd* window = dragView_->GetView())
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDragTool::OnLButtonUp(CCadView* view, UINT flags, CPoint point) {
  std::string message;
  if (view != dragView_) SetView(view);
  EraseFeedback();
  shiftDown_ = (flags & kMouseShiftKey) ? 1 : 0;
  controlDown_ = (flags & kMouseControlKey) ? 1 : 0;
  RefreshControls();
  if (Is3D(view)) {
    // A 3D view takes the raw pixel without a snap. The message stays empty, so the status line is
    // cleared.
    deviceSnapPoint_ = CCoord(point.x, point.y);
  } else if (!dragView_ ||
             SnapPoint(dragView_, dragView_->DeviceToDesign(CCoord(point.x, point.y)), message) == 0) {
    if (viewBase_) viewBase_->SetStatusText(message, 1);
    return;
  }
  if (viewBase_) viewBase_->SetStatusText(message, 1);
  mouseFlags_ = static_cast<int32_t>(flags);
  AfterSnap();
  BuildCoordinateText(0);
  // Draws the feedback for the new state at the same place, without waiting for the mouse to move.
  OnMouseMove(view, flags, point);
}

// ---- the feedback snap and its markers ----

void CDragTool::DrawSnapFeedback(CDC* dc) {
  ClearFeedbackSnap();
  pointLocked_ = alignmentExpressionActive_ = alignmentUsed_ = markerDrawn_ = 0;
  ClearSnapResult();
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  if (!view) return;
  engine::EngineContext* workspace = Workspace();
  engine::EngineView* output = OutputObject();
  if (Is3D(view)) {
    // A 3D view highlights the element under the cursor and nothing else.
    if (Wants3DPick()) {
      markerDrawn_ =
          engine::engine3DHighlightAt(workspace, output, view->GetDrawState(), static_cast<int32_t>(deviceSnapPoint_.x),
                                      static_cast<int32_t>(deviceSnapPoint_.y), k3DHighlightTolerance) != 0
              ? 1
              : 0;
    }
    return;
  }
  // Computed anew from the raw cursor, because an earlier pass may have put the snapped point into
  // cursorPoint_.
  cursorPoint_ = view->DeviceToDesign(deviceCursor_);
  const int options = GetSnapFlags();
  CCadApp* app = GetCadApp();
  int mode = app ? app->GetPickTargets() : 0;
  // The tolerance is set in pixels and converted to design units, so the snap catches at the same
  // distance on screen at each zoom.
  const float tolerance = static_cast<float>(view->DeviceLengthToDesignD(SnapSettingsTolerancePixels()));
  if ((mode & engine::kSnapPoints) == 0) return;
  mode |= 0xC800;
  SetEngineSnapFlags();
  feedbackSnap_ = engine::engineSnapPoint(workspace, output, view->GetDrawState(),
                                          engine::Point2D{cursorPoint_.x, cursorPoint_.y}, tolerance, mode,
                                          options, mode_ & 0xff, 1);
  DropUnsafeTexts(feedbackSnap_);
  if (FormatPointExpression(feedbackSnap_) == 1) pointLocked_ = alignmentExpressionActive_ = alignmentUsed_ = 1;
  const bool hasExpression = feedbackSnap_.hasExpression != 0;
  // A result whose expression contains COORD gets no square marker and leaves point_ unchanged.
  if (hasExpression && feedbackSnap_.expression.find("COORD") == std::string::npos) {
    const CCoord snapped(feedbackSnap_.x, feedbackSnap_.y);
    const int warning = feedbackSnap_.warningKind;
    DrawSnapMarker(dc, view->DesignToDevice(snapped), warning > 0 ? kRebuildWarningColour : kFeedbackColour);
    if (viewBase_) viewBase_->SetStatusText(RebuildWarningText(warning), 1);
    point_ = snapped;
    markerDrawn_ = 1;
  }
  const bool freeCoords = (options & engine::kSnapFreeCoord) != 0;
  // Markers on the item itself appear only when the snap gave no expression, free coordinates are
  // off and the item isn't of kind Con.
  if (!hasExpression && feedbackSnap_.item && !freeCoords && feedbackSnap_.item->kind != engine::ItemKind::Con) {
    DrawItemMarkers(dc, options, tolerance);
  }
  if ((!hasExpression || (alignmentExpressionActive_ && pointLocked_)) && !freeCoords && output) {
    const std::vector<engine::Point2D> tracked =
        engine::engineGetTrackedPoints(output, SnapSettingsAutoExtend(), tolerance, feedbackSnap_.item.get());
    for (const engine::Point2D& p : tracked) DrawPointMarker(dc, view->DesignToDevice(toCoord(p)), kTrackedPointColour);
  }
  const bool folded = workspace && engine::workspace3DMode(workspace) == 2;
  // A marked point replaces the cursor for the drawing that follows. Holding Shift keeps the
  // cursor where it is, although the marker is still shown.
  if (!folded && markerDrawn_ && !shiftDown_ && dragView_) {
    pointLocked_ = 1;
    cursorPoint_ = point_;
    deviceSnapPoint_ = dragView_->DesignToDevice(point_);
  }
  // The value from the expression has served the test for tracked points. From here on the flag
  // tells whether a coordinate alignment was built.
  alignmentExpressionActive_ = 0;
  // A locked point already has its position, so alignment is tried only for a free cursor.
  if (!folded && !pointLocked_ && IsCoordinateAlignmentOn()) {
    std::string unused;
    alignmentExpressionActive_ = BuildAlignmentCoordinate(dragView_, output, cursorPoint_, deviceSnapPoint_, unused);
    if (alignmentExpressionActive_ == 1) alignmentUsed_ = 1;
  }
}

void CDragTool::DrawItemMarkers(CDC* dc, int options, float tolerance) {
  (void)tolerance;
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  const engine::Item* item = feedbackSnap_.item.get();
  const bool autoExtend = SnapSettingsAutoExtend();
  auto mark = [&](const engine::Point2D& p, COLORREF colour) {
    DrawPointMarker(dc, view->DesignToDevice(toCoord(p)), colour);
  };
  if (const engine::LineItem* line = engine::asLine(item)) {
    const engine::SegmentGeom& g = line->geometry;
    // Start and end of a full circle coincide. Marking both would draw twice on the same pixels
    // and cancel the marker, so only the start is marked.
    if (g.radius > 0.0f && std::fabs(g.sweep) > kFullCircleSweep) {
      if (autoExtend) return;
      if (options & engine::kSnapEndPoint) mark(g.start, kFeedbackColour);
      if (options & engine::kSnapMiddlePoint) {
        engine::Point2D middle;
        engine::itemMidpoint(*item, middle);
        mark(middle, kFeedbackColour);
      }
      return;
    }
  }
  const engine::BezierItem* curve = engine::asBezier(item);
  engine::Point2D start, end;
  if (const engine::LineItem* line = engine::asLine(item)) {
    start = line->geometry.start, end = line->geometry.end;
  } else if (curve) {
    start = curve->start, end = curve->end;
  } else {
    return;
  }
  if (options & engine::kSnapEndPoint) mark(start, kFeedbackColour), mark(end, kFeedbackColour);
  // Bezier curves get no middle marker.
  if ((options & engine::kSnapMiddlePoint) && !curve) {
    engine::Point2D middle;
    engine::itemMidpoint(*item, middle);
    mark(middle, kFeedbackColour);
  }
  if (!autoExtend || !curve) return;
  engine::BoundingBox box;
  engine::CurveForm form;
  engine::itemToCurve(*item, form);
  for (float t : engine::engineBezierExtremes(item, &box)) {
    engine::Point2D p;
    engine::evalCurvePoint(form, t, p);
    // Keeps only the extremes that touch the bounding box, within the point tolerance.
    const bool onBox = std::fabs(p.x - box.xmin) < engine::kPointTolerance || std::fabs(p.x - box.xmax) < engine::kPointTolerance ||
                       std::fabs(p.y - box.ymin) < engine::kPointTolerance || std::fabs(p.y - box.ymax) < engine::kPointTolerance;
    const CCoord device = view->DesignToDevice(toCoord(p));
    const CCoord a = view->DesignToDevice(toCoord(start)), b = view->DesignToDevice(toCoord(end));
    // An extreme closer than 6 pixels to an end is skipped, because its marker could run into the
    // one at the end and cancel it in part. An offset of (3, 4) is 5 pixels and is skipped; (6, 0)
    // is marked.
    const bool clear = std::hypot(device.x - a.x, device.y - a.y) >= 6.0f &&
                       std::hypot(device.x - b.x, device.y - b.y) >= 6.0f;
    if (onBox && clear) mark(p, kTrackedPointColour);
  }
}

void CDragTool::DrawAlignmentLines(CDC* dc) {
  engine::EngineView* output = OutputObject();
  CCadView* view = dragView_;
  if (!output || !view) return;
  // Style 0 when an expression or alignment is in use, otherwise style 2. The flags must be the
  // same when erasing, or the wrong pixels are inverted.
  const int style = (alignmentExpressionActive_ || alignmentUsed_) ? 0 : 2;
  engine::AlignmentLine line;
  if (engine::engineFindConx(output, &line)) {
    alignmentX_ = line.first.x;
    alignmentXText_ = line.inner.substr(0, 559);
    // With a marker shown, the line starts at the snapped point's height and not at the engine's
    // first point.
    const float y = markerDrawn_ ? point_.y : line.first.y;
    DrawPolyline(dc, {view->DesignToDevice(CCoord(line.first.x, y)), view->DesignToDevice(toCoord(line.second))},
                 style, kAlignmentColour);
  } else {
    // Only the text is emptied; alignmentX_ keeps its last value. An empty text is thus the sign
    // that no line was found.
    alignmentXText_.clear();
  }
  // The same for the horizontal line, where the height is fixed and the marker supplies the
  // starting x.
  if (engine::engineFindCony(output, &line)) {
    alignmentY_ = line.first.y;
    alignmentYText_ = line.inner.substr(0, 559);
    const float x = markerDrawn_ ? point_.x : line.first.x;
    DrawPolyline(dc, {view->DesignToDevice(CCoord(x, line.first.y)), view->DesignToDevice(toCoord(line.second))},
                 style, kAlignmentColour);
  } else {
    alignmentYText_.clear();
  }
}
