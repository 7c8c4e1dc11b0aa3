/*
 * Answers questions about parts and boards through thin engine calls; SetViewCurrentPart is the
 * one function here that changes state. The return codes of the name lookups are dropped, so a
 * failed lookup shows only in the returned strings. SetViewCurrentPart ends in
 * CCanvasView::SelectPartInControlBar, and CCanvasView::OnIsolationMode calls it in turn.
 */
#include "ui/views/canvas_queries.h"

#include "frontend/canvas_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/part_entries.h"
#include "platform/strings.h"
#include "ui/app/main_frame.h"
#include "ui/controls/stage_bar.h"
#include "ui/views/canvas_view.h"
#include "ui/views/qn_view.h"

namespace views {

bool IsPartsLayoutDocument(documents::CQNDoc* document) {
  return document != nullptr && documents::IsPartsLayoutWorkspace(&document->workspace);
}

int GetCurrentPartNumber(engine::EngineContext* workspace) {
  if (!documents::IsPartsLayoutWorkspace(workspace)) return -1;
  return engine::engineActivePartOrdinal(workspace);
}

int GetCanvasPartType(engine::EngineContext* workspace, int ordinal) {
  if (workspace == nullptr || ordinal <= 0) return 0;
  return engine::enginePartTypeOfOrdinal(workspace, ordinal);
}

std::string GetPartName(engine::EngineContext* workspace, int ordinal) {
  std::string name;
  if (workspace != nullptr) (void)engine::engineGetPartNames(workspace, ordinal, &name, nullptr);
  return name;
}

void GetPartNameAndFile(documents::CQNDoc* document, int ordinal, std::string& name, std::string& fileName) {
  if (document == nullptr) return;
  // Cleared first, so that a name the engine does not fill comes back empty instead of keeping the
  // caller's old text.
  name.clear();
  fileName.clear();
  (void)engine::engineGetPartNames(&document->workspace, ordinal, &name, &fileName);
}

bool IsSameBoard(const engine::BoardRecord& a, const engine::BoardRecord& b) {
  return platform::compareUtf8NoCase(a.code.c_str(), b.code.c_str()) == 0 &&
         platform::compareUtf8NoCase(a.description.c_str(), b.description.c_str()) == 0;
}

int SetViewCurrentPart(CQNView* view, int ordinal, bool redraw) {
  if (view == nullptr || ordinal == -1) return -1;
  engine::EngineContext* workspace = view->GetWorkspace();
  if (workspace == nullptr) return -1;
  int current = 0;
  (void)engine::engineCountLiveParts(workspace, &current);
  // When the ordinal is already current, selection, fitting and redraw are skipped, yet the
  // control bar is still told below.
  if (ordinal != current) {
    engine::BoundingBox region;
    engine::engineSelectPartInView(workspace, view->GetPlotContext(), ordinal, &region);
    // An isolated part fills the window.
    if (auto* canvas = dynamic_cast<CCanvasView*>(view); redraw && canvas != nullptr &&
                                                         engine::engineIsolationMode(workspace))
      canvas->FitToWindow();
    if (redraw && view->GetDocument() != nullptr) view->GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
    if (CMainFrame* frame = CQNView::GetMainFrame(view)) {
      if (CStageBar* bar = frame->GetActiveStageBar()) (void)bar->UpdateSideAndGrainButtons();
    }
  }
  // Runs whatever redraw says, and SelectPartInControlBar updates the document's views itself.
  // With part 1 current and ordinal 3 passed, the function returns 1.
  if (auto* canvas = dynamic_cast<CCanvasView*>(view)) canvas->SelectPartInControlBar(ordinal);
  return current;
}

}  // namespace views
