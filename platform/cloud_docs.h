#pragma once
// Documents of the cloud repository as the file layer sees them: names that
// begin with "eri://", opened through a document context that maps the
// document to a local file.
//
// The repository client lives above this layer. Until it installs its service
// (setRepoDocService), there is no repository to reach: repository documents
// do not exist, and opening one fails with the status a failed open gives
// ("UFANEX" for reading, "UFANAM" for writing).
#include <memory>
#include <string>
#include <string_view>

#include "platform/status_word.h"

namespace platform {

inline constexpr std::string_view kRepoScheme = "eri://";

// Whether the text begins with "eri://" (exact, case-sensitive).
bool StartsWithRepoScheme(const std::string& text);
bool IsRepoPath(const char* path);  // false for null
inline bool IsRepoPath(const std::string& path) { return StartsWithRepoScheme(path); }
inline bool IsRepoDocument(const char* path) { return IsRepoPath(path); }
inline bool IsRepoDocument(const std::string& path) { return StartsWithRepoScheme(path); }

// A repository document mapped to a local file that the caller reads or writes.
class CINetDocContext {
 public:
  virtual ~CINetDocContext() = default;
  virtual bool Exists() = 0;
  virtual void SetCheckinComment(const std::string& text) = 0;
  virtual void SetNodeJson(const std::string& json) = 0;
  virtual void SetCommitOnClose(bool commit) = 0;
  // Closes the document; a document written with commit on is saved. On
  // failure the status is written and false returned.
  virtual bool Close(StatusWord& status) = 0;
  virtual std::string GetPath() const = 0;
  virtual std::string GetLocalPath() const = 0;
  virtual bool Open(bool keepFileName, StatusWord& status) = 0;
};

// What the repository client offers the file layer.
class RepoDocService {
 public:
  virtual ~RepoDocService() = default;
  virtual bool documentExists(const std::string& path) = 0;
  // An opened context, or null with the status set.
  virtual std::unique_ptr<CINetDocContext> openDocument(const std::string& path, bool forWriting,
                                                        StatusWord& status, bool keepFileName) = 0;
};

// Installs the repository client (null: none). The service must outlive its use.
void setRepoDocService(RepoDocService* service);

// An opened context for a repository path. Null with a blank status for a path
// outside the repository; null with the open's status when opening fails.
std::unique_ptr<CINetDocContext> OpenRepoDocContext(const std::string& path, bool forWriting, StatusWord& status,
                                                    bool keepFileName);

// Whether a repository document can be opened for reading; false for other paths.
bool RepoDocumentExists(const std::string& path);

}  // namespace platform
