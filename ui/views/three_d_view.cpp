/*
 * Drives the window on a folded scene, turning mouse input into engine camera and pick calls and
 * repainting after them. The camera is not copied here: every handler works on the one record in
 * the view's plot context. A drag runs from a button press through mouse moves to the release,
 * with the drag kind held in between, and its first real movement saves the starting camera in a
 * ring of positions that can be walked back and forth. After a camera change the cached pictures
 * are dropped before the window is redrawn, since they were made for the old camera. During static
 * initialisation the code also registers callbacks through which documents and the frame reach
 * their view.
 */
#include "ui/views/three_d_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "defaults/defaults_services.h"
#include "defaults/startup_plotting_style.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "ui/views/render_quality_dlg.h"
#include "engine/geometry/item_list.h"
#include "frontend/command_runner.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_pick_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/tool_pick_entries.h"
#include "frontend/view_style_entries.h"
#include "frontend/zoom_entries.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/documents/linked_design_docs.h"
#include "ui/documents/three_d_doc.h"
#include "ui/controls/toolbar_registry.h"
#include "ui/views/canvas_view.h"
#include "ui/views/des_view.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/zoom_wnd.h"

namespace views {

// Lets the framework create the view from its runtime class, through the default constructor. In
// the map below, ON_COMMAND_RANGE with the same id at both ends is used because those handlers
// take the command id as an argument. The true ranges rely on consecutive ids: 27773 to 27775 also
// takes in kPinkCreasesCommand (27774), so renumbering these constants would change which commands
// arrive.
IMPLEMENT_DYNCREATE(C3DView, CQNView)

BEGIN_MESSAGE_MAP(C3DView, CQNView)
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_COMMAND(26066, &C3DView::OnToolbars)
  ON_COMMAND_RANGE(kShowGraphicsCommand, kShowGraphicsCommand, &C3DView::OnDisplayToggle)
  ON_COMMAND_RANGE(kBoardThicknessCommand, kBoardThicknessCommand, &C3DView::OnDisplayToggle)
  ON_COMMAND_RANGE(kTransparentCommand, kBoundingBoxCommand, &C3DView::OnDisplayToggle)
  ON_COMMAND_RANGE(kPerspectiveCommand, kPerspectiveCommand, &C3DView::OnDisplayToggle)
  ON_COMMAND_RANGE(kSolidModeCommand, kSolidModeCommand, &C3DView::OnDisplayModeCommand)
  ON_COMMAND_RANGE(kSolidEdgesModeCommand, kLighterEdgesModeCommand, &C3DView::OnDisplayModeCommand)
  ON_COMMAND_RANGE(kWireframeModeCommand, kWireframeModeCommand, &C3DView::OnDisplayModeCommand)
  ON_COMMAND_RANGE(kHiddenLinesModeCommand, kHiddenLinesModeCommand, &C3DView::OnDisplayModeCommand)
  ON_COMMAND(kShowMateAreasCommand, &C3DView::OnShowMateAreas)
  ON_COMMAND(kFloorShadowCommand, &C3DView::OnFloorShadow)
  ON_COMMAND(kShowRulerCommand, &C3DView::OnShowRuler)
  ON_COMMAND(kUnitsAndFormatCommand, &C3DView::OnUnitsAndFormat)
  ON_COMMAND(kConstructionLinesCommand, &C3DView::OnShowConstructionLines)
  ON_COMMAND(kShelvesModeCommand, &C3DView::OnShelvesMode)
  ON_UPDATE_COMMAND_UI(kShelvesModeCommand, &C3DView::OnUpdateShelvesMode)
  ON_UPDATE_COMMAND_UI(kPanZoomToolCommand, &C3DView::OnUpdatePanZoomTool)
  ON_COMMAND(kAddDesignCommand, &C3DView::OnAddDesign)
  ON_COMMAND(kLevelDesignsCommand, &C3DView::OnLevelDesigns)
  ON_COMMAND(kNaturalLightCommand, &C3DView::OnNaturalLight)
  ON_UPDATE_COMMAND_UI(kLevelDesignsCommand, &C3DView::OnUpdateLevelDesigns)
  ON_COMMAND(kChangeBaseFaceCommand, &C3DView::OnChangeBaseFace)
  ON_UPDATE_COMMAND_UI(kChangeBaseFaceCommand, &C3DView::OnUpdateChangeBaseFace)
  ON_COMMAND(kSceneUndoCommand, &C3DView::OnSceneUndo)
  ON_COMMAND(kSceneRedoCommand, &C3DView::OnSceneRedo)
  ON_UPDATE_COMMAND_UI(kSceneUndoCommand, &C3DView::OnUpdateSceneUndo)
  ON_UPDATE_COMMAND_UI(kSceneRedoCommand, &C3DView::OnUpdateSceneUndo)
  ON_UPDATE_COMMAND_UI(kSolidModeCommand, &C3DView::OnUpdateDisplayMode)
  ON_UPDATE_COMMAND_UI(kWireframeModeCommand, &C3DView::OnUpdateDisplayMode)
  ON_UPDATE_COMMAND_UI(kSolidEdgesModeCommand, &C3DView::OnUpdateDisplayMode)
  ON_UPDATE_COMMAND_UI(kLighterEdgesModeCommand, &C3DView::OnUpdateDisplayMode)
  ON_UPDATE_COMMAND_UI(kHiddenLinesModeCommand, &C3DView::OnUpdateDisplayMode)
  ON_UPDATE_COMMAND_UI(kBoardThicknessCommand, &C3DView::OnUpdateDisplayToggle)
  ON_UPDATE_COMMAND_UI(kShowGraphicsCommand, &C3DView::OnUpdateDisplayToggle)
  ON_UPDATE_COMMAND_UI(kTransparentCommand, &C3DView::OnUpdateDisplayToggle)
  ON_UPDATE_COMMAND_UI(kPinkCreasesCommand, &C3DView::OnUpdateDisplayToggle)
  ON_UPDATE_COMMAND_UI(kPerspectiveCommand, &C3DView::OnUpdatePerspective)
  ON_UPDATE_COMMAND_UI(kBoundingBoxCommand, &C3DView::OnUpdateSceneSwitch)
  ON_UPDATE_COMMAND_UI(kFloorShadowCommand, &C3DView::OnUpdateSceneSwitch)
  ON_UPDATE_COMMAND_UI(kShowMateAreasCommand, &C3DView::OnUpdateSceneSwitch)
  ON_UPDATE_COMMAND_UI(kShowRulerCommand, &C3DView::OnUpdateSceneSwitch)
  ON_COMMAND(kViewOptionsCommand, &C3DView::OnViewOptions)
  ON_COMMAND(kSceneListCommand, &C3DView::OnSceneList)
  ON_UPDATE_COMMAND_UI(kSceneListCommand, &C3DView::OnUpdateSceneList)
END_MESSAGE_MAP()

namespace {

// The camera keeps its angles in radians, while the engine's turn call is given degrees.
constexpr float kDegreesPerRadian = 57.29578f;
// The selection mode of a 3D view (a design view uses 1).
constexpr int k3DSelectionMode = 51;

// The tolerance is absolute and applies to one component at a time. A NaN on either side compares
// false, so a camera holding one never matches, not even itself.
bool near(float a, float b) { return std::fabs(a - b) <= kSameCameraTolerance; }
bool nearPoint(const engine::Point3D& a, const engine::Point3D& b) {
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}
// Compares only what places the camera. The background colour and the other fields of the record
// are left out, so two cameras that differ just in those count as the same one.
bool sameCamera(const engine::Camera& a, const engine::Camera& b) {
  return near(a.distance, b.distance) && near(a.azimuth, b.azimuth) && near(a.elevation, b.elevation) &&
         near(a.roll, b.roll) && near(a.fieldOfView, b.fieldOfView) && nearPoint(a.eye, b.eye) &&
         nearPoint(a.target, b.target);
}

// Turns the view value into a ring size: NaN, infinity and values below 1 give 0, which switches
// the history off. The cap is applied before the cast, because converting a float that does not
// fit an int is undefined; 12.7 gives 12 and 50000 gives 10000.
int historySizeOf(float value) {
  if (!std::isfinite(value) || value < 1.0f) return 0;
  return static_cast<int>(std::min(value, 10000.0f));
}

// What the 3D document asks of its view.
C3DView* threeDView(CView& view) { return dynamic_cast<C3DView*>(&view); }
// The initialiser of this constant is run for its side effect, registering the callbacks during
// static initialisation. The order against other translation units is not fixed, so nothing here
// may depend on their globals. Each callback first checks the kind of view it is given and does
// nothing, or answers null, for another kind.
const bool kSceneViewServicesInstalled = [] {
  documents::SceneViewServices services;
  services.selectTool = [](CView& view, int toolId) {
    if (C3DView* v = threeDView(view)) v->SelectTool(toolId, TRUE);
  };
  services.clearSelection = [](CView& view, bool redraw) {
    if (C3DView* v = threeDView(view)) v->ResetSelection(redraw ? 1 : 0);
  };
  services.plotContext = [](CView& view) -> engine::EngineView* {
    C3DView* v = threeDView(view);
    return v ? v->GetPlotContext() : nullptr;
  };
  services.applyViewModeDefaults = [](CView& view) {
    if (C3DView* v = threeDView(view)) (void)v->ApplyViewModeDefaults(false);
  };
  documents::SetSceneViewServices(services);
  // This source answers for every CQNView, not just 3D views as the services above do.
  documents::SetViewPlotContextSource([](CView& view) -> engine::EngineView* {
    auto* v = dynamic_cast<CQNView*>(&view);
    return v ? v->GetPlotContext() : nullptr;
  });
  return true;
}();

// The frame's stage bars and toolbar dialogs follow the kind of the view.
DWORD viewKindOf(CView* view) {
  // A null view fails both casts and so counts as a design view.
  if (dynamic_cast<C3DView*>(view) != nullptr) return DOCKIND_3D;
  if (dynamic_cast<CCanvasView*>(view) != nullptr) return DOCKIND_CANVAS;
  return DOCKIND_DESIGN;
}
// The comma expression gives the constant a value to hold while the call does the registering.
const bool kViewKindResolverInstalled = (SetViewKindResolver(&viewKindOf), true);

}  // namespace

// ---- CameraHistory ----

CameraHistory::CameraHistory(int size) : entries_(static_cast<size_t>(std::max(size, 0))) {}

// The second modulo is needed because % keeps the sign of a negative index: with 5 entries, -1 % 5
// is -1, plus 5 is 4, the last entry, while 5 wraps to 0. The size must not be 0, which Push, Back
// and Forward test before they get here.
int CameraHistory::wrap(int index) const {
  const int n = Size();
  return ((index % n) + n) % n;
}

// Searches from the top index down, which is not the same as newest first once the ring has
// wrapped. Empty entries are skipped, so their leftover fields cannot match.
int CameraHistory::Find(const engine::Camera& camera) const {
  for (int i = Size() - 1; i >= 0; --i) {
    const CameraHistoryEntry& entry = entries_[static_cast<size_t>(i)];
    if (!entry.empty() && sameCamera(entry.camera, camera)) return i;
  }
  return -1;
}

void CameraHistory::Push(const engine::Camera& camera, uint32_t backgroundColour) {
  // A camera with field of view 0 is refused because that value marks an empty entry; once stored,
  // it could be neither found nor counted.
  if (Size() == 0 || camera.fieldOfView == 0.0f) return;
  const CameraHistoryEntry entry{camera, backgroundColour};
  const int kept = Find(camera);
  if (kept < 0) {
    // In a full ring the write position holds the oldest entry, which is overwritten here.
    entries_[static_cast<size_t>(write_)] = entry;
    current_ = write_;
    write_ = wrap(write_ + 1);
    return;
  }
  // The entries after the kept one, up to the write position, move back one
  // place; the camera takes the place just before the write position.
  const int last = wrap(write_ - 1);
  // Closes the gap left by the kept camera, wrapping past the end where needed. With A, B, C, D at
  // 0 to 3 and the write position at 4, pushing B again has kept 1 and last 3: C moves to 1, D to
  // 2, and B is stored at 3, giving A, C, D, B. If the camera is already at last, the loop does
  // not run and the entry is just refreshed.
  for (int i = kept; i != last; i = wrap(i + 1)) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(wrap(i + 1))];
  entries_[static_cast<size_t>(last)] = entry;
}

