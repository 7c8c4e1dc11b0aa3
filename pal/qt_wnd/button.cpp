/*
 * Implements the static, button and bitmap button controls on Qt widgets. Window creation goes
 * through createNativeWindow, which picks a QLabel, QGroupBox or QAbstractButton from the style
 * bits, stores it in m_impl and binds it to the window. The button's own check_ and pushed_ hold
 * the state, and the Qt widget is a view that syncCheck and applyState bring into line. A user's
 * click arrives by Qt's clicked signal and a programmed one by BM_CLICK, and both end in click(),
 * which changes the state, refreshes the widget and then notifies the parent. Pictures come from
 * the resource chain as encoded bytes, are decoded by QImage and turned into 32-bit bitmaps.
 */
#include "pal/qt_wnd/button.h"

#include <algorithm>

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/resources/resource_chain.h"

namespace pal {

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

std::string textWithoutMnemonics(const std::string& text) {
  // One pass that drops single ampersands and keeps one of a doubled pair: "&File" gives "File"
  // and "A && B" gives "A & B". An ampersand at the very end has no partner and is dropped.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        // Steps over the second ampersand, which would otherwise be read as the start of another
        // mnemonic.
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// ---- pictures ----

namespace {

// Copies the image into a new bitmap, top row first, with no padding between rows: in a picture 16
// wide, the pixel at x 3, y 2 lands at index 2 * 16 + 3 = 35. A null image or a failed allocation
// gives a null bitmap. The mask clears the top byte, so no alpha survives; a picture with
// transparency must be flattened before it comes here.
HBITMAP bitmapOfImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  HBITMAP bitmap = CreateBitmap32(rgb.width(), rgb.height());
  if (!bitmap) return nullptr;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(rgb.width()) + static_cast<size_t>(x)] =
          row[x] & 0xFFFFFFu;
  }
  return bitmap;
}

// Gives a null image for a missing resource, empty data or data Qt cannot decode. The callers rely
// on that null instead of a separate error.
QImage decodedPicture(const res::Bytes* bytes) {
  QImage image;
  if (bytes != nullptr && !bytes->empty())
    (void)image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
  return image;
}

// Both sizes must be positive for a stretch: a 32x32 image asked for as 16 by 0 stays 32x32. The
// aspect ratio is not kept, so 32x32 asked for as 40 by 20 becomes exactly that.
QImage stretched(const QImage& image, int width, int height, Qt::TransformationMode mode) {
  if (image.isNull() || width <= 0 || height <= 0 || (width == image.width() && height == image.height())) return image;
  return image.scaled(width, height, Qt::IgnoreAspectRatio, mode);
}

}  // namespace

// A missing or undecodable resource passes through the chain as a null image and comes out as a
// null bitmap, so callers test the result alone.
HBITMAP LoadBitmapResource(UINT id, int width, int height) {
  return bitmapOfImage(stretched(decodedPicture(res::findBitmap(id)), width, height, Qt::SmoothTransformation));
}

// Paints the picture over a solid background, because the resulting bitmap carries no alpha. The
// stretch comes first and uses the fast mode, which picks existing pixels and does not mix
// neighbours, so hard edges stay hard.
HBITMAP LoadPngResource(UINT id, int width, int height, COLORREF background) {
  const QImage picture = stretched(decodedPicture(res::findPng(id)), width, height, Qt::FastTransformation);
  if (picture.isNull()) return nullptr;
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  // The painter has to let go of the image before its pixels are read.
  painter.end();
  return bitmapOfImage(flat);
}

// ---- CStatic ----

BOOL CStatic::Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "STATIC", text.c_str(), dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

namespace {

// A static's text as the label shows it.
QString labelText(DWORD style, const std::string& text) {
  return QString::fromStdString((style & SS_NOPREFIX) ? text : textWithoutMnemonics(text));
}

// The resource number a picture static's template text names ("#12", "12").
UINT pictureNumber(const std::string& text) {
  const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  // Zero means "no picture": it is the answer for empty text, for text with a non-digit such as
  // "#12a", and for more than five digits. The length limit also keeps std::stoul from throwing on
  // a huge number.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) return 0;
  return static_cast<UINT>(std::stoul(digits));
}

}  // namespace

