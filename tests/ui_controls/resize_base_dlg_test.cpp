// The resizable dialog base: anchored controls follow the size change by
// their fractions, the grip sits in the corner and hides while maximised,
// and the placement and splitter positions go to the profile and back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "fixture.h"
#include "pal/module_file.h"
#include "pal/registry.h"
#include "pal/resources/resource_chain.h"
#include "ui/controls/resize_base_dlg.h"

namespace ui_test {
namespace {
namespace resize_base_dlg_test {

// The two templates carry the same controls and differ only in the sizing border, which decides
// whether the dialog gets a grip.
constexpr UINT kSizable = 31201;
constexpr UINT kFixed = 31202;

// A splitter as the dialogs hold them: its class name says so.
class CTestVerSplitter : public CWnd {
  DECLARE_DYNAMIC(CTestVerSplitter)
};
IMPLEMENT_DYNAMIC(CTestVerSplitter, CWnd)

// Edit 10 grows with the dialog, button 11 keeps its distance to the
// lower-right corner, button 12 moves by half the change; 99 is no control.
class Anchored : public CResizeBaseDlg {
 public:
  explicit Anchored(UINT id) : CResizeBaseDlg(id, nullptr) {}
  BOOL OnInitDialog() override {
    // The base runs first because it registers the grip, which the tests expect as anchor 0,
    // before the four added here.
    CResizeBaseDlg::OnInitDialog();
    // The first two numbers are the percentages of the size change added to the position, the last
    // two those added to the width and height.
    AddAnchor(10, 0, 0, 100, 100);
    AddAnchor(11, 100, 100, 0, 0);
    AddAnchor(12, 50, 50, 0, 0);
    AddAnchor(99, 100, 100, 0, 0);
    return TRUE;
  }
  // Converts from screen to dialog coordinates, so the results can be compared wherever the dialog
  // stands.
  CRect itemRect(UINT id) const {
    CRect rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    POINT a{rect.left, rect.top};
    POINT b{rect.right, rect.bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    return CRect(a.x, a.y, b.x, b.y);
  }
  // Only the message is sent and the window keeps its size, so the layout gets exactly these
  // client measures.
  void size(UINT type, int cx, int cy) { SendMessage(WM_SIZE, type, MAKELPARAM(cx, cy)); }
};

// Gives each test a profile of its own in a temporary folder, and two dialog templates in the
// program's resources.
struct Resizable : Fixture {
  std::filesystem::path folder;
  std::string section;
  void SetUp() override {
    Fixture::SetUp();
    // The process id keeps test programs running at the same time out of each other's files.
    folder = std::filesystem::temp_directory_path() / ("zrz-resize-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Redirected before the application gets its registry key, so the profile values land in the
    // temporary folder.
    pal::setRegistryFiles((folder / "user.json").string(), (folder / "machine.json").string(),
                          (folder / "overlay.json").string());
    app->SetRegistryKey("Trevan");
    app->m_pszProfileName = "Trevan Zoreza";
    // The section is named after the running program: one called "tests" would use
    // "tests_WndPlacements".
    section = std::filesystem::path(pal::moduleFileName()).stem().string() + "_WndPlacements";
    pal::res::DialogTemplate sizable;
    sizable.w = 200;
    sizable.h = 100;
    sizable.style = "WS_POPUP | WS_CAPTION | WS_THICKFRAME";
    for (UINT id : {10u, 11u, 12u}) {
      pal::res::DialogControl control;
      control.kind = id == 10 ? "EDITTEXT" : "PUSHBUTTON";
      control.id = id;
      // Controls 10, 11 and 12 start at x 10, 20 and 30.
      control.x = 10 * static_cast<int>(id - 9);
      control.y = 10;
      control.w = 40;
      control.h = 14;
      sizable.controls.push_back(control);
    }
    // Copied after the controls were added, so both templates hold all three.
    pal::res::DialogTemplate fixed = sizable;
    fixed.style = "WS_POPUP | WS_CAPTION";
    auto& program = pal::res::resourceChain().program;
    program.dialogs[kSizable] = sizable;
    program.dialogs[kFixed] = fixed;
  }
  void TearDown() override {
    auto& program = pal::res::resourceChain().program;
    // The resource chain outlives the test, so its entries are taken out again.
    program.dialogs.erase(kSizable);
    program.dialogs.erase(kFixed);
    Fixture::TearDown();
    std::error_code error;
    // The overload with an error code does not throw when the folder cannot be removed.
    std::filesystem::remove_all(folder, error);
  }
};

TEST_F(Resizable, AnchoredControlsFollowTheSizeChangeAndComeBackExactly) {
  Anchored dialog(kSizable);
  ASSERT_TRUE(dialog.Create(kSizable, nullptr));
  CRect opened;
  dialog.GetWindowRect(&opened);
  const CSize reference = dialog.LayoutSize();
  const CRect edit = dialog.itemRect(10);
  const CRect corner = dialog.itemRect(11);
  const CRect half = dialog.itemRect(12);
  ASSERT_EQ(dialog.Anchors().size(), 5u) << "the grip, then the four registered";
  EXPECT_EQ(dialog.Anchors()[4].window, nullptr) << "no control 99: an anchor that layout skips";

  dialog.size(SIZE_RESTORED, reference.cx + 51, reference.cy + 31);
  EXPECT_EQ(dialog.itemRect(10), CRect(edit.left, edit.top, edit.right + 51, edit.bottom + 31));
  EXPECT_EQ(dialog.itemRect(11), CRect(corner.left + 51, corner.top + 31, corner.right + 51, corner.bottom + 31));
  // Half of 51 and 31, cut toward zero.
  EXPECT_EQ(dialog.itemRect(12), CRect(half.left + 25, half.top + 15, half.right + 25, half.bottom + 15));
  // Every layout has to start from the reference, not from the last one. Added up step by step,
  // the halves for control 12 would be 25, then -29 for the change of -58, then 3, and it would
  // end one pixel too far left.
  dialog.size(SIZE_RESTORED, reference.cx - 7, reference.cy + 100);
  dialog.size(SIZE_RESTORED, reference.cx, reference.cy);
  EXPECT_EQ(dialog.itemRect(10), edit);
  EXPECT_EQ(dialog.itemRect(11), corner);
  EXPECT_EQ(dialog.itemRect(12), half);

  // The grip stands in the lower-right corner and hides while maximised.
  CWnd* grip = dialog.SizeGrip();
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->GetStyle() & SBS_SIZEGRIP);
  CRect client;
  dialog.GetClientRect(&client);
  EXPECT_EQ(dialog.Anchors()[0].rect.BottomRight(), client.BottomRight());
  // A child counts as visible only while its parent is shown, so the dialog must be shown before
  // the grip is checked.
  dialog.ShowWindow(SW_SHOW);
  dialog.size(SIZE_MAXIMIZED, reference.cx, reference.cy);
  EXPECT_FALSE(grip->IsWindowVisible());
  dialog.size(SIZE_RESTORED, reference.cx, reference.cy);
  EXPECT_TRUE(grip->IsWindowVisible());

