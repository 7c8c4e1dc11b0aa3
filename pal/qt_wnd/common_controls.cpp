/*
 * Backs the list, tree, tab, rich edit and tool tip controls with Qt widgets. Each
 * createNativeWindow builds the widget and stores it in m_impl; methods that need the widget fetch
 * it from there and return a failure or empty value when it is missing. Qt signals become
 * notifications to the parent, with the control looked up again by window handle. In the list,
 * tree and tab controls, programChange_ is raised around changes made by code, so that selection
 * signals they cause are not reported as the user's. Item data and image numbers live inside the
 * Qt items.
 */
#include "pal/qt_wnd/common_controls.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

// IMPLEMENT_DYNAMIC leaves the creator null, so CreateObject on these class records returns null,
// while IsKindOf and DYNAMIC_DOWNCAST still work.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

QWidget* parentClient(CWnd* parent) { return parent && parent->impl() ? parent->impl()->client.data() : nullptr; }
QString qtext(const std::string& s) { return QString::fromStdString(s); }


// Both roles are kept in column 0 of an item, so the values move and die with the item and need no
// table beside it.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

// ---- CListCtrl ----

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "SysListView32", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CListCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* tree = new QTreeWidget(parentClient(parent));
  tree->setRootIsDecorated(false);
  // A QTreeWidget starts with one column. Setting zero lets GetColumnCount report just the columns
  // added through InsertColumn.
  tree->setColumnCount(0);
  tree->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
  tree->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setFocusPolicy(Qt::StrongFocus);
  // The lambdas hold the handle rather than this pointer. The control is looked up at each signal,
  // and a signal that finds no CListCtrl is dropped. Naming the tree as context ends the
  // connection when the widget is destroyed.
  const HWND hwnd = m_hWnd;
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [hwnd] {
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(hwnd));
    // Selection changes made by SetItemState, DeleteItem and the like are filtered here; a double
    // click needs no such filter, since it comes from the user.
    if (list != nullptr && !list->programChange_) (void)notifyParentWith(list, LVN_ITEMCHANGED);
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [hwnd] {
    if (auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(hwnd))) (void)notifyParentWith(list, NM_DBLCLK);
  });
  m_impl->widget = tree;
  m_impl->client = tree;
  bindControlWidget(this, tree);
}

int CListCtrl::InsertColumn(int nCol, const std::string& heading, int, int nWidth) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return -1;
  QStringList labels;
  // The present headings are gathered first because setHeaderLabels writes the whole row: with A
  // and C, inserting B at 1 writes A, B, C. The index is clamped, so 9 with two columns becomes 2,
  // and the returned value is the place really used.
  for (int i = 0; i < tree->columnCount(); ++i) labels << tree->headerItem()->text(i);
  const int at = std::clamp(nCol, 0, static_cast<int>(labels.size()));
  labels.insert(at, qtext(heading));
  tree->setColumnCount(static_cast<int>(labels.size()));
  tree->setHeaderLabels(labels);
  // A negative width leaves the column at Qt's default width.
  if (nWidth >= 0) tree->setColumnWidth(at, nWidth);
  return at;
}

int CListCtrl::GetColumnCount() const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  return tree ? tree->columnCount() : 0;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr || nCol < 0 || nCol >= tree->columnCount()) return FALSE;
  QStringList labels;
  for (int i = 0; i < tree->columnCount(); ++i)
    if (i != nCol) labels << tree->headerItem()->text(i);
  tree->setColumnCount(static_cast<int>(labels.size()));
  tree->setHeaderLabels(labels);
  return TRUE;
}

int CListCtrl::InsertItem(int nItem, const std::string& text) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return -1;
  // With 3 rows, an index of 10 becomes 3 and appends, while -4 becomes 0. Callers should go on
  // with the returned row, not the one they asked for.
  const int at = std::clamp(nItem, 0, tree->topLevelItemCount());
  auto* item = new QTreeWidgetItem(QStringList{qtext(text)});
  // Gives a new row an explicit data value of 0, which GetItemData returns until SetItemData is
  // called.
  item->setData(0, kDataRole, QVariant::fromValue<quintptr>(0));
  programChange_ = true;
  tree->insertTopLevelItem(at, item);
  programChange_ = false;
  return at;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const std::string& text) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  // topLevelItem gives null for a row below zero or past the end, so the null test below is also
  // the range check. The other row methods rely on the same behaviour.
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  if (item == nullptr || nSubItem < 0) return FALSE;
  item->setText(nSubItem, qtext(text));
  return TRUE;
}

