#include "ui/controls/child_frame.h"

// Made through the run-time class (the document templates do so): the new
// frame object is announced to the main frame before its window exists.
CObject* CChildFrame::CreateObject() {
  auto* frame = new CChildFrame;
  if (auto* host = dynamic_cast<CChildFrameHost*>(AfxGetMainWnd())) host->OnChildFrameCreating();
  return frame;
}
IMPLEMENT_RUNTIMECLASS_(CChildFrame, CMDIChildWndEx, &CChildFrame::CreateObject)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWndEx)
  ON_WM_CLOSE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  DWORD style = WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | FWS_ADDTOTITLE;
  CWnd* main = AfxGetMainWnd();
  if (main != nullptr && IsWindow(main->m_hWnd) && main->IsWindowVisible()) style |= WS_VISIBLE;
  CMDIChildWnd* active = nullptr;
  BOOL maximized = FALSE;
  if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(main); mdi != nullptr && IsWindow(mdi->m_hWnd))
    active = mdi->MDIGetActive(&maximized);
  if (active == nullptr || maximized) style |= WS_MAXIMIZE;
  cs.style = static_cast<LONG>(style);
  return CMDIChildWndEx::PreCreateWindow(cs);
}

void CChildFrame::OnClose() {
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && IsWindow(main->m_hWnd)) main->SetActiveWindow();
  CMDIChildWndEx::OnClose();
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
  if (bActivate) {
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && IsWindow(main->m_hWnd)) main->SetActiveWindow();
  }
  CMDIChildWndEx::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}

CRect RectFromPointAndSize(const CPoint& topLeft, int width, int height) {
  return CRect(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
}
