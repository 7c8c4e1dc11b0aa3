/*
 * Carries a view's switch to and from its stage: toolbars, side bars and the current tool are
 * brought into line through a frame-services object, and copies of view records are kept for
 * later. GetStageFrame gives the installed replacement or a built-in adapter, which looks the main
 * window up on each call and skips its frame work without one. The installed frame and the scene
 * parts binder are process-wide pointers shared by the stages.
 */
#include "ui/viewcore/stage.h"

#include <algorithm>

#include "ui/app/main_frame.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool.h"

namespace {

constexpr std::array<int, 20> kStayingTools{25600, 25631, 25541, 25544, 25546, 25615, 25616, 25545, 25547, 25548,
                                            25708, 25709, 25612, 25707, 25710, 25669, 25863, 25871, 25937, 25963};

// The main frame's stage services.
class MainFrameStage : public CStageFrame {
 public:
  void ShowStageBarFor(CCadView* view, int barId) override {
    CMainFrame* frame = mainFrame();
    CView* window = view ? dynamic_cast<CView*>(view->GetView()) : nullptr;
    if (frame && window) frame->ShowStageBarFor(window, static_cast<UINT>(barId));
  }
  int GetLastStageBarId() override {
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetLastStageBarId() : 0;
  }
  void SetLastStageBarId(int barId) override {
    if (CMainFrame* frame = mainFrame()) frame->SetLastStageBarId(barId);
  }
  // The bottom bar keeps the depth it was made with, 30 pixels.
  void ResizeBottomPane() override {}
  void ShowStageToolbars(const std::string& section, int toolbarSet) override {
    if (CMainFrame* frame = mainFrame()) frame->RestoreStageToolbarLayout(section, static_cast<DWORD>(toolbarSet), false);
  }
  // The layout is kept for the next view of the kind; the toolbars stay
  // until the next stage shows its own, so that two views of one kind do
  // not leave the kind without its toolbars.
  void HideStageToolbars(const std::string& section) override {
    if (CMainFrame* frame = mainFrame()) frame->SaveStageToolbarLayout(section, false);
  }
  void ReleaseCanvasBar() override {
    if (CMainFrame* frame = mainFrame(); frame && frame->GetCanvasControlBar()->GetSafeHwnd() != nullptr)
      frame->ShowCanvasControlBar(FALSE);
  }
  void ReleaseScenePartsBar() override {
    // The binder runs before the main frame is looked up, so the bar is unbound even when there is
    // no frame or the bar has no window to hide.
    if (CStage::ScenePartsBinder bind = CStage::GetScenePartsBinder()) bind(nullptr);
    if (CMainFrame* frame = mainFrame(); frame && frame->GetScenePartsBar()->GetSafeHwnd() != nullptr)
      frame->ShowScenePartsBar(FALSE);
  }
  void BindScenePartsBar(CCadView* view) override {
    if (CStage::ScenePartsBinder bind = CStage::GetScenePartsBinder()) bind(view);
  }

 private:
  static CMainFrame* mainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
};

CStageFrame*& installedFrame() {
  static CStageFrame* frame = nullptr;
  return frame;
}

}  // namespace

bool StaysCurrentOnActivation(int commandId) {
  // Both ends count: 17999 stays current, while 18000 is in neither range nor the list and is
  // selected again.
  if ((commandId >= 24898 && commandId <= 24999) || (commandId >= 17500 && commandId <= 17999)) return true;
  return std::find(kStayingTools.begin(), kStayingTools.end(), commandId) != kStayingTools.end();
}

CStageFrame* GetStageFrame() {
  static MainFrameStage mainFrame;
  return installedFrame() ? installedFrame() : &mainFrame;
}

// Only the pointer is kept, so the caller must keep the object alive until another frame or null
// is installed.
void SetStageFrame(CStageFrame* frame) { installedFrame() = frame; }

// ---- the saved records ----

void CStage::DisplayRecordDeleter::operator()(engine::DisplaySettings* record) const {
  if (!record) return;
  engine::releaseDisplaySettings(record);
  delete record;
}

void CStage::FilterDeleter::operator()(engine::ItemFilter* filter) const {
  if (!filter) return;
  engine::resetItemFilter(filter);
  delete filter;
}

CStage::~CStage() = default;

void CStage::SaveFilter(const engine::ItemFilter& filter) {
  // The copy is made before the old filter is replaced, so the stage's own saved filter can be
  // passed back in.
  auto copy = std::unique_ptr<engine::ItemFilter, FilterDeleter>(new engine::ItemFilter());
  engine::initItemFilter(copy.get());
  (void)engine::copyItemFilter(&filter, copy.get());
  savedFilter_ = std::move(copy);
}

