// Redraws every view of every open document with its close-up windows.
#include "ui/app/qn_app.h"
#include "ui/app/redraw_views.h"
#include "ui/views/qn_view.h"
#include "ui/views/zoom_wnd.h"

void RedrawAllViews() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int t = 0; t < app->GetDocTemplateCount(); ++t) {
    CDocTemplate* docTemplate = app->GetDocTemplate(t);
    for (POSITION docAt = docTemplate->GetFirstDocPosition(); docAt != nullptr;) {
      CDocument* document = docTemplate->GetNextDoc(docAt);
      for (POSITION viewAt = document->GetFirstViewPosition(); viewAt != nullptr;) {
        auto* view = dynamic_cast<views::CQNView*>(document->GetNextView(viewAt));
        if (view == nullptr || !IsWindow(view->m_hWnd)) continue;
        view->InvalidateRect(nullptr, TRUE);
        for (views::CZoomWnd* closeUp : view->GetCloseUps())
          if (closeUp != nullptr && IsWindow(closeUp->m_hWnd)) closeUp->InvalidateRect(nullptr, TRUE);
      }
    }
  }
}
