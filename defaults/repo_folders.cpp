#include "defaults/repo_folders.h"

#include "defaults/defaults_services.h"
#include "platform/cloud_docs.h"
#include "platform/strings.h"

namespace defaults {

namespace {

constexpr char kFolderType[] = "Folder";

class UnavailableRepoClient : public RepoFolderClient {
 public:
  std::optional<RepoError> DeleteNode(const std::string&) override { return RepoError{kRepoUnavailableStatus}; }
  std::optional<RepoError> DeleteNodeAtRestPath(const std::string&) override {
    return RepoError{kRepoUnavailableStatus};
  }
  std::optional<RepoError> makeRepoFolder(const std::string&, std::string& newPath) override {
    newPath.clear();
    return RepoError{kRepoUnavailableStatus};
  }
  std::optional<RepoNodeInfo> GetNodeInfoAtRestPath(const std::string&) override { return std::nullopt; }
};

void keepStatus(std::string* status, const std::optional<RepoError>& error) {
  if (status != nullptr && error) *status = error->status;
}

// Takes the first entry named like the path's last component out of the list.
std::optional<RepoFolderEntry> takeMatch(const WText& path, std::vector<RepoFolderEntry>& entries) {
  const std::string name = platform::wstringToUtf8(nameAfterSeparator(path));
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->name == name) {
      RepoFolderEntry match = std::move(*it);
      entries.erase(it);
      return match;
    }
  }
  return std::nullopt;
}

std::optional<RepoFolderEntry> makeFolder(RepoFolderClient& client, const WText& folderPath, std::string* status) {
  std::string made;
  if (auto error = client.makeRepoFolder(platform::wstringToUtf8(folderPath), made)) {
    keepStatus(status, error);
    return std::nullopt;
  }
  std::optional<RepoNodeInfo> info = client.GetNodeInfoAtRestPath(made);
  if (!info || !info->valid()) return std::nullopt;
  return RepoFolderEntry{info->name, info->nodeType, info->path};
}

}  // namespace

RepoFolderClient& unavailableRepoClient() {
  static UnavailableRepoClient client;
  return client;
}

std::optional<RepoFolderEntry> ensureRepoFolder(RepoFolderClient& client, const WText& folderPath,
                                                std::vector<RepoFolderEntry>& entries, std::string* status) {
  std::optional<RepoFolderEntry> match = takeMatch(folderPath, entries);
  if (match && match->nodeType == kFolderType) return match;
  if (match) {
    // A node of another kind stands in the folder's way.
    if (auto error = client.DeleteNodeAtRestPath(match->path)) {
      keepStatus(status, error);
      return std::nullopt;
    }
  }
  return makeFolder(client, folderPath, status);
}

std::optional<RepoFolderEntry> findRepoDocument(RepoFolderClient& client, const WText& filePath,
                                                std::vector<RepoFolderEntry>& entries, std::string* status) {
  std::optional<RepoFolderEntry> match = takeMatch(filePath, entries);
  if (!match) return std::nullopt;
  if (match->nodeType != kFolderType) return match;
  keepStatus(status, client.DeleteNodeAtRestPath(match->path));
  return std::nullopt;
}

bool deleteRepoEntries(RepoFolderClient& client, const std::vector<RepoFolderEntry>& entries, std::string* status) {
  bool all = true;
  for (const RepoFolderEntry& entry : entries) {
    if (auto error = client.DeleteNodeAtRestPath(entry.path)) {
      keepStatus(status, error);
      all = false;
    }
  }
  return all;
}

bool deleteRepoNode(RepoFolderClient& client, const WText& path, std::string* status) {
  const std::string utf8 = platform::wstringToUtf8(path);
  if (!platform::StartsWithRepoScheme(utf8)) return false;
  auto error = client.DeleteNode(utf8);
  keepStatus(status, error);
  return !error;
}

}  // namespace defaults
