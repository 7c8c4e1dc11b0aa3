#include "pal/qt_wnd/bars.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QPointer>
#include <QStyle>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/menu_data.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_chain.h"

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

constexpr UINT kIdleMessage = 57345;

// The Qt widget kinds of the bars, forwarding their window's messages.
// A bar that is closed (by its entry in the frame's bar menu, or a pane's
// close button) is hidden, as a pane's close hides it: the bar and its
// window stay.
template <class Base>
class BarWidget : public NativeForwarding<Base> {
 public:
  using NativeForwarding<Base>::NativeForwarding;

 protected:
  void closeEvent(QCloseEvent* e) override { e->accept(); }
};

// A tool bar is given its buttons when it is first shown: many bars are
// made hidden and some are never shown.
class ToolBarWidget : public BarWidget<QToolBar> {
 public:
  using BarWidget<QToolBar>::BarWidget;
  std::function<void()> beforeShow;

 protected:
  void showEvent(QShowEvent* e) override {
    if (beforeShow) beforeShow();
    BarWidget<QToolBar>::showEvent(e);
  }
};

// The pictures of commands: every toolbar resource that was loaded (or
// whose pictures joined the shared collection) gives each of its commands
// the face of its strip at the button's place; the first one stays.
std::map<UINT, QIcon>& commandImages() {
  static std::map<UINT, QIcon> images;
  return images;
}

// The shared image collection: every strip's faces in the order the strips
// were added, and where each toolbar resource's faces start in it.
std::vector<QIcon>& imageCollection() {
  static std::vector<QIcon> images;
  return images;
}

std::map<UINT, int>& stripOffsets() {
  static std::map<UINT, int> offsets;
  return offsets;
}

// The number of a strip's faces that belong to its buttons.
std::map<UINT, int>& stripButtonFaces() {
  static std::map<UINT, int> faces;
  return faces;
}

// A strip's picture, decoded when one of its faces is first drawn or
// measured: most strips belong to bars that the first picture does not show.
// It keeps its own copy of the PNG bytes: a resource library may be
// unlinked before the faces are drawn.
struct StripPicture {
  res::Bytes png;
  bool decoded = false;
  QImage image;
  const QImage& get() {
    if (!decoded) {
      decoded = true;
      (void)image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
      png = res::Bytes();
    }
    return image;
  }
};

// The size a PNG picture's header gives; false when it is not a PNG's.
bool pngSize(const res::Bytes& png, int& width, int& height) {
  static constexpr unsigned char kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (png.size() < 24 || !std::equal(std::begin(kHead), std::end(kHead), png.begin())) return false;
  const auto be32 = [&](size_t at) {
    return static_cast<std::uint32_t>(png[at]) << 24 | static_cast<std::uint32_t>(png[at + 1]) << 16 |
           static_cast<std::uint32_t>(png[at + 2]) << 8 | static_cast<std::uint32_t>(png[at + 3]);
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// One face of a strip, an icon that answers as the face's own icon does; the
// face is cut from the strip at its first use.
class StripFaceEngine : public QIconEngine {
 public:
  StripFaceEngine(std::shared_ptr<StripPicture> strip, const QRect& place) : strip_(std::move(strip)), place_(place) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    face().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return face().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return face().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return face().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return face().availableSizes(mode, state);
  }
  // A face lies inside its picture: it is there before it is cut.
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new StripFaceEngine(*this); }
  QString key() const override { return QStringLiteral("StripFaceEngine"); }

 private:
  const QIcon& face() {
    if (!made_) {
      made_ = true;
      const QImage& image = strip_->get();
      if (!image.isNull()) face_ = QIcon(QPixmap::fromImage(image.copy(place_)));
    }
    return face_;
  }
  std::shared_ptr<StripPicture> strip_;
  QRect place_;
  QIcon face_;
  bool made_ = false;
};

