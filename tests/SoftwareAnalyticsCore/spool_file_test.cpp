#include "SoftwareAnalyticsCore/spool_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

#include "testkit/scratch_folder.h"

namespace {

std::string thrownText(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(SpoolFileTest, AppendsToAnExistingFileKeepingItsContent) {
  auto dir = testkit::testScratchFolder("zoreza-spool-");
  std::string first(100, 'a');
  { std::ofstream(dir / "a.tmp", std::ios::binary) << first; }
  GsaFile file(dir / "a.tmp");
  EXPECT_EQ(file.Size(), 100u);
  file.Write("0123456789");
  EXPECT_EQ(file.Size(), 110u);
  file.Flush();
  file.Close();
  EXPECT_EQ(testkit::readWholeFile(dir / "a.tmp"), first + "0123456789");
  EXPECT_EQ(thrownText([&] { file.Write("x"); }), "Failed to write to file");
  EXPECT_EQ(thrownText([&] { file.Close(); }), "Failed to close file");
}

TEST(SpoolFileTest, NewFileIsPrivateAndASecondWriterIsRefused) {
  auto dir = testkit::testScratchFolder("zoreza-spool-");
  auto path = dir / "b.tmp";
  {
    GsaFile file(path);
    EXPECT_EQ(file.Size(), 0u);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(thrownText([&] { GsaFile second(path); }), "Failed to open file for writing");
    // Readers are not kept out.
    file.Write("line\n");
    EXPECT_EQ(testkit::readWholeFile(path), "line\n");
  }
  // Closed by its destructor: the next writer opens it.
  GsaFile again(path);
  EXPECT_EQ(again.Size(), 5u);
}

TEST(SpoolFileTest, MissingFolderAndSymbolicLinkAreRefused) {
  auto dir = testkit::testScratchFolder("zoreza-spool-");
  EXPECT_EQ(thrownText([&] { GsaFile f(dir / "no" / "c.tmp"); }), "Failed to open file for writing");
  { std::ofstream(dir / "target") << "keep"; }
  std::filesystem::create_symlink(dir / "target", dir / "link.tmp");
  EXPECT_EQ(thrownText([&] { GsaFile f(dir / "link.tmp"); }), "Failed to open file for writing");
  EXPECT_EQ(testkit::readWholeFile(dir / "target"), "keep");
}

}  // namespace
