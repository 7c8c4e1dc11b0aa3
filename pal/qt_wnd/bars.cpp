#include "pal/qt_wnd/bars.h"

#include <QAction>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"

namespace pal {

IMPLEMENT_DYNAMIC(CBasePane, CWnd)
IMPLEMENT_DYNAMIC(CPane, CBasePane)
IMPLEMENT_DYNAMIC(CMFCToolBar, CPane)
IMPLEMENT_DYNAMIC(CMFCMenuBar, CMFCToolBar)
IMPLEMENT_DYNAMIC(CMFCStatusBar, CPane)
IMPLEMENT_DYNAMIC(CDockablePane, CPane)
IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows7, CMFCVisualManager)

BOOL CMFCMenuBar::s_bForceMenuFocus = TRUE;

void buildQtMenuBar(QMenuBar* bar, HMENU hMenu, CFrameWnd* frame);

namespace {

QMainWindow* mainWindowOf(CFrameWnd* frame) {
  return frame && frame->impl() ? qobject_cast<QMainWindow*>(frame->impl()->widget.data()) : nullptr;
}

Qt::ToolBarArea toolBarArea(DWORD style) {
  if (style & CBRS_ALIGN_LEFT) return Qt::LeftToolBarArea;
  if (style & CBRS_ALIGN_RIGHT) return Qt::RightToolBarArea;
  if (style & CBRS_ALIGN_BOTTOM) return Qt::BottomToolBarArea;
  return Qt::TopToolBarArea;
}

UINT dockBarOf(DWORD style) {
  if (style & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
  if (style & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
  if (style & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
  return AFX_IDW_DOCKBAR_TOP;
}

std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// The Qt widget kinds of the bars, forwarding their window's messages.
class ToolBarWidget : public Forwarding<QToolBar> {
 public:
  using Forwarding<QToolBar>::Forwarding;
};

std::unique_ptr<CMFCVisualManager>& visualManager() {
  static std::unique_ptr<CMFCVisualManager> manager;
  return manager;
}

}  // namespace

// ---- CBasePane ----

CBasePane::~CBasePane() {
  if (owner_ != nullptr) owner_->removePane(this);
}

void CBasePane::attachToFrame(CWnd* parent) {
  owner_ = dynamic_cast<CFrameWnd*>(parent);
  if (owner_ == nullptr && parent != nullptr) owner_ = parent->GetParentFrame();
  if (owner_ != nullptr) owner_->addPane(this);
}

void CBasePane::ShowPane(BOOL bShow, BOOL, BOOL bActivate) {
  ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (bShow && bActivate) SetFocus();
}

BOOL CBasePane::FloatPane(const CRect& rectFloat, BOOL bShow) {
  if (!m_impl || !m_impl->widget) return FALSE;
  floating_ = TRUE;
  QWidget* w = m_impl->widget;
  if (auto* tb = qobject_cast<QToolBar*>(w)) {
    // A tool bar floats as its own window.
    tb->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
    dock->setFloating(true);
  }
  w->setGeometry(rectFloat.left, rectFloat.top, std::max<LONG>(rectFloat.Width(), 1), std::max<LONG>(rectFloat.Height(), 1));
  if (bShow) {
    w->show();
  } else {
    w->hide();
  }
  return TRUE;
}

BOOL CBasePane::LoadState(const char*, int, UINT) { return FALSE; }
BOOL CBasePane::SaveState(const char*, int, UINT) { return FALSE; }

// ---- CMFCToolBar ----

BOOL CMFCToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
  (void)dwCtrlStyle;
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  dockBar_ = dockBarOf(dwStyle);
  if (!CWnd::CreateEx(0, nullptr, nullptr, dwStyle & ~WS_VISIBLE, CRect(), pParentWnd, nID)) return FALSE;
  auto* bar = new ToolBarWidget(this);
  m_impl->widget = bar;
  m_impl->client = bar;
  if (QMainWindow* main = mainWindowOf(dynamic_cast<CFrameWnd*>(pParentWnd))) {
    main->addToolBar(toolBarArea(dwStyle), bar);
  } else if (pParentWnd != nullptr && pParentWnd->impl() != nullptr && pParentWnd->impl()->client) {
    // A bar inside another window (a drop-down frame) lies in its client.
    bar->setParent(pParentWnd->impl()->client);
    const bool vertical = (dwStyle & CBRS_ORIENT_VERT) != 0 && (dwStyle & CBRS_ORIENT_HORZ) == 0;
    bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  }
  bar->setVisible((dwStyle & WS_VISIBLE) != 0);
  attachToFrame(pParentWnd);
  return TRUE;
}

BOOL CMFCToolBar::LoadToolBar(UINT uiResID) {
  auto& bars = resourceTable().toolbars;
  auto it = bars.find(uiResID);
  if (it == bars.end()) return FALSE;
  return SetButtons(it->second);
}

BOOL CMFCToolBar::SetButtons(const std::vector<UINT>& ids) {
  buttons_.clear();
  for (UINT id : ids) buttons_.push_back(Button{id, 0});
  syncButtons();
  return TRUE;
}

UINT CMFCToolBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].id : 0;
}

int CMFCToolBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].id == nIDFind) return static_cast<int>(i);
  }
  return -1;
}

UINT CMFCToolBar::GetButtonStyle(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].style : 0;
}

BOOL CMFCToolBar::RemoveButton(int iIndex) {
  if (iIndex < 0 || static_cast<size_t>(iIndex) >= buttons_.size()) return FALSE;
  buttons_.erase(buttons_.begin() + iIndex);
  syncButtons();
  return TRUE;
}

void CMFCToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= buttons_.size()) return;
  Button& b = buttons_[static_cast<size_t>(nIndex)];
  b.id = nID;
  b.style = nStyle;
  if (b.object) {
    b.object->m_nID = nID;
    b.object->m_nStyle = nStyle;
  }
  syncButtons();
}

BOOL CMFCToolBar::ReplaceButton(UINT uiCmd, std::unique_ptr<CMFCToolBarButton> button) {
  const int index = CommandToIndex(uiCmd);
  if (index < 0 || !button) return FALSE;
  Button& b = buttons_[static_cast<size_t>(index)];
  button->m_nID = uiCmd;
  button->m_nStyle = b.style;
  button->m_pWndParent = this;
  b.object = std::move(button);
  syncButtons();
  return TRUE;
}

CMFCToolBarButton* CMFCToolBar::GetButton(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].object.get()
                                                                      : nullptr;
}

void CMFCToolBar::GetItemRect(int nIndex, RECT* lpRect) const {
  if (lpRect == nullptr) return;
  *lpRect = RECT{};
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  if (bar == nullptr || nIndex < 0 || nIndex >= bar->actions().size()) return;
  // Separators have actions of their own, so the index is the action's.
  QWidget* button = bar->widgetForAction(bar->actions().at(nIndex));
  if (button == nullptr) return;
  const QRect r = button->geometry();
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

BOOL CMFCToolBar::IsHorizontal() const {
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  if (bar != nullptr) return bar->orientation() == Qt::Horizontal;
  if ((paneStyle_ & CBRS_ORIENT_VERT) != 0 && (paneStyle_ & CBRS_ORIENT_HORZ) == 0) return FALSE;
  return dockBar_ != AFX_IDW_DOCKBAR_LEFT && dockBar_ != AFX_IDW_DOCKBAR_RIGHT;
}

CRect CMFCToolBarButton::Rect() const {
  CRect rect;
  auto* bar = dynamic_cast<CMFCToolBar*>(m_pWndParent);
  if (bar == nullptr) return rect;
  for (int i = 0; i < bar->GetCount(); ++i)
    if (bar->GetButton(i) == this) bar->GetItemRect(i, &rect);
  return rect;
}

void CMFCToolBar::pressButton(int nIndex) {
  // The object stays alive through its own handling even if the bar resets.
  std::shared_ptr<CMFCToolBarButton> object =
      nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].object : nullptr;
  if (object) (void)object->OnClick(this, TRUE);
}

void CMFCToolBar::releaseButton(int nIndex) {
  std::shared_ptr<CMFCToolBarButton> object =
      nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].object : nullptr;
  if (object && object->OnClickUp()) return;
  clickButton(nIndex);
}

BOOL CMFCToolBar::SetButtonText(int nIndex, const std::string& text) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= buttons_.size()) return FALSE;
  buttons_[static_cast<size_t>(nIndex)].text = text;
  syncButtons();
  return TRUE;
}

