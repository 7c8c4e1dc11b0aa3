/*
 * Lets list box and combo box objects measure and draw their own lines inside Qt widgets, and
 * holds the drawing and text helpers they share. The installOwnerDraw functions attach a delegate
 * and an event filter, which find the object by its window handle each time they run. To paint a
 * line, the object's DrawItem draws on an off-screen device context as large as the client area,
 * and the line's part is copied to Qt's painter. Heights travel the other way: MeasureItem fills
 * them in, and the delegates report them to Qt as size hints. The list's hit testing and key
 * movement use the same laid-out lines.
 */
#include "pal/qt_wnd/owner_draw.h"

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <algorithm>

#include "pal/qt_gdi/painter_state.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/controls.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/text_extent.h"

namespace pal {

namespace {

// A null font means the application's font, which FontLineHeight(nullptr) relies on.
QFont qfontOf(const HFONT& font) {
  return font ? fontOf(font) : QApplication::font();
}

// Null when the handle belongs to no object or to one of another class; callers then leave the
// event or the line alone.
CListBox* listOf(HWND hwnd) {
  return dynamic_cast<CListBox*>(CWnd::FromHandle(hwnd));
}

// Qt paints each line through the list object's DrawItem: on a device
// context of the list's client area, of which the line's part is shown.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(HWND hwnd, QObject* parent) : QStyledItemDelegate(parent), hwnd_(hwnd) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CListBox* box = listOf(hwnd_);
    QWidget* area = option.widget != nullptr ? const_cast<QWidget*>(option.widget) : nullptr;
    auto* list = qobject_cast<QListWidget*>(area);
    if (box == nullptr || list == nullptr) return;
    const QWidget* viewport = list->viewport();
    // The context covers the whole viewport, so rcItem can stay in client coordinates. The sizes
    // are raised to at least 1 for a viewport that has no area yet.
    RasterDc dc(std::max(viewport->width(), 1), std::max(viewport->height(), 1), GetSysColor(COLOR_WINDOW));
    if (HFONT font = box->GetFont()) (void)dc.SelectObject(font);
    const QRect r = option.rect;
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(box->GetDlgCtrlID());
    draw.itemID = static_cast<UINT>(index.row());
    draw.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) draw.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) draw.itemState |= ODS_FOCUS;
    if (!box->IsWindowEnabled()) draw.itemState |= ODS_DISABLED;
    draw.hwndItem = box->m_hWnd;
    draw.hDC = HandleOfDc(&dc);
    // QRect's right and bottom are the last pixels inside, while a RECT ends one past them: a line
    // at y 60 that is 20 high has bottom() 79 and gets a RECT bottom of 80.
    draw.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    draw.itemData = box->GetItemData(index.row());
    box->DrawItem(&draw);
    painter->drawImage(r.topLeft(), dc.image(), r.intersected(dc.image().rect()));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // measureLine stores the measured size on the item, and it comes back here. A line not
    // measured yet gets the height of the application's font.
    const QVariant measured = index.data(Qt::SizeHintRole);
    if (measured.isValid()) return measured.toSize();
    return QSize(option.rect.width(), FontLineHeight(nullptr));
  }

 private:
  HWND hwnd_;
};

// The mouse on the lines (the list's viewport): the list's class hears of
// the left button before the list's own selection handling runs.
class OwnerDrawMouseHook : public QObject {
 public:
  OwnerDrawMouseHook(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}

 protected:
  // Passes left-button events to the object when its class handles the message, and returns false
  // so that the list's own selection handling still follows.
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    CListBox* box = listOf(hwnd_);
    if (box == nullptr) return false;
    const UINT message = type == QEvent::MouseButtonPress      ? WM_LBUTTONDOWN
                         : type == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK
                                                               : WM_LBUTTONUP;
    if (box->handlesMessage(message)) forwardMouse(box, message, mouse);
    return false;
  }

 private:
  HWND hwnd_;
};

// Empty or inverted strips are skipped, so edgeRing can be given a rectangle too small for a full
// ring.
void fillStrip(Dc& dc, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
  if (right <= left || bottom <= top) return;
  (void)dc.FillRect(RECT{left, top, right, bottom}, CreateSolidBrush(colour));
}