BOOL CListCtrl::SetItemBkColor(int nItem, COLORREF colour) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  if (item == nullptr) return FALSE;
  // Paints the whole row, and column 0 even when no column exists yet, because GetItemBkColor
  // reads the colour from there. CLR_DEFAULT stores an empty brush, which removes an earlier
  // colour.
  for (int column = 0; column < std::max(1, tree->columnCount()); ++column)
    item->setBackground(column, colour == CLR_DEFAULT
                                    ? QBrush()
                                    : QBrush(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour))));
  return TRUE;
}

COLORREF CListCtrl::GetItemBkColor(int nItem) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  // An empty brush has the style NoBrush, so a row never painted and a row reset with CLR_DEFAULT
  // both answer CLR_DEFAULT.
  if (item == nullptr || item->background(0).style() == Qt::NoBrush) return CLR_DEFAULT;
  const QColor c = item->background(0).color();
  return RGB(c.red(), c.green(), c.blue());
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  return item && nSubItem >= 0 ? item->text(nSubItem).toStdString() : std::string();
}

int CListCtrl::GetItemCount() const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  return tree ? tree->topLevelItemCount() : 0;
}

BOOL CListCtrl::DeleteItem(int nItem) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr || nItem < 0 || nItem >= tree->topLevelItemCount()) return FALSE;
  // Removing a selected row changes the selection, and the flag keeps that from the parent. It is
  // a plain bool, not a counter: a nested call that also sets it would clear it before the outer
  // change is done.
  programChange_ = true;
  // takeTopLevelItem only detaches the row and passes ownership to the caller, so the delete is
  // what frees it.
  delete tree->takeTopLevelItem(nItem);
  programChange_ = false;
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return FALSE;
  programChange_ = true;
  tree->clear();
  programChange_ = false;
  return TRUE;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return -1;
  // The search starts after nItem, so -1 begins at row 0. With rows 1 and 4 selected and
  // LVNI_SELECTED given, feeding each result back yields 1, then 4, then -1. Without that flag the
  // next row is the answer.
  for (int i = nItem + 1; i < tree->topLevelItemCount(); ++i)
    if (!(nFlags & LVNI_SELECTED) || tree->topLevelItem(i)->isSelected()) return i;
  return -1;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  if (item == nullptr) return FALSE;
  programChange_ = true;
  // nMask says which bits to change and nState gives their values: LVIS_SELECTED in the mask with
  // a state of 0 deselects the row, and a bit absent from the mask is left alone.
  if (nMask & LVIS_SELECTED) item->setSelected((nState & LVIS_SELECTED) != 0);
  // NoUpdate moves the focus without touching the selection; the plain setCurrentItem would select
  // the row as well.
  if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED)) tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  programChange_ = false;
  return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  if (item == nullptr) return 0;
  UINT state = 0;
  if (item->isSelected()) state |= LVIS_SELECTED;
  if (tree->currentItem() == item) state |= LVIS_FOCUSED;
  return state & nMask;
}

int CListCtrl::GetSelectedCount() const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  return tree ? static_cast<int>(tree->selectedItems().size()) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  if (item == nullptr) return FALSE;
  item->setData(0, kDataRole, QVariant::fromValue<quintptr>(dwData));
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  // A missing row also gives 0, so a result of 0 does not prove that the row exists.
  return item ? item->data(0, kDataRole).value<quintptr>() : 0;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
  if (item == nullptr) return FALSE;
  // The default scroll hint moves the view only as far as needed, so a row already in sight stays
  // where it is. The second argument is not used.
  tree->scrollToItem(item);
  return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr || nCol < 0 || nCol >= tree->columnCount()) return FALSE;
  tree->setColumnWidth(nCol, cx);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr || nCol < 0 || nCol >= tree->columnCount()) return 0;
  return tree->columnWidth(nCol);
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  if (info == nullptr) return -1;
  // The outputs are set to a miss first, so that the early returns below leave no stale row or
  // column in the caller's record.
  info->iItem = -1;
  info->iSubItem = -1;
  info->flags = LVHT_NOWHERE;
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return -1;
  // The point is relative to the whole widget, header included, while itemAt wants viewport
  // coordinates. With a header 24 pixels high and no frame, y 30 becomes 6, and y 10 becomes -14,
  // which the next test rejects.
  const QPoint at = tree->viewport()->mapFrom(tree, QPoint(info->pt.x, info->pt.y));
  if (!tree->viewport()->rect().contains(at)) return -1;
  QTreeWidgetItem* row = tree->itemAt(at);
  // The logical index is the column number that SetItemText and GetItemText use, whatever the
  // scroll position.
  const int column = tree->header()->logicalIndexAt(at.x());
  if (row == nullptr || column < 0) return -1;
  info->iItem = tree->indexOfTopLevelItem(row);
  info->iSubItem = column;
  info->flags = LVHT_ONITEMLABEL;
  return info->iItem;
}

