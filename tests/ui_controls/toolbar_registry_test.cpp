// The toolbar registry's decisions over a recording dock host.
#include <gtest/gtest.h>

#include <map>

#include "fixture.h"
#include "ui/controls/stage_bar.h"

namespace ui_test {
namespace {
namespace toolbar_registry_test {

// Rows of one side: a row holds the span [start, start + size) across the site.
class FakeSite : public CToolbarDockSite {
 public:
  // Visible and empty are independent, so a test can set up a row that is empty but hidden, which
  // the registry has to leave alone.
  struct Row {
    bool visible = true;
    bool empty = false;
    int start = 0;
    int size = 0;
  };
  explicit FakeSite(bool horizontal) : horizontal_(horizontal) {}
  std::vector<Row> rows;
  bool IsHorizontal() const override { return horizontal_; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  bool IsRowVisible(int r) const override { return rows[r].visible; }
  bool IsRowEmpty(int r) const override { return rows[r].empty; }
  // The rows behind the removed one move up by one index, so a caller removing rows while it walks
  // them must allow for that. Their start values are not recomputed.
  void RemoveRow(int r) override { rows.erase(rows.begin() + r); }
  // Rows of a horizontal site are stacked downwards, so only y counts there, and only x in a
  // vertical one. The spans are half open: with rows of 30 starting at 0 and 30, the value 30
  // belongs to the second. Hidden rows never match, and a point outside the visible rows gives -1.
  int FindDockRowAtPoint(const CPoint& pt) const override {
    int v = horizontal_ ? pt.y : pt.x;
    for (int r = 0; r < RowCount(); ++r)
      if (rows[r].visible && v >= rows[r].start && v < rows[r].start + rows[r].size) return r;
    return -1;
  }
  // Puts the new row directly after the last one and makes it 4 thicker than asked: AddRow(26) on
  // an empty site spans 0 to 30 and the next row starts at 30. The rectangles expected in the
  // classic entry test contain the same 4.
  void AddRow(int size) override {
    int start = rows.empty() ? 0 : rows.back().start + rows.back().size;
    rows.push_back({true, false, start, size + 4});
  }

 private:
  bool horizontal_;
};

// Shows and hides panes for real but only notes docking and layout passes, so a test can check
// what the registry asked for and in which order. The frame and the sites are plain pointers that
// it does not own.
class FakeHost : public CToolbarDockHost {
 public:
  explicit FakeHost(CFrameWnd* f) : frame(f) {}
  CFrameWnd* frame;
  std::map<UINT, UINT> docked;  // toolbar id -> dock bar id
  std::vector<std::string> calls;
  bool recalc = true;
  // Turns false at the first DockPane call made while layout recalculation is off, and does not
  // turn true again.
  bool recalcDuringDock = true;
  std::map<DWORD, FakeSite*> sites;
  CFrameWnd* Frame() override { return frame; }
  // Notes the request before carrying it out, as an entry such as "show 701". The last two
  // arguments are not passed on.
  void ShowPane(CBasePane* pane, BOOL show, BOOL, BOOL) override {
    calls.push_back((show ? "show " : "hide ") + std::to_string(pane->GetDlgCtrlID()));
    pane->ShowPane(show, FALSE, FALSE);
  }
  void DockPane(CBasePane* pane, UINT bar) override {
    docked[pane->GetDlgCtrlID()] = bar;
    recalcDuringDock = recalcDuringDock && recalc;
  }
  bool IsRecalcLayoutEnabled() const override { return recalc; }
  void EnableRecalcLayout(bool e) override { recalc = e; }
  void RecalcLayout() override { calls.push_back("recalc"); }
  // A side without an entry has no site and gives null, so a test lists only the sides it needs.
  CToolbarDockSite* OuterDockSite(DWORD a) override {
    auto it = sites.find(a);
    return it == sites.end() ? nullptr : it->second;
  }
};

// Gives each test a frame, four loadable toolbars, 701 to 704, and a registry over the fake host.
// The registry goes first in TearDown, while the host still exists and before the base fixture
// cleans up.
struct Registry : Fixture {
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<CToolbarRegistry> registry;
  void SetUp() override {
    Fixture::SetUp();
    makeFrame(true);
    for (UINT id : {701u, 702u, 703u, 704u}) {
      resourceTable().toolbars[id] = {1, 0, 2};
      resourceTable().strings[id] = "bar " + std::to_string(id);
    }
    host = std::make_unique<FakeHost>(frame);
    registry = std::make_unique<CToolbarRegistry>(host.get());
  }
  void TearDown() override {
    registry.reset();
    Fixture::TearDown();
  }
};

TEST(TrevalnixToolBar, DefaultVisibleKinds) {
  // 23 is 16 + 4 + 2 + 1, so the bit for 8 is clear. With this mask the four kinds in the loop are
  // visible by default and DOCKIND_3D is not.
  CTrevalnixToolBar bar(23, true);
  for (DWORD kind : {DOCKIND_DESIGN, DOCKIND_MANUFACTURING, DOCKIND_OTHER, DOCKIND_CANVAS})
    EXPECT_TRUE(bar.IsDefaultVisibleFor(kind)) << kind;
  EXPECT_FALSE(bar.IsDefaultVisibleFor(DOCKIND_3D));
  bar.SetVisibleForKinds(DOCKIND_MANUFACTURING, false);
  EXPECT_FALSE(bar.IsDefaultVisibleFor(DOCKIND_MANUFACTURING));
  // Being hidden by default for a kind does not take the toolbar out of that kind: the two masks
  // are kept apart.
  EXPECT_TRUE(bar.DocumentKinds() & DOCKIND_MANUFACTURING);
  // Bits above the fifth are cut off, 0xFFFF & 31 = 31, and a toolbar made with false is visible
  // by default for no kind.
  EXPECT_EQ(CTrevalnixToolBar(0xFFFF, true).DefaultVisibleKinds(), 31u);
  EXPECT_EQ(CTrevalnixToolBar(23, false).DefaultVisibleKinds(), 0u);
  EXPECT_EQ(bar.BackgroundColor(), 0u);
}

TEST_F(Registry, CreatesRegistersAndRefusesWhatCannotLoad) {
  CTrevalnixToolBar* bar = registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(registry->FindToolBar(701), bar);
  EXPECT_EQ(bar->GetDlgCtrlID(), 701u);
  EXPECT_EQ(bar->GetWindowText(), "bar 701");
  EXPECT_EQ(bar->GetCount(), 3);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(bar->dockAlignment(), CBRS_ALIGN_ANY);
  EXPECT_EQ(registry->CreateToolBar(799, DOCKIND_DESIGN, true), nullptr);  // no resource
  EXPECT_EQ(registry->FindToolBar(799), nullptr);
  // 798 has no toolbar resource either, so attaching a ready-made bar fails just as creating one
  // does; 702 has a resource and succeeds.
  EXPECT_EQ(registry->AttachToolBar(new CStageBar(DOCKIND_3D, true), 798), nullptr);
  EXPECT_NE(registry->AttachToolBar(new CStageBar(DOCKIND_3D, true), 702), nullptr);
  // Refused ids leave no entry behind.
  EXPECT_EQ(registry->GetAllToolBarIds(), (std::vector<UINT>{701, 702}));
}

TEST_F(Registry, IdListsByKind) {
  registry->CreateToolBar(701, DOCKIND_DESIGN | DOCKIND_CANVAS, true);
  registry->CreateToolBar(702, DOCKIND_3D, true);
  registry->CreateToolBar(703, DOCKIND_DESIGN, true);
  // A toolbar must have all the kinds of the first mask. 701 has design and canvas, so it drops
  // out when canvas is excluded by the second mask and is the only one left when both are
  // required. Two zero masks set no condition and return every id.
  EXPECT_EQ(registry->GetToolBarIds(DOCKIND_DESIGN, 0), (std::vector<UINT>{701, 703}));
  EXPECT_EQ(registry->GetToolBarIds(DOCKIND_DESIGN, DOCKIND_CANVAS), (std::vector<UINT>{703}));
  EXPECT_EQ(registry->GetToolBarIds(DOCKIND_DESIGN | DOCKIND_CANVAS, 0), (std::vector<UINT>{701}));
  EXPECT_EQ(registry->GetToolBarIds(0, 0), (std::vector<UINT>{701, 702, 703}));
}

TEST_F(Registry, ShowForKindHidesOthersAndShowsListedDefaults) {
  auto* design = registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  auto* threeD = registry->CreateToolBar(702, DOCKIND_3D, true);
  auto* hiddenByDefault = registry->CreateToolBar(703, DOCKIND_DESIGN, false);
  auto* alreadyShown = registry->CreateToolBar(704, DOCKIND_DESIGN, true);
  threeD->ShowPane(TRUE, FALSE, FALSE);
  alreadyShown->ShowPane(TRUE, FALSE, FALSE);
  registry->ShowToolBarsForKind(DOCKIND_DESIGN, {});
  EXPECT_FALSE(threeD->IsVisible());
  EXPECT_TRUE(alreadyShown->IsVisible());  // an empty list only hides
  EXPECT_FALSE(design->IsVisible());
  host->calls.clear();
  // Of the listed ids only 701 passes: 703 is not visible by default, 702 is not for design and
  // 799 does not exist. 704 is visible but not listed, and the calls show that it is not hidden
  // for that.
  registry->ShowToolBarsForKind(DOCKIND_DESIGN, {703, 702, 799, 701});
  EXPECT_EQ(host->calls, (std::vector<std::string>{"show 701"}));
  EXPECT_FALSE(hiddenByDefault->IsVisible());
}

TEST_F(Registry, ResetDocksStageBarsAtTopOthersAtLeft) {
  registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  registry->AttachToolBar(new CStageBar(DOCKIND_DESIGN, true), 702);
  auto* other = registry->CreateToolBar(703, DOCKIND_3D, true);
  other->ShowPane(TRUE, FALSE, FALSE);
  // A leftover rectangle is planted so that the last check can see the reset clear it.
  registry->FindToolBar(701)->RecentDock().dockedRect = CRect(1, 2, 3, 4);
  registry->ResetToolBarsForKind(DOCKIND_DESIGN);
  // The whole map is compared, which also shows that 703, being of another kind, was not docked at
  // all.
  EXPECT_EQ(host->docked, (std::map<UINT, UINT>{{701, AFX_IDW_DOCKBAR_LEFT}, {702, AFX_IDW_DOCKBAR_TOP}}));
  // False means that docking ran with recalculation switched off. It has to be on again
  // afterwards, and the layout pass has to come after the last show or hide, or it would work from
  // an unfinished arrangement.
  EXPECT_FALSE(host->recalcDuringDock ? true : false);
  EXPECT_TRUE(host->recalc);
  EXPECT_EQ(host->calls.back(), "recalc");
  EXPECT_TRUE(registry->FindToolBar(701)->IsVisible());
  EXPECT_FALSE(other->IsVisible());
  EXPECT_TRUE(registry->FindToolBar(701)->RecentDock().dockedRect == CRect());
}

TEST_F(Registry, FloatHideAndRestoredFlags) {
  registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  registry->AttachToolBar(new CStageBar(DOCKIND_DESIGN, true), 702);
  // The argument picks the group: false floats the plain toolbar and leaves the stage bar docked,
  // true floats the stage bar and hides the plain toolbar.
  registry->FloatAll(false);
  EXPECT_TRUE(registry->FindToolBar(701)->IsFloating());
  EXPECT_FALSE(registry->FindToolBar(702)->IsFloating());
  registry->FloatAll(true);
  EXPECT_TRUE(registry->FindToolBar(702)->IsFloating());
  EXPECT_FALSE(registry->FindToolBar(701)->IsVisible());
  registry->FindToolBar(701)->SetRestoredFromRegistry(TRUE);
  registry->ClearRestoredFlags();
  EXPECT_FALSE(registry->FindToolBar(701)->IsRestoredFromRegistry());
  // FloatAll(true) left this toolbar hidden, so it is shown again first; otherwise the check after
  // HideAll would prove nothing.
  registry->FindToolBar(701)->ShowPane(TRUE, FALSE, FALSE);
  registry->HideAll();
  EXPECT_FALSE(registry->FindToolBar(701)->IsVisible());
}

TEST_F(Registry, LoadStateReportsToolbarsWithoutSavedState) {
  registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  registry->CreateToolBar(702, DOCKIND_DESIGN, true);
  // Nothing was saved, so each load fails and the toolbar's id reaches the frame, in the order in
  // which the registry's toolbars are walked.
  for (auto& [id, bar] : registry->ToolBars()) EXPECT_FALSE(bar->LoadState());
  EXPECT_EQ(frame->withoutState, (std::vector<UINT>{701, 702}));
}

TEST_F(Registry, RemovesEmptyVisibleRowsOnly) {
  FakeSite top(true), left(false);
  // The fields are visible, empty, start and size. Rows 0 and 3 are visible and empty and must go;
  // row 1 is in use, and row 2 is empty but hidden, so these two stay and become rows 0 and 1.
  top.rows = {{true, true, 0, 10}, {true, false, 10, 10}, {false, true, 20, 10}, {true, true, 30, 10}};
  left.rows = {{true, true, 0, 10}};
  host->sites = {{CBRS_ALIGN_TOP, &top}, {CBRS_ALIGN_LEFT, &left}};
  registry->RemoveEmptyDockRows();
  ASSERT_EQ(top.rows.size(), 2u);
  EXPECT_FALSE(top.rows[0].empty);
  EXPECT_FALSE(top.rows[1].visible);
  EXPECT_TRUE(left.rows.empty());
}

TEST_F(Registry, ClassicEntryDockedAndFloating) {
  auto* bar = registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  // The docked height is measured here so that the expected rectangles do not depend on a fixed
  // button size.
  CSize docked = bar->CalcFixedLayout(FALSE, TRUE);
  FakeSite top(true);
  host->sites = {{CBRS_ALIGN_TOP, &top}};
  ClassicBarInfo info;
  info.visible = true;
  info.docking = true;
  info.mruWidth = 80;
  info.mruDockRect = CRect(-12, 0, 88, 26);
  ClassicBarInfo holder;
  // The holder entry tells where the bar sat: a classic dock bar id means docked on that side,
  // while the mini frame further down means floating.
  holder.barId = AFX_IDW_DOCKBAR_TOP_CLASSIC;
  PlaceToolbarFromBarInfo(bar, info, holder, host.get(), false);
  const RecentDockInfo& r = bar->RecentDock();
  // The saved width is 88 + 12 = 100. The saved height of 26 is not kept; the thickness of the new
  // row takes its place.
  EXPECT_EQ(r.dockedRect, CRect(0, 0, 100, docked.cy + 4));  // moved to x = 0, width kept
  EXPECT_EQ(r.dockedRectInSite, r.dockedRect);
  EXPECT_EQ(r.rowIndex, 0);
  EXPECT_EQ(top.rows.size(), 1u);
  EXPECT_TRUE(bar->IsRestoredFromRegistry());

  // A second row down, with a pane docked at the top first: one row further.
  auto* second = registry->CreateToolBar(702, DOCKIND_DESIGN, true);
  // The saved top of 26 is one bar height down, which means row 1, and the true argument moves it
  // on to row 2. The site has a single row so far, so two more have to be added to reach it.
  info.mruDockRect = CRect(5, 26, 105, 52);
  PlaceToolbarFromBarInfo(second, info, holder, host.get(), true);
  EXPECT_EQ(second->RecentDock().dockedRect.top, 2 * (docked.cy + 4));
  EXPECT_EQ(second->RecentDock().rowIndex, 2);
  EXPECT_EQ(top.rows.size(), 3u);

  auto* floating = registry->CreateToolBar(703, DOCKIND_DESIGN, true);
  ClassicBarInfo floatInfo;
  floatInfo.visible = true;
  floatInfo.mruWidth = 62;
  floatInfo.mruFloatPos = CPoint(300, 200);
  ClassicBarInfo miniFrame;
  miniFrame.floating = true;
  PlaceToolbarFromBarInfo(floating, floatInfo, miniFrame, host.get(), false);
  // The floating width comes out 8 larger than the saved one: 62 + 8 = 70.
  EXPECT_EQ(floating->RecentDock().width, 70);
  EXPECT_TRUE(floating->RecentDock().floating);
  EXPECT_TRUE(floating->IsFloating());
  EXPECT_TRUE(floating->IsVisible());

  auto* hidden = registry->CreateToolBar(704, DOCKIND_DESIGN, true);
  // A default entry is not visible, so the toolbar stays hidden and is not marked as restored.
  ClassicBarInfo off;
  PlaceToolbarFromBarInfo(hidden, off, holder, host.get(), false);
  EXPECT_FALSE(hidden->RecentDock().visible);
  EXPECT_FALSE(hidden->IsRestoredFromRegistry());
}

TEST_F(Registry, SysColorChangeRefreshesSharedImagesOncePerPass) {
  auto* a = registry->CreateToolBar(701, DOCKIND_DESIGN, true);
  auto* b = registry->CreateToolBar(702, DOCKIND_DESIGN, true);
  auto* f = registry->CreateToolBar(703, DOCKIND_DESIGN, true);
  f->FloatPane(CRect(10, 10, 10, 10), FALSE);
  // The raised flag stands for a shared refresh still to be done. The first docked bar to get the
  // message does it and lowers the flag, so the second refreshes only its own images. The floating
  // bar gets the message first to show that it leaves the flag up for them.
  frame->colourFlag = true;
  f->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(frame->sharedRefreshes, 0);  // a floating bar leaves the shared images alone
  EXPECT_TRUE(frame->colourFlag);
  a->SendMessage(WM_SYSCOLORCHANGE);
  b->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(frame->sharedRefreshes, 1);
  EXPECT_FALSE(frame->colourFlag);
  EXPECT_EQ(a->OwnImageRefreshes(), 1);
  EXPECT_EQ(b->OwnImageRefreshes(), 1);
  EXPECT_EQ(f->OwnImageRefreshes(), 1);
  EXPECT_EQ(a->SendMessage(WM_TOOLBAR_RELAYOUT), 0);
}

}  // namespace toolbar_registry_test
}  // namespace
}  // namespace ui_test