// One ring of an edge: top and left in one colour, bottom and right in the
// other.
void edgeRing(Dc& dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left strips stop one pixel short, and the bottom and right strips run the full
  // length. The top right and bottom left corners therefore take the second colour: in a 10 by 10
  // ring the top strip covers x 0 to 8 and the right strip fills x 9.
  fillStrip(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
  fillStrip(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
  fillStrip(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  fillStrip(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

CComboBox* comboOf(HWND hwnd) {
  return dynamic_cast<CComboBox*>(CWnd::FromHandle(hwnd));
}

// One line of an owner-drawn combo box drawn by its object on a device
// context of the area's size; the line's part is copied to the painter.
void drawComboLine(CComboBox* combo, QPainter* painter, const QSize& area, const QRect& r, int row, UINT state) {
  RasterDc dc(std::max(area.width(), 1), std::max(area.height(), 1), GetSysColor(COLOR_WINDOW));
  if (HFONT font = combo->GetFont()) (void)dc.SelectObject(font);
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_COMBOBOX;
  draw.CtlID = static_cast<UINT>(combo->GetDlgCtrlID());
  draw.itemID = static_cast<UINT>(row);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  if (!combo->IsWindowEnabled()) draw.itemState |= ODS_DISABLED;
  draw.hwndItem = combo->m_hWnd;
  draw.hDC = HandleOfDc(&dc);
  draw.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  // A row of -1 stands for no line. It has no data to ask for, so it gets 0.
  draw.itemData = row >= 0 ? combo->GetItemData(row) : 0;
  combo->DrawItem(&draw);
  painter->drawImage(r.topLeft(), dc.image(), r.intersected(dc.image().rect()));
}

class ComboOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  ComboOwnerDrawDelegate(HWND hwnd, QObject* parent) : QStyledItemDelegate(parent), hwnd_(hwnd) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CComboBox* combo = comboOf(hwnd_);
    const QWidget* area = option.widget;
    if (combo == nullptr || area == nullptr) return;
    const auto* view = qobject_cast<const QAbstractItemView*>(area);
    // For a popup list the client area is the viewport; the view's own size would also count its
    // frame and scroll bars.
    const QSize size = view != nullptr ? view->viewport()->size() : area->size();
    UINT state = 0;
    // The line under the mouse is drawn as selected too, since that is the line a click in the
    // popup would choose.
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    drawComboLine(combo, painter, size, option.rect, index.row(), state);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CComboBox* combo = comboOf(hwnd_);
    // The object sets the height of each row; the font's line height is used only when the object
    // cannot be found.
    const int height = combo != nullptr ? combo->GetItemHeight(index.row()) : -1;
    return QSize(option.rect.width(), height > 0 ? height : FontLineHeight(nullptr));
  }

 private:
  HWND hwnd_;
};

// The selection field: the frame and arrow of the style, the current line
// drawn by the object inside.
class ComboFieldPainter : public QObject {
 public:
  ComboFieldPainter(HWND hwnd, QComboBox* box) : QObject(box), hwnd_(hwnd), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // An editable combo is left to Qt, because its field is an edit widget and not a drawn line.
    if (watched != box_ || event->type() != QEvent::Paint || box_->isEditable()) return false;
    CComboBox* combo = comboOf(hwnd_);
    if (combo == nullptr) return false;
    QPainter painter(box_);
    QStyleOptionComboBox option;
    option.initFrom(box_);
    option.editable = false;
    option.frame = true;
    box_->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, box_);
    const QRect field = box_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box_);
    // drawComboLine gets a rectangle starting at 0,0, so the painter is moved to the field first.
    // A field at 4,3 of size 80 by 18 gives the object an rcItem of 0,0,80,18.
    painter.translate(field.topLeft());
    const int row = box_->currentIndex();
    UINT state = ODS_COMBOBOXEDIT;
    if (box_->hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
    // With no current line only the frame and arrow are drawn.
    if (row >= 0) drawComboLine(combo, &painter, field.size(), QRect(QPoint(0, 0), field.size()), row, state);
    // Consumes the paint event; otherwise the combo box would paint its own text over the object's
    // drawing.
    return true;
  }

 private:
  HWND hwnd_;
  QComboBox* box_;
};

}  // namespace