// Unlike Push, this leaves a camera that is already kept at its place in the order.
void CameraHistory::Ensure(const engine::Camera& camera, uint32_t backgroundColour) {
  if (Find(camera) < 0) Push(camera, backgroundColour);
}

int CameraHistory::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.empty(); }));
}

// Looks in one direction, passing over empty entries and wrapping round the ring. With 5 entries,
// 0 to 2 filled and current 0, a step of -1 tries 4 and 3 and stops at 2. The last index tried is
// the current one itself, so a ring with a single kept camera answers that camera again; -1 comes
// back only when every entry is empty.
int CameraHistory::walk(int step) {
  for (int k = 1; k <= Size(); ++k) {
    const int index = wrap(current_ + step * k);
    if (!entries_[static_cast<size_t>(index)].empty()) {
      current_ = index;
      return index;
    }
  }
  return -1;
}

int CameraHistory::Back() { return Size() == 0 ? -1 : walk(-1); }
int CameraHistory::Forward() { return Size() == 0 ? -1 : walk(1); }

// ---- C3DGeometryMgr ----

int C3DGeometryMgr::Execute(CQNPlotHint*, const std::string&, int, int) { return 0; }

// Goes from the owner to its window, view and document; a null or a window of another class on the
// way ends in layer 0.
int C3DGeometryMgr::GetCurrentLayer() {
  auto* view = owner_ ? dynamic_cast<CQNView*>(owner_->GetWnd()) : nullptr;
  documents::CQNDoc* doc = view ? view->GetQNDocument() : nullptr;
  return doc ? doc->GetCurrentLayer() : 0;
}