int CListCtrl::HitTest(POINT point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  int row = -1;
  if (tree != nullptr) {
    // The same mapping as in SubItemHitTest, so a point on the header is not taken for the first
    // row.
    const QPoint at = tree->viewport()->mapFrom(tree, QPoint(point.x, point.y));
    if (QTreeWidgetItem* item = tree->viewport()->rect().contains(at) ? tree->itemAt(at) : nullptr)
      row = tree->indexOfTopLevelItem(item);
  }
  // The caller may pass null when only the row matters.
  if (flags != nullptr) *flags = row >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  return row;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  const DWORD old = extendedStyle_;
  // The new value replaces the whole set and is not merged with it. To add one bit, a caller must
  // combine it with the styles already set. LVS_EX_GRIDLINES is the one bit that changes the
  // widget here.
  extendedStyle_ = dwNewStyle;
  if (auto* tree = widgetAs<QTreeWidget>(m_impl.get())) {
    tree->setAlternatingRowColors(false);
    tree->setStyleSheet((dwNewStyle & LVS_EX_GRIDLINES) ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }")
                                                        : QString());
  }
  return old;
}

// ---- CTreeCtrl ----

namespace {
// A tree handle is simply the item's address. It stays valid while the item lives, so handles kept
// by a caller must be dropped once the item or one of its ancestors is deleted.
QTreeWidgetItem* itemOf(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM handleOf(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
// The TVI_ markers and null are not addresses of items, so they must be sifted out with this test
// before itemOf's result is dereferenced.
bool special(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == nullptr; }
}  // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "SysTreeView32", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CTreeCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const DWORD style = static_cast<DWORD>(cs.style);
  auto* tree = new QTreeWidget(parentClient(parent));
  tree->setColumnCount(1);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
  tree->setFocusPolicy(Qt::StrongFocus);
  const HWND hwnd = m_hWnd;
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [hwnd] {
    auto* owner = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(hwnd));
    // SelectItem, InsertItem and the delete methods raise the flag, so TVN_SELCHANGED is not sent
    // for the changes they make.
    if (owner != nullptr && !owner->programChange_) (void)notifyParentWith(owner, TVN_SELCHANGED);
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [hwnd] {
    if (auto* owner = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(hwnd))) (void)notifyParentWith(owner, NM_DBLCLK);
  });
  m_impl->widget = tree;
  m_impl->client = tree;
  bindControlWidget(this, tree);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return nullptr;
  auto* item = new QTreeWidgetItem(QStringList{qtext(text)});
  item->setData(0, kDataRole, QVariant::fromValue<quintptr>(0));
  // Qt draws a check box only for an item that has a check state, so each new item needs one set
  // at once.
  if (GetStyle() & TVS_CHECKBOXES) item->setCheckState(0, Qt::Unchecked);
  // A marker or null as the parent means the top level.
  QTreeWidgetItem* parentItem = special(hParent) ? nullptr : itemOf(hParent);
  const int count = parentItem ? parentItem->childCount() : tree->topLevelItemCount();
  // The end is the default place, used for TVI_LAST and null. With children a, b and c, inserting
  // after a gives index 1. A sibling that is not found under this parent looks up as -1, and the
  // item goes to the end.
  int at = count;
  if (hInsertAfter == TVI_FIRST) at = 0;
  else if (!special(hInsertAfter)) {
    const int after = parentItem ? parentItem->indexOfChild(itemOf(hInsertAfter)) : tree->indexOfTopLevelItem(itemOf(hInsertAfter));
    if (after >= 0) at = after + 1;
  }
  programChange_ = true;
  if (parentItem) parentItem->insertChild(at, item);
  else tree->insertTopLevelItem(at, item);
  programChange_ = false;
  return handleOf(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  if (hItem == TVI_ROOT) return DeleteAllItems();
  QTreeWidgetItem* item = special(hItem) ? nullptr : itemOf(hItem);
  if (item == nullptr) return FALSE;
  programChange_ = true;
  // The QTreeWidgetItem destructor takes the item out of its parent or tree and deletes its
  // children too, so handles to the whole branch become invalid.
  delete item;
  programChange_ = false;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return FALSE;
  programChange_ = true;
  tree->clear();
  programChange_ = false;
  return TRUE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  return special(hItem) ? std::string() : itemOf(hItem)->text(0).toStdString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const std::string& text) {
  if (special(hItem)) return FALSE;
  itemOf(hItem)->setText(0, qtext(text));
  return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  if (special(hItem)) return FALSE;
  itemOf(hItem)->setData(0, kDataRole, QVariant::fromValue<quintptr>(dwData));
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  return special(hItem) ? 0 : itemOf(hItem)->data(0, kDataRole).value<quintptr>();
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  return tree && tree->topLevelItemCount() > 0 ? handleOf(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
  // A top-level item has no parent item, so the answer for it is null, not TVI_ROOT.
  return special(hItem) ? nullptr : handleOf(itemOf(hItem)->parent());
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
  // Null counts as the root here, so a walk can start from null, go down with this method and
  // across with GetNextSiblingItem.
  if (hItem == TVI_ROOT || hItem == nullptr) return GetRootItem();
  QTreeWidgetItem* item = itemOf(hItem);
  return item->childCount() > 0 ? handleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr || special(hItem)) return nullptr;
  QTreeWidgetItem* item = itemOf(hItem);
  // Top-level items have no parent item to ask, so their siblings are found through the tree
  // itself below. In both cases the last sibling gives null.
  if (QTreeWidgetItem* parentItem = item->parent()) {
    const int at = parentItem->indexOfChild(item) + 1;
    return at < parentItem->childCount() ? handleOf(parentItem->child(at)) : nullptr;
  }
  const int at = tree->indexOfTopLevelItem(item) + 1;
  return at < tree->topLevelItemCount() ? handleOf(tree->topLevelItem(at)) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return nullptr;
  // Reads the selection and not Qt's current item, since the current item can remain after the
  // selection is cleared, as it does after SelectItem with null.
  const QList<QTreeWidgetItem*> selected = tree->selectedItems();
  return selected.isEmpty() ? nullptr : handleOf(selected.front());
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return FALSE;
  programChange_ = true;
  // Clearing first means that null or a marker just removes the selection, and the call still
  // returns TRUE.
  tree->clearSelection();
  if (!special(hItem)) {
    tree->setCurrentItem(itemOf(hItem));
    itemOf(hItem)->setSelected(true);
  }
  programChange_ = false;
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  if (special(hItem)) return FALSE;
  QTreeWidgetItem* item = itemOf(hItem);
  // TVE_TOGGLE opens a closed item and closes an open one; a code other than these two collapses
  // it.
  const bool expand = nCode == TVE_EXPAND || (nCode == TVE_TOGGLE && !item->isExpanded());
  item->setExpanded(expand);
  return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  return !special(hItem) && itemOf(hItem)->childCount() > 0 ? TRUE : FALSE;
}