void installOwnerDraw(CComboBox* combo, QComboBox* box) {
  if (combo == nullptr || box == nullptr) return;
  // Qt does not take ownership of an item delegate, so the box is made its parent and deletes it
  // together with the filter.
  box->setItemDelegate(new ComboOwnerDrawDelegate(combo->m_hWnd, box));
  box->installEventFilter(new ComboFieldPainter(combo->m_hWnd, box));
}

namespace {
// A line of an owner-drawn list or combo whose class draws nothing of its
// own: the line's text on the selection or window colour.
void drawPlainLine(DRAWITEMSTRUCT* draw, const std::string& line) {
  // The handle is used unchecked here; both DrawItem methods have already turned away a null hDC.
  Dc& dc = *DcFromHandle(draw->hDC);
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  (void)dc.FillRect(draw->rcItem, CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
  (void)dc.SetBkMode(TRANSPARENT);
  const COLORREF previous = dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // The length given to TextOutW counts UTF-16 units of the converted text, not bytes of the line.
  const std::u16string text = windowTextUtf16(line);
  (void)dc.TextOutW(draw->rcItem.left + 2, draw->rcItem.top, text.c_str(), static_cast<int>(text.size()));
  (void)dc.SetTextColor(previous);
}
}  // namespace

// ---- CComboBox: owner-drawn lines ----

bool CComboBox::ownerDrawn() const {
  return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

void CComboBox::DrawItem(DRAWITEMSTRUCT* draw) {
  if (draw == nullptr || draw->hDC == nullptr || static_cast<int>(draw->itemID) >= GetCount()) return;
  drawPlainLine(draw, GetLBText(static_cast<int>(draw->itemID)));
}

// Changes nothing, so the font's line height that GetItemHeight put into the structure stands
// unless a derived class replaces it.
void CComboBox::MeasureItem(MEASUREITEMSTRUCT*) {}

// Treats any two lines as equal; a derived class overrides this to give an order.
int CComboBox::CompareItem(COMPAREITEMSTRUCT*) {
  return 0;
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  if (cyItemHeight == 0 || cyItemHeight > 255) return static_cast<int>(CB_ERR);
  if (nIndex == -1) {
    fieldHeight_ = static_cast<int>(cyItemHeight);
    // The widget needs room around the field: a field height of 20 asks for a minimum of 26.
    if (auto* box = widgetAs<QComboBox>(m_impl.get())) box->setMinimumHeight(fieldHeight_ + 6);
  } else {
    itemHeight_ = static_cast<int>(cyItemHeight);
  }
  return 0;
}

// A height set explicitly wins over measuring. Index -1 without a field height of its own falls
// through to the line height, and then to the measurement.
int CComboBox::GetItemHeight(int nIndex) const {
  if (nIndex == -1 && fieldHeight_ > 0) return fieldHeight_;
  if (itemHeight_ > 0) return itemHeight_;
  if (!ownerDrawn()) return FontLineHeight(GetFont());
  // Owner-drawn lines are as high as the object measures them.
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_COMBOBOX;
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
  measure.itemID = nIndex < 0 ? 0xFFFFFFFFu : static_cast<UINT>(nIndex);
  // Filled in before the call, so a MeasureItem that does nothing yields the font's line height.
  measure.itemHeight = static_cast<UINT>(FontLineHeight(GetFont()));
  measure.itemData = nIndex >= 0 && nIndex < GetCount() ? GetItemData(nIndex) : 0;
  const_cast<CComboBox*>(this)->MeasureItem(&measure);
  // A measured height of 0 would make the line vanish, so it is raised to 1.
  return std::max<int>(1, static_cast<int>(measure.itemHeight));
}

void installOwnerDraw(CListBox* box, QListWidget* list) {
  if (box == nullptr || list == nullptr) return;
  // The handle passed here is looked up at every paint, so the object needs its native window, and
  // its implementation object, before this call.
  list->setItemDelegate(new OwnerDrawDelegate(box->m_hWnd, list));
  list->viewport()->installEventFilter(new OwnerDrawMouseHook(box->m_hWnd, list));
  // The lines are drawn in the viewport: that is the client area, and the
  // mouse points come in its coordinates.
  box->impl()->client = list->viewport();
  // Qt may then take one line's size for the whole list, which holds only when the lines share a
  // height; a variable list must not set this.
  if (box->GetStyle() & LBS_OWNERDRAWFIXED) list->setUniformItemSizes(true);
}

int FontLineHeight(const HFONT& font) {
  return QFontMetrics(qfontOf(font)).height();
}

// Measures the text and shrinks or grows rect to fit, keeping left and top, and returns the
// height. Wrapping needs DT_WORDBREAK without DT_SINGLELINE; otherwise the text is measured as one
// line.
int CalcTextRect(const HFONT& font, const std::string& text, RECT& rect, UINT format) {
  const QFontMetrics metrics(qfontOf(font));
  const QString qtext = QString::fromStdU16String(windowTextUtf16(text));
  QRect bounds;
  if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) {
    const int width = std::max<LONG>(rect.right - rect.left, 1);
    // The height of 1 << 20, or 1048576, leaves the wrapped text practically unlimited room
    // downwards, so only the width shapes it.
    bounds = metrics.boundingRect(QRect(0, 0, width, 1 << 20),
                                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, qtext);
  } else {
    bounds = QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height());
  }
  rect.right = rect.left + bounds.width();
  // Empty text still gets one line's height. With a line height of 16 and top 5, empty text gives
  // bottom 21 and the answer 16.
  rect.bottom = rect.top + std::max(bounds.height(), metrics.height());
  return rect.bottom - rect.top;
}

