/*
 * Runs a Qt tree widget as a multiple-selection tree control whose selection is decided by its own
 * handlers instead of by Qt. createNativeWindow switches Qt's selection off and installs an event
 * filter that turns mouse, key, focus and tip events into calls of the owner's virtual handlers.
 * The default mouse and key handlers lead to SelectWithKeys, which updates the selected items, the
 * anchor and the caret together. A press on a selected item is held in pendingClick_ and
 * clickedItem_ until the release handler settles it. Handles are item pointers in another type, so
 * a handle is usable only while its item exists.
 */
#include "pal/qt_wnd/multi_tree.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "pal/gdi/dc.h"
#include "pal/qt_wnd/qt_impl.h"

IMPLEMENT_DYNAMIC(CMultiTreeCtrl, CTreeCtrl)

namespace {

// The TVI_ constants are markers, not addresses. They become null here, so that callers need a
// single null test before they touch the item.
QTreeWidgetItem* itemOf(HTREEITEM h) {
  return h == nullptr || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST
             ? nullptr
             : reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM handleOf(QTreeWidgetItem* item) {
  return reinterpret_cast<HTREEITEM>(item);
}

// Null when the window has no implementation object yet, or when its widget is gone or is not a
// tree. The methods below test for this instead of requiring a native window.
QTreeWidget* treeOf(const CWnd* wnd) {
  return wnd != nullptr && wnd->impl() != nullptr ? qobject_cast<QTreeWidget*>(wnd->impl()->widget.data())
                                                  : nullptr;
}

// Compares addresses and never reads through the item, so it may be given a pointer to an item
// that has since been deleted. It walks the tree until it finds a match.
bool stillInTree(QTreeWidget* tree, QTreeWidgetItem* item) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (*it == item) return true;
  return false;
}

UINT keyFlagsOf(Qt::KeyboardModifiers modifiers) {
  UINT flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// Item data role that marks an item with a look of its own; SetItemLook writes it and the delegate
// below reads it.
constexpr int kLookRole = Qt::UserRole + 7;

// An item whose owner set its look is painted in that look, selected or
// not: the style's own selection highlight does not cover it.
class ItemLookDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!index.data(kLookRole).toBool()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The option is const, so the selected bit is cleared in a copy. The base then paints the
    // item's own background and text colours, which the highlight would otherwise replace.
    QStyleOptionViewItem own(option);
    own.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, own, index);
  }
};

// Forwards the viewport's mouse and tip events and the tree's keys to the
// owner's handlers.
class MultiTreeHooks : public QObject {
 public:
  // The tree is the parent and deletes the filter with itself. The window handle is kept instead
  // of an object pointer and is looked up again for each event, so a vanished owner shows as null.
  MultiTreeHooks(HWND hwnd, QTreeWidget* tree) : QObject(tree), hwnd_(hwnd), tree_(tree) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* owner = dynamic_cast<CMultiTreeCtrl*>(CWnd::FromHandle(hwnd_));
    if (owner == nullptr || tree_ == nullptr) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        // The filter sits on both the tree and its viewport. Mouse points are taken from the
        // viewport because itemAt and visualItemRect work in its coordinates.
        if (watched != tree_->viewport()) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        UINT where = 0;
        (void)owner->HitTest(CPoint(at.x(), at.y()), &where);
        if (where == TVHT_ONITEMBUTTON) return false;  // the control expands or collapses
        tree_->setFocus();
        const UINT flags = keyFlagsOf(mouse->modifiers());
        if (mouse->button() == Qt::LeftButton)
          owner->OnTreeLButtonDown(flags, CPoint(at.x(), at.y()));
        else if (mouse->button() == Qt::RightButton)
          owner->OnTreeRButtonDown(flags, CPoint(at.x(), at.y()));
        // Consumed whatever the button was, so that Qt's own press handling does not move the
        // current item after the owner has decided.
        return true;
      }
      case QEvent::MouseButtonRelease: {
        if (watched != tree_->viewport()) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton)
          owner->OnTreeLButtonUp(keyFlagsOf(mouse->modifiers()), CPoint(at.x(), at.y()));
        return true;
      }
      case QEvent::ToolTip: {
        if (watched != tree_->viewport()) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QTreeWidgetItem* item = tree_->itemAt(help->pos());
        const std::string tip = item != nullptr ? owner->GetInfoTip(handleOf(item), 260) : std::string();
        if (tip.empty())
          QToolTip::hideText();
        else
          QToolTip::showText(help->globalPos(), QString::fromStdString(tip), tree_->viewport());
        return true;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (watched == tree_) owner->OnTreeFocusChanged(event->type() == QEvent::FocusIn);
        // The owner is only told of the focus change; Qt still has to handle the event itself.
        return false;
      case QEvent::KeyPress: {
        if (watched != tree_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        UINT vk = 0;
        switch (key->key()) {
          // The modifier keys are passed on by themselves too. The base handler answers false for
          // them, but a derived tree can react to them.
          case Qt::Key_Shift:
            vk = VK_SHIFT;
            break;
          case Qt::Key_Control:
            vk = VK_CONTROL;
            break;
          case Qt::Key_Left:
            vk = VK_LEFT;
            break;
          case Qt::Key_Up:
            vk = VK_UP;
            break;
          case Qt::Key_Right:
            vk = VK_RIGHT;
            break;
          case Qt::Key_Down:
            vk = VK_DOWN;
            break;
          case Qt::Key_PageUp:
            vk = VK_PRIOR;
            break;
          case Qt::Key_PageDown:
            vk = VK_NEXT;
            break;
          default:
            // Any other key goes straight to Qt, without the owner hearing of it.
            return false;
        }
        // The owner's answer decides: true consumes the key, false leaves it to Qt's own handling.
        return owner->OnTreeKeyDown(vk, keyFlagsOf(key->modifiers()));
      }
      default:
        return false;
    }
  }

 private:
  HWND hwnd_;
  QPointer<QTreeWidget> tree_;
};

}  // namespace

void CMultiTreeCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  // The base has to run first, because it creates the widget and the handle used below.
  CTreeCtrl::createNativeWindow(cs, parent);
  QTreeWidget* tree = treeOf(this);
  if (tree == nullptr) return;
  // This stops Qt from changing the selection on user input; setSelected on an item still works,
  // and SetItemSelected relies on that.
  tree->setSelectionMode(QAbstractItemView::NoSelection);
  tree->setItemDelegate(new ItemLookDelegate(tree));
  auto* hooks = new MultiTreeHooks(m_hWnd, tree);
  tree->installEventFilter(hooks);
  tree->viewport()->installEventFilter(hooks);
  const HWND hwnd = m_hWnd;
  // The owner hears of an expansion after the control's own handling has
  // ended, so that it may replace the item.
  auto notify = [hwnd, tree](QTreeWidgetItem* item, UINT action) {
    // The call is queued, so the tree or the item may be gone when it runs. The guard covers the
    // tree, stillInTree covers the item, and the owner is looked up afresh.
    QPointer<QTreeWidget> guard(tree);
    QMetaObject::invokeMethod(
        tree,
        [hwnd, guard, item, action] {
          auto* owner = dynamic_cast<CMultiTreeCtrl*>(CWnd::FromHandle(hwnd));
          if (owner != nullptr && guard != nullptr && stillInTree(guard, item))
            owner->OnTreeItemExpanded(handleOf(item), action);
        },
        Qt::QueuedConnection);
  };
  QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                   [notify](QTreeWidgetItem* item) { notify(item, TVE_EXPAND); });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                   [notify](QTreeWidgetItem* item) { notify(item, TVE_COLLAPSE); });
}

BOOL CMultiTreeCtrl::SetItemSelected(HTREEITEM item, BOOL selected) {
  QTreeWidgetItem* it = itemOf(item);
  if (it == nullptr) return FALSE;
  it->setSelected(selected != FALSE);
  return TRUE;
}

BOOL CMultiTreeCtrl::IsItemSelected(HTREEITEM item) const {
  QTreeWidgetItem* it = itemOf(item);
  return it != nullptr && it->isSelected() ? TRUE : FALSE;
}

void CMultiTreeCtrl::DeselectAllItems() {
  if (QTreeWidget* tree = treeOf(this))
    for (QTreeWidgetItemIterator it(tree); *it; ++it) (*it)->setSelected(false);
}

HTREEITEM CMultiTreeCtrl::GetCaretItem() const {
  QTreeWidget* tree = treeOf(this);
  return tree != nullptr ? handleOf(tree->currentItem()) : nullptr;
}

void CMultiTreeCtrl::SetCaretItem(HTREEITEM item) {
  QTreeWidget* tree = treeOf(this);
  if (tree == nullptr) return;
  // NoUpdate moves the current item without touching the selection, so the caret can rest on an
  // unselected item.
  if (QTreeWidgetItem* it = itemOf(item))
    tree->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
  else
    tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
}

