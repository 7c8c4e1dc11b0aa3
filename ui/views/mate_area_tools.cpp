/*
 * Turns mouse moves and clicks in the 3D view into engine calls that connect, disconnect or delete
 * mates, and turns the answered codes into cursors, status text and dialogs. Moves lead to
 * TrackDrag in the mate and delete-mate tools, which asks the engine only after the cursor has
 * really shifted; AfterSnap carries out the pick itself. Both take their position from
 * cursorPoint_ through pickView and pickPoint, not from the event's own point. Start switches the
 * engine's mate-tool mode on and the destructors switch it off, so the two must stay paired.
 */
#include "ui/views/mate_area_tools.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/mate_tool_entries.h"
#include "frontend/tool_pick_entries.h"
#include "pal/qt_wnd/wnd.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/linked_design_docs.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr UINT kClientHitTest = 1;
// A move of no more than this (design units) asks the engine nothing.
constexpr float kTrackStep = engine::kPointTolerance;

constexpr UINT kGluePickPrompt = 18575;
constexpr UINT kGlueTargetPrompt = 20264;
constexpr UINT kUngluePrompt = 18576;
constexpr UINT kDeletePrompt = 20265;
constexpr UINT kUnglueFailed = 18578;
constexpr UINT kTooManyInstances = 20084;
constexpr UINT kAnimationWarning = 29844;
constexpr UINT kDeleteConnectedQuestion = 25237;
constexpr UINT kDeleteConnectedCaption = 25238;

constexpr UINT kCursorPickArea = 153;
constexpr UINT kCursorDeleteNothing = 194;
constexpr UINT kCursorWarning = 12801;
constexpr UINT kCursorTarget = 12804;
constexpr UINT kCursorNoTarget = 12806;

// The one code for which the mate and unmate tools also call ShowDesignProblemMessage, on top of
// their status text.
constexpr int kMateFailedCode = 99;
constexpr int kSnapBit = 0x2;

// Compares the straight-line distance, and strictly: a shift of exactly kTrackStep still counts as
// no move.
bool movedFrom(const CCoord& a, const CCoord& b) {
  return std::hypot(a.x - b.x, a.y - b.y) > kTrackStep;
}

}  // namespace

// Codes 0 and 99 share one text. Codes without a case, among them 1, 10 and 11, give 0, which
// ShowMateMessage turns into an empty message; PickMateArea reports 11 with a text of its own.
UINT MateMessageStringId(int code) {
  switch (code) {
    case 0:
      return 18767;
    case 2:
      return 18768;
    case 3:
      return 18769;
    case 4:
      return 18775;
    case 5:
      return 18776;
    case 6:
      return 20260;
    case 7:
      return 20266;
    case 8:
      return 20267;
    case 9:
      return 20269;
    case 12:
      return 20529;
    case 13:
      return 20530;
    case 14:
      return 20531;
    case 15:
      return 20532;
    case kMateFailedCode:
      return 18767;
    default:
      return 0;
  }
}

// Code 2, which gets the warning cursor here, is also the code for which AfterSnap asks before it
// deletes.
UINT DeleteMateCursorForCode(int code) {
  return code == 2 || code == 4 ? kCursorWarning : kCursorDeleteNothing;
}

UINT DeleteMateStringForCode(int code) {
  switch (code) {
    case 2:
      return 25236;
    case 4:
      return 25252;
    default:
      return 25235;
  }
}

// ---- shared ----

int C3DMateAreaTool::Start(CCadView* view) {
  // The old pick and selection are cleared before the mode is switched on and before the base
  // class starts the drag. A null view skips this and goes straight to the base.
  if (view) {
    engine::engineClearScenePick(view->GetWorkspace());
    if (C3DView* threeD = dynamic_cast<C3DView*>(view)) threeD->ResetSelection(1);
    engine::engineSetMateToolMode(view->GetWorkspace(), 1);
  }
  return CDragTool::Start(view);
}

// Adds its bit to the base flags instead of replacing them, so whatever the base asks for stays in
// force.
int C3DMateAreaTool::GetSnapFlags() {
  return CDragTool::GetSnapFlags() | kSnapBit;
}

// The step is stored first because ShowPrompt may choose its text by step_.
void C3DMateAreaTool::SetStep(int step) {
  step_ = step;
  ShowPrompt();
}