BOOL DrawEdge(Dc& dc, const RECT& rect, UINT edge, UINT flags) {
  // Only a whole frame is drawn: if a single side is missing from the flags, nothing is painted
  // and the answer is FALSE.
  if ((flags & BF_RECT) != BF_RECT) return FALSE;
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF dark = RGB(64, 64, 64);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT ring = rect;
  if (edge & BDR_RAISEDOUTER) edgeRing(dc, ring, face, dark);
  if (edge & BDR_SUNKENOUTER) edgeRing(dc, ring, shadow, light);
  // The inner ring moves in by one pixel only when an outer ring was asked for. For 0,0,20,20 with
  // both raised bits, the outer ring lies on the rectangle itself and the inner one on 1,1,19,19;
  // with an inner bit alone it stays on the rectangle.
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
    ring = RECT{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
  if (edge & BDR_RAISEDINNER) edgeRing(dc, ring, light, shadow);
  if (edge & BDR_SUNKENINNER) edgeRing(dc, ring, dark, face);
  return TRUE;
}

// Dots every second pixel along the border by inverting what is there, so drawing the same
// rectangle again brings readable pixels back.
void DrawFocusRect(Dc& dc, const RECT& rect) {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  auto dot = [&](int x, int y) {
    const COLORREF under = dc.GetPixel(x, y);
    // A pixel that cannot be read is treated as window-coloured.
    const COLORREF base = under == CLR_INVALID ? window : under;
    (void)dc.SetPixel(x, y, base ^ 0xFFFFFF);
  };
  for (LONG x = rect.left; x < rect.right; x += 2) {
    dot(x, rect.top);
    dot(x, rect.bottom - 1);
  }
  for (LONG y = rect.top; y < rect.bottom; y += 2) {
    dot(rect.left, y);
    dot(rect.right - 1, y);
  }
}

// ---- CListBox: owner-drawn lines ----

bool CListBox::ownerDrawn() const {
  return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

void CListBox::DrawItem(DRAWITEMSTRUCT* draw) {
  // A list whose class draws nothing of its own shows the line's text.
  if (draw == nullptr || draw->hDC == nullptr || static_cast<int>(draw->itemID) >= GetCount()) return;
  drawPlainLine(draw, GetText(static_cast<int>(draw->itemID)));
}

void CListBox::MeasureItem(MEASUREITEMSTRUCT*) {}

// Asks the object for a line's size and stores it on the item, where the delegate's sizeHint finds
// it. A fixed-height list measures once and reuses that height for later lines; a variable list
// measures each line.
void CListBox::measureLine(int index) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || index < 0 || index >= list->count()) return;
  // A negative fixedHeight_ means that no height is known yet.
  if ((GetStyle() & LBS_OWNERDRAWVARIABLE) == 0 && fixedHeight_ >= 0) {
    list->item(index)->setSizeHint(QSize(list->viewport()->width(), fixedHeight_));
    return;
  }
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
  // In a fixed list the measurement speaks for every line, so the object is asked about item 0
  // whichever line came first.
  measure.itemID = (GetStyle() & LBS_OWNERDRAWVARIABLE) ? static_cast<UINT>(index) : 0;
  measure.itemWidth = static_cast<UINT>(list->viewport()->width());
  measure.itemHeight = static_cast<UINT>(FontLineHeight(GetFont()));
  measure.itemData = GetItemData(index);
  MeasureItem(&measure);
  const int height = std::max<int>(1, static_cast<int>(measure.itemHeight));
  if ((GetStyle() & LBS_OWNERDRAWVARIABLE) == 0) fixedHeight_ = height;
  list->item(index)->setSizeHint(QSize(static_cast<int>(measure.itemWidth), height));
  list->doItemsLayout();
}