// ---- C3DView ----

C3DView::C3DView()
    : history_(historySizeOf(GetViewValue(kCameraHistorySizeValue))), geometryMgr3D_(this), toolMgr3D_(this) {
  // The base class reaches the tools through this pointer, which refers to a member of this
  // object. The destructor therefore sets it to null before the member is destroyed.
  toolMgr_ = &toolMgr3D_;
  SetSelectionMode(k3DSelectionMode);
}

// The tools go while the view is whole: a view drag sets the final-picture
// flag of the view's document as it is destroyed.
C3DView::~C3DView() {
  // OnDestroy has already told the bar in the usual case; this also covers a view that is deleted
  // without its window having gone through WM_DESTROY.
  if (C3DScenePartsBar* bar = FindScenePartsBar(nullptr)) bar->OnViewDestroyed(this);
  toolMgr3D_.ReleaseTools();
  toolMgr_ = nullptr;
}

void C3DView::OnDestroy() {
  // The scene list stops showing this view's scene as its window goes.
  if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->OnViewDestroyed(this);
  CQNView::OnDestroy();
}

// A reference to the live record, so writing through it changes the shown view. The plot context
// must exist.
engine::Camera& C3DView::camera() { return GetPlotContext()->view3d.camera; }

void C3DView::OnInitialUpdate() {
  // Read before the base call, which may change the state; comparing before and after shows
  // whether this call did the first initialisation. Later calls leave the camera as the user has
  // it.
  const bool first = !IsInitialised();
  CQNView::OnInitialUpdate();
  // Files dropped on a 3D view join its scene.
  DropTarget().SetDropHandler([this](CWnd*, COleDataObject* data, DROPEFFECT, CPoint) { return OnDropFiles(data); });
  engine::EngineContext* workspace = GetWorkspace();
  if (!first || !IsInitialised() || !workspace || !workspace->root) return;
  const engine::DeviceArea* area = InputArea();
  // Clears any earlier error, so that the code tested next belongs to this call. A code starting
  // with a blank means no error was recorded, and then a false answer does not stop the set-up.
  engine::clearEngineLastError();
  if (!engine::engineInitSceneView(workspace, GetPlotContext(), area->width, area->height) &&
      engine::engineLastErrorCode()[0] != ' ') {
    // A scene the 3D engine cannot show: the user is told, the window stays.
    ShowEngineError(std::string(), true);
    return;
  }
  (void)ApplyViewModeDefaults(false);
  // A saved view without its distance cannot be shown: the fit stands.
  if (!(camera().distance > 0.0f)) engine::engineInitSceneView(workspace, GetPlotContext(), area->width, area->height);
}

