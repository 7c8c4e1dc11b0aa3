// The 3D view's commands that bring files into its scene and change a
// design's base face: Add design (26036), files dropped on the view, and
// Change base face (26023) with its dialog; whether a copied 3D workspace
// waits on the clipboard.
//
// A file with a folded scene of its own either becomes the document (when
// the scene is still empty) or is opened in a temporary 3D document whose
// scene is merged into this one. A design without 3D data is read in a
// temporary design document and discarded: this edition adds no flat
// design to a scene from a file, and the scene's fold state and view
// settings are kept round the read.
#include <string>
#include <vector>

#include "frontend/app_entries.h"
#include "pal/file_api.h"
#include "frontend/base_face_entries.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_view_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/file_drop_target.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/documents/document_open.h"
#include "ui/documents/file_dialog.h"
#include "ui/documents/qn_doc.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/base_face_dialog.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {

// The add-hardware tool gives way to the stage's default tool after a merge.
constexpr int kAddHardwareTool = 25937;
constexpr UINT kAddDesignTitle = 21545;
// The prompt remembers its last filter under this dialog kind.
constexpr int kAddDesignDialogKind = 6;

CDocTemplate* templateOf(UINT resourceId) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return nullptr;
  for (int i = 0; i < app->GetDocTemplateCount(); ++i)
    if (CDocTemplate* kind = app->GetDocTemplate(i); kind->GetResourceId() == resourceId) return kind;
  return nullptr;
}

}  // namespace

const std::vector<int>& AddDesignFileTypes() {
  static const std::vector<int> codes{15, 11, 16, 31, 39, 40, 41, 42, 43, 44, 46, 63,
                                      64, 65, 66, 67, 68, 14, 2,  36, 3,  59, 61, 79, 80};
  return codes;
}

bool C3DView::AddDesignFile(const std::string& path) {
  // Foreign solid models are not added to a scene.
  if (engine::engineForeign3DKind(path) != 0) return true;
  engine::EngineContext* workspace = GetWorkspace();
  documents::CQNDoc* document = GetQNDocument();
  if (workspace == nullptr || document == nullptr) return true;
  const bool folded = QueryFileVariable(path, "FOLD.NBASES");
  if (folded && engine::engineSceneDesignCount(workspace) == 0) {
    // The file's scene replaces the empty one: it opens as a document of
    // its own and this one closes, taking the view with it.
    CWinApp* app = AfxGetApp();
    if (app != nullptr) (void)app->OpenDocumentFile(path.c_str());
    document->OnCloseDocument();
    return false;
  }
  if (folded) {
    CDocTemplate* kind = templateOf(documents::k3DTemplateId);
    auto* other = kind ? dynamic_cast<documents::C3DDoc*>(kind->CreateNewDocument()) : nullptr;
    if (other == nullptr) return true;
    if (!other->OpenAndUpdate(path)) {
      delete other;
      return true;
    }
    {
      CCadApp* app = GetCadApp();
      if (app) app->BeginWaitCursor();
      (void)engine::engineMergeScene(workspace, GetPlotContext(), &other->workspace);
      delete other;
      if (app) app->EndWaitCursor();
    }
    DiscardEdgeCaches();
    FitToWindow(0);
    document->NotifyChanged(nullptr, 0);
    if (GetCurrentToolId() == kAddHardwareTool)
      if (CStage* stage = GetStage()) SelectTool(stage->GetDefaultToolId(), TRUE);
    return true;
  }
  // A design without 3D data: read and discarded, the scene's state kept.
  engine::isavefoldvars(workspace, GetPlotContext(), false);
  if (CDocTemplate* kind = templateOf(documents::kDesignTemplateId)) {
    if (CDocument* flat = kind->CreateNewDocument()) {
      (void)flat->OnOpenDocument(path.c_str());
      delete flat;
    }
  }
  (void)engine::engineRestoreViewSettings(workspace, workspace, GetPlotContext());
  return true;
}

void C3DView::OnAddDesign() {
  const std::vector<std::string> chosen = documents::RunOpenFileDialog(
      LoadResourceString(kAddDesignTitle), AddDesignFileTypes(), false, kAddDesignDialogKind, false, true);
  if (chosen.empty()) return;
  if (engine::engineIsEdgeDisplayMode(GetWorkspace())) UpdateWindow();
  if (!AddDesignFile(chosen.front())) return;
  TrackFeatureStart(this, "3D - Add a Design", kAddDesignCommand);
  if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->Refresh();
}

BOOL C3DView::OnDropFiles(COleDataObject* data) {
  std::vector<std::string> files, virtualFiles;
  if (!CFileDropTarget::CollectDroppedFiles(data, files, virtualFiles)) return FALSE;
  for (const std::string& file : files)
    if (!AddDesignFile(file)) return TRUE;
  for (const std::string& file : virtualFiles) {
    const bool alive = AddDesignFile(file);
    (void)pal::DeleteFile(file);
    if (!alive) return TRUE;
  }
  return TRUE;
}

void C3DView::OnChangeBaseFace() {
  fold::SceneDesign* design = nullptr;
  if (engine::engineSelectedDesign(GetWorkspace(), &design) != 1) return;
  documents::CQNDoc* document = GetQNDocument();
  CSetBaseFaceDlg dialog(this, document, design);
  dialog.PreparePicture();
  if (dialog.DoModal() != IDOK) return;
  (void)engine::engineSetBaseFace(GetWorkspace(), GetPlotContext(), design, dialog.BaseFace(), dialog.FirstPick(),
                                  engine::kSetBaseFaceDialogOk);
  DiscardEdgeCaches();
  if (document) document->NotifyChanged(nullptr, 0);
  TrackFeatureStart(this, "Change Base Face", kChangeBaseFaceCommand);
}

BOOL C3DView::CanPasteWorkspace() {
  if (!OpenClipboard(GetSafeHwnd())) return FALSE;
  const BOOL available = IsClipboardFormatAvailable(RegisterClipboardFormat(kWorkspaceClipboardFormat));
  (void)CloseClipboard();
  return available;
}

void C3DView::OnUpdateChangeBaseFace(CCmdUI* pCmdUI) {
  pCmdUI->Enable(engine::engineSelectedDesign(GetWorkspace(), nullptr) == 1 ? TRUE : FALSE);
}

}  // namespace views
