#include "ui/app/main_frame.h"

#include <cstring>

#include "engine/frontend/document_entries.h"
#include "ui/app/ui_helpers.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWndEx)
  ON_WM_CREATE()
  ON_WM_COPYDATA()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

namespace {
constexpr UINT kProductTitle = 112;

ViewWorkspaceResolver& workspaceResolver() {
  static ViewWorkspaceResolver resolver = nullptr;
  return resolver;
}
}  // namespace

UINT PopupSettingItemId(UINT firstId, int grainCode, int sideCode) {
  switch (firstId) {
    case 224:
    case 227:
    case 26110:
      return grainCode == 1 ? 227 : 224;
    case 279:
    case 280:
    case 26009:
      return sideCode == 1 ? 280 : 279;
    default:
      return 0;
  }
}

void SetViewWorkspaceResolver(ViewWorkspaceResolver resolver) { workspaceResolver() = resolver; }

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CMDIFrameWndEx::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  if (pPopupMenu == nullptr || bSysMenu || pPopupMenu->GetMenuItemCount() <= 0) return;
  CView* view = GetActiveCadView();
  ViewWorkspaceResolver resolve = workspaceResolver();
  engine::EngineContext* workspace = view && resolve ? resolve(view) : nullptr;
  if (workspace == nullptr) return;
  const UINT first = pPopupMenu->GetMenuItemID(0);
  const UINT wanted = PopupSettingItemId(first, engine::engineDesignGrain(workspace), engine::engineDesignSide(workspace));
  if (wanted == 0 || wanted == first) return;
  (void)pPopupMenu->ModifyMenu(0, MF_BYPOSITION | MF_STRING, wanted, FirstLine(LoadResourceString(wanted)));
}

bool ParseOpenRequest(const COPYDATASTRUCT* data, OpenRequest& request) {
  if (data == nullptr || data->lpData == nullptr || data->dwData != kOpenRequestKind ||
      data->cbData != kOpenRequestSize)
    return false;
  const auto* bytes = static_cast<const char*>(data->lpData);
  const char* path = bytes + sizeof(int32_t);
  const void* end = std::memchr(path, '\0', kOpenRequestPathBytes);
  if (end == nullptr || end == path) return false;
  std::memcpy(&request.answer, bytes, sizeof(int32_t));
  request.path.assign(path, static_cast<const char*>(end));
  return true;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE;
  cs.lpszClass = kMainWindowClass;
  return CMDIFrameWndEx::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
  if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, kStatusPaneId, kRepoUserPaneId};
  if (!statusBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
      !statusBar_.SetIndicators(indicators, 3))
    return -1;
  const std::string title = showRevision_ ? BuildRevisionTitle() : LoadResourceString(kProductTitle);
  SetTitle(title);
  SetWindowText(title);
  return 0;
}

void CMainFrame::SetStatusText(const std::string& text, int pane) {
  if (pane == 0) {
    statusBar_.SetPaneText(0, text, TRUE);
    return;
  }
  statusBar_.SetPaneText(pane, text, TRUE);
  statusBar_.SetPaneInfo(1, kStatusPaneId, 0, statusBar_.textWidth(text) + 6);
}

CView* CMainFrame::GetActiveCadView() {
  CFrameWnd* active = GetActiveFrame();
  return active != nullptr && active != this ? active->GetActiveView() : nullptr;
}

LRESULT CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  OpenRequest request;
  if (!IsWindowEnabled() || !ParseOpenRequest(pCopyDataStruct, request)) return 0;
  if (CWinApp* app = AfxGetApp()) (void)app->OpenDocumentFile(request.path.c_str());
  SetForegroundWindow();
  if (IsIconic()) ShowWindow(SW_RESTORE);
  return request.answer;
}