void C3DView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  CQNView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  // Set again after the base class's activation, so that the 3D value is the one that stands.
  SetSelectionMode(k3DSelectionMode);
  // The main frame's quality button shows this view's level.
  if (bActivate && pActivateView == this)
    if (CMainFrame* frame = GetMainFrame(this)) frame->SetRenderQualityButtonImage(CurrentQualityPosition());
}

// Only a missing workspace or view, or a failure to enter the folded section, makes this answer
// false. Trouble with the default plotting style is reported or passed over, and the view still
// opens.
bool C3DView::PrepareDisplay() {
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  if (!workspace || !view) return false;
  if (!engine::engineEnterFoldedSection(workspace, view)) {
    ShowEngineError("", true);
    return false;
  }
  defaults::CStartupDefaultPlottingStyle group(nullptr);
  if (!defaults::LoadStartupPlottingStyle(group)) {
    if (CMessageHandler* handler = GetMessageHandler(0))
      handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, this);
  }
  const PlottingStyleSettings style = PlottingStyleFromDefaults(group);
  // Without a style name the view keeps the plot style it has.
  if (!style.name.empty()) (void)engine::engineSetViewPlotStyle(workspace, view, style.name);
  (void)ApplyViewModeDefaults(true);
  engine::engineSetBackgroundMode(workspace, 0);
  return true;
}