// The style's type bits choose between text, frame, line, filled rectangle and picture, and the
// default case covers the text types. The label is both the outer widget and the client, and it is
// stored in m_impl before it is bound.
void CStatic::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  QWidget* parentWidget = parent && parent->impl() ? parent->impl()->client.data() : nullptr;
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* label = new QLabel(parentWidget);
  label->setFocusPolicy(Qt::NoFocus);
  const DWORD type = style & SS_TYPEMASK;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  if (type == SS_CENTER) align = Qt::AlignHCenter | Qt::AlignTop;
  if (type == SS_RIGHT) align = Qt::AlignRight | Qt::AlignTop;
  // Replaces just the vertical part, so the horizontal alignment chosen from the type stays.
  if (style & SS_CENTERIMAGE) align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  label->setAlignment(align);
  // Left, centred and right texts break at words, as the window system's do.
  label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
  if (style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  switch (type) {
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME:
      label->setFrameStyle(QFrame::Box | (type == SS_ETCHEDFRAME ? QFrame::Sunken : QFrame::Plain));
      break;
    case SS_ETCHEDHORZ:
      label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
      break;
    case SS_ETCHEDVERT:
      label->setFrameStyle(QFrame::VLine | QFrame::Sunken);
      break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      // A label paints no background of its own by default, so without this the palette colour
      // would not show.
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
      label->setPalette(palette);
      break;
    }
    case SS_ICON:
    case SS_BITMAP:
      if (const UINT picture = pictureNumber(cs.lpszName); picture != 0) label->setPixmap(resourcePicture(picture));
      break;
    default:
      label->setText(labelText(style, cs.lpszName));
      break;
  }
  m_impl->widget = label;
  m_impl->client = label;
  bindControlWidget(this, label);
}

// Setting text on a QLabel replaces its pixmap, so picture statics must return early or a change
// of window text would wipe the picture. Frames and lines likewise show no text.
void CStatic::showWindowText(const std::string& text) {
  auto* label = m_impl ? qobject_cast<QLabel*>(m_impl->widget.data()) : nullptr;
  if (label == nullptr) return;
  const DWORD type = GetStyle() & SS_TYPEMASK;
  if (type == SS_ICON || type == SS_BITMAP || type == SS_BLACKFRAME || type == SS_GRAYFRAME ||
      type == SS_WHITEFRAME || type == SS_ETCHEDFRAME || type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT)
    return;
  label->setText(labelText(GetStyle(), text));
}

// The handle is kept even when no label exists yet.
void CStatic::SetIcon(const HICON& icon) {
  icon_ = icon;
  if (auto* label = m_impl ? qobject_cast<QLabel*>(m_impl->widget.data()) : nullptr) label->setPixmap(pixmapOfIcon(icon));
}

void CStatic::SetBitmap(const HBITMAP& bitmap) {
  bitmap_ = bitmap;
  if (auto* label = m_impl ? qobject_cast<QLabel*>(m_impl->widget.data()) : nullptr)
    label->setPixmap(pixmapOfBitmap(bitmap));
}

// Takes the picture handles when the earlier window object was a static too; with another class
// the members stay as they are.
void CStatic::takeStateFrom(CWnd& previous) {
  if (auto* other = dynamic_cast<CStatic*>(&previous)) {
    icon_ = other->icon_;
    bitmap_ = other->bitmap_;
  }
}

// ---- CBitmapButton ----

namespace {

// Draws the button's picture for its state, centred, in place of the
// platform's button face.
class BitmapPaintHook : public QObject {
 public:
  // Keeps the window handle and not the object's pointer: the object behind a handle can be
  // replaced or go away while the widget lives on.
  BitmapPaintHook(HWND owner, QObject* parent) : QObject(parent), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* button = dynamic_cast<CBitmapButton*>(CWnd::FromHandle(owner_));
    auto* widget = qobject_cast<QWidget*>(watched);
    // When the handle no longer leads to a bitmap button, the event goes on and the widget paints
    // its normal face.
    if (button == nullptr || widget == nullptr) return false;
    const QPixmap picture = pixmapOfBitmap(button->CurrentBitmap());
    if (!picture.isNull()) {
      QPainter painter(widget);
      // Half of the spare room goes on each side: a picture 24 wide in a button 40 wide starts at
      // 8. One 60 wide starts at -10, so the widget clips it equally at both ends.
      painter.drawPixmap((widget->width() - picture.width()) / 2, (widget->height() - picture.height()) / 2, picture);
    }
    // Swallows the paint event; otherwise the widget would paint its own face over the picture.
    return true;
  }