// Adds the strip's faces (once per resource); answers where they start, -1
// without a strip. The faces are counted from the picture's header and cut
// from it when first used.
int addStripImages(UINT resourceId) {
  if (const auto known = stripOffsets().find(resourceId); known != stripOffsets().end()) return known->second;
  const res::ToolbarResource* bar = res::findToolbar(resourceId);
  const res::Bytes* strip = res::findBitmap(resourceId);
  if (bar == nullptr || strip == nullptr || bar->width == 0 || bar->height == 0) return -1;
  auto picture = std::make_shared<StripPicture>();
  picture->png = *strip;
  int width = 0, height = 0;
  if (!pngSize(picture->png, width, height)) {
    // Not a header that tells the size: the picture is decoded now.
    const QImage& image = picture->get();
    if (image.isNull()) return -1;
    width = image.width();
    height = image.height();
  }
  const auto faceAt = [&](int face) -> std::optional<QIcon> {
    const QRect place(face * bar->width, 0, bar->width, bar->height);
    if (place.right() >= width || place.bottom() >= height) return std::nullopt;
    return QIcon(new StripFaceEngine(picture, place));
  };
  const int offset = static_cast<int>(imageCollection().size());
  stripOffsets()[resourceId] = offset;
  int face = 0;
  for (WORD command : bar->items) {
    if (command == 0) continue;
    const std::optional<QIcon> icon = faceAt(face++);
    if (!icon) break;
    imageCollection().push_back(*icon);
    commandImages().try_emplace(command, *icon);
  }
  // Faces beyond the buttons stay in the collection, after the buttons' own,
  // for buttons that change their picture.
  stripButtonFaces()[resourceId] = static_cast<int>(imageCollection().size()) - offset;
  while (const std::optional<QIcon> extra = faceAt(face++)) imageCollection().push_back(*extra);
  return offset;
}

// The command's string split into its prompt and its tooltip.
void commandTexts(UINT id, std::string& prompt, std::string& tip) {
  std::string text;
  prompt.clear();
  tip.clear();
  if (!LoadStringResource(id, text)) return;
  const size_t nl = text.find('\n');
  prompt = text.substr(0, nl);
  tip = nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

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
  bar->beforeShow = [this] {
    if (buttonsPending_) syncButtons();
  };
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
  imagesOffset_ = std::max(addStripImages(uiResID), 0);
  const auto faces = stripButtonFaces().find(uiResID);
  extraImagesOffset_ = imagesOffset_ + (faces != stripButtonFaces().end() ? faces->second : 0);
  return SetButtons(it->second);
}

BOOL CMFCToolBar::AddToolBarForImageCollection(UINT uiResID) {
  if (res::findToolbar(uiResID) == nullptr) return FALSE;
  (void)addStripImages(uiResID);
  return TRUE;
}

BOOL CMFCToolBar::HasCommandImage(UINT nID) { return commandImages().count(nID) != 0 ? TRUE : FALSE; }

int CMFCToolBar::GetButtonImage(int nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= buttons_.size()) return -1;
  return buttons_[static_cast<size_t>(nIndex)].image;
}

void CMFCToolBar::EnableTextLabels(BOOL bEnable) {
  textLabels_ = bEnable;
  syncButtons();
}

std::string CMFCToolBar::GetButtonToolTip(int nIndex) const {
  std::string prompt, tip;
  const UINT id = GetItemID(nIndex);
  if (id != 0 && id != ID_SEPARATOR && OnUserToolTip(id, tip) && !tip.empty()) return tip;
  tip.clear();
  commandTexts(id, prompt, tip);
  if (tip.empty()) tip = GetButtonText(nIndex);
  return tip;
}

std::string CMFCToolBar::GetButtonPrompt(int nIndex) const {
  std::string prompt, tip;
  commandTexts(GetItemID(nIndex), prompt, tip);
  return prompt;
}

BOOL CMFCToolBar::SetButtons(const std::vector<UINT>& ids) {
  buttons_.clear();
  for (UINT id : ids) {
    Button button;
    button.id = id;
    buttons_.push_back(std::move(button));
  }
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
  // Only the button's own action goes: the others keep theirs (each finds
  // its index when pressed), so taking buttons out of a bar just loaded
  // does not make all of its buttons again.
  if (buttonsPending_) return TRUE;  // made when the bar shows
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  if (bar != nullptr && bar->actions().size() == static_cast<qsizetype>(buttons_.size()) + 1) {
    QAction* gone = bar->actions().at(iIndex);
    bar->removeAction(gone);
    gone->deleteLater();
  } else {
    syncButtons();
  }
  return TRUE;
}

void CMFCToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= buttons_.size()) return;
  Button& b = buttons_[static_cast<size_t>(nIndex)];
  if (b.id != nID) b.image = -1;
  b.id = nID;
  b.style = nStyle;
  if (iImage >= 0) b.image = iImage;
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

