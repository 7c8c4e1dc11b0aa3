#include "pal/qt_wnd/control_widgets.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/resources/resource_chain.h"

namespace pal {

namespace {

constexpr const char* kHandleProperty = "palHwnd";

// The hook on a control's widgets: the focus reaches the framework, and
// keys go through the application's pre-translation first (Enter and Esc
// of a dialog, the frame's accelerators); a control whose class handles
// keys itself gets them as messages; everything else Qt types.
class ControlHook : public QObject {
 public:
  explicit ControlHook(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    CWnd* control = controlOfWidget(watched);
    if (control == nullptr || control->m_hWnd == nullptr) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        forwardFocusIn(control);
        return false;
      case QEvent::FocusOut:
        // A class that handles the focus loss decides whether the control
        // hears of it (a toggle button keeps its pushed look).
        if (!control->handlesMessage(WM_KILLFOCUS)) return false;
        (void)control->SendMessage(WM_KILLFOCUS, 0, 0);
        return true;
      case QEvent::MouseMove:
        if (!control->handlesMessage(WM_MOUSEMOVE)) return false;
        forwardMouse(control, WM_MOUSEMOVE, static_cast<QMouseEvent*>(event));
        return false;
      case QEvent::MouseButtonPress:
        // A button class that handles the left button going down hears of
        // it (the platform's own press handling follows); other controls
        // hear of presses through their own hooks.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || dynamic_cast<CButton*>(control) == nullptr ||
            !control->handlesMessage(WM_LBUTTONDOWN))
          return false;
        forwardMouse(control, WM_LBUTTONDOWN, static_cast<QMouseEvent*>(event));
        return false;
      case QEvent::MouseButtonRelease:
        // A class that handles the left-button release hears of it before
        // the control's own release handling (the click) runs.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !control->handlesMessage(WM_LBUTTONUP))
          return false;
        forwardMouse(control, WM_LBUTTONUP, static_cast<QMouseEvent*>(event));
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = virtualKeyFromQt(key->key());
        if (vk == 0) return false;
        BYTE modifiers = 0;
        if (key->modifiers() & Qt::ShiftModifier) modifiers |= FSHIFT;
        if (key->modifiers() & Qt::ControlModifier) modifiers |= FCONTROL;
        if (key->modifiers() & Qt::AltModifier) modifiers |= FALT;
        const bool down = event->type() == QEvent::KeyPress;
        if (control->handlesMessage(WM_KEYDOWN) || control->handlesMessage(WM_CHAR)) {
          const QString text = key->text();
          (void)inputKeyTo(control, vk, down, modifiers, text.isEmpty() ? 0 : text.toUcs4().value(0));
          return true;
        }
        // A class that follows only the release of keys hears of it; Qt
        // still handles the key.
        if (!down && control->handlesMessage(WM_KEYUP)) {
          (void)control->SendMessage(WM_KEYUP, vk, 0);
          return false;
        }
        return down && pretranslateKeyFor(control, vk, modifiers);
      }
      default:
        return false;
    }
  }
};

// The mouse over the inner area of a scrolling control (a list view's
// rows) reaches a class that follows the mouse too.
class ViewportMouseHook : public QObject {
 public:
  explicit ViewportMouseHook(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseMove) return false;
    CWnd* control = controlOfWidget(watched);
    if (control == nullptr || control->m_hWnd == nullptr || !control->handlesMessage(WM_MOUSEMOVE)) return false;
    forwardMouse(control, WM_MOUSEMOVE, static_cast<QMouseEvent*>(event));
    return false;
  }
};

void followViewportMouse(CWnd* control, QWidget* widget) {
  auto* area = qobject_cast<QAbstractScrollArea*>(widget);
  if (area == nullptr || area->viewport() == nullptr || !control->handlesMessage(WM_MOUSEMOVE)) return;
  QWidget* viewport = area->viewport();
  viewport->setMouseTracking(true);
  if (viewport->property("zorezaViewportHook").toBool()) return;
  viewport->setProperty("zorezaViewportHook", true);
  viewport->installEventFilter(new ViewportMouseHook(viewport));
}

}  // namespace

void bindControlWidget(CWnd* control, QWidget* widget) {
  if (widget == nullptr || control == nullptr) return;
  widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(control->m_hWnd)));
  auto* hook = new ControlHook(widget);
  widget->installEventFilter(hook);
  // A class that follows the mouse hears of it without a button down.
  if (control->handlesMessage(WM_MOUSEMOVE)) widget->setMouseTracking(true);
  followViewportMouse(control, widget);
  for (QWidget* inner : widget->findChildren<QWidget*>()) {
    if (inner->focusPolicy() == Qt::NoFocus) continue;
    inner->setProperty(kHandleProperty, widget->property(kHandleProperty));
    inner->installEventFilter(hook);
  }
}

void refreshControlHooks(CWnd* control) {
  QWidget* widget = control != nullptr && control->impl() ? control->impl()->widget.data() : nullptr;
  if (widget != nullptr && control->handlesMessage(WM_MOUSEMOVE)) widget->setMouseTracking(true);
  if (widget != nullptr) followViewportMouse(control, widget);
}

CWnd* controlOfWidget(const QObject* object) {
  for (; object != nullptr; object = object->parent()) {
    const QVariant handle = object->property(kHandleProperty);
    if (handle.isValid()) return CWnd::FromHandle(reinterpret_cast<HWND>(handle.value<quintptr>()));
  }
  return nullptr;
}

void notifyParent(CWnd* control, UINT code) {
  if (control == nullptr || control->m_hWnd == nullptr) return;
  const HWND hwnd = control->m_hWnd;
  if (control->reflectNotification(code)) return;
  CWnd* parent = CWnd::FromHandle(hwnd) != nullptr ? control->GetParent() : nullptr;
  if (parent == nullptr) return;
  (void)parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->GetDlgCtrlID()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(hwnd));
}

LRESULT notifyParentWith(CWnd* control, UINT code, NMHDR* header) {
  if (control == nullptr || control->m_hWnd == nullptr || control->GetParent() == nullptr) return 0;
  NMHDR plain;
  NMHDR* h = header != nullptr ? header : &plain;
  h->hwndFrom = control->m_hWnd;
  h->idFrom = control->GetDlgCtrlID();
  h->code = code;
  return control->GetParent()->SendMessage(WM_NOTIFY, h->idFrom, reinterpret_cast<LPARAM>(h));
}

QPixmap pixmapOfBitmap(const HBITMAP& bitmap) {
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return {};
  QImage image(static_cast<int>(bitmap->width), static_cast<int>(bitmap->height), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = 0xFF000000u | bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) +
                                            static_cast<size_t>(x)];
  }
  return QPixmap::fromImage(image);
}

QPixmap pixmapOfIcon(const HICON& icon) {
  if (!icon || icon->width <= 0 || icon->height <= 0) return {};
  QImage image(static_cast<int>(icon->width), static_cast<int>(icon->height), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = icon->pixels[static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x)];
  }
  return QPixmap::fromImage(image);
}

QPixmap resourcePicture(UINT id) {
  const res::Bytes* bytes = res::findButtonPicture(id);
  if (bytes == nullptr) bytes = res::findIcon(id);
  QPixmap picture;
  if (bytes != nullptr && !bytes->empty())
    (void)picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
  return picture;
}

}  // namespace pal