  // The user cannot drag it smaller than it opened.
  MINMAXINFO info;
  dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The limit is the outer size of the window, borders included, not the client size the layout
  // works with.
  EXPECT_EQ(info.ptMinTrackSize.x, opened.Width());
  EXPECT_EQ(info.ptMinTrackSize.y, opened.Height());
  dialog.DestroyWindow();
}

TEST_F(Resizable, WithoutASizingBorderThereIsNoGripButTheLayoutStillRuns) {
  Anchored dialog(kFixed);
  ASSERT_TRUE(dialog.Create(kFixed, nullptr));
  EXPECT_EQ(dialog.SizeGrip(), nullptr);
  const CRect corner = dialog.itemRect(11);
  dialog.size(SIZE_RESTORED, dialog.LayoutSize().cx + 20, dialog.LayoutSize().cy + 10);
  EXPECT_EQ(dialog.itemRect(11).TopLeft(), CPoint(corner.left + 20, corner.top + 10));
  // A reset forgets the anchors and takes the present size as reference.
  dialog.ResetLayout();
  EXPECT_TRUE(dialog.Anchors().empty());
  CRect client;
  dialog.GetClientRect(&client);
  EXPECT_EQ(dialog.LayoutSize(), client.Size());
  dialog.DestroyWindow();
}

TEST_F(Resizable, PlacementsAndSplittersGoToTheProfileUnderTheTemplatesName) {
  // The template id is padded with zeros to eight digits; no window is needed to get the key.
  EXPECT_EQ(CResizeBaseDlg(12997, nullptr).GetPlacementKey(), "TRVXDLG_00012997");
  const std::string base = CResizeBaseDlg(kSizable, nullptr).GetPlacementKey();

  // Two placements of one template stay apart by their suffixes.
  for (const char* suffix : {"GeneralBoardInfo", "CanvasGenBoardInfo"}) {
    Anchored dialog(kSizable);
    dialog.SetPlacementKeySuffix(suffix);
    ASSERT_TRUE(dialog.Create(kSizable, nullptr));
    CTestVerSplitter splitter;
    ASSERT_TRUE(splitter.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(50, 0, 56, 40), &dialog, 7623));
    dialog.AddAnchor(&splitter, 50, 0, 0, 100);
    // The anchor call records the splitter by itself, under its control id written as text.
    ASSERT_EQ(dialog.SplitterPositions().count("7623"), 1u);
    CRect window;
    dialog.GetWindowRect(&window);
    CRect bar;
    splitter.GetWindowRect(&bar);
    // The splitter is 6 wide, so 3 reaches its centre, measured from the window's left edge rather
    // than the client area's.
    EXPECT_EQ(dialog.SplitterPositions().at("7623"), bar.left + 3 - window.left);
    dialog.SetSplitterPosition("7623", 60);
    dialog.SetSplitterPosition("1", 500);
    EXPECT_EQ(dialog.SplitterPositions().size(), 1u) << "an unknown key is ignored";
    // "GeneralBoardInfo" has 16 characters and goes to 30, the other suffix has 18 and goes to 70,
    // which tells the two saved placements apart.
    dialog.MoveWindow(std::strlen(suffix) == 16 ? 30 : 70, 40, window.Width(), window.Height());
    splitter.DestroyWindow();
    ASSERT_TRUE(dialog.DestroyWindow());
  }
  // The splitter's key carries no suffix, so both dialogs share this value while their placements
  // stay separate.
  EXPECT_EQ(app->GetProfileInt(section, base + "7623", 0), 100u) << "a splitter at 60 is saved as 100";
  std::vector<BYTE> general;
  std::vector<BYTE> canvas;
  ASSERT_TRUE(app->GetProfileBinary(section, base + "GeneralBoardInfo", general));
  ASSERT_TRUE(app->GetProfileBinary(section, base + "CanvasGenBoardInfo", canvas));
  // The size of a WINDOWPLACEMENT: three UINTs take 12 bytes, two points 16 and the rectangle 16.
  // The copies below rely on it.
  ASSERT_EQ(general.size(), 44u);
  WINDOWPLACEMENT saved;
  std::memcpy(&saved, general.data(), sizeof saved);
  EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOW));
  EXPECT_EQ(saved.rcNormalPosition.left, 30);
  std::memcpy(&saved, canvas.data(), sizeof saved);
  EXPECT_EQ(saved.rcNormalPosition.left, 70);