CMFCToolBarMenuButton::CMFCToolBarMenuButton(UINT uiID, HMENU hMenu, int iImage, const char* lpszText)
    : menu_(std::make_unique<CMenu>()), image_(iImage) {
  m_nID = uiID;
  if (lpszText != nullptr) m_strText = lpszText;
  if (HMENU copy = hMenu != nullptr ? copyMenuHandle(hMenu) : nullptr) (void)menu_->Attach(copy);
}

CMFCToolBarMenuButton::~CMFCToolBarMenuButton() {
  if (menu_ && menu_->m_hMenu != nullptr) (void)menu_->DestroyMenu();
}

HMENU CMFCToolBarMenuButton::GetMenu() const { return menu_ ? menu_->m_hMenu : nullptr; }

CMFCToolBarButton* CMFCToolBar::GetButton(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].object.get()
                                                                      : nullptr;
}

void CMFCToolBar::GetItemRect(int nIndex, RECT* lpRect) const {
  if (lpRect == nullptr) return;
  *lpRect = RECT{};
  QToolBar* bar = shownBar();
  if (bar == nullptr || nIndex < 0 || nIndex >= bar->actions().size()) return;
  // A bar whose buttons changed lays them out before it is asked where they are.
  if (bar->layout() != nullptr) bar->layout()->activate();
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

void CMFCToolBar::ShowButtonReleased(int nIndex) {
  QToolBar* bar = shownBar();
  if (bar == nullptr || nIndex < 0 || nIndex >= bar->actions().size()) return;
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions().at(nIndex)))) button->setDown(false);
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
  syncButton(static_cast<size_t>(nIndex));
  return TRUE;
}

std::string CMFCToolBar::GetButtonText(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < buttons_.size() ? buttons_[static_cast<size_t>(nIndex)].text
                                                                      : std::string();
}

void CMFCToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= buttons_.size()) return;
  buttons_[static_cast<size_t>(nIndex)].style = nStyle;
  syncButton(static_cast<size_t>(nIndex));
}

QToolBar* CMFCToolBar::shownBar() const {
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  if (bar != nullptr && buttonsPending_) const_cast<CMFCToolBar*>(this)->syncButtons(true);
  return bar;
}

void CMFCToolBar::syncButtons(bool now) {
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  if (bar == nullptr) return;
  // A hidden bar's buttons are made when it shows or is asked about them.
  buttonsPending_ = !now && bar->isHidden();
  if (buttonsPending_) return;
  // The bar's old actions are its children: taken out, they are deleted too
  // (later, as a handler of one of them may be running).
  const QList<QAction*> old = bar->actions();
  bar->clear();
  for (QAction* action : old) action->deleteLater();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    if (b.id == ID_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString());
    HWND hwnd = m_hWnd;
    // A button's index is asked when it is used: buttons taken out before it
    // move it.
    const auto indexOf = [bar, action] { return static_cast<int>(bar->actions().indexOf(action)); };
    auto* toolButton = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    applyButton(i, action, toolButton);
    auto* menuButton = dynamic_cast<CMFCToolBarMenuButton*>(b.object.get());
    if (menuButton != nullptr && toolButton != nullptr && owner_ != nullptr && menuData(menuButton->GetMenu())) {
      // The menu drops down from the button; the frame sets its items'
      // states first.
      auto* menu = new QMenu(toolButton);
      const HMENU handle = menuButton->GetMenu();
      const HWND frame = owner_->m_hWnd;
      fillQtMenu(menu, menuData(handle), owner_);
      QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, handle, frame] {
        auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(frame));
        if (f == nullptr || menuData(handle) == nullptr) return;
        f->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), 0);
        menu->clear();
        fillQtMenu(menu, menuData(handle), f);
      });
      toolButton->setMenu(menu);
      toolButton->setPopupMode(QToolButton::InstantPopup);
      if (menuButton->GetImage() >= 0 && static_cast<size_t>(menuButton->GetImage()) < imageCollection().size())
        action->setIcon(imageCollection()[static_cast<size_t>(menuButton->GetImage())]);
      continue;
    }
    if (b.object && toolButton != nullptr) {
      // Button objects take the press and the release themselves.
      QObject::connect(toolButton, &QToolButton::pressed, toolButton, [hwnd, indexOf] {
        if (auto* tb = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(hwnd))) tb->pressButton(indexOf());
      });
      QObject::connect(toolButton, &QToolButton::released, toolButton, [hwnd, indexOf] {
        if (auto* tb = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(hwnd))) tb->releaseButton(indexOf());
      });
      continue;
    }
    QObject::connect(action, &QAction::triggered, action, [hwnd, indexOf] {
      if (auto* tb = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(hwnd))) tb->clickButton(indexOf());
    });
  }
}

