#pragma once
// The Qt side of a window (private to the window framework): the widget of a
// CWnd and the event forwarding that turns Qt events into the window's
// messages. Nothing outside pal/qt_wnd includes this header.
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <memory>

#include "pal/qt_gdi/raster_dc.h"
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

class COleDropTarget;

struct WndImpl {
  explicit WndImpl(CWnd* o) : owner(o) {}
  CWnd* owner;
  QPointer<QWidget> widget;      // the window's widget
  QPointer<QWidget> client;      // where child windows go
  QPointer<QMdiSubWindow> sub;   // the MDI child's container
  QPointer<QMdiArea> mdiArea;    // the MDI frame's area
  CWnd* parent = nullptr;
  DWORD style = 0;
  UINT id = 0;
  std::string text;
  HMENU menu = nullptr;          // the frame's menu (owned by menuOwner)
  std::unique_ptr<CMenu> menuOwner;
  int scrollMin[2] = {0, 0};
  int scrollMax[2] = {0, 0};
  int scrollPos[2] = {0, 0};
  unsigned scrollPage[2] = {0, 0};
  // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL): Qt scroll bars
  // along its right and bottom edges, outside its client area.
  QPointer<QScrollBar> scrollBars[2];
  // A top-level window's size asked for with its frame before the window
  // system had framed it: the inside is sized again once the frame is known.
  int pendingFrameX = 0;
  int pendingFrameY = 0;
  int pendingFrameWidth = 0;
  int pendingFrameHeight = 0;
  // A top-level window's frame position asked for before the window system
  // had framed it: the frame goes there again once it is known.
  bool pendingFrameMove = false;
  // A top-level window's last frame rectangle while it was neither
  // maximised nor minimised: its restored place.
  QRect normalFrame;
  QEventLoop* modalLoop = nullptr;
  COleDropTarget* dropTarget = nullptr;  // registered on the window, not owned
  bool destroying = false;
  HFONT font;                    // WM_SETFONT's font, null for the parent's
  // Child windows the framework made for this window (the controls of a
  // dialog template); they go with it.
  std::vector<std::unique_ptr<CWnd>> ownedChildren;
  bool inPaint = false;
  // The picture the window shows: the last paint, with whatever was drawn
  // on the client device context since. showRetained asks the next paint to
  // show it as it is; a pending invalidation asks for a real paint instead.
  std::unique_ptr<RasterDc> retained;
  bool showRetained = false;
  bool repaintPending = false;
  // The part of the client area invalidated since the last paint (the
  // window system's update region): UpdateWindow paints it alone.
  QRegion invalid;
  // The paint context while the window paints (frames drawn elsewhere go
  // on it), else null.
  Dc* paintDc = nullptr;
  QWidget* container() const { return sub ? static_cast<QWidget*>(sub.data()) : widget.data(); }
};

// The window's widget as the Qt class it was made as, else null.
template <class W>
W* widgetAs(const WndImpl* impl) {
  return impl ? qobject_cast<W*>(impl->widget.data()) : nullptr;
}

// Fills a Qt menu (or menu bar) from a menu tree: commands go to the frame
// as WM_COMMAND and each popup asks the frame for its items' states before
// it opens (WM_INITMENUPOPUP).
struct MenuData;
class CFrameWnd;
void fillQtMenu(QWidget* target, MenuData* menu, CFrameWnd* frame);

// Waits for the window system to frame a top-level window, then gives it
// the place and size its last MoveWindow asked for.
void watchForFrame(CWnd* wnd);
// Places the window's own scroll bars along its edges.
void layoutWindowScrollBars(CWnd* wnd);
// Forwards a widget's events to its window as messages.
void forwardResize(CWnd* wnd, QWidget* w);
void forwardMove(CWnd* wnd, QWidget* w);
void forwardPaint(CWnd* wnd, const QRect& rect);
void forwardClose(CWnd* wnd);
void forwardFocusIn(CWnd* wnd);
void forwardKey(QKeyEvent* e, bool down);
void forwardMouse(CWnd* wnd, UINT message, QMouseEvent* e);
void forwardWheel(CWnd* wnd, QWheelEvent* e);
void forwardActivate(CWnd* wnd);
// Drags over a window with a drop target (drop_target.cpp).
void forwardDragEnter(CWnd* wnd, QDragEnterEvent* e);
void forwardDragMove(CWnd* wnd, QDragMoveEvent* e);
void forwardDragLeave(CWnd* wnd);
void forwardDrop(CWnd* wnd, QDropEvent* e);