 private:
  HWND owner_;
};

}  // namespace

// An id of 0 empties that slot. The result speaks for the normal picture alone; a selected,
// focused or disabled picture that fails to load leaves a null that CurrentBitmap skips.
BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focused, UINT disabled) {
  m_bitmap = normal != 0 ? LoadBitmapResource(normal) : nullptr;
  m_bitmapSel = selected != 0 ? LoadBitmapResource(selected) : nullptr;
  m_bitmapFocus = focused != 0 ? LoadBitmapResource(focused) : nullptr;
  m_bitmapDisabled = disabled != 0 ? LoadBitmapResource(disabled) : nullptr;
  if (m_impl && m_impl->widget) m_impl->widget->update();
  return m_bitmap ? TRUE : FALSE;
}

// Follows the normal picture, whatever the current state, and needs an existing window.
void CBitmapButton::SizeToContent() {
  if (!m_bitmap || m_hWnd == nullptr) return;
  SetWindowPos(nullptr, 0, 0, m_bitmap->width, m_bitmap->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The order sets the priority: disabled, pushed, focused, normal. A state without a picture falls
// through to the next, so a pressed button with the focus but no selected picture shows the focus
// picture.
HBITMAP CBitmapButton::CurrentBitmap() const {
  if (m_hWnd != nullptr && !IsWindowEnabled() && m_bitmapDisabled) return m_bitmapDisabled;
  if ((GetState() & BST_PUSHED) && m_bitmapSel) return m_bitmapSel;
  if (const auto* w = m_impl ? qobject_cast<QAbstractButton*>(m_impl->widget.data()) : nullptr) {
    // The widget's own down state covers a press by the user, which does not set pushed_; the test
    // above covers a state set by BM_SETSTATE.
    if (w->isDown() && m_bitmapSel) return m_bitmapSel;
    if (w->hasFocus() && m_bitmapFocus) return m_bitmapFocus;
  }
  return m_bitmap;
}

void CBitmapButton::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  CButton::createNativeWindow(cs, parent);
  hookPainting();
}

// The widget may have been made by an object of another class, so it gets its paint hook here too.
void CBitmapButton::takeStateFrom(CWnd& previous) {
  CButton::takeStateFrom(previous);
  hookPainting();
}

// Can be called repeatedly: the named child object marks a widget that has its hook already. The
// widget is the hook's parent, so the hook is deleted with it.
void CBitmapButton::hookPainting() {
  QWidget* w = m_impl ? m_impl->widget.data() : nullptr;
  if (w == nullptr || w->findChild<QObject*>(QStringLiteral("palBitmapPaint"), Qt::FindDirectChildrenOnly) != nullptr)
    return;
  auto* hook = new BitmapPaintHook(m_hWnd, w);
  hook->setObjectName(QStringLiteral("palBitmapPaint"));
  w->installEventFilter(hook);
}

// ---- CButton ----

BOOL CButton::Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "BUTTON", caption.c_str(), dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

bool CButton::IsRadio() const {
  const UINT type = GetButtonStyle();
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool CButton::IsCheckBox() const {
  const UINT type = GetButtonStyle();
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool CButton::IsPushButton() const {
  const UINT type = GetButtonStyle();
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

void CButton::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  QWidget* parentWidget = parent && parent->impl() ? parent->impl()->client.data() : nullptr;
  const QString caption = QString::fromStdString(cs.lpszName);
  const DWORD style = static_cast<DWORD>(cs.style);
  const DWORD type = style & BS_TYPEMASK;
  if (type == BS_GROUPBOX) {
    // A group box is a frame behind its sibling controls, not their parent.
    auto* box = new QGroupBox(caption, parentWidget);
    box->setFocusPolicy(Qt::NoFocus);
    // Lets the mouse through to the controls that lie within the frame but are its siblings.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_impl->widget = box;
    m_impl->client = box;
    bindControlWidget(this, box);
    return;
  }
  QAbstractButton* button = nullptr;
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
    auto* box = new QCheckBox(caption, parentWidget);
    // Qt steps its own tick on a click, before click() runs; syncCheck afterwards sets what check_
    // says.
    box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    button = box;
  } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    auto* radio = new QRadioButton(caption, parentWidget);
    // Qt would otherwise clear the other radio buttons of the same parent, across WS_GROUP
    // borders. clearGroup does this by the window styles.
    radio->setAutoExclusive(false);  // the group is the button's own
    button = radio;
  } else {
    auto* push = new QPushButton(caption, parentWidget);
    // In a QDialog an auto-default button becomes the default when it gets the focus; here the
    // style alone decides.
    push->setAutoDefault(false);
    push->setDefault(type == BS_DEFPUSHBUTTON);
    push->setCheckable((style & BS_PUSHLIKE) != 0);
    push->setFlat((style & BS_FLAT) != 0);
    button = push;
  }
  button->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  const HWND hwnd = m_hWnd;
  // The handle is looked up at each click, so the signal reaches the object that currently owns
  // the window, and does nothing when there is no such button.
  QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] {
    if (auto* owner = dynamic_cast<CButton*>(CWnd::FromHandle(hwnd))) owner->click();
  });
  m_impl->widget = button;
  m_impl->client = button;
  bindControlWidget(this, button);
}

