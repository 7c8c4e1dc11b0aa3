// The embedded-file folder of a design document: made below the temporary
// folder with mode 0700, numbered from 1, on the search path while it lives,
// and only a folder the document made is removed, without recursion and
// without following links.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "frontend/document_entries.h"
#include "fixture.h"
#include "testkit/item_stream_writer.h"
#include "testkit/sample_designs.h"
#include "pal/file_api.h"
#include "ui/documents/des_doc.h"

namespace docs_test {
namespace {
namespace embedded_folder_test {

namespace fs = std::filesystem;
using documents::CDesDoc;

struct EmbeddedFolderTest : DocumentsTest {
  void touch(const fs::path& path) { std::ofstream(path) << "x"; }
};

TEST_F(EmbeddedFolderTest, FoldersAreNumberedFromOneSkipExistingOnesAndArePrivate) {
  fs::create_directory(folder / "EMB00001");
  CDesDoc first;
  CDesDoc second;
  first.localTempFolder = folder.string();
  second.localTempFolder = folder.string();
  EXPECT_EQ(first.SelectEmbeddedFolder(""), (folder / "EMB00002").string());
  EXPECT_EQ(second.SelectEmbeddedFolder(""), (folder / "EMB00003").string());
  struct stat st {};
  ASSERT_EQ(::stat(first.embeddedFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (int list = 0; list <= 2; ++list) EXPECT_TRUE(engine::engineSearchFolderListed(first.embeddedFolder, list));
  const std::string made = first.embeddedFolder;
  first.ReleaseEmbeddedFolder();
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(first.embeddedFolder.empty());
  for (int list = 0; list <= 2; ++list) EXPECT_FALSE(engine::engineSearchFolderListed(made, list));
}

TEST_F(EmbeddedFolderTest, ALinkStandingAtTheNextNumberIsSkippedNotFollowed) {
  const fs::path elsewhere = folder / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, folder / "EMB00001");
  CDesDoc doc;
  doc.localTempFolder = folder.string();
  EXPECT_EQ(doc.SelectEmbeddedFolder(""), (folder / "EMB00002").string());
}

TEST_F(EmbeddedFolderTest, ReleaseRemovesFilesAndLinksButNeitherSubfoldersNorWhatLinksPointAt) {
  CDesDoc doc;
  doc.localTempFolder = folder.string();
  const fs::path made = doc.SelectEmbeddedFolder("");
  const fs::path outside = folder / "outside.txt";
  touch(outside);
  touch(made / "BOX.XRQ");
  fs::create_symlink(outside, made / "link");
  fs::create_directory(made / "sub");
  touch(made / "sub" / "kept.txt");
  doc.ReleaseEmbeddedFolder();
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(made / "BOX.XRQ"));
  EXPECT_FALSE(fs::is_symlink(made / "link"));
  EXPECT_TRUE(fs::exists(made / "sub" / "kept.txt"));  // no recursion: the folder stays
  EXPECT_TRUE(doc.embeddedFolder.empty());
}

TEST_F(EmbeddedFolderTest, OnlyAFolderTheDocumentMadeIsRemoved) {
  CDesDoc doc;
  doc.localTempFolder = folder.string();
  const fs::path made = doc.SelectEmbeddedFolder("");
  // Replaced behind the document's back: the new folder is not its own.
  fs::rename(made, folder / "moved");
  fs::create_directory(made);
  touch(made / "theirs.txt");
  doc.ReleaseEmbeddedFolder();
  EXPECT_TRUE(fs::exists(made / "theirs.txt"));

  const fs::path requested = folder / "requested";
  fs::create_directory(requested);
  touch(requested / "file.txt");
  EXPECT_EQ(doc.SelectEmbeddedFolder(requested.string()), requested.string());
  doc.ReleaseEmbeddedFolder();
  EXPECT_TRUE(fs::exists(requested / "file.txt"));
}

TEST_F(EmbeddedFolderTest, WithoutATemporaryFolderNoFolderIsMadeAndTheDesignStillLoads) {
  const std::string path = writeFile("CARTON.XRQ", testkit::writeSampleCarton());
  CDesDoc doc;
  RecordingHandler handler;
  doc.SetMessageHandler(&handler);
  doc.localTempFolder.clear();
  EXPECT_TRUE(doc.SelectEmbeddedFolder("").empty());
  EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_TRUE(doc.embeddedFolder.empty());
}

TEST_F(EmbeddedFolderTest, ADesignWithoutEmbeddedFilesLeavesNoFolderBehind) {
  const std::string path = writeFile("CARTON.XRQ", testkit::writeSampleCarton());
  const fs::path temp = folder / "temp";
  fs::create_directory(temp);
  CDesDoc doc;
  RecordingHandler handler;
  doc.SetMessageHandler(&handler);
  doc.localTempFolder = temp.string();
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_TRUE(doc.embeddedFolder.empty());
  EXPECT_TRUE(fs::is_empty(temp));
}


TEST_F(EmbeddedFolderTest, ADesignsEmbeddedFilesStayInItsFolderWhileTheDocumentLives) {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0);
  const std::string path = writeFile(
      "EMBED.XRQ", testkit::writeDesignWorkspace(
                       d, {testkit::piecesSection(22, {testkit::embeddedFile("die.txt", "rule data")})}));
  const fs::path temp = folder / "temp";
  fs::create_directory(temp);
  std::string made;
  {
    CDesDoc doc;
    RecordingHandler handler;
    doc.SetMessageHandler(&handler);
    doc.localTempFolder = temp.string();
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    made = doc.embeddedFolder;
    EXPECT_EQ(made, (temp / "EMB00001").string());
    std::ifstream in(fs::path(made) / "die.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "rule data");
    for (int list = 0; list <= 2; ++list) EXPECT_TRUE(engine::engineSearchFolderListed(made, list));
  }
  // The document's end takes the folder and its files away.
  EXPECT_FALSE(fs::exists(made));
  for (int list = 0; list <= 2; ++list) EXPECT_FALSE(engine::engineSearchFolderListed(made, list));
}

TEST_F(EmbeddedFolderTest, WhenNoFolderCanBeMadeTheDesignLoadsWithoutOne) {
  // A file stands where the temporary folder should be: no folder can be made below it.
  const fs::path notAFolder = folder / "plain-file";
  touch(notAFolder);
  CDesDoc doc;
  RecordingHandler handler;
  doc.SetMessageHandler(&handler);
  doc.localTempFolder = notAFolder.string();
  EXPECT_TRUE(doc.SelectEmbeddedFolder("").empty());
  EXPECT_TRUE(doc.OnOpenDocument(writeFile("CARTON.XRQ", testkit::writeSampleCarton()).c_str()));
  EXPECT_TRUE(doc.embeddedFolder.empty());
  EXPECT_TRUE(handler.messages.empty());  // silent
}

}  // namespace embedded_folder_test
}  // namespace
}  // namespace docs_test