UINT CTreeCtrl::GetCount() const {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return 0;
  UINT count = 0;
  // The iterator visits items at every level, including those inside collapsed branches.
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) ++count;
  return count;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
  // An item without a check state reads as unchecked, so the answer is FALSE and not an error.
  return !special(hItem) && itemOf(hItem)->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
  if (special(hItem)) return FALSE;
  itemOf(hItem)->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

BOOL CTreeCtrl::IsExpanded(HTREEITEM hItem) const { return !special(hItem) && itemOf(hItem)->isExpanded(); }

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr || special(hItem)) return FALSE;
  // Opens the ancestors from the parent upwards, so that the row can be seen. The item itself is
  // not expanded.
  for (QTreeWidgetItem* up = itemOf(hItem)->parent(); up != nullptr; up = up->parent()) up->setExpanded(true);
  tree->scrollToItem(itemOf(hItem));
  return TRUE;
}

BOOL CTreeCtrl::SetItemBold(HTREEITEM hItem, BOOL bold) {
  if (special(hItem)) return FALSE;
  // font returns a copy, so the changed font has to be set back. Starting from the present one
  // keeps its family and size.
  QFont font = itemOf(hItem)->font(0);
  font.setBold(bold != FALSE);
  itemOf(hItem)->setFont(0, font);
  return TRUE;
}