HTREEITEM CMultiTreeCtrl::GetFirstVisibleItem() const {
  QTreeWidget* tree = treeOf(this);
  if (tree == nullptr || tree->topLevelItemCount() == 0) return nullptr;
  // The item at the viewport's top left corner, so the result follows scrolling. If no item is
  // found there, the first top-level item stands in.
  QTreeWidgetItem* item = tree->itemAt(0, 0);
  return handleOf(item != nullptr ? item : tree->topLevelItem(0));
}

HTREEITEM CMultiTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
  QTreeWidget* tree = treeOf(this);
  QTreeWidgetItem* it = itemOf(item);
  return tree != nullptr && it != nullptr ? handleOf(tree->itemBelow(it)) : nullptr;
}

HTREEITEM CMultiTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
  QTreeWidget* tree = treeOf(this);
  QTreeWidgetItem* it = itemOf(item);
  return tree != nullptr && it != nullptr ? handleOf(tree->itemAbove(it)) : nullptr;
}

HTREEITEM CMultiTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  if (flags != nullptr) *flags = TVHT_NOWHERE;
  QTreeWidget* tree = treeOf(this);
  if (tree == nullptr) return nullptr;
  QTreeWidgetItem* item = tree->itemAt(point.x, point.y);
  if (item == nullptr) return nullptr;
  // The row's rectangle starts to the right of the indentation, so a point left of it counts as
  // the button. With left 40, an icon 16 wide and text 50 wide, textRight is 40 + 20 + 50 + 8 =
  // 118: x 39 is the button, 118 the item, 119 the space to its right.
  const QRect row = tree->visualItemRect(item);
  const QFontMetrics metrics(item->font(0));
  const int iconWidth = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
  const int textRight = row.left() + iconWidth + metrics.horizontalAdvance(item->text(0)) + 8;
  UINT where = TVHT_ONITEM;
  if (point.x < row.left())
    where = TVHT_ONITEMBUTTON;
  else if (point.x > textRight)
    where = TVHT_ONITEMRIGHT;
  if (flags != nullptr) *flags = where;
  return handleOf(item);
}

BOOL CMultiTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
  QTreeWidget* tree = treeOf(this);
  QTreeWidgetItem* it = itemOf(item);
  if (tree == nullptr || it == nullptr || rect == nullptr) return FALSE;
  QRect row = tree->visualItemRect(it);
  // An item without a row on display, such as one below a collapsed parent, has no valid
  // rectangle.
  if (!row.isValid()) return FALSE;
  if (textOnly) {
    const int iconWidth = it->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
    row.setLeft(row.left() + iconWidth);
    // setWidth keeps the left edge just set. A row at 40 with a 16 pixel icon and text 50 wide
    // gives left 60 and width 56, so the RECT ends at 116, one past the last pixel.
    row.setWidth(QFontMetrics(it->font(0)).horizontalAdvance(it->text(0)) + 6);
  }
  *rect = RECT{row.left(), row.top(), row.right() + 1, row.bottom() + 1};
  return TRUE;
}

void CMultiTreeCtrl::SetItemAlwaysExpandable(HTREEITEM item) {
  if (QTreeWidgetItem* it = itemOf(item)) it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void CMultiTreeCtrl::SetItemLook(HTREEITEM item, COLORREF background, COLORREF text, bool italic) {
  QTreeWidgetItem* it = itemOf(item);
  if (it == nullptr) return;
  // A COLORREF holds red in its lowest byte: 0x000080FF becomes red 255, green 128, blue 0.
  auto colour = [](COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  it->setData(0, Qt::BackgroundRole,
              background == CLR_INVALID ? QVariant() : QVariant(QBrush(colour(background))));
  it->setData(0, Qt::ForegroundRole, text == CLR_INVALID ? QVariant() : QVariant(QBrush(colour(text))));
  QFont font = it->font(0);
  font.setItalic(italic);
  it->setFont(0, font);
  // With both colours CLR_INVALID and no italic the mark is cleared, and the item shows the usual
  // selection highlight again.
  it->setData(0, kLookRole, background != CLR_INVALID || text != CLR_INVALID || italic);
}

void CMultiTreeCtrl::SelectWithKeys(HTREEITEM item, UINT keyFlags) {
  if (item == nullptr) return;
  // When Shift acts as Ctrl it counts as Ctrl here and is masked out of the range test below, so
  // the range branch cannot be reached.
  const bool ctrl = (keyFlags & MK_CONTROL) != 0 || (shiftAsCtrl_ && (keyFlags & MK_SHIFT) != 0);
  const bool shift = !shiftAsCtrl_ && (keyFlags & MK_SHIFT) != 0;
  if (ctrl) {
    SetItemSelected(item, !IsItemSelected(item));
    anchor_ = item;
  } else if (shift && anchor_ != nullptr) {
    // The anchor is left alone in this branch, so a second Shift+click measures its range from the
    // same item.
    DeselectAllItems();
    // The visible items from the anchor to the item, whichever comes first.
    HTREEITEM a = anchor_;
    // Turned on at the first end met and off at the second, and both ends are selected. With rows
    // A to E, anchor D and item B, the walk selects B, C and D. When both ends are the same item,
    // that one is selected and the walk stops.
    bool on = false;
    for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h)) {
      const bool end = h == a || h == item;
      if (end || on) SetItemSelected(h, TRUE);
      if (end && (a != item)) on = !on;
      if (end && a == item) break;
    }
  } else {
    DeselectAllItems();
    SetItemSelected(item, TRUE);
    anchor_ = item;
  }
  SetCaretItem(item);
}