int CListBox::GetItemHeight(int nIndex) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return static_cast<int>(LB_ERR);
  // An index outside the list asks for the common height: the fixed one if known, else that of the
  // first line, else the font's for an empty list.
  if (nIndex < 0 || nIndex >= list->count()) {
    if (fixedHeight_ >= 0) return fixedHeight_;
    return list->count() > 0 ? list->sizeHintForRow(0) : FontLineHeight(GetFont());
  }
  const QSize hint = list->item(nIndex)->sizeHint();
  return hint.isValid() && hint.height() > 0 ? hint.height() : list->sizeHintForRow(nIndex);
}

int CListBox::GetItemRect(int nIndex, RECT* lpRect) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || lpRect == nullptr || nIndex < 0 || nIndex >= list->count())
    return static_cast<int>(LB_ERR);
  // Pending layout work is done first; without it the rectangle could still reflect sizes from
  // before the last change.
  list->doItemsLayout();
  const QRect r = list->visualItemRect(list->item(nIndex));
  *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return 0;
}

int CListBox::lineAt(POINT point) const {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr) return -1;
  QListWidgetItem* item = list->itemAt(QPoint(point.x, point.y));
  // -1 when the point is on no line, for instance below the last one.
  return item != nullptr ? list->row(item) : -1;
}

void CListBox::redrawLine(int index) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || index < 0 || index >= list->count()) return;
  // Only marks the line's area for repainting; DrawItem runs later, when Qt paints it through the
  // delegate.
  list->viewport()->update(list->visualItemRect(list->item(index)));
}

void CListBox::moveSelectionByKey(UINT key) {
  auto* list = widgetAs<QListWidget>(m_impl.get());
  if (list == nullptr || list->count() == 0 || multiple()) return;
  const int last = list->count() - 1;
  const int current = std::max(GetCurSel(), 0);
  int page = 1;
  // Counts how many lines from the current one fit the viewport. At 20 per line and a viewport of
  // 100, five lines fill it exactly, the sixth brings the sum to 120 and stops the loop with page
  // at 6, and the step below becomes 5.
  for (int height = 0, row = current; row <= last; ++row, ++page) {
    height += GetItemHeight(row);
    if (height > list->viewport()->height()) break;
  }
  // A line taller than the viewport would leave a step of 0, so at least one line is moved.
  page = std::max(page - 1, 1);
  int target = current;
  switch (key) {
    case VK_UP:
      target = current - 1;
      break;
    case VK_DOWN:
      target = current + 1;
      break;
    case VK_PRIOR:
      target = current - page;
      break;
    case VK_NEXT:
      target = current + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = last;
      break;
    default:
      return;
  }
  target = std::clamp(target, 0, last);
  // At either end of the list the target equals the selection, and the parent gets no notice of a
  // change that did not happen.
  if (target == GetCurSel()) return;
  (void)SetCurSel(target);
  // Sent after SetCurSel, so a parent that asks for the selection while handling the notice reads
  // the new line.
  if (GetStyle() & LBS_NOTIFY) notifyParent(this, LBN_SELCHANGE);
}

}  // namespace pal
