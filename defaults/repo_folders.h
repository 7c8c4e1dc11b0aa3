#pragma once
// Publishing packaged tables as folders of the cloud repository: before a
// folder is written the caller lists the nodes already in it; these functions
// match the listing against what is written (a folder reused or made, a
// document reused, a node of the wrong kind deleted) and delete what nothing
// matched at the end. Names match byte for byte (case counts) on the last
// component of the path written; the first listed entry of a name is the
// match and is taken out of the listing.
//
// Only nodes of the caller's listing are ever deleted: every deletion uses
// the path a listed entry carries. The repository is reached through a
// RepoFolderClient passed in; this edition has no repository client, and
// unavailableRepoClient() answers every call with its "unavailable" status,
// so nothing is made or deleted.
#include <optional>
#include <string>
#include <vector>

#include "defaults/defaults_strings.h"

namespace defaults {

// One node of a folder listing.
struct RepoFolderEntry {
  std::string name;      // UTF-8
  std::string nodeType;  // "Folder" for folders
  std::string path;      // the node's path, which addresses it
};

struct RepoNodeInfo {
  std::string name;
  std::string path;
  std::string nodeType;
  std::string parentId;
  std::string contentVersion;
  bool valid() const { return !path.empty(); }
};

// The error object of a repository call (none on success).
struct RepoError {
  std::string status;
};

// What these functions use of the repository client.
class RepoFolderClient {
 public:
  virtual ~RepoFolderClient() = default;
  // Deletes the node at an "eri://" path.
  virtual std::optional<RepoError> DeleteNode(const std::string& path) = 0;
  // Deletes the node at a node path (as listings give them).
  virtual std::optional<RepoError> DeleteNodeAtRestPath(const std::string& path) = 0;
  // Makes a folder node at a path and gives the new node's path.
  virtual std::optional<RepoError> makeRepoFolder(const std::string& path, std::string& newPath) = 0;
  virtual std::optional<RepoNodeInfo> GetNodeInfoAtRestPath(const std::string& path) = 0;
};

// The status every call of the unavailable client answers.
inline constexpr char kRepoUnavailableStatus[] = "The cloud repository is not available in this edition.";
RepoFolderClient& unavailableRepoClient();

// The folder for folderPath: a listed folder of its name, or (after deleting
// a listed node of another kind under the name) a folder made there; empty
// on any failure, with the client's status in status when given.
std::optional<RepoFolderEntry> ensureRepoFolder(RepoFolderClient& client, const WText& folderPath,
                                                std::vector<RepoFolderEntry>& entries, std::string* status = nullptr);
// The listed document for filePath; a listed folder under its name is
// deleted and the answer is empty.
std::optional<RepoFolderEntry> findRepoDocument(RepoFolderClient& client, const WText& filePath,
                                                std::vector<RepoFolderEntry>& entries, std::string* status = nullptr);
// Deletes the node of every entry (all are attempted); true when every
// deletion succeeded. The list is left as it is.
bool deleteRepoEntries(RepoFolderClient& client, const std::vector<RepoFolderEntry>& entries,
                       std::string* status = nullptr);
// Deletes the repository node at a path ("eri://" paths only; any other is
// refused); true when no error was reported.
bool deleteRepoNode(RepoFolderClient& client, const WText& path, std::string* status = nullptr);

}  // namespace defaults