void CButton::showWindowText(const std::string& text) {
  QWidget* w = m_impl ? m_impl->widget.data() : nullptr;
  if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(QString::fromStdString(text));
  if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(QString::fromStdString(text));
}

// Pushes check_ and pushed_ into the widget. Qt's clicked signal is not sent by these setters, so
// this cannot lead back into click(). The check box comes first because it is also a
// QAbstractButton, and the general branch knows no third state.
void CButton::syncCheck() {
  if (m_impl == nullptr) return;
  if (auto* box = qobject_cast<QCheckBox*>(m_impl->widget.data())) {
    box->setCheckState(check_ == BST_CHECKED ? Qt::Checked : check_ == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                                      : Qt::Unchecked);
    return;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(m_impl->widget.data())) {
    button->setCheckable(IsRadio() || IsCheckBox() || (GetStyle() & BS_PUSHLIKE) != 0);
    button->setChecked(check_ == BST_CHECKED);
    // Qt raises a button on release, so a pushed state set by program is put back here.
    if (IsPushButton() && !(GetStyle() & BS_PUSHLIKE)) button->setDown(pushed_);
  }
}

void CButton::SetCheck(int nCheck) {
  check_ = nCheck;
  syncCheck();
}

// Goes by message so that a window procedure in between sees BM_SETSTATE; DefWindowProc then calls
// applyState.
void CButton::SetState(BOOL bHighlight) { (void)SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }

void CButton::applyState(BOOL bHighlight) {
  pushed_ = bHighlight != FALSE;
  if (auto* button = m_impl ? qobject_cast<QAbstractButton*>(m_impl->widget.data()) : nullptr) button->setDown(pushed_);
}

// Joins the check value with the state flags: a checked button with the focus gives BST_CHECKED |
// BST_FOCUS. The pushed flag is the one set through applyState, not a press by the mouse.
UINT CButton::GetState() const {
  const bool focused = m_hWnd != nullptr && CWnd::GetFocus() == this;
  return static_cast<UINT>(check_) | (pushed_ ? BST_PUSHED : 0) | (focused ? BST_FOCUS : 0);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL) {
  if (!m_impl) return;
  // Replaces the type bits and keeps the other style bits. The Qt widget stays the same object; a
  // push button just gains or loses its default look.
  m_impl->style = (m_impl->style & ~BS_TYPEMASK) | (nStyle & BS_TYPEMASK);
  if (auto* push = qobject_cast<QPushButton*>(m_impl->widget.data())) push->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}