namespace docs_test {
namespace {
namespace embedded_folder_test {

// The folder documents make embedded folders below: the system's temporary
// folder unless the start-up defaults name an existing folder of the user's.
TEST_F(EmbeddedFolderTest, TheTemporaryFolderFollowsTheLocalTempDirectorySetting) {
  const fs::path own = folder / "own temp";
  fs::create_directory(own);
  std::string system = pal::GetTempPath();
  while (system.size() > 1 && system.back() == '/') system.pop_back();
  struct Case {
    std::string group;  // the group as the user's defaults file holds it; empty: no file
    std::string expected;
  } cases[] = {
      {"", system},  // the built-in values
      {"UseSystemTmpDir=00000000\nLocalTempDir=" + own.string(), own.string()},
      {"UseSystemTmpDir=00000000\nLocalTempDir=" + (folder / "absent").string(), ""},  // not there: none
      {"UseSystemTmpDir=00000001\nLocalTempDir=" + own.string(), system},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].group);
    if (!cases[i].group.empty()) {
      const std::string user = (folder / ("user" + std::to_string(i) + ".adf")).string();
      std::ofstream(user) << "DEFAULTS\nLocal Temp Directory\n" << cases[i].group << "\n_\n";
      useUserDefaults(user);
    }
    CDesDoc doc;
    EXPECT_EQ(doc.localTempFolder, cases[i].expected);
    // Embedded folders are made below the user's folder.
    if (cases[i].expected == own.string()) EXPECT_EQ(doc.SelectEmbeddedFolder(""), (own / "EMB00001").string());
  }
}

}  // namespace embedded_folder_test
}  // namespace
}  // namespace docs_test