void CMFCToolBar::applyButton(size_t index, QAction* action, QToolButton* toolButton) const {
  const Button& b = buttons_[index];
  std::string prompt, tip;
  commandTexts(b.id, prompt, tip);
  std::string text = b.text;
  if (text.empty()) text = !tip.empty() ? tip : !prompt.empty() ? prompt : std::to_string(b.id);
  action->setText(QString::fromStdString(text));
  if (b.image >= 0 && static_cast<size_t>(b.image) < imageCollection().size()) {
    action->setIcon(imageCollection()[static_cast<size_t>(b.image)]);
  } else if (const auto image = commandImages().find(b.id); image != commandImages().end()) {
    action->setIcon(image->second);
  }
  // A bar that words its own tips (OnUserToolTip) is asked first.
  if (std::string own; OnUserToolTip(b.id, own) && !own.empty()) tip = own;
  action->setToolTip(QString::fromStdString(tip.empty() ? text : tip));
  action->setStatusTip(QString::fromStdString(prompt));
  action->setEnabled(!(b.style & TBBS_DISABLED));
  action->setCheckable((b.style & TBBS_CHECKED) != 0);
  action->setChecked((b.style & TBBS_CHECKED) != 0);
  if (toolButton != nullptr) {
    // A picture alone, with its label under it when labels are on; a
    // command without a picture shows its label.
    const bool picture = !action->icon().isNull();
    toolButton->setToolButtonStyle(!picture                    ? Qt::ToolButtonTextOnly
                                   : (b.style & BTNS_SHOWTEXT) ? Qt::ToolButtonTextBesideIcon
                                   : textLabels_               ? Qt::ToolButtonTextUnderIcon
                                                               : Qt::ToolButtonIconOnly);
  }
}

void CMFCToolBar::syncButton(size_t index) {
  if (buttonsPending_) return;  // made with the change when the bar shows
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  const Button& b = buttons_[index];
  // A separator has no action to change, and a menu button's own picture
  // is set by the rebuild.
  const bool plain = b.id != ID_SEPARATOR && dynamic_cast<CMFCToolBarMenuButton*>(b.object.get()) == nullptr;
  if (bar == nullptr || !plain || bar->actions().size() != static_cast<qsizetype>(buttons_.size())) {
    syncButtons();
    return;
  }
  QAction* action = bar->actions().at(static_cast<qsizetype>(index));
  if (action->isSeparator()) {
    syncButtons();
    return;
  }
  applyButton(index, action, qobject_cast<QToolButton*>(bar->widgetForAction(action)));
}

void CMFCToolBar::clickButton(int nIndex) {
  UINT id = GetItemID(nIndex);
  if (id == 0 || (GetButtonStyle(nIndex) & TBBS_DISABLED)) return;
  CWnd* target = owner_ ? static_cast<CWnd*>(owner_) : GetParent();
  if (target != nullptr) target->PostMessage(WM_COMMAND, id, 0);
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  auto* bar = m_impl ? qobject_cast<QToolBar*>(m_impl->widget.data()) : nullptr;
  bool rebuild = false;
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
    if (style == b.style) continue;
    b.style = style;
    // The button's action takes its new state; the bar is made again only
    // when it does not hold one action a button.
    if (buttonsPending_) continue;  // made with its state when the bar shows
    if (bar != nullptr && bar->actions().size() == static_cast<qsizetype>(buttons_.size())) {
      QAction* action = bar->actions().at(static_cast<qsizetype>(i));
      action->setEnabled(!(style & TBBS_DISABLED));
      action->setCheckable((style & TBBS_CHECKED) != 0);
      action->setChecked((style & TBBS_CHECKED) != 0);
    } else {
      rebuild = true;
    }
  }
  if (rebuild) syncButtons();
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

CMFCMenuBar::~CMFCMenuBar() {
  if (copy_ != nullptr) freeMenuHandle(copy_);
}