BOOL CTreeCtrl::IsItemBold(HTREEITEM hItem) const { return !special(hItem) && itemOf(hItem)->font(0).bold(); }

void CTreeCtrl::SetImageList(const std::vector<HICON>& icons) {
  // The new list must be in place before the loop, because SetItemImage takes its pictures from
  // images_. It is kept even when there is no widget.
  images_ = icons;
  auto* tree = widgetAs<QTreeWidget>(m_impl.get());
  if (tree == nullptr) return;
  // Items keep their indices; their pictures follow the new list.
  QTreeWidgetItemIterator it(tree);
  for (; *it != nullptr; ++it) (void)SetItemImage(handleOf(*it), GetItemImage(handleOf(*it)));
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage) {
  if (special(hItem)) return FALSE;
  QTreeWidgetItem* item = itemOf(hItem);
  // The number is stored even when it lies outside the list. An item with image 3 shows no picture
  // while the list holds two icons, and gets one when SetImageList later brings five.
  item->setData(0, kImageRole, nImage);
  if (nImage >= 0 && nImage < static_cast<int>(images_.size()))
    item->setIcon(0, QIcon(pixmapOfIcon(images_[static_cast<size_t>(nImage)])));
  else
    item->setIcon(0, QIcon());
  return TRUE;
}

int CTreeCtrl::GetItemImage(HTREEITEM hItem) const {
  if (special(hItem)) return -1;
  const QVariant image = itemOf(hItem)->data(0, kImageRole);
  // An item that was never given an image has no value under this role; -1 keeps it apart from
  // image 0.
  return image.isValid() ? image.toInt() : -1;
}

void CTreeCtrl::EnableRedraw(BOOL enable) {
  if (auto* tree = widgetAs<QTreeWidget>(m_impl.get())) {
    // Painting stays off until a call with a true value. The calls are not counted, so one such
    // call ends several earlier false ones.
    tree->setUpdatesEnabled(enable != FALSE);
    if (enable) tree->viewport()->update();
  }
}

// ---- CTabCtrl ----

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "SysTabControl32", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CTabCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  // The tab bar sits inside a plain box, and the box is both widget and client, so child windows
  // created on this control become the bar's neighbours and not its children.
  auto* box = new QWidget(parentClient(parent));
  auto* tabs = new QTabBar(box);
  // tabBarOf finds the bar by this name, so the two strings must stay the same.
  tabs->setObjectName("tabs");
  tabs->setShape((static_cast<DWORD>(cs.style) & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  tabs->setExpanding(false);
  tabs->setFocusPolicy(Qt::StrongFocus);
  const HWND hwnd = m_hWnd;
  QObject::connect(tabs, &QTabBar::currentChanged, tabs, [hwnd] {
    auto* owner = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(hwnd));
    if (owner != nullptr && !owner->programChange_) (void)notifyParentWith(owner, TCN_SELCHANGE);
  });
  m_impl->widget = box;
  m_impl->client = box;
  bindControlWidget(this, box);
}

namespace {
QTabBar* tabBarOf(const WndImpl* impl) {
  return impl && impl->widget ? impl->widget->findChild<QTabBar*>("tabs") : nullptr;
}
}  // namespace

int CTabCtrl::InsertItem(int nItem, const std::string& text) {
  QTabBar* tabs = tabBarOf(m_impl.get());
  if (tabs == nullptr) return -1;
  // Qt makes the first tab current as it is added, and without the flag the parent would be told
  // of a selection change.
  programChange_ = true;
  const int at = tabs->insertTab(std::clamp(nItem, 0, tabs->count()), qtext(text));
  // No layout manages the bar, so it is sized by hand. A bar that wants 180 pixels in a box of 300
  // gets 300; one that wants 400 gets 400.
  tabs->resize(std::max(tabs->sizeHint().width(), m_impl->widget->width()), tabs->sizeHint().height());
  programChange_ = false;
  return at;
}