std::string CMFCToolBar::GetButtonText(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].text
                                                                      : std::string();
}

void CMFCToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= buttons_.size()) return;
  buttons_[static_cast<size_t>(nIndex)].style = nStyle;
  syncButtons();
}

std::string CMFCToolBar::GetButtonToolTip(int nIndex) const {
  std::string tip;
  const UINT id = GetItemID(nIndex);
  if (id == 0 || id == ID_SEPARATOR || !OnUserToolTip(id, tip)) tip.clear();
  return tip;
}

void CMFCToolBar::syncButtons() {
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  if (bar == nullptr) return;
  bar->clear();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    if (b.id == ID_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    std::string text = b.text;
    if (text.empty()) {
      if (!LoadStringResource(b.id, text)) text = std::to_string(b.id);
      const size_t nl = text.find('\n');
      if (nl != std::string::npos) text = text.substr(nl + 1);
    }
    QAction* action = bar->addAction(QString::fromStdString(text));
    if (const std::string tip = GetButtonToolTip(static_cast<int>(i)); !tip.empty())
      action->setToolTip(QString::fromStdString(tip));
    action->setEnabled(!(b.style & TBBS_DISABLED));
    action->setCheckable((b.style & TBBS_CHECKED) != 0);
    action->setChecked((b.style & TBBS_CHECKED) != 0);
    int index = static_cast<int>(i);
    HWND hwnd = m_hWnd;
    auto* toolButton = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (b.object && toolButton != nullptr) {
      // Button objects take the press and the release themselves.
      QObject::connect(toolButton, &QToolButton::pressed, toolButton, [hwnd, index] {
        if (auto* tb = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(hwnd))) tb->pressButton(index);
      });
      QObject::connect(toolButton, &QToolButton::released, toolButton, [hwnd, index] {
        if (auto* tb = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(hwnd))) tb->releaseButton(index);
      });
      continue;
    }
    QObject::connect(action, &QAction::triggered, action, [hwnd, index] {
      if (auto* tb = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(hwnd))) tb->clickButton(index);
    });
  }
}

void CMFCToolBar::clickButton(int nIndex) {
  UINT id = GetItemID(nIndex);
  if (id == 0 || (GetButtonStyle(nIndex) & TBBS_DISABLED)) return;
  CWnd* target = owner_ ? static_cast<CWnd*>(owner_) : GetParent();
  if (target != nullptr) target->PostMessage(WM_COMMAND, id, 0);
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  bool changed = false;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    Button& b = buttons_[i];
    if (b.id == ID_SEPARATOR) continue;
    CCmdUI ui;
    ui.m_nID = b.id;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nIndexMax = static_cast<UINT>(buttons_.size());
    ui.m_pOther = this;
    ui.enabled = !(b.style & TBBS_DISABLED);
    ui.check = (b.style & TBBS_CHECKED) ? 1 : 0;
    ui.DoUpdate(pTarget, bDisableIfNoHndler);
    UINT style = (b.style & ~(TBBS_DISABLED | TBBS_CHECKED)) | (ui.enabled ? 0 : TBBS_DISABLED) | (ui.check ? TBBS_CHECKED : 0);
    changed = changed || style != b.style;
    b.style = style;
  }
  if (changed) syncButtons();
}

void CMFCToolBar::AdjustLayout() {
  if (m_impl && m_impl->widget) m_impl->widget->adjustSize();
}

void CMFCToolBar::AdjustSizeImmediate(BOOL bRecalcLayout) {
  AdjustLayout();
  if (bRecalcLayout && owner_ != nullptr) owner_->RecalcLayout();
}

CSize CMFCToolBar::CalcFixedLayout(BOOL, BOOL) {
  if (!m_impl || !m_impl->widget) return {};
  QSize s = m_impl->widget->sizeHint();
  return {s.width(), s.height()};
}

// ---- CMFCMenuBar ----

