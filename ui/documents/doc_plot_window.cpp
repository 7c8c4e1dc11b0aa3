/*
 * Runs the floating preview window: it takes over the template's texts, stacks them in rows at the
 * bottom and gives the space above to the preview pane. Creation and each resize go through the
 * same layout, which shrinks the client rectangle it is given to what is left for the pane.
 * Destroying the window stops the preview first, and closing it reports its last rectangle to the
 * owner.
 */
#include "ui/documents/doc_plot_window.h"

#include "pal/resources/resource_chain.h"

namespace documents {

namespace {

constexpr UINT kDescriptionValue = 5559;
constexpr UINT kSizeValue = 6228;
constexpr UINT kDescriptionLabel = 6072;
constexpr UINT kShortLabel = 6074;
constexpr UINT kTwoLabel = 6075;
constexpr UINT kThreeLabel = 6130;
constexpr UINT kSizeLabel = 6131;

// Measured in screen coordinates, which does not matter for a width.
int widthOf(CWnd& window) {
  CRect rect;
  window.GetWindowRect(&rect);
  return rect.Width();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDocplotWindow, CDialog)
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDocplotWindow::CDocplotWindow(const RECT& rect, int information, CWnd* ownerWindow)
    : CDialog(IDD, ownerWindow), owner(ownerWindow), storedRect(rect), showInformation(information) {
  // Creating the dialog runs OnInitDialog, which reads storedRect and showInformation, so both are
  // set in the initializer list. If it fails, the object stays without a window.
  if (!Create(IDD, ownerWindow)) return;
  ShowWindow(SW_SHOW);
  // Placed again now that it is shown: the frame's size is known only then,
  // and the rectangle is the whole window's.
  MoveWindow(rect);
}

CDocplotWindow::~CDocplotWindow() {
  // The worker is stopped while the pane's window still exists. The second stop in OnDestroy then
  // returns at once.
  picture.StopPreview();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CStatic& CDocplotWindow::Static(UINT id) {
  for (size_t i = 0; i < kStaticIds.size(); ++i)
    if (kStaticIds[i] == id) return statics[i];
  // An unknown id yields the first text and not an error, so callers must pass ids from
  // kStaticIds.
  return statics[0];
}

BOOL CDocplotWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  // The texts of the template, at their places and sizes.
  for (size_t i = 0; i < kStaticIds.size(); ++i) (void)statics[i].SubclassDlgItem(kStaticIds[i], this);
  // Moved before the client area is measured, so that the layout and the pane start from the
  // stored rectangle.
  MoveWindow(storedRect);
  for (CStatic& text : statics)
    if (text.GetSafeHwnd() != nullptr) text.ShowWindow(showInformation != 0 ? SW_SHOW : SW_HIDE);
  CRect client;
  GetClientRect(&client);
  // Reduces client to the area above the texts; without information the pane gets the whole client
  // area.
  if (showInformation != 0) LayoutInfo(client);
  picture.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, 0);
  return TRUE;
}

void CDocplotWindow::LayoutInfo(RECT& rect) {
  CStatic& description = Static(kDescriptionValue);
  if (description.GetSafeHwnd() == nullptr) return;
  CRect height;
  description.GetWindowRect(&height);
  // The description value's height serves every row. With a bottom of 300 and a height of 16, the
  // rows start at 284, 266 and 248, and the picture ends at 239.
  const int h = height.Height();
  const int width = rect.right - rect.left;

  // Size row at the bottom.
  const int y1 = rect.bottom - h;
  // Captions keep their current widths when moved, so repeated layouts give the same result.
  const int w1 = widthOf(Static(kSizeLabel));
  Static(kSizeLabel).MoveWindow(rect.left, y1, w1, h);
  Static(kSizeValue).MoveWindow(rect.left + w1 + 2, y1, width - w1, h);

  // Short descriptions: three values of one width with "2:" and "3:" between.
  const int y2 = y1 - h - 2;
  const int wa = widthOf(Static(kShortLabel));
  const int wb = widthOf(Static(kTwoLabel));
  // The 10 pixels are five gaps of 2. With a width of 400, wa 60 and wb 15, each value gets (400 -
  // 60 - 30 - 10) / 3 = 100.
  const int v = (width - wa - 2 * wb - 10) / 3;
  const int f = rect.left + wa;
  Static(kShortLabel).MoveWindow(rect.left, y2, wa, h);
  Static(6225).MoveWindow(f + 2, y2, v, h);
  Static(kTwoLabel).MoveWindow(f + v + 4, y2, wb, h);
  Static(6226).MoveWindow(f + v + wb + 6, y2, v, h);
  Static(kThreeLabel).MoveWindow(f + 2 * v + wb + 8, y2, wb, h);
  Static(6227).MoveWindow(f + 2 * v + 2 * wb + 10, y2, v, h);

  // Description row above them.
  const int y3 = y2 - h - 2;
  const int wd = widthOf(Static(kDescriptionLabel));
  Static(kDescriptionLabel).MoveWindow(rect.left, y3, wd, h);
  description.MoveWindow(rect.left + wd + 2, y3, width - wd, h);

  for (CStatic& text : statics) text.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  // The picture keeps the space 9 pixels above the description row.
  rect.bottom = y2 - h - 11;
}

std::array<HWND, CDocPlotWnd::kLabelCount> CDocplotWindow::LabelHandles() const {
  // The cast is needed only because Static is not const; nothing is changed. A text without a
  // window gives a null handle, which the pane skips.
  auto handle = [this](UINT id) { return const_cast<CDocplotWindow*>(this)->Static(id).GetSafeHwnd(); };
  return {handle(kDescriptionLabel), handle(kDescriptionValue), handle(kShortLabel), handle(6225),
          handle(kTwoLabel),         handle(6226),              handle(kThreeLabel), handle(6227),
          handle(kSizeLabel),        handle(kSizeValue)};
}

void CDocplotWindow::OnCancel() { DestroyWindow(); }

void CDocplotWindow::OnSize(UINT type, int cx, int cy) {
  (void)type;
  (void)cx;
  (void)cy;
  Default();
  CRect client;
  GetClientRect(&client);
  // Size messages can arrive during creation, before the texts or the pane exist, hence both
  // handle checks.
  if (showInformation != 0 && Static(kDescriptionValue).GetSafeHwnd() != nullptr) LayoutInfo(client);
  if (picture.GetSafeHwnd() != nullptr) picture.MoveWindow(client);
}

void CDocplotWindow::OnDestroy() {
  picture.StopPreview();
  // Read before the base class handles the destruction, so storedRect keeps the last position for
  // use afterwards.
  GetWindowRect(&storedRect);
  CDialog::OnDestroy();
}

void CDocplotWindow::OnClose() {
  CRect last;
  // Taken before the default handling, which may destroy the window.
  GetWindowRect(&last);
  Default();
  if (owner != nullptr && IsWindow(owner->GetSafeHwnd())) {
    const auto packed = [](LONG high, LONG low) {
      // For example, left 100 and top 50 give 100 x 65536 + 50 = 6553650.
      return static_cast<uint32_t>(high) * 65536u + static_cast<uint32_t>(low);
    };
    owner->SendMessage(kClosedMessage, packed(last.left, last.top), static_cast<LPARAM>(packed(last.right, last.bottom)));
  }
}

}  // namespace documents