void CButton::SetIcon(const HICON& icon) {
  if (auto* button = m_impl ? qobject_cast<QAbstractButton*>(m_impl->widget.data()) : nullptr) {
    const QPixmap picture = pixmapOfIcon(icon);
    button->setIcon(QIcon(picture));
    // A few pixels stay free for the button's edge.
    constexpr int kEdge = 3;
    // Shrinks a large icon and never enlarges a small one. A 30x20 button leaves 24x14, so a 32x32
    // icon becomes 14x14. The floor of 1 keeps the room valid for a button that has no size yet.
    // The button's size at the time of the call counts.
    const QSize room(std::max(button->width() - 2 * kEdge, 1), std::max(button->height() - 2 * kEdge, 1));
    QSize size = picture.size();
    if (!size.isEmpty() && (size.width() > room.width() || size.height() > room.height()))
      size = size.scaled(room, Qt::KeepAspectRatio);
    button->setIconSize(size);
  }
}

void CButton::SetBitmap(const HBITMAP& bitmap) {
  if (auto* button = m_impl ? qobject_cast<QAbstractButton*>(m_impl->widget.data()) : nullptr) {
    const QPixmap picture = pixmapOfBitmap(bitmap);
    button->setIcon(QIcon(picture));
    // Without this Qt would fit the picture into the style's default icon size.
    button->setIconSize(picture.size());
  }
}

void CButton::takeStateFrom(CWnd& previous) {
  if (auto* other = dynamic_cast<CButton*>(&previous)) {
    check_ = other->check_;
    pushed_ = other->pushed_;
  }
}

void CButton::clearGroup() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // The siblings in creation order; the group runs from the last WS_GROUP
  // button at or before this one up to the next WS_GROUP.
  std::vector<CButton*> group;
  bool seenSelf = false;
  for (CWnd* child = parent->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    auto* button = dynamic_cast<CButton*>(child);
    // The test is on the child, not on button, so a static or other control with WS_GROUP bounds
    // the group too. With A (WS_GROUP), B, C (WS_GROUP), D and this being D, the list is emptied
    // at C and ends as C and D; A and B keep their checks.
    if (child->GetStyle() & WS_GROUP) {
      if (seenSelf) break;
      group.clear();
    }
    if (button != nullptr) group.push_back(button);
    // Set after the WS_GROUP test, so a button that carries the style itself starts its group and
    // does not end it.
    if (button == this) seenSelf = true;
  }
  for (CButton* button : group)
    if (button != this && button->GetButtonStyle() == BS_AUTORADIOBUTTON) button->SetCheck(BST_UNCHECKED);
}

void CButton::click() {
  if (m_hWnd == nullptr || !IsWindowEnabled()) {
    // Qt may have toggled the widget already; this puts the shown state back to check_.
    syncCheck();
    return;
  }
  const UINT type = GetButtonStyle();
  if (type == BS_AUTOCHECKBOX) {
    check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (type == BS_AUTO3STATE) {
    // Steps through unchecked, checked, indeterminate and round again: 0, 1, 2, 0.
    check_ = (check_ + 1) % 3;
  } else if (type == BS_AUTORADIOBUTTON) {
    check_ = BST_CHECKED;
    clearGroup();
  }
  // For the types that are not automatic, check_ has not changed, so this undoes Qt's own toggle
  // and leaves the check to the parent.
  syncCheck();
  // Comes last, so the parent's handler already reads the new check state.
  notifyParent(this, BN_CLICKED);
}

// Default handling of the button messages, so messages and direct method calls act on the same
// state; others go to CWnd.
LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      SetCheck(static_cast<int>(wParam));
      return 0;
    case BM_GETSTATE:
      return GetState();
    case BM_SETSTATE:
      applyState(static_cast<BOOL>(wParam));
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus lets go of a pushed look.
      if (auto* button = m_impl ? qobject_cast<QAbstractButton*>(m_impl->widget.data()) : nullptr) button->setDown(false);
      // Cleared along with the widget, or the next syncCheck would press a push button down again.
      pushed_ = false;
      return 0;
    case BM_SETSTYLE:
      SetButtonStyle(static_cast<UINT>(wParam), static_cast<BOOL>(lParam));
      return 0;
    case BM_CLICK:
      click();
      return 0;
    case WM_GETDLGCODE: {
      const UINT type = GetButtonStyle();
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

}  // namespace pal
