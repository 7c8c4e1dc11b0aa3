#include "ui/views/erect_mate_tools.h"

#include "frontend/guarded_3d_entries.h"
#include "frontend/linked_design_entries.h"
#include "frontend/scene_entries.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/controls/check_box_warning.h"
#include "ui/documents/linked_design_docs.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/animation_playback.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

constexpr int kLinkedDesignMode = 3;
constexpr int kFirstRefusal = 9;
constexpr int kDesignProblem = 99;
constexpr int kLeftUnmated = 0;
constexpr UINT kLeftUnmatedText = 18752;

// The usage event of a closure tool: the tool-start event with the label of
// the selection's closure kind.
void trackClosureToolData(CCadView* view) {
  if (!view) return;
  const int kind = engine::engineSelectionClosureKind(view->GetWorkspace());
  TrackToolStart(view, false, {{"ec_s@ToolData", ClosureToolLabel(kind)}});
}

void notifyDocument(CCadView* view) {
  auto* window = view ? dynamic_cast<CView*>(view->GetView()) : nullptr;
  auto* document = window ? dynamic_cast<documents::CQNDoc*>(window->GetDocument()) : nullptr;
  if (document) document->NotifyChanged(nullptr, 0);
}

// The linked designs of one command, released with it.
struct LinkedDesigns {
  explicit LinkedDesigns(CCadView* view) {
    if (view) documents::CollectLinkedDesignDocs(view->GetWorkspace(), &entries, nullptr, kLinkedDesignMode);
  }
  ~LinkedDesigns() { documents::FreeLinkedDesignEntries(&entries); }
  LinkedDesigns(const LinkedDesigns&) = delete;
  LinkedDesigns& operator=(const LinkedDesigns&) = delete;
  engine::LinkedDesignList entries;
};

}  // namespace

std::string ClosureToolLabel(int kind) {
  switch (kind) {
    case 1: return "123 Bottom Mate";
    case 9: return "Gusset Fold Mate";
    case 10: return "Tolvin Tray Mate";
    case 11: return "Infold/Outfold Mate";
    case 12: return "Gable Top Mate";
    default: return "Auto-Bottom Mate";
  }
}

unsigned MateFailureString(int code) {
  switch (code) {
    case 9: return 20269;
    case 12: return 20529;
    case 13: return 20530;
    case 14: return 20531;
    default: return 20532;
  }
}

C3DErectTool::C3DErectTool(int commandId, int mode, bool ownEvent)
    : COneShotTool(commandId), mode_(mode), ownEvent_(ownEvent) {
  if (ownEvent) noTracking_ = 1;
}

void C3DErectTool::Execute() {
  if (!viewBase_) return;
  LinkedDesigns linked(viewBase_);
  if (ownEvent_) trackClosureToolData(viewBase_);
  engine::engineErectClosure(viewBase_->GetWorkspace(), viewBase_->GetPlotContext(), mode_);
  notifyDocument(viewBase_);
  viewBase_->UpdateAllViews(nullptr, 0, nullptr);
  documents::RefreshLinkedDesignDocs(linked.entries);
}

C3DMateAutobtmTool::C3DMateAutobtmTool() : COneShotTool(k3DMateAutobtmToolId) { noTracking_ = 1; }

void C3DMateAutobtmTool::Execute() {
  if (!viewBase_) return;
  LinkedDesigns linked(viewBase_);
  trackClosureToolData(viewBase_);
  const int32_t code = engine::engineMateAutoBottom(viewBase_->GetWorkspace(), viewBase_->GetPlotContext());
  if (code < kFirstRefusal) {
    notifyDocument(viewBase_);
    documents::RefreshLinkedDesignDocs(linked.entries);
  } else {
    (void)AppMessageBox(LoadResourceString(MateFailureString(code)), MB_OK);
  }
  viewBase_->UpdateAllViews(nullptr, 0, nullptr);
}

void C3DMateAllTool::Execute() {
  if (!viewBase_) return;
  // An animated scene is better mated area by area; the warning does not
  // stop the command.
  if (AnimationWarningDue(viewBase_->GetWorkspace())) {
    CWarnIfAnimationDlg warning(CWarnIfAnimationDlg::kMateAllCommand, viewBase_->GetView());
    (void)warning.DoModal();
  }
  const int32_t code = engine::imateall(viewBase_->GetWorkspace(), viewBase_->GetPlotContext());
  if (auto* view = dynamic_cast<C3DView*>(viewBase_)) view->DiscardEdgeCaches();
  if (auto* window = dynamic_cast<MWndMgr*>(viewBase_)) (void)window->NotifyDocument(viewBase_, nullptr);
  if (code == kDesignProblem) {
    ShowDesignProblemMessage();
  } else if (code >= kFirstRefusal) {
    (void)AppMessageBox(LoadResourceString(MateFailureString(code)), MB_OK);
  } else if (code == kLeftUnmated) {
    CQNApp* app = GetApplication();
    if (app == nullptr || app->m_warnMateAllLeft != 0) {
      CCheckBoxWarning warning(viewBase_->GetView());
      warning.m_message = LoadResourceString(kLeftUnmatedText);
      warning.m_okOnly = true;
      (void)warning.DoModal();
      // Once ticked, the warning stays away until the program ends.
      if (warning.m_check != 0 && app != nullptr) app->m_warnMateAllLeft = 0;
    }
  }
}

}  // namespace views
