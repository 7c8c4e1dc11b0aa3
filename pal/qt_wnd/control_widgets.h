#pragma once
// The Qt side of the controls (private to the window framework): a control
// is a plain Qt widget that carries its window's handle, and a hook on it
// that tells the framework of the focus and lets the application
// pre-translate its keys (dialog keys, accelerators) before Qt types them.
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <string>

#include "pal/gdi/gdi_objects.h"
#include "pal/gdi/icons.h"
#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/wnd.h"

class QListWidget;
class QComboBox;

namespace pal {

class CListBox;
// An owner-drawn list box: Qt paints its lines through the object's
// DrawItem, and the mouse on its lines reaches the object (owner_draw.cpp).
void installOwnerDraw(CListBox* box, QListWidget* list);
class CComboBox;
// An owner-drawn combo box: its open list and its selection field are
// painted through the object's DrawItem.
void installOwnerDraw(CComboBox* combo, QComboBox* box);

// Ties the widget (and the widgets inside it that take the focus, such as a
// combo box's edit) to the control's window.
void bindControlWidget(CWnd* control, QWidget* widget);
// After another object took the control's window (SubclassDlgItem): the
// hook follows what the new class handles (the mouse without a button down).
void refreshControlHooks(CWnd* control);
// The control whose widget this is (or lies inside), null for none.
CWnd* controlOfWidget(const QObject* object);
// WM_COMMAND to the control's parent: the control's id and the
// notification code, the control's handle.
void notifyParent(CWnd* control, UINT code);
// WM_NOTIFY to the control's parent with a header of the code (or the
// header given, whose fields are filled in).
LRESULT notifyParentWith(CWnd* control, UINT code, NMHDR* header = nullptr);

// Tells of the user's scrolling of a Qt scroll bar as scroll requests
// (SB_LINEDOWN, SB_THUMBTRACK with its position, SB_THUMBPOSITION and
// SB_ENDSCROLL when a drag ends).
void connectScrollRequests(QScrollBar* bar, std::function<void(UINT, int)> request);

// Pictures for the widgets.
QPixmap pixmapOfBitmap(const HBITMAP& bitmap);
QPixmap pixmapOfIcon(const HICON& icon);
// The picture resource of that number (a bitmap, else a "PNG" picture, else
// an icon); null when there is none.
QPixmap resourcePicture(UINT id);

}  // namespace pal