BOOL CTabCtrl::DeleteItem(int nItem) {
  QTabBar* tabs = tabBarOf(m_impl.get());
  if (tabs == nullptr || nItem < 0 || nItem >= tabs->count()) return FALSE;
  // Removing the current tab makes Qt choose another one. The parent is not told, so the caller
  // should ask GetCurSel afterwards.
  programChange_ = true;
  tabs->removeTab(nItem);
  programChange_ = false;
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  QTabBar* tabs = tabBarOf(m_impl.get());
  if (tabs == nullptr) return FALSE;
  programChange_ = true;
  while (tabs->count() > 0) tabs->removeTab(0);
  programChange_ = false;
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  QTabBar* tabs = tabBarOf(m_impl.get());
  return tabs ? tabs->count() : 0;
}

int CTabCtrl::GetCurSel() const {
  QTabBar* tabs = tabBarOf(m_impl.get());
  return tabs ? tabs->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem) {
  QTabBar* tabs = tabBarOf(m_impl.get());
  if (tabs == nullptr || nItem < 0 || nItem >= tabs->count()) return -1;
  // Read before the change, because the method returns the previous tab. A bad index returns -1
  // and leaves the selection as it was.
  const int old = tabs->currentIndex();
  programChange_ = true;
  tabs->setCurrentIndex(nItem);
  programChange_ = false;
  return old;
}

void CTabCtrl::AdjustRect(BOOL bLarger, RECT* lpRect) const {
  QTabBar* tabs = tabBarOf(m_impl.get());
  if (lpRect == nullptr || tabs == nullptr) return;
  // Only the top edge moves, by the height of the bar. With a bar of 25 pixels, a control
  // rectangle with top 0 becomes a page area with top 25, and bLarger turns 25 back into 0.
  const int height = tabs->sizeHint().height();
  lpRect->top += bLarger ? -height : height;
}

// ---- CRichEditCtrl ----

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  return CreateEx(0, "RichEdit20W", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CRichEditCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  auto* text = new QTextEdit(parentClient(parent));
  // Pasted text loses its formatting, which keeps the content plain, as shownWindowText returns
  // it.
  text->setAcceptRichText(false);
  text->setReadOnly((static_cast<DWORD>(cs.style) & ES_READONLY) != 0);
  text->setFocusPolicy(Qt::StrongFocus);
  const HWND hwnd = m_hWnd;
  // This signal has no programChange_ filter: text set through showWindowText or ReplaceSel also
  // sends EN_CHANGE, so a parent that sets text in its handler must guard against recursion.
  QObject::connect(text, &QTextEdit::textChanged, text, [hwnd] {
    if (CWnd* owner = CWnd::FromHandle(hwnd)) notifyParent(owner, EN_CHANGE);
  });
  m_impl->widget = text;
  m_impl->client = text;
  bindControlWidget(this, text);
}

void CRichEditCtrl::showWindowText(const std::string& text) {
  if (auto* edit = widgetAs<QTextEdit>(m_impl.get())) edit->setPlainText(qtext(text));
}

std::string CRichEditCtrl::shownWindowText() const {
  auto* edit = widgetAs<QTextEdit>(m_impl.get());
  return edit ? edit->toPlainText().toStdString() : std::string();
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  auto* edit = widgetAs<QTextEdit>(m_impl.get());
  if (edit == nullptr) return;
  QTextCursor cursor = edit->textCursor();
  const int length = static_cast<int>(edit->toPlainText().size());
  // The first setPosition drops the anchor and the second drags the caret away from it. A negative
  // end stands for the end of the text, so 0 and -1 select everything, while 2 and 5 select the
  // characters 2 to 4.
  cursor.setPosition(std::clamp<int>(static_cast<int>(nStartChar), 0, length));
  cursor.setPosition(nEndChar < 0 ? length : std::clamp<int>(static_cast<int>(nEndChar), 0, length),
                     QTextCursor::KeepAnchor);
  // textCursor returned a copy, so the selection takes effect only once it is set back.
  edit->setTextCursor(cursor);
}

void CRichEditCtrl::ReplaceSel(const std::string& text, BOOL) {
  // Replaces the selected text, or inserts at the caret when nothing is selected. The second
  // argument is not used.
  if (auto* edit = widgetAs<QTextEdit>(m_impl.get())) edit->insertPlainText(qtext(text));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) {
  auto* edit = widgetAs<QTextEdit>(m_impl.get());
  if (edit == nullptr) return FALSE;
  edit->setReadOnly(bReadOnly != FALSE);
  return TRUE;
}