// Null only when both views are null. The callers that use the result without a check have tested
// viewBase_ before.
CCadView* C3DMateAreaTool::pickView() const {
  return dragView_ ? dragView_ : viewBase_;
}

CPoint C3DMateAreaTool::pickPoint() const {
  CCadView* view = pickView();
  const CCoord pixel = view ? view->DesignToDevice(cursorPoint_) : CCoord();
  return CPoint(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
}

float C3DMateAreaTool::tolerance() const {
  return viewBase_ ? viewBase_->GetViewValue(kSnapToleranceValue) : 0.0f;
}

// Writes to status slot 1, while the prompts go to slot 0, so a result message and the prompt do
// not overwrite each other.
void C3DMateAreaTool::setMessage(const std::string& text) {
  if (viewBase_) viewBase_->SetStatusText(text, 1);
}

// The edge caches are dropped before the document is told, so whatever reacts to the notice finds
// them already gone.
void C3DMateAreaTool::notifyChanged() {
  if (C3DView* view = dynamic_cast<C3DView*>(viewBase_)) view->DiscardEdgeCaches();
  if (viewBase_) (void)viewBase_->NotifyDocument(viewBase_, nullptr);
}

// RDW_UPDATENOW paints before the call returns, so the highlight does not wait for the next paint
// message. A view whose window does not exist yet is skipped.
void C3DMateAreaTool::redrawNow() {
  CWnd* window = viewBase_ ? viewBase_->GetView() : nullptr;
  if (window && window->GetSafeHwnd() != nullptr)
    (void)window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the mate tool ----

C3DGlueFacesTool::~C3DGlueFacesTool() {
  // Ending the pick as well matters when the tool is dropped between its two clicks: the area
  // chosen first must not stay pending in the engine.
  if (!viewBase_) return;
  engine::engineSetMateToolMode(viewBase_->GetWorkspace(), 0);
  engine::engineEndMatePick(viewBase_->GetWorkspace());
}

// Also the way back to the first click: AfterSnap calls it after each finished or failed pick.
// SetStep comes last and shows the first prompt again.
void C3DGlueFacesTool::Refresh() {
  C3DMateAreaTool::Refresh();
  hoverCode_ = 0;
  lastTracked_ = CCoord(0.0, 0.0);
  SetStep(0);
}

void C3DGlueFacesTool::ShowPrompt() {
  if (!viewBase_) return;
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  viewBase_->SetStatusText(LoadResourceString(step_ == 1 ? kGlueTargetPrompt : kGluePickPrompt), 0);
}

void C3DGlueFacesTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  C3DMateAreaTool::OnMouseMove(view, flags, point);
  TrackDrag();
}

// Asks the engine what lies under the cursor and keeps the code for OnSetCursor. Codes 1 and 8
// clear the message, and the other codes show their text. lastTracked_ moves on only when the
// engine was asked, so many tiny moves add up until they pass kTrackStep.
void C3DGlueFacesTool::TrackDrag() {
  if (step_ > 1 || !viewBase_ || !movedFrom(cursorPoint_, lastTracked_)) return;
  CCadView* view = pickView();
  const CPoint pixel = pickPoint();
  uint8_t redraw = 0;
  hoverCode_ = engine::engineMateAreaHover(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                           view->GetDrawState(), pixel.x, pixel.y, tolerance(), &redraw);
  if (redraw) redrawNow();
  lastTracked_ = cursorPoint_;
  if (hoverCode_ == 1 || hoverCode_ == 8) {
    setMessage(std::string());
  } else {
    ShowMateMessage(hoverCode_);
  }
}

// While a target is awaited, the cursor follows the last hover code, but only in the client area
// of the tool's own view; elsewhere 0 leaves the cursor to others. In the first step the pick
// cursor is shown whatever the hit test or view.
int C3DGlueFacesTool::OnSetCursor(CCadView* view, UINT hitTest, UINT) {
  if (step_ == 1) {
    if (hitTest != kClientHitTest || view == nullptr || view != viewBase_) return 0;
    (void)ShowAppCursor(hoverCode_ == 1 || hoverCode_ == 8 ? kCursorTarget : kCursorNoTarget);
    return 1;
  }
  (void)ShowAppCursor(kCursorPickArea);
  return 1;
}

void C3DGlueFacesTool::AfterSnap() {
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  // First click. Codes 3, 7 and 8 mean that a target must be clicked next, so the engine's pick
  // stays open and the message from PickMateArea stays visible. With any other code the pick is
  // over, and the tool starts again.
  if (step_ == 0) {
    const int code = PickMateArea();
    if (code == 3 || code == 7 || code == 8) {
      SetStep(1);
      redrawNow();
      return;
    }
    engine::engineEndMatePick(workspace);
    Refresh();
    return;
  }
  (void)PickMateArea();
  // Second click: whatever its code, the tool returns to the first step. The step is reset before
  // OnSetCursor runs, since that picks the cursor by step_ and would otherwise show a target
  // cursor.
  SetStep(0);
  engine::engineEndMatePick(workspace);
  redrawNow();
  setMessage(std::string());
  (void)OnSetCursor(viewBase_, kClientHitTest, WM_MOUSEMOVE);
  Refresh();
}

// Needs viewBase_ set, which AfterSnap has checked. The linked designs are collected anew for each
// click and freed before returning, so an early return added in between would have to free them
// too. Codes 1 and 11 both count as a change of the scene; 11 also warns about too many instances.
int C3DGlueFacesTool::PickMateArea() {
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  engine::LinkedDesignList linked;
  documents::CollectLinkedDesignDocs(workspace, &linked, nullptr, engine::kLinkAllDesigns);
  CCadView* view = pickView();
  const CPoint pixel = pickPoint();
  const int code = engine::iGlueFaces(workspace, viewBase_->GetPlotContext(), view->GetDrawState(), &linked,
                                      pixel.x, pixel.y, tolerance());
  ShowMateMessage(code);
  if (code == 1 || code == 11) notifyChanged();
  if (code == 11)
    if (CMessageHandler* handler = viewBase_->GetMessageHandler(1))
      handler->ShowMessage(LoadResourceString(kTooManyInstances), 1, nullptr);
  documents::FreeLinkedDesignEntries(&linked);
  return code;
}

void C3DGlueFacesTool::ShowMateMessage(int code) {
  const UINT id = MateMessageStringId(code);
  setMessage(id != 0 ? LoadResourceString(id) : std::string());
  if (code == kMateFailedCode) ShowDesignProblemMessage();
}

// ---- the unmate tool ----

C3DUnglueFacesTool::~C3DUnglueFacesTool() {
  if (viewBase_) engine::engineSetMateToolMode(viewBase_->GetWorkspace(), 0);
}

void C3DUnglueFacesTool::Refresh() {
  C3DMateAreaTool::Refresh();
  SetStep(0);
  if (viewBase_) engine::engineSetMateToolMode(viewBase_->GetWorkspace(), 1);
}

void C3DUnglueFacesTool::ShowPrompt() {
  if (!viewBase_) return;
  if (viewBase_->IsToolInputBlocked()) {
    viewBase_->SetStatusText(std::string(), 0);
    return;
  }
  // GetCommandId is virtual, so the delete-mate tool gets its own prompt from this shared method.
  viewBase_->SetStatusText(
      LoadResourceString(GetCommandId() == k3DDeleteMateToolId ? kDeletePrompt : kUngluePrompt), 0);
}

void C3DUnglueFacesTool::AfterSnap() {
  if (!viewBase_) return;
  CCadView* view = pickView();
  const CPoint pixel = pickPoint();
  const int code = engine::iUnGlueFaces(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(),
                                        view->GetDrawState(), pixel.x, pixel.y, tolerance());
  // Code 1 is the success case. Codes 0, 2 and 99 report a failure, and any other code leaves the
  // message as it was.
  if (code == 1) {
    notifyChanged();
  } else if (code == 0 || code == 2 || code == kMateFailedCode) {
    setMessage(LoadResourceString(kUnglueFailed));
    if (code == kMateFailedCode) ShowDesignProblemMessage();
  }
}

// ---- the delete-mate tool ----

C3DDeleteMateTool::~C3DDeleteMateTool() {
  if (viewBase_) {
    engine::engineSetMateToolMode(viewBase_->GetWorkspace(), 0);
    engine::engineEndDeleteMatePick(viewBase_->GetWorkspace());
  }
  // Outside the view check, because the list belongs to the tool and has to be released even
  // without a view. The base destructor runs afterwards and sets the mode to 0 once more, with the
  // same result.
  documents::FreeLinkedDesignEntries(&linked_);
}

bool C3DDeleteMateTool::sceneHasAnimation() const {
  engine::EngineContext* workspace = viewBase_ ? viewBase_->GetWorkspace() : nullptr;
  return workspace && workspace->scene3d && engine::currentSceneAnimation(workspace->scene3d) != nullptr;
}

void C3DDeleteMateTool::Refresh() {
  C3DUnglueFacesTool::Refresh();
  if (sceneHasAnimation()) setMessage(LoadResourceString(kAnimationWarning));
}

// The linked designs are gathered when the tool is shown and released when it is hidden. The empty
// test keeps a repeated show from collecting them twice.
void C3DDeleteMateTool::ShowControls(int show) {
  if (!show) {
    documents::FreeLinkedDesignEntries(&linked_);
  } else if (linked_.empty() && viewBase_) {
    documents::CollectLinkedDesignDocs(viewBase_->GetWorkspace(), &linked_, nullptr, engine::kLinkAllDesigns);
  }
}

void C3DDeleteMateTool::OnMouseMove(CCadView* view, UINT flags, CPoint point) {
  C3DUnglueFacesTool::OnMouseMove(view, flags, point);
  TrackDrag();
}

// Runs iDeleteMate with 0 as its last but one argument, which only inspects the mate; AfterSnap
// passes 1 to delete. A requested redraw goes to all views, as the mates concerned may also show
// in linked designs.
void C3DDeleteMateTool::TrackDrag() {
  if (!viewBase_ || !movedFrom(cursorPoint_, lastTracked_)) return;
  CCadView* view = pickView();
  const CPoint pixel = pickPoint();
  uint8_t redraw = 0;
  const int code =
      engine::iDeleteMate(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), view->GetDrawState(),
                          &linked_, pixel.x, pixel.y, tolerance(), 0, &redraw);
  if (redraw) viewBase_->UpdateAllViews(nullptr, 0, nullptr);
  // Remembered so that OnSetCursor can show the same cursor again between two tracked moves. It is
  // 0 until the first tracked move, and until then the base class decides.
  cursorId_ = static_cast<int>(DeleteMateCursorForCode(code));
  (void)ShowAppCursor(static_cast<UINT>(cursorId_));
  setMessage(LoadResourceString(DeleteMateStringForCode(code)));
  lastTracked_ = cursorPoint_;
}

