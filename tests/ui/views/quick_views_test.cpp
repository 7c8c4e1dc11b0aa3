// Quick views: reading an item's angles, the popup of the view-angle tool
// on the sample carton listing the shared and the user's quick views,
// choosing one, and Enter writing the user's back to the user defaults.
#include "ui/views/quick_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "defaults/defaults_services.h"
#include "engine/context/view.h"
#include "fold/model/scene_designs.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"
#include "tests/ui/views/three_d_frame_fixture.h"
#include "ui/views/three_d_tools.h"
#include "ui/views/view_angle_tool.h"

namespace {
namespace quick_views_test {

TEST(QuickViewItem, ReadsUpToThreeAnglesSplitAtRunsOfBlanks) {
  // A text without any angle gives 30, 30, 0, but once there is a number or word, the angles not
  // given are 0: "45 20" has roll 0. A fourth number is dropped, a word with no leading digits
  // counts as 0 ("x 5" is 0, 5, 0), and "12abc" reads as 12.
  const struct {
    const char* text;
    float azimuth, elevation, roll;
  } cases[] = {
      {"45 20", 45, 20, 0}, {"10   20    30", 10, 20, 30},    {"", 30, 30, 0}, {"1 2 3 4", 1, 2, 3},
      {"x 5", 0, 5, 0},     {"  -90.5 12abc", -90.5f, 12, 0},
  };
  for (const auto& c : cases) {
    const auto item = views::MakeQuickViewItem("n", c.text);
    EXPECT_FLOAT_EQ(item->azimuth, c.azimuth) << c.text;
    EXPECT_FLOAT_EQ(item->elevation, c.elevation) << c.text;
    EXPECT_FLOAT_EQ(item->roll, c.roll) << c.text;
    // The item does not carry its source text here; the field is expected empty whatever was
    // parsed.
    EXPECT_EQ(item->anglesText, "") << c.text;
  }
  // Six decimals with single blanks between, the same form the user file gets when Enter writes it
  // back.
  EXPECT_EQ(views::FormatQuickViewAngles(10, 20, 30), "10.000000 20.000000 30.000000");
}

// Radians per degree: quick views are written in degrees while the camera is compared in radians,
// so 45 becomes about 0.785.
constexpr float kRadian = 0.017453292f;

// A test calls setDefaults before openPopup, so that the files and registry values stand when the
// popup fills its list.
struct QuickViewsTest : three_d_frame::ThreeDFrameTest {
  void SetUp() override {
    ThreeDFrameTest::SetUp();
    openFrame("zrz-quick-", 900, 700);
  }
  void TearDown() override {
    // Forgets the paths resolved from this test's registry values, so that they do not carry over
    // into a later test.
    defaults::resetResolvedDefaultsPaths();
    closeFrame();
    ThreeDFrameTest::TearDown();
  }
  // An empty text writes no file, yet its path is still registered; this is how a test sets up a
  // user who has no defaults file so far.
  void setDefaults(const std::string& shared, const std::string& user) {
    sharedPath = (folder / "shared.adf").string();
    userPath = (folder / "user.adf").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    if (!shared.empty()) std::ofstream(sharedPath) << shared;
    if (!user.empty()) std::ofstream(userPath) << user;
    pal::HKEY key = nullptr;
    ASSERT_EQ(
        pal::RegCreateKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan\\Zoreza", pal::KEY_ALL_ACCESS, &key),
        0);
    std::u16string value = platform::utf8ToWide(sharedPath.c_str());
    ASSERT_EQ(platform::regStringValue(value, u"SYSTEMDFLT", key, true), 0);
    value = platform::utf8ToWide(userPath.c_str());
    ASSERT_EQ(platform::regStringValue(value, u"USERDFLT", key, true), 0);
    pal::RegCloseKey(key);
    // Comes after both values are stored, so the next lookup resolves to the new files.
    defaults::resetResolvedDefaultsPaths();
  }
  // The sample scene with the view-angle tool and its popup open.
  void openPopup() {
    view = openSampleScene();
    ASSERT_NE(view, nullptr);
    view->SelectTool(views::k3DViewAngleToolId, TRUE);
    // The cast yields null if another tool is current, which the next check catches.
    tool = dynamic_cast<views::C3DViewAngTool*>(view->ToolManager3D().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->QuickViews().Button().GetSafeHwnd(), nullptr);
    tool->QuickViews().Button().SendMessage(BM_CLICK, 0, 0);
    // Lets pending messages run before the popup is fetched from the tool.
    pal_test::pump();
    popup = tool->QuickViews().Popup();
    ASSERT_NE(popup, nullptr);
  }
  // Names in list order, so a comparison checks the sequence as well as the content.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int i = 0; i < popup->List().GetItemCount(); ++i) out.push_back(popup->List().GetItemText(i, 0));
    return out;
  }
  const engine::Camera& camera() { return view->GetPlotContext()->view3d.camera; }

