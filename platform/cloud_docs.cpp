#include "platform/cloud_docs.h"

#include <cstring>
#include "platform/status_codes.h"

namespace platform {

namespace {
RepoDocService* g_service = nullptr;
}

bool StartsWithRepoScheme(const std::string& text) { return text.compare(0, kRepoScheme.size(), kRepoScheme) == 0; }

bool IsRepoPath(const char* path) {
  return path != nullptr && std::strncmp(path, kRepoScheme.data(), kRepoScheme.size()) == 0;
}

void setRepoDocService(RepoDocService* service) { g_service = service; }

std::unique_ptr<CINetDocContext> OpenRepoDocContext(const std::string& path, bool forWriting, StatusWord& status,
                                                    bool keepFileName) {
  // Cleared before the prefix test, so null with a blank status means "not a repository path".
  status.clear();
  if (!IsRepoPath(path)) return nullptr;
  if (g_service != nullptr) return g_service->openDocument(path, forWriting, status, keepFileName);
  // No repository to reach: reading finds no document, writing gets no file.
  status.set(forWriting ? status::UFANAM : status::UFANEX);
  return nullptr;
}

bool RepoDocumentExists(const std::string& path) {
  return IsRepoPath(path) && g_service != nullptr && g_service->documentExists(path);
}

}  // namespace platform
