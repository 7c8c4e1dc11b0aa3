// Matching a repository folder's listing against the folders and documents
// written, with a recording client in place of the repository; and the
// client of this edition, which makes and deletes nothing.
#include "defaults/repo_folders.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace defaults;

// Stands in for the repository and logs each call's path in order. Deletions by name carry the
// prefix "node:", those by rest path are logged bare, so a test can tell which way was taken.
class RecordingClient : public RepoFolderClient {
 public:
  std::optional<RepoError> DeleteNode(const std::string& path) override {
    // Logged before the outcome is decided, so a refused deletion still shows up as an attempt.
    deleted.push_back("node:" + path);
    return failDeletes ? std::optional<RepoError>(RepoError{"UFDELE"}) : std::nullopt;
  }
  std::optional<RepoError> DeleteNodeAtRestPath(const std::string& path) override {
    deleted.push_back(path);
    if (failDeletes || path == failingPath) return RepoError{"UFDELE"};
    return std::nullopt;
  }
  std::optional<RepoError> makeRepoFolder(const std::string& path, std::string& newPath) override {
    made.push_back(path);
    // The number is the count of folders made so far, this one included, so the first becomes
    // "/nodes/new1".
    newPath = "/nodes/new" + std::to_string(made.size());
    return std::nullopt;
  }
  std::optional<RepoNodeInfo> GetNodeInfoAtRestPath(const std::string& path) override {
    return RepoNodeInfo{"made", path, "Folder", "parent", "1"};
  }
  std::vector<std::string> deleted, made;
  bool failDeletes = false;
  std::string failingPath;
};

// Holds the awkward cases: two documents of one name, two folders differing only in case, and a
// document and a folder that the tests ask for as the other kind.
std::vector<RepoFolderEntry> listing() {
  return {{"Sets", "Folder", "/n/1"},     {"Press.zip", "Document", "/n/2"}, {"Press.zip", "Document", "/n/3"},
          {"Tuning", "Document", "/n/4"}, {"Old", "Folder", "/n/5"},         {"sets", "Folder", "/n/6"}};
}

TEST(RepoFolders, ListedNodesAreMatchedByExactNameAndTheRestDeletedAtTheEnd) {
  RecordingClient client;
  std::vector<RepoFolderEntry> entries = listing();
  // The last part of the path is looked up in the listing, and a match is taken out of the
  // entries, so whatever remains at the end is what nobody asked for.
  auto folder = ensureRepoFolder(client, u"eri://root/Defaults/Sets", entries);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->path, "/n/1") << "a listed folder is reused";
  auto document = findRepoDocument(client, u"eri://root/Defaults/Press.zip", entries);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->path, "/n/2") << "the first of two equal names";
  // A document where a folder is wanted is deleted and a folder made.
  auto tuning = ensureRepoFolder(client, u"eri://root/Defaults/Tuning", entries);
  ASSERT_TRUE(tuning);
  EXPECT_EQ(tuning->path, "/nodes/new1");
  EXPECT_EQ(client.made, std::vector<std::string>{"eri://root/Defaults/Tuning"});
  // A folder where a document is wanted is deleted; no document.
  EXPECT_FALSE(findRepoDocument(client, u"eri://root/Defaults/Old", entries));
  EXPECT_FALSE(findRepoDocument(client, u"eri://root/Defaults/Absent.zip", entries));
  // Only the two nodes of the wrong kind were deleted, in the order they were met; the absent name
  // caused no call.
  EXPECT_EQ(client.deleted, (std::vector<std::string>{"/n/4", "/n/5"}));
  // Left: the second "Press.zip" and "sets" (names differing in case do not match).
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "/n/3");
  EXPECT_EQ(entries[1].path, "/n/6");
  client.failingPath = "/n/3";
  std::string status;
  // One failure makes the whole result false, yet the loop goes on to "/n/6".
  EXPECT_FALSE(deleteRepoEntries(client, entries, &status));
  EXPECT_EQ(status, "UFDELE");
  EXPECT_EQ(client.deleted.back(), "/n/6") << "the others are still attempted";
  EXPECT_EQ(entries.size(), 2u) << "the caller empties the list";
}

TEST(RepoFolders, AFailedDeletionOfANodeInTheWayMakesNoFolder) {
  RecordingClient client;
  client.failDeletes = true;
  std::vector<RepoFolderEntry> entries = listing();
  // The listing has "Tuning" as a document, so it must go before a folder can be made; six entries
  // become five even though the deletion is refused.
  EXPECT_FALSE(ensureRepoFolder(client, u"eri://root/Tuning", entries));
  EXPECT_TRUE(client.made.empty());
  EXPECT_EQ(entries.size(), 5u) << "the match is taken out all the same";
  EXPECT_FALSE(deleteRepoNode(client, u"eri://root/Defaults/Sets"));
  EXPECT_FALSE(deleteRepoNode(client, u"C:\\Defaults\\Sets")) << "only repository paths";
  // The last logged call is still the one for the "eri:" path, so the drive path was turned down
  // before reaching the client.
  EXPECT_EQ(client.deleted.back(), "node:eri://root/Defaults/Sets");
}

TEST(RepoFolders, WithoutARepositoryNothingIsMadeOrDeletedAndTheStatusSaysWhy) {
  RepoFolderClient& client = unavailableRepoClient();
  std::vector<RepoFolderEntry> entries = listing();
  std::string status;
  // "New" is not in the listing, so the call goes straight on to making the folder, and the
  // client's refusal comes back as the status.
  EXPECT_FALSE(ensureRepoFolder(client, u"eri://root/New", entries, &status));
  EXPECT_EQ(status, kRepoUnavailableStatus);
  // Emptied so that the next check cannot pass on the text left by the first call.
  status.clear();
  EXPECT_FALSE(deleteRepoEntries(client, entries, &status));
  EXPECT_EQ(status, kRepoUnavailableStatus);
  EXPECT_FALSE(deleteRepoNode(client, u"eri://root/New"));
}

}  // namespace