CStage* C3DView::CreateStage() { return new C3DStage(this); }

void C3DView::GetPlotOptions(std::string& options, std::string& styleName) {
  CQNView::GetPlotOptions(options, styleName);
  // The blank is added whatever the base class gives, so empty base options become the option with
  // a leading blank.
  options += " ";
  options += kFoldedSectionOption;
}

// With redraw 0 only the engine's selections are cleared; the caller then has to update the views
// and the scene list itself.
void C3DView::ResetSelection(int redraw) {
  engine::EngineContext* workspace = GetWorkspace();
  engine::engineClearHighlightedFolds(workspace, GetPlotContext());
  engine::engineFreeFoldSelection(workspace);
  engine::engineClearBendSelection(workspace);
  engine::engineClearHardwareSelection(workspace);
  if (redraw) {
    UpdateAllViews(nullptr, 0, nullptr);
    if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->SyncSelection(0);
  }
}

// ---- picking ----

int C3DView::SelectAtPoint(CGWnd* source, CPoint point) {
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  // Only the design, label and hardware picks use this area; the dimension pick works without it.
  engine::DeviceArea* area = source ? source->GetDrawState() : nullptr;
  // A tolerance of 4.9 becomes 4 pixels, and anything below 1 becomes 0.
  const float tolerance = std::trunc(GetViewValue(kSnapToleranceValue));
  const auto designPick = [&](int32_t startFlag) {
    return engine::enginePickDesignAt(workspace, view, area, point.x, point.y, tolerance, startFlag);
  };
  // The switch only chooses a readiness test and a pick; both run below, so that every tool shares
  // the same handling of the answer. The lambdas capture locals by reference and must not outlive
  // this call.
  bool (*ready)(engine::EngineContext*) = nullptr;
  std::function<bool()> pick;
  switch (GetCurrentToolId()) {
    case k3DSelectToolId:
      ready = engine::engineFoldPickReady;
      pick = [&] { return designPick(0); };
      break;
    case k3DSelectLabelsToolId:
      ready = engine::engineLabelPickReady;
      pick = [&] { return designPick(1); };
      break;
    case k3DSelectHardwareToolId:
      ready = engine::engineHardwarePickReady;
      pick = [&] { return engine::enginePickHardwareAt(workspace, view, area, point.x, point.y, tolerance, 3); };
      break;
    case k3DSelectDimensionsToolId:
      ready = engine::engineDimensionPickReady;
      pick = [&] { return engine::enginePickDimensionAt(workspace, view, point.x, point.y, tolerance); };
      break;
    default:
      return 0;
  }
  // When the tool's test does not allow a pick, nothing is picked but the answer stays 1 and the
  // views are updated. After a pick the test is asked again: still true gives 0 without updating
  // the views, otherwise the pick's own result decides.
  int answer = 1;
  if (ready(workspace)) {
    answer = pick() ? 1 : 0;
    // The scene list is matched even when the pick found nothing or the answer will be 0.
    if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->SyncSelection(0);
    if (ready(workspace)) return 0;
  }
  if (answer != 0) UpdateAllViews(nullptr, 0, nullptr);
  return answer;
}

