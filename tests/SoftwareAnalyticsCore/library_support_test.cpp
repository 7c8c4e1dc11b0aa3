#include "SoftwareAnalyticsCore/library_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

#include "testkit/scratch_folder.h"

namespace {

TEST(LibrarySupportTest, StartsAreCountedAndOnlyTheFirstSetsTheOptions) {
  ASSERT_EQ(GsaLibraryStartCount(), 0);
  EXPECT_TRUE(GsaLibraryInit("Zoreza", "/var/lib/analytics"));
  GsaSetEnvironment("TEST");
  EXPECT_TRUE(GsaLibraryInit("Other", "/elsewhere"));
  EXPECT_EQ(GsaGetProduct(), "Zoreza");
  EXPECT_EQ(GsaGetEnvironment(), "TEST");
  GsaLibraryTerminate();
  EXPECT_EQ(GsaLibraryStartCount(), 1);
  GsaLibraryTerminate();
  EXPECT_EQ(GsaLibraryStartCount(), 0);
  GsaLibraryTerminate();  // unpaired: stays at 0
  EXPECT_EQ(GsaLibraryStartCount(), 0);
}

TEST(LibrarySupportTest, InitClearsSwitchesAndEnvironment) {
  GsaSetOffline(true);
  GsaSetLogUploaded(true);
  GsaSetLogScheduled(true);
  GsaSetEnvironment("TEST");
  GsaInitLibraryOptions("Zoreza", "/var/lib/analytics");
  EXPECT_FALSE(GsaIsOffline());
  EXPECT_FALSE(GsaLogUploaded());
  EXPECT_FALSE(GsaLogScheduled());
  EXPECT_EQ(GsaGetEnvironment(), "");
  EXPECT_EQ(GsaGetSystemSettingsFolder(), std::filesystem::path("/var/lib/analytics"));
}

TEST(LibrarySupportTest, RelativeOrEmptySettingsFolderIsNotKept) {
  for (const char* folder : {"relative/prefs", ""}) {
    GsaInitLibraryOptions("Zoreza", folder);
    try {
      GsaGetSystemSettingsFolder();
      ADD_FAILURE() << folder;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "SystemSettingsFolder has not been set (or was set to empty)");
    }
  }
}

TEST(LibrarySupportTest, EnvironmentsPickServiceAndFolderSuffix) {
  GsaInitLibraryOptions("Zoreza", "/p");
  std::string production = serviceBaseUrl();
  EXPECT_EQ(GsaFolderForEnvironment("/home/u/.local/Ovra/RudEdurudiri"),
            std::filesystem::path("/home/u/.local/Ovra/RudEdurudiri"));
  struct Case {
    const char* environment;
    bool production;
  } cases[] = {{"TEST", false}, {"TEST_INVALIDCERT", false}, {"TEST_PROXY", false}, {"test", true}, {"X", true}};
  for (const Case& c : cases) {
    GsaSetEnvironment(c.environment);
    std::string url = serviceBaseUrl();
    EXPECT_EQ(url == production, c.production) << c.environment;
    EXPECT_EQ(url.rfind("https://", 0), 0u) << c.environment;
    EXPECT_NE(url.back(), '/') << c.environment;
    EXPECT_EQ(GsaFolderForEnvironment("/home/u/.local/Ovra/RudEdurudiri"),
              std::filesystem::path("/home/u/.local/Ovra/RudEdurudiri TEST"))
        << c.environment;
  }
  GsaSetEnvironment("TEST_PROXY");
  std::string proxy = serviceBaseUrl();
  EXPECT_EQ(proxy.substr(proxy.size() - 21), "/portal/usage-tracker");
  EXPECT_EQ(GsaFolderForEnvironment(""), std::filesystem::path());
  GsaSetEnvironment("");
}

TEST(LibrarySupportTest, SizesAreFixed) {
  EXPECT_EQ(GsaMaxEventSize(), 1024000u);
  EXPECT_EQ(GsaSpoolFileSize(), 1024000u);
}

TEST(LibrarySupportTest, ListsAndSizesFilesByExactExtension) {
  auto dir = testkit::testScratchFolder("zoreza-gsa-");
  std::filesystem::create_directories(dir / "sub");
  auto write = [](const std::filesystem::path& p, std::size_t n) { std::ofstream(p, std::ios::binary) << std::string(n, 'x'); };
  write(dir / "sub" / "a.dat", 10);
  write(dir / "b.dat", 5);
  write(dir / "a.DAT", 7);
  write(dir / "a.dat.tmp", 3);
  auto found = GsaListFiles(dir, L".dat");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], dir / "b.dat");
  EXPECT_EQ(found[1], dir / "sub" / "a.dat");
  EXPECT_EQ(GsaFolderSize(dir, L".dat"), 15u);
  EXPECT_EQ(GsaListFiles(dir / "missing", L".dat").size(), 0u);
  EXPECT_THROW(GsaListFiles("", L".dat"), std::runtime_error);
  EXPECT_THROW(GsaFolderSize("", L".dat"), std::runtime_error);
  EXPECT_EQ(GsaFileSize(dir / "b.dat"), 5u);
  EXPECT_EQ(GsaFileSize(dir / "none"), static_cast<uint64_t>(-1));
  EXPECT_TRUE(GsaIsRegularFile(dir / "b.dat"));
  EXPECT_FALSE(GsaIsRegularFile(dir / "sub"));
  EXPECT_FALSE(GsaIsRegularFile(""));
  auto bytes = GsaReadWholeFile(dir / "sub" / "a.dat");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string(10, 'x'));
  EXPECT_FALSE(GsaReadWholeFile(dir / "none"));
  EXPECT_FALSE(GsaReadWholeFile(""));
}

TEST(LibrarySupportTest, StripsPathCharacters) {
  EXPECT_EQ(GsaStripPathCharacters(R"(C:\a/b.c:d)"), "Cabcd");
  EXPECT_EQ(GsaStripPathCharacters("plain"), "plain");
}

TEST(LibrarySupportTest, SharedFilesNeverBecomeWritableByOthers) {
  auto dir = testkit::testScratchFolder("zoreza-gsa-");
  auto path = dir / "lock";
  { std::ofstream(path) << ""; }
  for (mode_t start : {0666u, 0400u, 0600u}) {
    ASSERT_EQ(::chmod(path.c_str(), start), 0);
    EXPECT_TRUE(GsaMakeWritableForEveryone(path)) << start;
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0600, 0600u) << start;
    EXPECT_EQ(st.st_mode & 0022, 0u) << start;
  }
  EXPECT_FALSE(GsaMakeWritableForEveryone(dir / "missing"));
}

}  // namespace
