// Entries of zip archives made by Python's zipfile, copied out into new
// temporary files.
#include "frontend/zip_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace zip_entry_test {

namespace fs = std::filesystem;

void runPython(const fs::path& folder, const std::string& program) {
  const fs::path script = folder / "make_zip.py";
  // The stream is a temporary that closes at the end of this statement, so the script is fully
  // written before Python starts.
  std::ofstream(script) << "import os, sys, zipfile\nos.chdir(sys.argv[1])\n" << program << "\n";
  const std::string command = "python3 '" + script.string() + "' '" + folder.string() + "'";
  // A failed ASSERT returns from this helper only, not from its caller, and it needs a function
  // returning void.
  ASSERT_EQ(std::system(command.c_str()), 0) << program;
}

size_t filesIn(const fs::path& folder) {
  // Counts the direct entries of the folder, subfolders included, without descending into them.
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct ZipEntries : ::testing::Test {
  void SetUp() override {
    dir = testkit::testScratchFolder("zipentry");
    // The raw string passes the backslash escapes on to Python untouched. doc.kml is written first
    // because a later check asks for the first entry. bare.zae is stored uncompressed, zipfile's
    // default, and broken.zae has a local header's signature but no central directory.
    runPython(dir, R"(
with zipfile.ZipFile('model.zae', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('doc.kml', b'<kml/>')
    z.writestr('thumbnail.png', bytes(range(256)) * 40)
    z.writestr('models/noext', b'plain')
with zipfile.ZipFile('bare.zae', 'w') as z:
    z.writestr('Thumbnail.JPG', b'upper case is another name')
open('broken.zae', 'wb').write(b'PK\x03\x04 not really')
)");
  }
  fs::path dir;
};

TEST_F(ZipEntries, TheNamedEntryComesOutWithItsBytesAndExtension) {
  std::string out;
  ASSERT_TRUE(extractZipEntryToTempFile((dir / "model.zae").string(), "thumbnail.png", out));
  EXPECT_EQ(fs::path(out).parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::path(out).filename().string().substr(0, 3), "TMP");
  EXPECT_EQ(fs::path(out).extension(), ".png");
  std::string expected;
  // The 40 * 256 = 10240 bytes hold every byte value, so stopping at a zero byte or translating
  // line ends would be caught.
  for (int r = 0; r < 40; ++r)
    for (int i = 0; i < 256; ++i) expected.push_back(static_cast<char>(i));
  EXPECT_EQ(testkit::readWholeFile(out), expected);
  struct stat info {};
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  // The mask leaves the permission bits: read and write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  fs::remove(out);

  ASSERT_TRUE(extractZipEntryToTempFile((dir / "model.zae").string(), "models/noext", out));
  // An entry name without an extension gets .tmp instead.
  EXPECT_EQ(fs::path(out).extension(), ".tmp");
  EXPECT_EQ(testkit::readWholeFile(out), "plain");
  fs::remove(out);

  // the first entry, whatever its name
  const std::string first = extractZipEntry((dir / "model.zae").string(), nullptr, ".xml");
  EXPECT_EQ(testkit::readWholeFile(first), "<kml/>");
  fs::remove(first);
}

TEST_F(ZipEntries, MissingEntriesAndBadArchivesLeaveNoFileBehind) {
  // a temporary folder of this test's own, so that nothing else makes files in it
  fs::create_directories(dir / "temp");
  // On POSIX the temporary folder is looked up through TMPDIR, so this has to be set before the
  // first extraction.
  testkit::ScopedEnv privateTemp("TMPDIR", (dir / "temp").c_str());
  // The old text shows that a failed call empties the output instead of leaving it alone.
  std::string out = "stale";
  EXPECT_FALSE(extractZipEntryToTempFile((dir / "bare.zae").string(), "thumbnail.jpg", out));  // case counts
  EXPECT_EQ(out, "");
  EXPECT_FALSE(extractZipEntryToTempFile((dir / "broken.zae").string(), "thumbnail.png", out));
  EXPECT_FALSE(extractZipEntryToTempFile((dir / "absent.zae").string(), "thumbnail.png", out));
  EXPECT_EQ(out, "");
  // One count after all the failed calls covers each of them.
  EXPECT_EQ(filesIn(dir / "temp"), 0u);
}

TEST(TempFiles, AreNewEveryTimeAndPrivate) {
  // The first file still exists when the second is made, so the names must differ.
  const std::string a = makeExclusiveTempFile(".jpg");
  const std::string b = makeExclusiveTempFile(".jpg");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::file_size(a), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(a.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  fs::remove(a);
  fs::remove(b);
}

}  // namespace zip_entry_test
}  // namespace
}  // namespace engine