BOOL CMFCMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  if (!CWnd::CreateEx(0, nullptr, nullptr, dwStyle & ~WS_VISIBLE, CRect(), pParentWnd, nID)) return FALSE;
  auto* bar = new NativeForwarding<QMenuBar>(this);
  bar->setNativeMenuBar(false);
  m_impl->widget = bar;
  m_impl->client = bar;
  auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
  if (QMainWindow* main = mainWindowOf(frame)) main->setMenuBar(bar);
  attachToFrame(pParentWnd);
  default_ = frame && frame->GetMenu() ? frame->GetMenu()->m_hMenu : nullptr;
  CreateFromMenu(default_, TRUE, FALSE);
  bar->setVisible((dwStyle & WS_VISIBLE) != 0);
  return TRUE;
}

void CMFCMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate) {
  if (bDefaultMenu) default_ = hMenu;
  if (hMenu != source_ || bForceUpdate || copy_ == nullptr || menuData(copy_) == nullptr) {
    if (copy_ != nullptr) freeMenuHandle(copy_);
    copy_ = copyMenuHandle(hMenu);
    source_ = hMenu;
  }
  RefreshMenuBar();
}

CMenu* CMFCMenuBar::GetMenuCopy() const { return CMenu::FromHandle(copy_); }

int CMFCMenuBar::GetMenuButtonCount() const {
  const CMenu* copy = GetMenuCopy();
  return copy ? copy->GetMenuItemCount() : 0;
}

void CMFCMenuBar::RefreshMenuBar() {
  auto* bar = m_impl ? qobject_cast<QMenuBar*>(m_impl->widget.data()) : nullptr;
  if (bar != nullptr && owner_ != nullptr) buildQtMenuBar(bar, copy_, owner_);
}

// ---- CMFCStatusBar ----

BOOL CMFCStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  dockBar_ = AFX_IDW_DOCKBAR_BOTTOM;
  if (!CWnd::CreateEx(0, nullptr, nullptr, dwStyle & ~WS_VISIBLE, CRect(), pParentWnd, nID)) return FALSE;
  auto* bar = new NativeForwarding<QStatusBar>(this);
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
    // The message pane starts with the idle prompt.
    if (pane.id == ID_SEPARATOR) {
      std::string idle;
      if (LoadStringResource(kIdleMessage, idle)) pane.text = firstLine(idle);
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

namespace {
// A pane's client area: it has no layout, so it asks to be docked at the
// size of the rectangle the pane was made with.
class PaneClient : public QWidget {
 public:
  PaneClient(QWidget* parent, QSize preferred) : QWidget(parent), preferred_(preferred) {}
  QSize sizeHint() const override { return preferred_.isValid() ? preferred_ : QWidget::sizeHint(); }

 private:
  QSize preferred_;
};
}  // namespace

void CDockablePane::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)parent;
  auto* dock = new BarWidget<QDockWidget>(this, QString::fromStdString(cs.lpszName));
  auto* client = new PaneClient(dock, cs.cx > 0 && cs.cy > 0 ? QSize(cs.cx, cs.cy) : QSize());
  client->setMinimumSize(1, 1);  // the pane's children are placed by hand: no layout to ask
  dock->setWidget(client);
  dock->setObjectName(QString::number(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(cs.hMenu))));
  m_impl->widget = dock;
  m_impl->client = client;
}

BOOL CDockablePane::UserCanFloat() const { return (controlBarStyle_ & AFX_CBRS_FLOAT) && CanFloat() ? TRUE : FALSE; }
BOOL CDockablePane::UserCanClose() const { return (controlBarStyle_ & AFX_CBRS_CLOSE) && CanBeClosed() ? TRUE : FALSE; }

namespace {

// The caption of a pane with a picture: the picture 16 by 16 three pixels
// in from the left and centred on the caption's height, then the text in
// from it, ending in an ellipsis where it does not fit, then the close
// button when the pane has one.
class PaneCaption : public QWidget {
 public:
  PaneCaption(QDockWidget* dock, const QPixmap& icon, bool closable) : QWidget(dock) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 1, 4, 0);
    row->setSpacing(2);
    auto* picture = new QLabel(this);
    picture->setPixmap(icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setFixedSize(16, 16);
    row->addWidget(picture);
    text_ = new QLabel(this);
    text_->setContentsMargins(2, 0, 0, 0);
    text_->setMinimumWidth(1);
    row->addWidget(text_, 1);
    if (closable) {
      auto* close = new QToolButton(this);
      close->setAutoRaise(true);
      close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
      QObject::connect(close, &QToolButton::clicked, dock, &QDockWidget::close);
      row->addWidget(close);
    }
    QObject::connect(dock, &QDockWidget::windowTitleChanged, this, [this] { showTitle(); });
    dock_ = dock;
    showTitle();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    showTitle();
  }

