// Where the application services keep their files: the preferences file in
// the shared data root and the analytics' folder in the user's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/dump_stream.h"
#include "foundation/encoding.h"
#include "foundation/path_name.h"
#include "foundation/preferences.h"
#include "foundation/string_tables.h"
#include "foundation/version.h"
#include "foundation/strings.h"
#include "pal/registry.h"
#include "testkit/scratch_folder.h"
#include "ui/app/usage_tracking.h"

namespace fs = std::filesystem;

namespace {
namespace services_folders_test {

// Checks the paths the application services derive from environment variables, and what a start
// and stop do to process-wide state: the library's start count, the product version, the settings
// and the dump sinks. Each test points the variables at a scratch folder through ScopedVariable,
// while the fixture moves the registry there too. The tests then call the services and compare
// paths, files and global values, with text() turning library strings into UTF-8 for the
// comparison.
std::string text(const foundation::GString& s) {
  return s.Length() == 0 ? std::string() : s.ToStdString(foundation::GEncoding::UTF8());
}

// The environment variable for the test's length, put back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied, because the pointer from getenv may no longer hold the old text once setenv or
    // unsetenv has run.
    if (had_) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was unset is removed again rather than left empty; had_ keeps the two apart.
  // Two objects on the same name undo each other correctly because locals are destroyed in reverse
  // order.
  ~ScopedVariable() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

class ServicesFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-services-");
    // No registry value may stand in for the environment's.
    pal::setRegistryFiles((dir / "user.json").string(), (dir / "machine.json").string(),
                          (dir / "overlay.json").string());
  }
  // The registry is pointed away from the scratch files before their folder is deleted.
  void TearDown() override {
    pal::setRegistryFiles("", "", "");
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(ServicesFolders, TheServicesHoldTheLibraryWithTheProductAndThePreferences) {
  fs::create_directories(dir / "Common" / "Prefs");
  std::ofstream(dir / "Common" / "Prefs" / "TrevalnixPrefs.txt", std::ios::binary)
      << "#BEGINPREFS\r\n\r\n\"GDump\"\r\n#BEGINDICT\r\n\"GDumpArguments\" \"-dd,,-ds\"\r\n#ENDDICT\r\n\r\n#ENDPREFS\r\n";
  ScopedVariable root("VADADEDEZ", dir.string().c_str());
  // The second round shows that a stop leaves nothing behind that would hinder a new start: the
  // counts, version and settings must come out the same again.
  for (int round = 0; round < 2; ++round) {
    ApplicationServicesState* state = StartApplicationServices(true, true, "26.7", "1234");
    // The second call's arguments are ignored: the version stays 26.7 and both flags stay true in
    // the expectations below.
    EXPECT_EQ(StartApplicationServices(false, false, "27.1", "1"), state);  // started once
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->anonymousAllowed);
    EXPECT_TRUE(state->batchRun);
    // Held by the services and by the analytics.
    ASSERT_EQ(foundation::GLibraryStartCount(), 2);
    ASSERT_NE(foundation::GetProductVersion(), nullptr);
    EXPECT_EQ(foundation::GetProductVersion()->Major(), 26);
    EXPECT_EQ(foundation::GetProductVersion()->MinorCode(), 7);
    EXPECT_EQ(foundation::GetProductVersion()->GetBuild(), 1234);
    EXPECT_EQ(text(foundation::GStringTables::OutputPrefix()), "XRQ");
    EXPECT_EQ(text(foundation::GetSetting(foundation::GBuffer("GDump"), foundation::GBuffer("GDumpArguments"))),
              "-dd,,-ds");
    // The dump options of the preferences are applied, the empty piece skipped.
    EXPECT_EQ(GDump::DumpBuffer().sinks, GDump::kDumpDebugger | GDump::kDumpStandardOutput);
    EXPECT_NE(GDump::DumpStream().rdbuf(), nullptr);
    // The dump state is global, so it is cleared by hand. Otherwise the second round would pass on
    // the sinks left by the first, even if its own start applied no options.
    GDump::DumpBuffer().sinks = 0;
    GDump::DumpStream().rdbuf(nullptr);
    StopApplicationServices();
    EXPECT_EQ(GetApplicationServicesState(), nullptr);
    EXPECT_EQ(foundation::GLibraryStartCount(), 0);
    EXPECT_EQ(foundation::GetProductVersion(), nullptr);
  }
  // A stop without a start must do nothing; a count that went down regardless would be -1 here.
  StopApplicationServices();
  EXPECT_EQ(foundation::GLibraryStartCount(), 0);
  // Texts still work after the library let go.
  EXPECT_EQ(text(foundation::GString("after")), "after");
}

TEST_F(ServicesFolders, ThePreferencesFileLiesInTheSharedDataRoot) {
  {
    ScopedVariable root("VADADEDEZ", "C:\\Ovra");
    const foundation::GPathName file = ApplicationPreferencesFile();
    // GetPath gives forward slashes, while the native text keeps the backslashes of the root it
    // was built from.
    EXPECT_EQ(text(file.GetPath()), "C:/Ovra/Common/Prefs/TrevalnixPrefs.txt");
    EXPECT_EQ(file.GetNativeText(), "C:\\Ovra\\Common\\Prefs\\TrevalnixPrefs.txt");
  }
  {
    // The trailing slash of the root must not be doubled in the joined path.
    ScopedVariable root("VADADEDEZ", "/srv/ovra/");
    EXPECT_EQ(ApplicationPreferencesFile().GetNativeText(), "/srv/ovra/Common/Prefs/TrevalnixPrefs.txt");
  }
  // Without the variable there is no fallback root: the path is empty.
  ScopedVariable none("VADADEDEZ", nullptr);
  EXPECT_TRUE(ApplicationPreferencesFile().IsEmpty());
}

TEST_F(ServicesFolders, TheAnalyticsFolderMakesOnlyTheMakersFolder) {
  const fs::path data = dir / "data";
  ScopedVariable home("XDG_DATA_HOME", data.c_str());
  const foundation::GPathName folder = AnalyticsSettingsFolder();
  EXPECT_EQ(folder.GetNativeText(), (data / "Ovra" / "RudEdurudiri").string());
  EXPECT_TRUE(fs::is_directory(data / "Ovra"));
  // The returned path names this folder, but the call creates just its parent. The second call
  // below finds the parent already there and must give the same path.
  EXPECT_FALSE(fs::exists(data / "Ovra" / "RudEdurudiri"));
  EXPECT_EQ(AnalyticsSettingsFolder().GetNativeText(), folder.GetNativeText());

  // A file in the way is left alone and no folder is given.
  const fs::path blocked = dir / "blocked";
  fs::create_directories(blocked);
  // A plain file takes the name the parent folder needs, so the folder cannot be made.
  std::ofstream(blocked / "Ovra") << "mine";
  ScopedVariable other("XDG_DATA_HOME", blocked.c_str());
  EXPECT_TRUE(AnalyticsSettingsFolder().IsEmpty());
  EXPECT_EQ(testkit::readWholeFile(blocked / "Ovra"), "mine");
}

}  // namespace services_folders_test
}  // namespace
