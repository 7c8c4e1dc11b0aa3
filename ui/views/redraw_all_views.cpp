// Every view of every open document, and their redraw with the close-up windows.
#include <functional>

#include "ui/app/qn_app.h"
#include "ui/app/redraw_views.h"
#include "ui/views/qn_view.h"
#include "ui/views/zoom_wnd.h"

namespace views {

// Walks document templates, their documents and the views of each. GetNextDoc and GetNextView move
// the position on before the item is used, so the loops need no step of their own. Views of other
// classes are skipped, and without an application object nothing is visited.
void ForEachOpenView(const std::function<void(CQNView&)>& visit) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int t = 0; t < app->GetDocTemplateCount(); ++t) {
    CDocTemplate* docTemplate = app->GetDocTemplate(t);
    for (POSITION docAt = docTemplate->GetFirstDocPosition(); docAt != nullptr;) {
      CDocument* document = docTemplate->GetNextDoc(docAt);
      for (POSITION viewAt = document->GetFirstViewPosition(); viewAt != nullptr;)
        if (auto* view = dynamic_cast<CQNView*>(document->GetNextView(viewAt))) visit(*view);
    }
  }
}

}  // namespace views

void RedrawAllViews() {
  views::ForEachOpenView([](views::CQNView& view) {
    if (!IsWindow(view.m_hWnd)) return;
    view.InvalidateRect(nullptr, TRUE);
    // Close-ups are invalidated through their own handles; an entry may be null or have no window.
    for (views::CZoomWnd* closeUp : view.GetCloseUps())
      if (closeUp != nullptr && IsWindow(closeUp->m_hWnd)) closeUp->InvalidateRect(nullptr, TRUE);
  });
}