BOOL CMFCMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  if (!CWnd::CreateEx(0, nullptr, nullptr, dwStyle & ~WS_VISIBLE, CRect(), pParentWnd, nID)) return FALSE;
  auto* bar = new Forwarding<QMenuBar>(this);
  m_impl->widget = bar;
  m_impl->client = bar;
  auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
  if (QMainWindow* main = mainWindowOf(frame)) main->setMenuBar(bar);
  attachToFrame(pParentWnd);
  CreateFromMenu(frame && frame->GetMenu() ? frame->GetMenu()->m_hMenu : nullptr);
  bar->setVisible((dwStyle & WS_VISIBLE) != 0);
  return TRUE;
}

void CMFCMenuBar::CreateFromMenu(HMENU hMenu, BOOL, BOOL) {
  menu_ = hMenu;
  auto* bar = m_impl ? qobject_cast<QMenuBar*>(m_impl->widget.data()) : nullptr;
  if (bar != nullptr && owner_ != nullptr) buildQtMenuBar(bar, hMenu, owner_);
}

// ---- CMFCStatusBar ----

BOOL CMFCStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  dockBar_ = AFX_IDW_DOCKBAR_BOTTOM;
  if (!CWnd::CreateEx(0, nullptr, nullptr, dwStyle & ~WS_VISIBLE, CRect(), pParentWnd, nID)) return FALSE;
  auto* bar = new Forwarding<QStatusBar>(this);
  m_impl->widget = bar;
  m_impl->client = bar;
  if (QMainWindow* main = mainWindowOf(dynamic_cast<CFrameWnd*>(pParentWnd))) main->setStatusBar(bar);
  bar->setVisible((dwStyle & WS_VISIBLE) != 0);
  attachToFrame(pParentWnd);
  return TRUE;
}

int CMFCStatusBar::textWidth(const std::string& text) const {
  QWidget* w = m_impl ? m_impl->widget.data() : nullptr;
  QFontMetrics metrics(w ? w->font() : QFont());
  return metrics.horizontalAdvance(QString::fromStdString(text));
}

BOOL CMFCStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  auto* bar = m_impl ? qobject_cast<QStatusBar*>(m_impl->widget.data()) : nullptr;
  if (bar == nullptr || nIDCount < 0) return FALSE;
  for (QLabel* label : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    bar->removeWidget(label);
    delete label;
  }
  panes_.clear();
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane;
    pane.id = lpIDArray[i];
    if (pane.id == ID_SEPARATOR) {
      pane.style = SBPS_STRETCH;
    } else {
      // An indicator's first text and width come from its string.
      if (!LoadStringResource(pane.id, pane.text)) return FALSE;
      pane.text = firstLine(pane.text);
      pane.width = textWidth(pane.text);
    }
    panes_.push_back(pane);
    auto* label = new QLabel(bar);
    label->setObjectName(QString::number(i));
    if (pane.style & SBPS_STRETCH) {
      bar->addWidget(label, 1);
    } else {
      bar->addPermanentWidget(label);
    }
    syncPane(i);
  }
  return TRUE;
}

void CMFCStatusBar::syncPane(int i) {
  auto* bar = m_impl ? qobject_cast<QStatusBar*>(m_impl->widget.data()) : nullptr;
  if (bar == nullptr) return;
  auto* label = bar->findChild<QLabel*>(QString::number(i), Qt::FindDirectChildrenOnly);
  if (label == nullptr) return;
  const Pane& pane = panes_[static_cast<size_t>(i)];
  label->setText((pane.style & SBPS_DISABLED) ? QString() : QString::fromStdString(pane.text));
  if (!(pane.style & SBPS_STRETCH)) label->setFixedWidth(pane.width);
}

int CMFCStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i].id == nIDFind) return static_cast<int>(i);
  }
  return -1;
}

UINT CMFCStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < panes_.size() ? panes_[static_cast<size_t>(nIndex)].id : 0;
}

BOOL CMFCStatusBar::SetPaneText(int nIndex, const std::string& text, BOOL) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= panes_.size()) return FALSE;
  panes_[static_cast<size_t>(nIndex)].text = text;
  syncPane(nIndex);
  return TRUE;
}

std::string CMFCStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < panes_.size() ? panes_[static_cast<size_t>(nIndex)].text
                                                                      : std::string();
}

void CMFCStatusBar::SetPaneWidth(int nIndex, int cx) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= panes_.size()) return;
  panes_[static_cast<size_t>(nIndex)].width = cx;
  syncPane(nIndex);
}