 private:
  void showTitle() {
    if (dock_ == nullptr) return;
    const QString title = dock_->windowTitle();
    text_->setText(text_->fontMetrics().elidedText(title, Qt::ElideRight, std::max(text_->width() - 2, 0)));
  }
  QLabel* text_ = nullptr;
  QPointer<QDockWidget> dock_;
};

}  // namespace

void CDockablePane::applyFeatures() {
  auto* dock = m_impl ? qobject_cast<QDockWidget*>(m_impl->widget.data()) : nullptr;
  if (dock == nullptr) return;
  QDockWidget::DockWidgetFeatures features;
  if (UserCanFloat()) features |= QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable;
  if (UserCanClose()) features |= QDockWidget::DockWidgetClosable;
  dock->setFeatures(features);
  QWidget* old = dock->titleBarWidget();
  if (!UserCanFloat() && !UserCanClose()) {
    // A fixed bar: no caption to drag or close it by.
    auto* none = new QWidget(dock);
    none->setFixedHeight(0);
    dock->setTitleBarWidget(none);
  } else if (captionIcon_) {
    dock->setTitleBarWidget(new PaneCaption(dock, pixmapOfIcon(captionIcon_), UserCanClose()));
  } else {
    dock->setTitleBarWidget(nullptr);
  }
  if (old != nullptr && old != dock->titleBarWidget()) old->deleteLater();
}

void CDockablePane::SetCaptionIcon(const HICON& icon) {
  captionIcon_ = icon;
  applyFeatures();
}

void CDockablePane::SetBackgroundColor(COLORREF colour) {
  QWidget* client = m_impl ? m_impl->client.data() : nullptr;
  if (client == nullptr) return;
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  client->setPalette(palette);
  client->setAutoFillBackground(true);
}

void CDockablePane::SetMinSize(const CSize& size) {
  minSize_ = size;
  if (QWidget* client = m_impl ? m_impl->client.data() : nullptr)
    client->setMinimumSize(std::max<int>(size.cx, 1), std::max<int>(size.cy, 1));
}

void CDockablePane::SetDockedHeight(int height) {
  if (QWidget* w = m_impl ? m_impl->widget.data() : nullptr; w != nullptr && height > 0) w->setFixedHeight(height);
}

BOOL CDockablePane::DockToFrameWindow(DWORD dwAlignment, const RECT* lpRect, DWORD, CBasePane*, int, BOOL) {
  auto* frame = dynamic_cast<CMDIFrameWndEx*>(ownerFrame());
  if (frame == nullptr) return FALSE;
  const UINT bar = (dwAlignment & CBRS_ALIGN_LEFT)     ? AFX_IDW_DOCKBAR_LEFT
                   : (dwAlignment & CBRS_ALIGN_RIGHT)  ? AFX_IDW_DOCKBAR_RIGHT
                   : (dwAlignment & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                                                       : AFX_IDW_DOCKBAR_TOP;
  frame->DockPane(this, bar, lpRect);
  if (lpRect != nullptr)
    (void)SetWindowPos(nullptr, 0, 0, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL CDockablePane::Create(const std::string& caption, CWnd* pParentWnd, const RECT& rect, BOOL, UINT nID,
                           DWORD dwStyle, DWORD, DWORD dwControlBarStyle) {
  paneStyle_ = dwStyle & ~(WS_CHILD | WS_VISIBLE);
  dockBar_ = dockBarOf(dwStyle);
  controlBarStyle_ = dwControlBarStyle;
  if (!CWnd::CreateEx(0, nullptr, caption.c_str(), dwStyle & ~WS_VISIBLE, rect, pParentWnd, nID)) return FALSE;
  auto* dock = qobject_cast<QDockWidget*>(m_impl->widget.data());
  // A pane docked at the top or bottom keeps the height of the rectangle it
  // was made with, so that the windows it holds show.
  if (QWidget* client = m_impl->client.data(); client != nullptr && (dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)))
    client->setMinimumHeight(std::max<int>(rect.bottom - rect.top, 0));
  applyFeatures();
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