// Under the null tool a left drag also turns the view, but a click selects nothing, hence the
// test. Unlike SelectAtPoint, this picks without asking for readiness.
void C3DView::clickSelect(CPoint point) {
  if (GetCurrentToolId() != k3DSelectToolId) return;
  const float tolerance = std::trunc(GetViewValue(kSnapToleranceValue));
  if (engine::enginePickDesignAt(GetWorkspace(), GetPlotContext(), InputArea(), point.x, point.y, tolerance, 0)) {
    UpdateAllViews(nullptr, 0, nullptr);
    if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->SyncSelection(0);
  }
}

int C3DView::SelectAtPoint(const SelectPointRequest& request) {
  // The coordinates are rounded to the nearest pixel rather than cut off, so 10.6 becomes 11.
  const CCoord pixel = DesignToDevice(request.point);
  return SelectAtPoint(this, CPoint(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))));
}

// ---- the geometry manager's slots ----

int C3DView::Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) {
  // The manager finds the current layer through its owner, so the owner is set again before each
  // call.
  geometryMgr3D_.SetOwner(this);
  return geometryMgr3D_.Execute(hint, line, forPart, partFromLine);
}

int C3DView::RedrawHint(CQNPlotHint* hint) {
  geometryMgr3D_.SetOwner(this);
  geometryMgr3D_.RedrawHint(hint);
  return 1;
}

// ---- caches and redraw marks ----

std::vector<CQNView*> C3DView::documentViews() {
  std::vector<CQNView*> list;
  if (CDocument* doc = GetDocument())
    for (CView* view : doc->views())
      if (auto* qn = dynamic_cast<CQNView*>(view)) list.push_back(qn);
  // A view without a document, or not yet in its list, still has its own state handled. The
  // callers can therefore rely on at least one view.
  if (list.empty()) list.push_back(this);
  return list;
}

// Looks at this view alone; the other views and the close-ups are not asked.
bool C3DView::hasCachedPictures() { return InputArea()->cachedItems != nullptr; }

void C3DView::freeCachedPictures() {
  for (CQNView* view : documentViews()) {
    engine::freeItemList(&view->InputArea()->cachedItems);
    // A close-up may have no draw state, and is then passed over.
    for (CZoomWnd* closeUp : view->GetCloseUps())
      if (engine::DeviceArea* area = closeUp->GetDrawState()) engine::freeItemList(&area->cachedItems);
  }
}

void C3DView::DiscardEdgeCaches() {
  // In an edge display mode the pictures are freed even if this view holds none, because another
  // view of the document or a close-up may hold some.
  if (engine::engineIsEdgeDisplayMode(GetWorkspace()) || hasCachedPictures()) freeCachedPictures();
}

bool C3DView::DiscardViewCaches() {
  // The outline goes in every case, also when the answer is false because no pictures needed
  // freeing.
  engine::engineFreeSceneDragOutline(GetWorkspace());
  if (!engine::engineIsEdgeDisplayMode(GetWorkspace()) && !hasCachedPictures()) return false;
  freeCachedPictures();
  return true;
}

void C3DView::SetFinalPictureFlag(int16_t value) {
  for (CQNView* view : documentViews()) {
    view->InputArea()->finalPicture = value;
    for (CZoomWnd* closeUp : view->GetCloseUps())
      if (engine::DeviceArea* area = closeUp->GetDrawState()) area->finalPicture = value;
  }
}

int16_t C3DView::FinalPictureFlag() { return InputArea()->finalPicture; }

void C3DView::RequestPaintWaitCursor() {
  // The bit is added with OR, so the other bits of the tool flag are kept.
  for (CQNView* view : documentViews()) view->SetToolFlag(view->GetToolFlag() | kPaintWaitCursorFlag);
}

// ---- camera history ----

void C3DView::PushCameraToHistory() { history_.Push(camera(), camera().backgroundColour); }

void C3DView::EnsureCameraInHistory() { history_.Ensure(camera(), camera().backgroundColour); }

void C3DView::CameraHistoryState(int* count, bool* holdsCamera) {
  *count = history_.Count();
  *holdsCamera = history_.Find(camera()) >= 0;
}

