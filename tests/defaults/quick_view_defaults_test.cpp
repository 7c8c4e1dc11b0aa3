// The 3D quick views of the defaults: collected from the shared and the
// user's files (user names made unique), and the user's written back.
#include "defaults/quick_view_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaults/user_defaults_catalogue.h"
#include "tests/defaults/defaults_fixture.h"

namespace defaults_test {
namespace {
namespace quick_view_defaults_test {

using namespace defaults;

// Writes small shared and user files, points the two settings at them and compares the collected
// quick views as one line of text each. Each test calls files() before it collects or saves,
// because that call sets both paths. Saving is checked by collecting again, so the writer and the
// reader are tested against each other.
class QuickViewDefaults : public DefaultsFilesTest {
 protected:
  void SetUp() override {
    DefaultsFilesTest::SetUp();
    CTrevalnixDefaults top;
    RegisterParentPaths(top);
  }
  // An empty text leaves that file unwritten while its path is still set, which is how the tests
  // get a missing file.
  void files(const std::string& shared, const std::string& user) {
    if (!shared.empty()) writeFile("shared.adf", shared);
    if (!user.empty()) writeFile("user.adf", user);
    setValue(u"SYSTEMDFLT", path("shared.adf"));
    setValue(u"USERDFLT", path("user.adf"));
  }
  // Puts level, name and angles in one string, such as "2 Mine = 45 20", where 1 is a shared view
  // and 2 a user's.
  static std::vector<std::string> describe(const std::vector<QuickViewRecord>& views) {
    std::vector<std::string> out;
    for (const QuickViewRecord& v : views)
      out.push_back(std::to_string(v.level) + " " + v.name + " = " + v.angles);
    return out;
  }
};

TEST_F(QuickViewDefaults, SharedComeFirstAndUserNamesAreMadeUnique) {
  // Top is already taken by the shared file, so the user's two become Top (1) and Top (2). Each
  // keeps its own angles, and Mine stays as it is.
  files("DEFAULTS\n3D Quick Views\nQuickViewNames=Front;Top;\nQuickViewAngles=0 0 0;0 90 0;\n_\n",
        "DEFAULTS\n3D Quick Views\nQuickViewNames=Mine;Top;Top;\nQuickViewAngles=45 20;1 2 3;4 5 6;\n_\n");
  std::string error = "untouched";
  EXPECT_EQ(describe(collectQuickViews(&error)),
            (std::vector<std::string>{"1 Front = 0 0 0", "1 Top = 0 90 0", "2 Mine = 45 20",
                                      "2 Top (1) = 1 2 3", "2 Top (2) = 4 5 6"}));
  // A successful collection leaves the caller's error text alone.
  EXPECT_EQ(error, "untouched");
}

TEST_F(QuickViewDefaults, MissingFilesGiveNone) {
  files("", "");
  std::string error;
  EXPECT_TRUE(collectQuickViews(&error).empty());
  EXPECT_EQ(error, "");
}

TEST_F(QuickViewDefaults, TheUsersQuickViewsAreWrittenIntoANewFile) {
  // Only the shared file exists, so the save has to create the user's file, and the shared view
  // must still come first afterwards.
  files("DEFAULTS\n3D Quick Views\nQuickViewNames=Front;\nQuickViewAngles=0 0 0;\n_\n", "");
  std::string error;
  ASSERT_TRUE(saveUserQuickViews({{"Mine", "10.000000 20.000000 30.000000", kQuickViewUser}}, &error))
      << error;
  EXPECT_EQ(describe(collectQuickViews(&error)),
            (std::vector<std::string>{"1 Front = 0 0 0", "2 Mine = 10.000000 20.000000 30.000000"}));
}

TEST_F(QuickViewDefaults, TheUsersQuickViewsReplaceThoseOfTheFileAndTheRestStays) {
  // The file holds an unrelated Scale value in a nested section before the quick views. After the
  // save Old must be gone and Scale must still be there.
  files("",
        "DEFAULTS\nDefaults\n\nStartup Defaults\n\nCloseUp Defaults\nScale=40400000\n\n_\n"
        "3D Quick Views\nQuickViewNames=Old;\nQuickViewAngles=1 1 1;\n\n_\n_\n_\n");
  std::string error;
  ASSERT_TRUE(saveUserQuickViews({{"A", "1 2 3", kQuickViewUser}, {"B", "4 5 6", kQuickViewUser}}, &error))
      << error;
  EXPECT_EQ(describe(collectQuickViews(&error)), (std::vector<std::string>{"2 A = 1 2 3", "2 B = 4 5 6"}));
  EXPECT_NE(readFile("user.adf").find("Scale=40400000"), std::string::npos);
}

}  // namespace quick_view_defaults_test
}  // namespace
}  // namespace defaults_test
