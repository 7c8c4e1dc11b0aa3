// The multi-selection tree: clicks as the control receives them select one
// item, toggle with Ctrl (and with Shift when Shift acts as Ctrl) or take a
// range with Shift; a click on a selected item waits for the release; an
// expansion reaches the owner after the control's own handling.
#include "pal/qt_wnd/multi_tree.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>

#include "test_classes.h"

namespace wnd_test {
namespace {
namespace multi_tree_test {

class NotedTree : public CMultiTreeCtrl {
 public:
  void OnTreeItemExpanded(HTREEITEM item, UINT action) override { expanded.emplace_back(item, action); }
  std::vector<std::pair<HTREEITEM, UINT>> expanded;
};

struct MultiTree : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 280, 280), &host, 7));
    root = tree.InsertItem("root");
    for (const char* name : {"a", "b", "c", "d"}) items.push_back(tree.InsertItem(name, root));
    tree.Expand(root, TVE_EXPAND);
    pal_test::pump();
  }
  void TearDown() override {
    tree.DestroyWindow();
    host.DestroyWindow();
    pal_test::App::TearDown();
  }
  void click(HTREEITEM item, Qt::KeyboardModifiers keys) {
    RECT r{};
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    const QPointF at(r.left + 2, (r.top + r.bottom) / 2.0);
    QWidget* viewport = static_cast<QAbstractScrollArea*>(tree.nativeWidget())->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      keys);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, keys);
    QCoreApplication::sendEvent(viewport, &press);
    QCoreApplication::sendEvent(viewport, &release);
  }
  std::string selected() {
    std::string s;
    for (HTREEITEM h : items) s += tree.IsItemSelected(h) ? tree.GetItemText(h) : "-";
    return s;
  }
  CWnd host;
  NotedTree tree;
  HTREEITEM root = nullptr;
  std::vector<HTREEITEM> items;
};

TEST_F(MultiTree, ClicksSelectToggleAndTakeRanges) {
  click(items[1], Qt::NoModifier);
  EXPECT_EQ(selected(), "-b--");
  click(items[3], Qt::ControlModifier);
  EXPECT_EQ(selected(), "-b-d");
  click(items[1], Qt::ControlModifier);  // a selected item toggles on release
  EXPECT_EQ(selected(), "---d");
  click(items[0], Qt::ShiftModifier);  // range from the anchor
  EXPECT_EQ(selected(), "ab--");
  tree.SetShiftActsAsCtrl(true);
  click(items[3], Qt::ShiftModifier);
  EXPECT_EQ(selected(), "ab-d");
  click(items[2], Qt::NoModifier);
  EXPECT_EQ(selected(), "--c-");
  EXPECT_EQ(tree.GetCaretItem(), items[2]);
}

TEST_F(MultiTree, AnExpansionReachesTheOwnerAfterTheControl) {
  HTREEITEM child = tree.InsertItem("child", items[0]);
  ASSERT_NE(child, nullptr);
  tree.expanded.clear();  // the root's, from the set-up
  tree.Expand(items[0], TVE_EXPAND);
  EXPECT_TRUE(tree.expanded.empty());
  pal_test::pump();
  ASSERT_EQ(tree.expanded.size(), 1u);
  EXPECT_EQ(tree.expanded[0].first, items[0]);
  EXPECT_EQ(tree.expanded[0].second, TVE_EXPAND);
  // An item deleted before the notice arrives is not reported.
  tree.Expand(items[0], TVE_COLLAPSE);
  tree.DeleteItem(items[0]);
  pal_test::pump();
  EXPECT_EQ(tree.expanded.size(), 1u);
}

}  // namespace multi_tree_test
}  // namespace
}  // namespace wnd_test
