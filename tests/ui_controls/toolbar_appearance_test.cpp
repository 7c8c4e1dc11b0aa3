// The toolbar appearance: its profile values, the look it sets before the
// toolbars exist and the tool labels it switches once they do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fixture.h"
#include "pal/registry.h"
#include "ui/controls/toolbar_appearance.h"

namespace ui_test {
namespace {
namespace toolbar_appearance_test {

// Loads, saves and applies the toolbar appearance against a throwaway profile. The fixture points
// the registry at files in a temporary folder named after the process id, so test processes
// running side by side do not share one, and it resets the global look before and after each test
// because Apply writes to it. Load and Save move values between a settings object and the profile;
// Apply carries them into the look and, when given a registry, on to its toolbars.
struct Appearance : Fixture {
  std::filesystem::path folder;
  void SetUp() override {
    Fixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("zrz-look-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    pal::setRegistryFiles((folder / "user.json").string(), (folder / "machine.json").string(),
                          (folder / "overlay.json").string());
    app->SetRegistryKey("Trevan");
    app->m_pszProfileName = "Trevan Zoreza";
    ToolbarLookState() = ToolbarLook{};
  }
  void TearDown() override {
    ToolbarLookState() = ToolbarLook{};
    Fixture::TearDown();
    std::error_code error;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder, error);
  }
};

TEST_F(Appearance, MissingValuesTakeTheDefaultsAndSavedOnesReadBack) {
  ToolbarAppearanceSettings settings;
  // A value other than the default shows that Load overwrites the field even when the profile
  // holds nothing for it.
  settings.largeToolbars = 7;
  settings.Load();
  EXPECT_EQ(settings.largeToolbars, 0);
  EXPECT_EQ(settings.toolLabels, 0);
  EXPECT_EQ(settings.honorDisplayZoom, 1);
  ASSERT_TRUE(app->WriteProfileInt("AppApearance", "LargeToolbars", 3));
  ASSERT_TRUE(app->WriteProfileInt("AppApearance", "ToolbarToolLabels", 5));  // any non-zero value is on
  ASSERT_TRUE(app->WriteProfileInt("AppApearance", "HonorWindowsDisplayZoom", 0));
  settings.Load();
  EXPECT_EQ(settings.largeToolbars, 3);
  EXPECT_EQ(settings.toolLabels, 1);
  EXPECT_EQ(settings.honorDisplayZoom, 0);
  settings.largeToolbars = 2;
  settings.Save();
  EXPECT_EQ(app->GetProfileInt("AppApearance", "LargeToolbars", 0), 2u);
  // The stored 5 became 1 on loading, so 1 is what Save wrote back.
  EXPECT_EQ(app->GetProfileInt("AppApearance", "ToolbarToolLabels", 0), 1u);
}

TEST_F(Appearance, BeforeTheWindowsOnlyTheLookIsSet) {
  ToolbarAppearanceSettings settings;
  settings.largeToolbars = 2;
  settings.toolLabels = 1;
  settings.honorDisplayZoom = 0;
  settings.Apply(true);
  EXPECT_TRUE(ToolbarLookState().largeIcons);
  // The size setting picks the ratio: 2 gives 1.66 here, 3 gives 2.0 in the next test, and 0 turns
  // large icons off.
  EXPECT_DOUBLE_EQ(ToolbarLookState().largeImageRatio, 1.66);
  EXPECT_EQ(ToolbarLookState().toolLabels, 1);
  EXPECT_FALSE(ToolbarLookState().imageScaling);
  // Later the display-zoom setting no longer changes anything.
  settings.honorDisplayZoom = 1;
  settings.largeToolbars = 0;
  settings.Apply(false);
  EXPECT_FALSE(ToolbarLookState().largeIcons);
  EXPECT_FALSE(ToolbarLookState().imageScaling);
}

TEST_F(Appearance, LabelsSwitchOnTheToolbarsOnlyWhenTheyChange) {
  makeFrame(true);
  resourceTable().toolbars[701] = {1, 0, 2};
  CFrameToolbarDockHost host(frame);
  CToolbarRegistry registry(&host);
  CTrevalnixToolBar* bar = registry.CreateToolBar(701, DOCKIND_DESIGN, true);
  ASSERT_NE(bar, nullptr);
  ToolbarAppearanceSettings settings;
  settings.toolLabels = 1;
  settings.Apply(true);  // recorded as the current setting only
  EXPECT_FALSE(bar->ShowsTextLabels());
  settings.Apply(false, &registry);  // unchanged: the toolbars keep their state
  EXPECT_FALSE(bar->ShowsTextLabels());
  // Apply compares with the recorded setting, which is 1 since the first call. Going to 0 first
  // makes the later 1 a change; without this step the labels would stay off.
  settings.toolLabels = 0;
  settings.largeToolbars = 3;
  settings.Apply(false, &registry);
  EXPECT_EQ(ToolbarLookState().toolLabels, 0);
  EXPECT_TRUE(ToolbarLookState().largeIcons);
  EXPECT_DOUBLE_EQ(ToolbarLookState().largeImageRatio, 2.0);
  settings.toolLabels = 1;
  settings.Apply(false, &registry);
  EXPECT_TRUE(bar->ShowsTextLabels());
}

}  // namespace toolbar_appearance_test
}  // namespace
}  // namespace ui_test