void CMultiTreeCtrl::OnTreeLButtonDown(UINT keyFlags, CPoint point) {
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  // The button and the space right of the text share no bits with TVHT_ONITEM, so a press there
  // clicks no item and leaves the selection as it is.
  clickedItem_ = (where & TVHT_ONITEM) != 0 ? item : nullptr;
  pendingClick_ = false;
  if (clickedItem_ == nullptr) return;
  // A click on a selected item may start a drag: it is decided on release.
  if (IsItemSelected(clickedItem_)) {
    pendingClick_ = true;
    // The caret moves at once, while the selection stays whole in case the press starts a drag of
    // several items.
    SetCaretItem(clickedItem_);
    return;
  }
  SelectWithKeys(clickedItem_, keyFlags);
}

void CMultiTreeCtrl::OnTreeLButtonUp(UINT keyFlags, CPoint) {
  // The keys held at the release, not those at the press, decide what the click does.
  if (pendingClick_ && clickedItem_ != nullptr) SelectWithKeys(clickedItem_, keyFlags);
  pendingClick_ = false;
  clickedItem_ = nullptr;
}

// Finds the next caret item and selects it through SelectWithKeys. Left and Right first collapse
// or expand the caret item, and move to the parent or first child when there is nothing to
// collapse or expand.
bool CMultiTreeCtrl::OnTreeKeyDown(UINT key, UINT keyFlags) {
  HTREEITEM caret = GetCaretItem();
  HTREEITEM next = nullptr;
  switch (key) {
    case VK_DOWN:
      next = caret != nullptr ? GetNextVisibleItem(caret) : GetFirstVisibleItem();
      break;
    case VK_UP:
      next = caret != nullptr ? GetPrevVisibleItem(caret) : GetFirstVisibleItem();
      break;
    case VK_LEFT:
      if (caret != nullptr && IsExpanded(caret))
        Expand(caret, TVE_COLLAPSE);
      else if (caret != nullptr)
        next = GetParentItem(caret);
      break;
    case VK_RIGHT:
      if (caret != nullptr && !IsExpanded(caret))
        Expand(caret, TVE_EXPAND);
      else if (caret != nullptr)
        next = GetChildItem(caret);
      break;
    case VK_NEXT:
    case VK_PRIOR:
      next = caret;
      // A page is up to ten visible items. With four items below the caret, VK_NEXT stops on the
      // fourth instead of giving up.
      for (int i = 0; i < 10 && next != nullptr; ++i) {
        HTREEITEM step = key == VK_NEXT ? GetNextVisibleItem(next) : GetPrevVisibleItem(next);
        if (step == nullptr) break;
        next = step;
      }
      break;
    default:
      return false;
  }
  if (next != nullptr && next != caret) {
    // Only Shift is passed on, so an arrow with Ctrl selects the new item alone instead of
    // toggling it. When Shift acts as Ctrl, Shift is dropped as well.
    if (!shiftAsCtrl_ && (keyFlags & MK_SHIFT) != 0)
      SelectWithKeys(next, MK_SHIFT);
    else
      SelectWithKeys(next, 0);
  }
  // A known key counts as handled even when the caret stays put, so Qt does not make a move of its
  // own.
  return true;
}
