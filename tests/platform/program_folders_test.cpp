/*
 * Checks how the program's own path yields its name, its base folder and its resource folder, and
 * where the user's settings and log files go. The functions ending in Of work on a path given as
 * text, so layouts can be tried that are not on disk; the others answer for the running test
 * program and its environment.
 */
#include "platform/program_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "pal/module_file.h"
#include "platform/strings.h"
#include "testkit/scoped_env.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
namespace program_folders_test {

TEST(ProgramFolders, BundleLayoutIsAWindowsFolderInsideAContentsFolder) {
  struct Case {
    const char* program;
    bool bundle;
    const char* folder;
  };
  // Both folders must match, in any letter case, and the base is then the folder above Contents.
  // With Windows alone or Contents alone, the base is simply the program's own folder.
  const Case cases[] = {
      {"/opt/Box.app/Contents/Windows/Zoreza", true, "/opt/Box.app"},
      {"/opt/Box.app/contents/WINDOWS/Zoreza", true, "/opt/Box.app"},
      {"/opt/Box.app/Windows/Zoreza", false, "/opt/Box.app/Windows"},
      {"/opt/Contents/Zoreza", false, "/opt/Contents"},
      {"/usr/bin/Zoreza", false, "/usr/bin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isBundleLayoutOf(c.program), c.bundle) << c.program;
    EXPECT_EQ(modulePathOf(c.program), c.folder) << c.program;
  }
  EXPECT_EQ(resourceFolderOf("/opt/Box.app/Contents/Windows/Zoreza"), "/opt/Box.app/Contents/Resources");
  EXPECT_EQ(resourceFolderOf("/usr/bin/Zoreza"), "/usr/bin");
}

TEST(ProgramFolders, TheProgramsNameIsItsFileNameWithoutExe) {
  EXPECT_EQ(originalNameOf("/opt/x/Zoreza.exe"), "Zoreza");
  EXPECT_EQ(originalNameOf("/opt/x/Zoreza"), "Zoreza");
  EXPECT_EQ(originalNameOf("/opt/x/Zoreza.EXE"), "Zoreza.EXE");  // the cut is case-sensitive
  // This test program's own name and folder.
  fs::path self = pal::moduleFileName();
  EXPECT_EQ(moduleOriginalName(), self.filename().string());
  EXPECT_EQ(modulePath(), utf8StringToWide(self.parent_path().string()));
  EXPECT_FALSE(isBundleLayout());
}

TEST(ProgramFolders, ResourceFolderOverride) {
  std::u16string before = resourceFolder();
  EXPECT_EQ(before, modulePath());
  setResourceFolder(u"/opt/res");
  EXPECT_EQ(resourceFolder(), u"/opt/res");
  // An empty folder removes the override, so the computed folder applies again and later tests are
  // not affected.
  setResourceFolder(u"");
  EXPECT_EQ(resourceFolder(), before);
}

using testkit::ScopedEnv;

TEST(ProgramFolders, UserFoldersLieUnderTheRoamingApplicationData) {
  // The random number keeps runs apart, and the extra config level gives a parent folder that can
  // be removed whole.
  fs::path roaming = fs::temp_directory_path() / ("zoreza-roaming-" + std::to_string(std::random_device{}())) / "config";
  fs::remove_all(roaming.parent_path());
  std::string name = moduleOriginalName();

  {
  ScopedEnv config("XDG_CONFIG_HOME", roaming.c_str());
  // Asked without creating it: the roaming folder does not exist yet.
  EXPECT_EQ(appDataFolder(), utf8StringToWide("Ovra/" + name));
  EXPECT_EQ(logFilePath(), utf8StringToWide(roaming.string() + "/Ovra/Logs/" + name + ".log"));
  EXPECT_TRUE(fs::is_directory(roaming));
  EXPECT_EQ(appDataFolder(), utf8StringToWide(roaming.string() + "/Ovra/" + name));
  EXPECT_EQ(knownFolderPath(pal::KnownFolder::RoamingAppData, false), utf8StringToWide(roaming.string()));

  }
  {
    // The XDG rules demand an absolute path, so this value is ignored, and the empty HOME offers
    // no fallback. The log path is then empty, while appDataFolder still gives its relative form.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnv home("HOME", "");  // nothing to start from
    EXPECT_EQ(logFilePath(), u"");
    EXPECT_EQ(appDataFolder(), utf8StringToWide("Ovra/" + name));
  }
  fs::remove_all(roaming.parent_path());
}

}  // namespace program_folders_test
}  // namespace