  std::string sharedPath, userPath;
  views::C3DView* view = nullptr;
  views::C3DViewAngTool* tool = nullptr;
  // Set once by openPopup and not cleared on closing; whether the popup is still open is asked of
  // the tool instead.
  views::CQuickViewsSelPopupDlg* popup = nullptr;
};

// Names and angles pair by position, each entry ended by a semicolon: A is 0 0 0 and B is 45 20,
// whose missing roll becomes 0.
constexpr const char* kShared =
    "DEFAULTS\n3D Quick Views\nQuickViewNames=A;B;\nQuickViewAngles=0 0 0;45 20;\n_\n";

TEST_F(QuickViewsTest, ThePopupListsTheSharedThenTheUsersAndTurnsTheCamera) {
  setDefaults(kShared, "DEFAULTS\n3D Quick Views\nQuickViewNames=C;D;\nQuickViewAngles=10 20 30;1 2 3;\n_\n");
  openPopup();
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(popup->List().GetItemToolTipText(0, 0), "The names are changed in the defaults.");
  // Every listed name is read-only: each row stands on grey.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(popup->List().GetItemBkColor(row), RGB(211, 211, 211)) << row;
  EXPECT_EQ(tool->QuickViews().Button().GetToolTipText(), "Quick views");
  // Choosing B turns the camera to 45, 20 and roll 0.
  ASSERT_TRUE(popup->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  // Selecting the row and applying it are separate steps; the camera is checked after the second.
  popup->ApplySelectedItem();
  EXPECT_NEAR(camera().azimuth, 45.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, 20.0f * kRadian, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().roll, 0.0f, 1e-6f);
  // The slider follows the azimuth, shown in degrees.
  EXPECT_EQ(tool->AngleSlider().ValueText(), "45");
  // The close button closes it.
  popup->OnCancel();
  EXPECT_EQ(tool->QuickViews().Popup(), nullptr);
}

TEST_F(QuickViewsTest, EnterWritesTheUsersQuickViewsIntoANewUserFile) {
  setDefaults(kShared, "");
  openPopup();
  EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
  ASSERT_FALSE(std::filesystem::exists(userPath));
  popup->OnOK();
  EXPECT_EQ(tool->QuickViews().Popup(), nullptr);
  ASSERT_TRUE(std::filesystem::exists(userPath));
  // The section is written even though this user has no quick view of their own.
  EXPECT_NE(testkit::readWholeFile(userPath).find("3D Quick Views"), std::string::npos);
}

TEST_F(QuickViewsTest, EnterWritesAUsersQuickViewWithItsAnglesFormatted) {
  setDefaults(kShared, "DEFAULTS\n3D Quick Views\nQuickViewNames=Mine;\nQuickViewAngles=10 20 30;\n_\n");
  openPopup();
  popup->OnOK();
  const std::string written = testkit::readWholeFile(userPath);
  EXPECT_NE(written.find("QuickViewNames=Mine;"), std::string::npos) << written;
  // The input "10 20 30" comes back with six decimals, so the angles are formatted anew and not
  // copied as text.
  EXPECT_NE(written.find("QuickViewAngles=10.000000 20.000000 30.000000;"), std::string::npos) << written;
}

// The installation's shared defaults give a new user three quick views;
// Top looks straight down.
TEST_F(QuickViewsTest, TheInstalledDefaultsOfferTheStandardTopAndBottomViews) {
  // The installed text is copied into the scratch folder, so the test works on the copy.
  setDefaults(testkit::readWholeFile(ZOREZA_SHARED_DEFAULTS_FILE), "");
  openPopup();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Standard", "Top", "Bottom"}));
  // Row 1 is Top, whose elevation of 90 degrees is about 1.571 radians.
  ASSERT_TRUE(popup->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  popup->ApplySelectedItem();
  EXPECT_NEAR(camera().azimuth, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(camera().elevation, 90.0f * kRadian, testkit::kRoundingTolerance);
  popup->OnCancel();
}

}  // namespace quick_views_test
}  // namespace