void C3DView::showHistoryEntry(int index, bool whole) {
  const CameraHistoryEntry& entry = history_.At(index);
  // A reference to the live camera: each assignment below takes effect at once, so the parts the
  // new view must not take over have to be saved first.
  engine::Camera& now = camera();
  if (whole) {
    // The view frame is rebuilt from the angles below, after the lights
    // have taken their place relative to the old one.
    const engine::Frame3D frame = now.viewFrame;
    now = entry.camera;
    now.viewFrame = frame;
    now.backgroundColour = entry.backgroundColour;
  } else {
    // Field by field, so the background colour and the other settings of the present camera stay
    // as they are.
    now.distance = entry.camera.distance;
    now.azimuth = entry.camera.azimuth;
    now.elevation = entry.camera.elevation;
    now.roll = entry.camera.roll;
    now.fieldOfView = entry.camera.fieldOfView;
    now.eye = entry.camera.eye;
    now.target = entry.camera.target;
  }
  engine::EngineContext* workspace = GetWorkspace();
  // The turn keeps the lights where they were relative to the eye.
  (void)engine::engineTurnSceneView(workspace, GetPlotContext(), now.azimuth * kDegreesPerRadian,
                                    now.elevation * kDegreesPerRadian);
  // The call fills all three values, but only fixedLights is used. If the switches cannot be read,
  // the floor shadow is kept.
  int16_t dragMode = 0, scrollOff = 0, fixedLights = 0;
  if (engine::engineGetSceneViewSwitches(workspace, &dragMode, &scrollOff, &fixedLights) && fixedLights == 1)
    (void)engine::engineFreeSceneShadow(workspace);
  (void)DiscardViewCaches();
  // RDW_UPDATENOW paints before the call returns, so the camera and the caches must be ready by
  // now. A view without a window keeps the new camera and skips the redraw.
  if (CView::GetSafeHwnd() != nullptr) (void)CView::RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void C3DView::HistoryBack() {
  const int index = history_.Back();
  // An index of -1 means the history is switched off or empty, and the camera stays where it is.
  if (index >= 0) showHistoryEntry(index, false);
}

void C3DView::HistoryForward() {
  const int index = history_.Forward();
  if (index >= 0) showHistoryEntry(index, true);
}

// ---- the mouse ----

namespace {

// This and the next constant are the bits for Shift and Ctrl in the key flags of Windows mouse
// messages.
constexpr UINT kShiftKey = 0x0004;
constexpr UINT kCtrlKey = 0x0008;
// Windows reports one full wheel notch as 120; finer wheels send smaller amounts.
constexpr short kWheelNotch = 120;
// One wheel notch zooms as a drag over this share of the window height.
constexpr double kNotchShare = 0.05;

}  // namespace

// Never below 1, so the engine's drag calls always get a usable height, even before the window has
// a size.
int32_t C3DView::windowHeight() {
  const engine::DeviceArea* area = GetDrawState();
  return area && area->height > 0 ? area->height : 1;
}

void C3DView::showNewCamera() {
  (void)DiscardViewCaches();
  if (CView::GetSafeHwnd() != nullptr) (void)CView::RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void C3DView::beginCameraDrag(CameraDrag kind, CPoint point) {
  // If the engine refuses the start, the drag state, the flag and the capture stay untouched, and
  // the moves that follow cause no drag.
  if (!engine::engineBegin3DViewDrag(GetWorkspace(), GetPlotContext(), point.x, point.y)) return;
  cameraDrag_ = kind;
  dragKept_ = false;
  // Marks the pictures drawn during the drag as not final; endCameraDrag sets the flag back to 1.
  // A path that ended a drag without it would leave all views of the document at 0.
  SetFinalPictureFlag(0);
  // With the capture, moves and the release still arrive when the pointer leaves the window.
  TakeCapture();
}

void C3DView::endCameraDrag() {
  if (cameraDrag_ == CameraDrag::None) return;
  // Cleared before the capture is released, so a nested call returns at the test above.
  cameraDrag_ = CameraDrag::None;
  DropCapture();
  SetFinalPictureFlag(1);
  // The pictures from the drag were drawn with the flag at 0, so they are dropped and the window
  // is drawn once more with it at 1.
  showNewCamera();
}

// Null means the mouse belongs to the view: there is no tool, or it is the select or the null
// tool.
CTool* C3DView::mouseTool() {
  CTool* tool = toolMgr3D_.GetCurrentTool();
  if (!tool || tool->GetCommandId() == k3DSelectToolId || tool->GetCommandId() == kNullToolId) return nullptr;
  return tool;
}

void C3DView::OnLButtonDown(UINT nFlags, CPoint point) {
  FocusView();
  if (CTool* tool = mouseTool()) {
    tool->OnLButtonDown(this, nFlags, point);
    return;
  }
  pressPoint_ = point;
  // Both press fields are set before the drag begins, since the first move is measured against
  // them.
  pressMoved_ = false;
  beginCameraDrag((nFlags & kShiftKey) != 0 ? CameraDrag::Pan : CameraDrag::Turn, point);
}

void C3DView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (CTool* tool = mouseTool()) tool->OnLButtonDblClk(this, nFlags, point);
}

void C3DView::OnLButtonUp(UINT nFlags, CPoint point) {
  // A running drag gets the release even if a tool has become current since the press; otherwise
  // the capture and the final-picture flag would stay as the drag left them.
  if (cameraDrag_ == CameraDrag::None)
    if (CTool* tool = mouseTool()) {
      tool->OnLButtonUp(this, nFlags, point);
      return;
    }
  // Worked out before endCameraDrag, which clears the drag kind. A pan is never a click, even when
  // the pointer did not move.
  const bool click = cameraDrag_ == CameraDrag::Turn && !pressMoved_;
  endCameraDrag();
  if (click) clickSelect(point);
}

void C3DView::OnMButtonDown(UINT, CPoint point) {
  FocusView();
  // The current tool is not asked, so the middle button pans under every tool. While the pan
  // lasts, OnMouseMove serves the drag and the tool sees no moves.
  beginCameraDrag(CameraDrag::Pan, point);
}

void C3DView::OnMButtonUp(UINT, CPoint) { endCameraDrag(); }

void C3DView::OnMouseMove(UINT nFlags, CPoint point) {
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  bool moved = false;
  if (cameraDrag_ == CameraDrag::None) {
    if (CTool* tool = mouseTool()) tool->OnMouseMove(this, nFlags, point);
    return;
  }
  if (cameraDrag_ == CameraDrag::Turn && !pressMoved_) {
    // With a slack of 2, a press at (100, 100) is still a click at (102, 98) and becomes a turn at
    // (103, 100). Once passed, the slack is not tested again, so the pointer can come back to the
    // start and go on turning.
    if (std::abs(point.x - pressPoint_.x) <= kClickSlack && std::abs(point.y - pressPoint_.y) <= kClickSlack) return;
    pressMoved_ = true;
  }
  // The camera must be saved before the first engine step changes it, and once per drag, or each
  // mouse move would fill the ring. A plain click saves nothing, because the slack test returns
  // first.
  if (!dragKept_) {
    PushCameraToHistory();
    dragKept_ = true;
  }
  if (cameraDrag_ == CameraDrag::Turn) {
    // Ctrl is read at every move, so the user can switch between turning and rolling within one
    // drag.
    moved = engine::engineRotateSceneView(workspace, view, windowHeight(), (nFlags & kCtrlKey) != 0 ? 1 : 0, 0,
                                          point.x, point.y);
  } else if (cameraDrag_ == CameraDrag::Pan) {
    moved = engine::engine3DViewPan(workspace, view, windowHeight(), point.x, point.y);
  }
  if (moved) showNewCamera();
}

BOOL C3DView::OnMouseWheel(UINT, short zDelta, CPoint pt) {
  // A wheel step begins an engine drag of its own, so it is not allowed in the middle of another
  // one. TRUE marks the message as handled.
  if (cameraDrag_ != CameraDrag::None) return TRUE;
  POINT client{pt.x, pt.y};
  // Wheel messages give the pointer in screen coordinates, unlike the other mouse messages, and
  // the engine needs window coordinates.
  ScreenToClient(&client);
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  // A drag up by a share of the window per notch, about the pointer.
  const int32_t height = windowHeight();
  // In a window 800 pixels high one notch gives 0.05 * 800 * 120 / 120 = 40 pixels upwards, and
  // half a notch back gives -20. The product is a double, so nothing is cut off before rounding. A
  // very small delta, such as 1 in that window, rounds to 0 and does nothing; the remainder is not
  // carried over.
  const int32_t rise = static_cast<int32_t>(std::lround(kNotchShare * height * zDelta / kWheelNotch));
  if (rise != 0 && engine::engineBegin3DViewDrag(workspace, view, client.x, client.y) &&
      engine::engine3DViewDragZoom(workspace, view, height, 1, client.y - rise))
    showNewCamera();
  return TRUE;
}

}  // namespace views