int CRichEditCtrl::GetLineCount() const {
  auto* edit = widgetAs<QTextEdit>(m_impl.get());
  // Counts paragraphs, so a long line wrapped on the screen is still one. Empty text counts as 1,
  // and 0 means that there is no widget.
  return edit ? std::max(1, edit->document()->blockCount()) : 0;
}

// ---- CToolTipCtrl ----

CToolTipCtrl::~CToolTipCtrl() {
  // The tips live on the tools' own widgets and would outlast this control. A handle that no
  // longer leads to a window is skipped.
  for (const Tool& tool : tools_)
    if (CWnd* w = CWnd::FromHandle(tool.window); w && w->impl() && w->impl()->widget) w->impl()->widget->setToolTip({});
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // The control stays hidden whatever style the caller passes, because the tips are shown by Qt.
  return CreateEx(0, "tooltips_class32", "", (dwStyle & ~WS_VISIBLE) | WS_POPUP, CRect(), pParentWnd, 0);
}

void CToolTipCtrl::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  (void)cs;
  // Nothing of its own shows: the tools' widgets carry the texts.
  auto* holder = new QWidget(parentClient(parent));
  holder->hide();
  m_impl->widget = holder;
  m_impl->client = holder;
}

void CToolTipCtrl::apply(const Tool& tool) const {
  CWnd* w = CWnd::FromHandle(tool.window);
  if (w == nullptr || w->impl() == nullptr || w->impl()->widget.isNull()) return;
  // While the control is inactive the widget gets no text, but the tool keeps its own, so Activate
  // can bring it back.
  QString text = active_ ? qtext(tool.text) : QString();
  std::string markup;
  // Text that tipMarkup accepts is used as it returns it, without the width limit. Other text is
  // escaped and put in a paragraph of the set width, where pre-wrap keeps its line breaks. The
  // width is filled in before the text, so a %1 within the tip is not taken for a placeholder.
  if (!text.isEmpty() && tipMarkup(tool.text, markup)) {
    text = qtext(markup);
  } else if (!text.isEmpty() && maxWidth_ > 0)
    text = QStringLiteral("<p style='white-space:pre-wrap; width:%1px'>%2</p>").arg(maxWidth_).arg(text.toHtmlEscaped());
  w->impl()->widget->setToolTip(text);
  // With -1, Qt works out the time from the length of the text.
  w->impl()->widget->setToolTipDuration(showTime_ > 0 ? showTime_ : -1);
}

void CToolTipCtrl::Activate(BOOL bActivate) {
  active_ = bActivate != FALSE;
  for (const Tool& tool : tools_) apply(tool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, const std::string& text, const RECT*, UINT_PTR) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  // A window has at most one entry in tools_: adding it again replaces its text. The rectangle and
  // the id are not used, so a tip covers the whole widget.
  for (Tool& tool : tools_)
    if (tool.window == pWnd->m_hWnd) {
      tool.text = text;
      apply(tool);
      return TRUE;
    }
  tools_.push_back(Tool{pWnd->m_hWnd, text});
  apply(tools_.back());
  return TRUE;
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* pWnd, UINT_PTR) {
  if (pWnd == nullptr) return;
  // A window that was never added is left alone; this method does not create a tool.
  for (Tool& tool : tools_)
    if (tool.window == pWnd->m_hWnd) {
      tool.text = text;
      apply(tool);
    }
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR) {
  if (pWnd == nullptr) return;
  for (auto it = tools_.begin(); it != tools_.end(); ++it)
    if (it->window == pWnd->m_hWnd) {
      // Applying a copy with its text cleared wipes the tip from the widget; erasing the entry
      // alone would leave it showing.
      Tool gone = *it;
      gone.text.clear();
      apply(gone);
      tools_.erase(it);
      // The erase invalidates the iterator, so the loop must end here.
      return;
    }
}

std::string CToolTipCtrl::GetText(CWnd* pWnd) const {
  // Gives the text as it was added, even while the control is inactive and whatever form apply
  // gave it on the widget.
  for (const Tool& tool : tools_)
    if (pWnd != nullptr && tool.window == pWnd->m_hWnd) return tool.text;
  return std::string();
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
  const int old = maxWidth_;
  maxWidth_ = iWidth;
  // The width is written into each tip's text, so the tips have to be built again. Zero or less
  // turns the limit off.
  for (const Tool& tool : tools_) apply(tool);
  return old;
}

}  // namespace pal