  // Restoring puts the dialog back; a stored splitter position of 0 is none.
  ASSERT_TRUE(app->WriteProfileInt(section, base + "7623", 0));
  Anchored again(kSizable);
  again.SetPlacementKeySuffix("CanvasGenBoardInfo");
  ASSERT_TRUE(again.Create(kSizable, nullptr));
  CTestVerSplitter splitter;
  ASSERT_TRUE(splitter.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(50, 0, 56, 40), &again, 7623));
  again.AddAnchor(&splitter, 50, 0, 0, 100);
  const int recorded = again.SplitterPositions().at("7623");
  EXPECT_TRUE(again.RestorePlacement());
  EXPECT_EQ(again.SplitterPositions().at("7623"), recorded);
  CRect where;
  again.GetWindowRect(&where);
  EXPECT_EQ(where.TopLeft(), CPoint(70, 40));
  splitter.DestroyWindow();
  again.DestroyWindow();

  // A value of another length is no placement: the dialog is centred.
  const BYTE shortValue[4] = {1, 2, 3, 4};
  // Stored under the key without a suffix, which is the one the next dialog reads because it sets
  // none.
  ASSERT_TRUE(app->WriteProfileBinary(section, base, shortValue, 4));
  Anchored centred(kSizable);
  ASSERT_TRUE(centred.Create(kSizable, nullptr));
  // Put in the corner first, so that leaving it proves the centring.
  centred.MoveWindow(0, 0, 100, 80);
  EXPECT_TRUE(centred.RestorePlacement());
  centred.GetWindowRect(&where);
  EXPECT_NE(where.TopLeft(), CPoint(0, 0));
  centred.DestroyWindow();
}

}  // namespace resize_base_dlg_test
}  // namespace
}  // namespace ui_test
