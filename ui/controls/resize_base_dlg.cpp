/*
 * Lays out a resizable dialog and stores its placement in the application profile. AddAnchor
 * records each control's rectangle, and OnSize places the controls from those rectangles and the
 * difference to layoutSize_. RestorePlacement and DestroyWindow read and write the window record
 * and the splitter map under names built from the template id. Anchors have to be registered while
 * the client area has the reference size, and splitters before RestorePlacement, because only
 * registered ones are loaded.
 */
#include "ui/controls/resize_base_dlg.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pal/module_file.h"
#include "ui/controls/window_keeper.h"

IMPLEMENT_DYNAMIC(CResizeBaseDlg, CDialog)

BEGIN_MESSAGE_MAP(CResizeBaseDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace {

// The least position a splitter is saved with.
constexpr int kLeastSplitterPosition = 100;
// The bytes of a saved placement record.
constexpr size_t kPlacementBytes = 44;
// The record is written and read back as raw bytes, so a change in its size would make saved
// placements unreadable.
static_assert(sizeof(WINDOWPLACEMENT) == kPlacementBytes, "the saved placement is the platform's 44-byte record");

CRect clientRectOf(const CWnd& dialog, const CWnd& control) {
  CRect rect;
  control.GetWindowRect(&rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  dialog.ScreenToClient(&topLeft);
  dialog.ScreenToClient(&bottomRight);
  return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

}  // namespace

CResizeBaseDlg::CResizeBaseDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent), templateId_(templateId) {}

CResizeBaseDlg::~CResizeBaseDlg() = default;

void CResizeBaseDlg::addAnchor(HWND window, int moveX, int moveY, int growWidth, int growHeight) {
  ResizeAnchor anchor;
  anchor.window = window;
  anchor.moveX = moveX / 100.0;
  anchor.moveY = moveY / 100.0;
  anchor.growWidth = growWidth / 100.0;
  anchor.growHeight = growHeight / 100.0;
  // This rectangle is the starting point for each later layout. Without a window it stays unset,
  // and OnSize skips the anchor.
  if (const CWnd* control = CWnd::FromHandle(window)) anchor.rect = clientRectOf(*this, *control);
  anchors_.push_back(anchor);
}

void CResizeBaseDlg::AddAnchor(UINT controlId, int moveX, int moveY, int growWidth, int growHeight) {
  const CWnd* item = GetDlgItem(controlId);
  addAnchor(item != nullptr ? item->m_hWnd : nullptr, moveX, moveY, growWidth, growHeight);
}

void CResizeBaseDlg::AddAnchor(CWnd* window, int moveX, int moveY, int growWidth, int growHeight) {
  if (window != nullptr && window->m_hWnd != nullptr &&
      std::strstr(window->GetRuntimeClass()->m_lpszClassName, "VerSplitter") != nullptr) {
    CRect splitter;
    window->GetWindowRect(&splitter);
    CRect dialog;
    GetWindowRect(&dialog);
    // The position is the splitter's centre measured from the dialog's outer left edge, not its
    // client area: left 300, width 6 and dialog left 100 give 203.
    const int centre = splitter.left + splitter.Width() / 2;
    // The control id in decimal is the map key and later the tail of the profile value name. The
    // map only records positions; moving the splitter is left to the derived dialog.
    splitters_[std::to_string(static_cast<int>(window->GetDlgCtrlID()))] = centre - dialog.left;
  }
  addAnchor(window != nullptr ? window->m_hWnd : nullptr, moveX, moveY, growWidth, growHeight);
}

BOOL CResizeBaseDlg::OnInitDialog() {
  (void)CDialog::OnInitDialog();
  // A minimum set beforehand is kept; otherwise the initial window size becomes the minimum.
  if (minTrackSize_.cx == 0 && minTrackSize_.cy == 0) {
    CRect window;
    GetWindowRect(&window);
    minTrackSize_ = CSize(window.Width(), window.Height());
  }
  CRect client;
  GetClientRect(&client);
  layoutSize_ = CSize(client.Width(), client.Height());
  clientSize_ = layoutSize_;
  if (GetStyle() & WS_THICKFRAME) placeGrip(client);
  return TRUE;
}

void CResizeBaseDlg::placeGrip(const CRect& client) {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  const int height = GetSystemMetrics(SM_CYHSCROLL);
  const CRect rect(client.right - width, client.bottom - height, client.right, client.bottom);
  if (!grip_) {
    auto grip = std::make_unique<CScrollBar>();
    // If creation fails, grip_ stays null, nothing is registered, and a later call tries again.
    if (!grip->CreateEx(0, "SCROLLBAR", "size", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, rect, this, 0)) return;
    grip_ = std::move(grip);
  } else {
    grip_->MoveWindow(rect, TRUE);
  }
  // Moves by the full change and never grows, so it stays in the corner at a fixed size.
  addAnchor(grip_->m_hWnd, 100, 100, 0, 0);
  (void)grip_->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void CResizeBaseDlg::CreateSizeGrip(const CRect& client) { placeGrip(client); }

void CResizeBaseDlg::ResetLayout() {
  // The grip's anchor goes too, so placeGrip below registers it again at the new corner. Derived
  // dialogs have to register their own controls again.
  anchors_.clear();
  splitters_.clear();
  CRect client;
  GetClientRect(&client);
  layoutSize_ = CSize(client.Width(), client.Height());
  if (GetStyle() & WS_THICKFRAME) placeGrip(client);
}

void CResizeBaseDlg::SetSplitterPosition(const std::string& key, int position) {
  if (auto it = splitters_.find(key); it != splitters_.end()) it->second = position;
}

void CResizeBaseDlg::OnSize(UINT type, int cx, int cy) {
  Default();
  // Both differences are negative when the dialog is smaller than the reference size.
  const int dx = cx - layoutSize_.cx;
  const int dy = cy - layoutSize_.cy;
  HDWP batch = nullptr;
  for (const ResizeAnchor& anchor : anchors_) {
    if (anchor.window == nullptr || CWnd::FromHandle(anchor.window) == nullptr) continue;
    CRect rect = anchor.rect;
    // With a reference width of 400 and a new width of 500, dx is 100: moveX 0.5 shifts both edges
    // by 50, and growWidth 0.5 then takes the right edge 50 further.
    rect.OffsetRect(static_cast<int>(dx * anchor.moveX), static_cast<int>(dy * anchor.moveY));
    rect.right += static_cast<int>(dx * anchor.growWidth);
    rect.bottom += static_cast<int>(dy * anchor.growHeight);
    // The batch opens at the first live anchor, so a dialog without one opens none. Deferring lets
    // the controls move together at the end.
    if (batch == nullptr) batch = BeginDeferWindowPos(static_cast<int>(anchors_.size()));
    UINT flags = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER;
    // A control that only moves keeps its pixels.
    if (anchor.growWidth != 0.0 || anchor.growHeight != 0.0) flags |= SWP_NOCOPYBITS;
    batch = DeferWindowPos(batch, anchor.window, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags);
  }
  if (batch != nullptr) (void)EndDeferWindowPos(batch);
  // A maximised window has no border to drag, so its grip is hidden.
  if (grip_ && grip_->m_hWnd != nullptr) grip_->ShowWindow(type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
}

void CResizeBaseDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  Default();
  if (info == nullptr) return;
  // Only raises the limit that Default filled in; a larger system minimum stays.
  info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, minTrackSize_.cx);
  info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, minTrackSize_.cy);
}

std::string CResizeBaseDlg::GetPlacementKey() const {
  char key[32];
  // Template id 130 gives TRVXDLG_00000130, and a splitter with id 1005 appends its digits
  // directly: TRVXDLG_000001301005.
  std::snprintf(key, sizeof key, "TRVXDLG_%08d", static_cast<int>(templateId_));
  return key;
}

std::string CResizeBaseDlg::placementSection() const {
  const std::string module = pal::moduleFileName();
  if (module.empty()) return {};
  // A program file tool.exe gives the section tool_WndPlacements.
  return std::filesystem::path(module).stem().string() + sectionName_;
}

bool CResizeBaseDlg::LoadPlacement(const std::string& suffix) {
  const std::string section = placementSection();
  CWinApp* app = AfxGetApp();
  if (section.empty() || app == nullptr) return false;
  const std::string base = GetPlacementKey();
  // Zero means no saved value; SavePlacement never writes less than 100, so the two cannot be
  // confused. Splitters are loaded even when the placement below is missing.
  for (auto& [key, position] : splitters_)
    if (const int saved = static_cast<int>(app->GetProfileInt(section, base + key, 0)); saved != 0) position = saved;
  std::vector<BYTE> data;
  // A value of another length than the record is no placement.
  if (!app->GetProfileBinary(section, base + suffix, data) || data.size() != kPlacementBytes) return false;
  WINDOWPLACEMENT placement;
  std::memcpy(&placement, data.data(), kPlacementBytes);
  return SetWindowPlacement(&placement) != FALSE;
}

BOOL CResizeBaseDlg::RestorePlacement() {
  if (!LoadPlacement(keySuffix_)) CenterWindow(GetParent());
  // The keeper runs after a restored and a centred placement alike.
  const WindowKeeper keep = GetWindowKeeper();
  // Without a keeper (no screen functions in the program) the dialog stays
  // where it was put.
  return keep != nullptr ? (keep(m_hWnd) ? TRUE : FALSE) : TRUE;
}

void CResizeBaseDlg::SavePlacement(const std::string& suffix) {
  WINDOWPLACEMENT placement;
  if (!GetWindowPlacement(&placement)) return;
  // The saved show command is fixed, so a maximised or minimised state at closing is not recorded
  // there.
  placement.showCmd = SW_SHOW;
  const std::string section = placementSection();
  CWinApp* app = AfxGetApp();
  if (section.empty() || app == nullptr) return;
  const std::string base = GetPlacementKey();
  (void)app->WriteProfileBinary(section, base + suffix, reinterpret_cast<const BYTE*>(&placement), kPlacementBytes);
  // A position of 40 is saved as 100, while the map itself keeps 40.
  for (const auto& [key, position] : splitters_)
    (void)app->WriteProfileInt(section, base + key, std::max(position, kLeastSplitterPosition));
}

BOOL CResizeBaseDlg::DestroyWindow() {
  // The placement has to be read before the base class destroys the window.
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) SavePlacement(keySuffix_);
  return CDialog::DestroyWindow();
}