int CMFCStatusBar::GetPaneWidth(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < panes_.size() ? panes_[static_cast<size_t>(nIndex)].width : 0;
}

void CMFCStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= panes_.size()) return;
  panes_[static_cast<size_t>(nIndex)].id = nID;
  panes_[static_cast<size_t>(nIndex)].style = nStyle;
  panes_[static_cast<size_t>(nIndex)].width = cxWidth;
  syncPane(nIndex);
}

void CMFCStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  nID = GetItemID(nIndex);
  nStyle = GetPaneStyle(nIndex);
  cxWidth = GetPaneWidth(nIndex);
}

UINT CMFCStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < panes_.size() ? panes_[static_cast<size_t>(nIndex)].style : 0;
}

void CMFCStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= panes_.size()) return;
  panes_[static_cast<size_t>(nIndex)].style = nStyle;
  syncPane(nIndex);
}

void CMFCStatusBar::InvalidatePaneContent(int nIndex) { syncPane(nIndex); }

// Indicator panes take the state of their update handlers: a disabled pane
// shows no text.
void CMFCStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  for (size_t i = 0; i < panes_.size(); ++i) {
    Pane& pane = panes_[i];
    if (pane.id == ID_SEPARATOR) continue;
    CCmdUI ui;
    ui.m_nID = pane.id;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nIndexMax = static_cast<UINT>(panes_.size());
    ui.m_pOther = this;
    ui.enabled = !(pane.style & SBPS_DISABLED);
    ui.DoUpdate(pTarget, bDisableIfNoHndler);
    pane.style = ui.enabled ? (pane.style & ~SBPS_DISABLED) : (pane.style | SBPS_DISABLED);
    if (ui.textSet) pane.text = ui.text;
    syncPane(static_cast<int>(i));
  }
}

// ---- CDockablePane ----

void CDockablePane::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)parent;
  auto* dock = new Forwarding<QDockWidget>(this, QString::fromStdString(cs.lpszName));
  auto* client = new QWidget(dock);
  dock->setWidget(client);
  dock->setObjectName(QString::number(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(cs.hMenu))));
  m_impl->widget = dock;
  m_impl->client = client;
}

BOOL CDockablePane::Create(const std::string& caption, CWnd* pParentWnd, const RECT& rect, BOOL, UINT nID,
                           DWORD dwStyle, DWORD, DWORD dwControlBarStyle) {
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  dockBar_ = dockBarOf(dwStyle);
  if (!CWnd::CreateEx(0, nullptr, caption.c_str(), dwStyle & ~WS_VISIBLE, rect, pParentWnd, nID)) return FALSE;
  auto* dock = qobject_cast<QDockWidget*>(m_impl->widget.data());
  // A pane docked at the top or bottom keeps the height of the rectangle it
  // was made with, so that the windows it holds show.
  if (QWidget* client = m_impl->client.data(); client != nullptr && (dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)))
    client->setMinimumHeight(std::max<int>(rect.bottom - rect.top, 0));
  QDockWidget::DockWidgetFeatures features;
  if (dwControlBarStyle & AFX_CBRS_FLOAT) features |= QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable;
  if (dwControlBarStyle & AFX_CBRS_CLOSE) features |= QDockWidget::DockWidgetClosable;
  dock->setFeatures(features);
  if (QMainWindow* main = mainWindowOf(dynamic_cast<CFrameWnd*>(pParentWnd))) {
    main->addDockWidget(static_cast<Qt::DockWidgetArea>(static_cast<int>(toolBarArea(dwStyle))), dock);
  }
  dock->setVisible((dwStyle & WS_VISIBLE) != 0);
  attachToFrame(pParentWnd);
  return TRUE;
}

// ---- visual manager ----

void CMFCVisualManager::SetDefaultManager(const CRuntimeClass* pRTI) {
  auto* manager = dynamic_cast<CMFCVisualManager*>(pRTI ? pRTI->CreateObject() : nullptr);
  visualManager().reset(manager);
}

CMFCVisualManager* CMFCVisualManager::GetInstance() {
  if (!visualManager()) visualManager() = std::make_unique<CMFCVisualManager>();
  return visualManager().get();
}

}  // namespace pal