class ForwarderBase {
 public:
  virtual ~ForwarderBase() = default;
  virtual void detach() = 0;
  // Another object has taken the window (SubclassDlgItem).
  virtual void rebind(CWnd* wnd) = 0;
};

template <class Base>
class Forwarding : public Base, public ForwarderBase {
 public:
  template <class... A>
  explicit Forwarding(CWnd* wnd, A&&... args) : Base(std::forward<A>(args)...), wnd_(wnd) {}
  void detach() override { wnd_ = nullptr; }
  void rebind(CWnd* wnd) override { wnd_ = wnd; }
  CWnd* wnd() const { return wnd_; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    if (wnd_) forwardResize(wnd_, this);
  }
  void moveEvent(QMoveEvent* e) override {
    Base::moveEvent(e);
    if (wnd_) forwardMove(wnd_, this);
  }
  void paintEvent(QPaintEvent* e) override {
    if (wnd_) {
      forwardPaint(wnd_, e->rect());
    } else {
      Base::paintEvent(e);
    }
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (wnd_) forwardClose(wnd_);
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    if (wnd_) forwardFocusIn(wnd_);
  }
  void keyPressEvent(QKeyEvent* e) override { forwardKey(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { forwardKey(e, false); }
  void mousePressEvent(QMouseEvent* e) override {
    if (wnd_) forwardMouse(wnd_, e->button() == Qt::RightButton ? WM_RBUTTONDOWN
                                 : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (wnd_) forwardMouse(wnd_, e->button() == Qt::RightButton ? WM_RBUTTONUP
                                 : e->button() == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP, e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (wnd_) forwardMouse(wnd_, WM_MOUSEMOVE, e);
  }
  // A second press soon after the first, as the window system tells it.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (wnd_) forwardMouse(wnd_, e->button() == Qt::LeftButton     ? WM_LBUTTONDBLCLK
                                 : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                                   : WM_RBUTTONDOWN, e);
  }
  void wheelEvent(QWheelEvent* e) override {
    if (wnd_) forwardWheel(wnd_, e);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (wnd_) forwardDragEnter(wnd_, e); else e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (wnd_) forwardDragMove(wnd_, e); else e->ignore();
  }
  void dragLeaveEvent(QDragLeaveEvent* e) override {
    if (wnd_) forwardDragLeave(wnd_);
    e->accept();
  }
  void dropEvent(QDropEvent* e) override {
    if (wnd_) forwardDrop(wnd_, e); else e->ignore();
  }
  bool event(QEvent* e) override {
    if (wnd_ && e->type() == QEvent::WindowActivate) forwardActivate(wnd_);
    return Base::event(e);
  }

 private:
  CWnd* wnd_;
};

// A bar's widget (menu bar, tool bar, status bar, docking pane): Qt paints
// it and takes its mouse and keys (its items are Qt's own); the window
// still hears of its size, moves and closing.
template <class Base>
class NativeForwarding : public Forwarding<Base> {
 public:
  using Forwarding<Base>::Forwarding;

 protected:
  void paintEvent(QPaintEvent* e) override { Base::paintEvent(e); }
  void keyPressEvent(QKeyEvent* e) override { Base::keyPressEvent(e); }
  void keyReleaseEvent(QKeyEvent* e) override { Base::keyReleaseEvent(e); }
  void mousePressEvent(QMouseEvent* e) override { Base::mousePressEvent(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Base::mouseReleaseEvent(e); }
  void mouseMoveEvent(QMouseEvent* e) override { Base::mouseMoveEvent(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Base::mouseDoubleClickEvent(e); }
  void wheelEvent(QWheelEvent* e) override { Base::wheelEvent(e); }
};

// Stops forwarding and lets Qt delete the widget later.
void retireWidget(QWidget* w);
// The painter's target during a paint event (the widget being painted).
QWidget* currentPaintWidget();
// The part of it that waits to be painted (empty outside a paint).
QRect currentPaintRect();

}  // namespace pal