void CStage::SaveViewState(const engine::DisplaySettings& record) {
  auto copy = std::unique_ptr<engine::DisplaySettings, DisplayRecordDeleter>(new engine::DisplaySettings());
  engine::copyDisplaySettings(copy.get(), record);
  savedViewState_ = std::move(copy);
}

// Saving again frees the earlier pair, so a pointer got from GetSavedPair1 is valid only until the
// next save.
void CStage::SavePair1(const std::array<int32_t, 2>& pair) { savedPair1_ = std::make_unique<std::array<int32_t, 2>>(pair); }

void CStage::SavePair2(const std::array<int32_t, 2>& pair) { savedPair2_ = std::make_unique<std::array<int32_t, 2>>(pair); }

// ---- bars ----

void CStage::ShowBar() {
  if (CStageFrame* frame = GetStageFrame()) frame->ShowStageToolbars(GetToolbarSection(), GetToolbarSetId());
}

void CStage::HideBar() {
  if (!ready_) return;
  if (CStageFrame* frame = GetStageFrame()) frame->HideStageToolbars(GetToolbarSection());
}

void CStage::UpdateCanvasBar() {
  if (CStageFrame* frame = GetStageFrame()) frame->ReleaseCanvasBar();
}

namespace {
CStage::ScenePartsBinder& scenePartsBinder() {
  static CStage::ScenePartsBinder binder = nullptr;
  return binder;
}
}  // namespace

void CStage::SetScenePartsBinder(ScenePartsBinder binder) { scenePartsBinder() = binder; }
CStage::ScenePartsBinder CStage::GetScenePartsBinder() { return scenePartsBinder(); }

void CStage::UpdateScenePartsBar() {
  if (CStageFrame* frame = GetStageFrame()) frame->ReleaseScenePartsBar();
}

// ---- activation ----

void CStage::Deactivate() {
  HideBar();
  if (view_ == nullptr) return;
  if (CTool* tool = view_->GetCurrentTool(0)) SetToolId(tool->GetCommandId());
}

void CStage::Activate() {
  if (!ready_) return;
  // Nested calls of Activate and HideBar return at once from here on. Each path below must reach
  // the reset at the end, or later calls would do nothing either.
  ready_ = 0;
  CStageFrame* frame = GetStageFrame();
  if (frame) frame->ShowStageBarFor(view_, GetBarId());
  // The last bar id is still that of an earlier activation, as it is updated only further down.
  // For a 3D stage, 12680 with no reload asked for leads to the resize alone; 0 leads to ShowBar.
  if (frame && frame->GetLastStageBarId() == GetBarId() && reloadBar_ == 0) {
    frame->ResizeBottomPane();
  } else {
    ShowBar();
    reloadBar_ = 0;
  }
  const int remembered = GetToolId();
  // Only the remembered id is corrected here; the selection below goes by the view's current tool.
  // The base IsCommandEnabled accepts positive ids, so 0 fails it, while 25599 passes and needs
  // its own test.
  if (!IsCommandEnabled(remembered) || remembered == kForgottenToolId) SetToolId(GetDefaultToolId());
  if (view_ != nullptr) {
    // The main frame routes a tool command to the active view's tool
    // selection: the view selects the tool itself.
    if (CTool* tool = view_->GetCurrentTool(0)) {
      const int id = tool->GetCommandId();
      if (StaysCurrentOnActivation(id)) {
        if (tool->IsSuspended()) tool->Suspend(0);
      } else {
        view_->SelectTool(id, 1);
      }
    } else {
      view_->SelectTool(GetDefaultToolId(), 1);
    }
  }
  if (frame) frame->SetLastStageBarId(GetBarId());
  UpdateCanvasBar();
  UpdateScenePartsBar();
  ready_ = 1;
}

// ---- the 3D stage ----

void C3DStage::Deactivate() {
  // A switch turned off skips one deactivation.
  if (deactivateSwitch_ != 0) CStage::Deactivate();
  // Set on both paths, so one SetDeactivateSwitch(0) leaves out a single deactivation, with its
  // layout saving and tool remembering.
  deactivateSwitch_ = 1;
}

void C3DStage::UpdateScenePartsBar() {
  // Activate reaches this override in place of the base's release, so a 3D stage's activation does
  // not hide the bar. A missing view is passed on as null, which unbinds.
  if (CStageFrame* frame = GetStageFrame()) frame->BindScenePartsBar(GetView() && GetView()->Is3DView() ? GetView() : nullptr);
}
