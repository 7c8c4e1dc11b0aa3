/*
 * Connects the workspaces behind a scene's designs with the open documents that hold them. The
 * caller collects the entries, lets its operation mark some as changed, refreshes from the same
 * list and only then frees it, since the refresh reads the entries. Both the collecting and the
 * refresh find a document by the address of its workspace.
 */
#include "ui/documents/linked_design_docs.h"

#include <algorithm>

#include "ui/documents/document_open.h"
#include "ui/documents/qn_doc.h"

namespace documents {

namespace {

ViewPlotContextSource& plotContextSource() {
  static ViewPlotContextSource source = nullptr;
  return source;
}

// The open document of the template kind that holds the workspace and has
// a view, with its first view; {null, null} when none.
std::pair<CQNDoc*, CView*> documentHolding(engine::EngineContext* workspace) {
  CWinApp* app = AfxGetApp();
  if (!app || !workspace) return {nullptr, nullptr};
  // The workspace's kind picks the one template to search, so documents of other templates are
  // never compared.
  const UINT kind = IsPartsLayoutWorkspace(workspace) ? kCanvasTemplateId : kDesignTemplateId;
  for (int i = 0; i < app->GetDocTemplateCount(); ++i) {
    CDocTemplate* docTemplate = app->GetDocTemplate(i);
    if (docTemplate->GetResourceId() != kind) continue;
    for (CDocument* doc : docTemplate->documents()) {
      auto* qn = dynamic_cast<CQNDoc*>(doc);
      if (!qn || &qn->workspace != workspace || qn->views().empty()) continue;
      return {qn, qn->views().front()};
    }
  }
  return {nullptr, nullptr};
}

}  // namespace

void SetViewPlotContextSource(ViewPlotContextSource source) { plotContextSource() = source; }

void CollectLinkedDesignDocs(engine::EngineContext* workspace, engine::LinkedDesignList* entries,
                             std::vector<CView*>* views, int mode) {
  if (!entries) return;
  engine::engineCollectLinkedDesigns(workspace, entries, mode);
  if (!AfxGetApp()) return;
  for (const auto& entry : *entries) {
    const auto [doc, view] = documentHolding(entry->workspace);
    // An entry without an open document stays in the list but adds no view, so positions in
    // `views` need not match positions in the entries.
    if (!view) continue;
    if (plotContextSource()) entry->view = plotContextSource()(*view);
    if (views) views->push_back(view);
  }
}

void RefreshLinkedDesignDocs(const engine::LinkedDesignList& entries) {
  std::vector<engine::EngineContext*> changed;
  // Several entries can share a workspace: changed entries for A, B, A give A, B, and each
  // document is updated once.
  for (const auto& entry : entries)
    if (entry->changed && std::find(changed.begin(), changed.end(), entry->workspace) == changed.end())
      changed.push_back(entry->workspace);
  for (engine::EngineContext* workspace : changed) {
    const auto [doc, view] = documentHolding(workspace);
    if (!doc) continue;
    doc->UpdateAllViews(nullptr, 0, nullptr);
    doc->SetModifiedFlag(TRUE);
  }
}

void FreeLinkedDesignEntries(engine::LinkedDesignList* entries) {
  // Popping from the back fixes the order of destruction, which clear() would not promise.
  if (!entries) return;
  while (!entries->empty()) entries->pop_back();
}

bool IsViewToolCommand(int commandId) {
  switch (commandId) {
    // Ids between the listed ones, such as 25832 to 25836, give false.
    case 25521: case 25574: case 25575: case 25828: case 25829: case 25830: case 25831:
    case 25837: case 25838: case 25865: case 25866: case 25867: case 25868:
      return true;
    default:
      return false;
  }
}

}  // namespace documents