int C3DDeleteMateTool::OnSetCursor(CCadView* view, UINT hitTest, UINT message) {
  if (cursorId_ == 0 || hitTest != kClientHitTest || view == nullptr || view != viewBase_)
    return C3DUnglueFacesTool::OnSetCursor(view, hitTest, message);
  (void)ShowAppCursor(static_cast<UINT>(cursorId_));
  return 1;
}

void C3DDeleteMateTool::AfterSnap() {
  if (!viewBase_) return;
  engine::EngineContext* workspace = viewBase_->GetWorkspace();
  // Only a notice: the click goes on after OK.
  if (sceneHasAnimation()) (void)AppMessageBoxId(kAnimationWarning, MB_OK, viewBase_->GetView());
  CCadView* view = pickView();
  // Taken once, before the question box, so the query and the deletion work on the same pixel even
  // if the mouse moves meanwhile.
  const CPoint pixel = pickPoint();
  // A trial call without the linked designs. Code 2 means connected mates would go too, and
  // anything but OK then ends the click with nothing deleted.
  const int asked = engine::iDeleteMate(workspace, viewBase_->GetPlotContext(), view->GetDrawState(), nullptr,
                                        pixel.x, pixel.y, tolerance(), 0, nullptr);
  if (asked == 2 && ShowMessageBox(LoadResourceString(kDeleteConnectedQuestion),
                                   LoadResourceString(kDeleteConnectedCaption), MB_OKCANCEL) != IDOK)
    return;
  const int code = engine::iDeleteMate(workspace, viewBase_->GetPlotContext(), view->GetDrawState(), &linked_,
                                       pixel.x, pixel.y, tolerance(), 1, nullptr);
  // The linked documents are refreshed whatever the code, but the scene's own document is notified
  // only when it is not 0.
  documents::RefreshLinkedDesignDocs(linked_);
  if (code != 0) notifyChanged();
}

}  // namespace views
