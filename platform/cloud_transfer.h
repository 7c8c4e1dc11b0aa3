#pragma once
// What the cloud repository client builds its document transfers and HTTP
// requests on: the record of a document opened for reading (COpenDocContext)
// with the download that fills it, the client's transfer record
// (RepoDocTransfer) with its keepFileName flag, the in-memory body of a
// request or response (HttpBodyBuffer), the bridge from libcurl's
// transfer-info callback to a caller's progress function, and the request
// that uses them (HttpRequest).
//
// The repository client itself is not part of this layer. It installs its
// connection (setRepoConnection) to be reached here; without one no
// repository document can be downloaded, and opening one fails. Neither is
// it installed behind platform/cloud_docs: the file layer's openings still
// answer the status of a failed open.
//
// Everything runs on the thread that opens the document or performs the
// request; the cache of downloaded documents has a lock of its own.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status_word.h"

namespace platform {

// The repository's information on one node.
struct RepoNodeInfo {
  std::string name;
  std::string path;
  std::string nodeType;
  std::string id;
  std::string parentId;
  std::int32_t contentVersion = 0;
};

// One document opened for reading: the local copy of a repository document,
// or a path outside the repository that serves as it is. Held through
// std::shared_ptr by the cache of downloaded documents and by whoever opened
// it; the last holder's release deletes the local copy.
class COpenDocContext {
 public:
  // Takes one user of the shared HTTP client; openedTime is now.
  explicit COpenDocContext(const std::string& documentPath);
  ~COpenDocContext();
  COpenDocContext(const COpenDocContext&) = delete;
  COpenDocContext& operator=(const COpenDocContext&) = delete;
  // The local copy of a repository document, else the document path itself.
  std::string GetLocalPath() const;

  bool keepFileName = true;     // the local copy takes the document's own file name
  bool fromRepository = false;  // the path begins with "eri://"
  std::string documentPath;
  std::string localPath;        // the downloaded copy; deleted with the context
  std::int64_t openedTime = 0;  // seconds since 1970 (UTC)
  std::optional<RepoNodeInfo> nodeInfo;
};

// The repository client's connection, as the download uses it.
class RepoConnection {
 public:
  virtual ~RepoConnection() = default;
  virtual bool isEstablished() = 0;
  // The node of a repository path; false when there is none.
  virtual bool findNode(const std::string& path, RepoNodeInfo& info) = 0;
  // The address the node's content is fetched from (http or https); false
  // with the reason in error.
  virtual bool contentUrl(const RepoNodeInfo& info, std::string& url, std::string& error) = 0;
};
// Installs the client's connection (null: none); it must outlive its use.
void setRepoConnection(RepoConnection* connection);

// The document's own file name: the last element of its path. Empty when that
// is not a plain name a file can be given: empty, "." or "..", or holding a
// "\", a ":" or a control character (a "/" ends the element).
std::string repoDocumentFileName(const std::string& documentPath);

// Downloads the context's document into a new temporary file (the document's
// extension kept) and, with keepFileName set, moves it into a numbered folder
// beside it under the document's own file name; localPath names the copy and
// nodeInfo holds the node. An earlier copy is removed first. A path outside
// the repository downloads nothing. The error text, empty on success.
std::string DownloadRepoFile(COpenDocContext& context);

class CSaveDocContext;  // a document opened for writing: not part of this layer

// The client's record of one document transfer.
class RepoDocTransfer {
 public:
  // Takes one user of the shared HTTP client.
  RepoDocTransfer();
  ~RepoDocTransfer();
  RepoDocTransfer(const RepoDocTransfer&) = delete;
  RepoDocTransfer& operator=(const RepoDocTransfer&) = delete;

  void SetKeepFileName(bool keep) { keepFileName = keep; }
  // Opens the document for reading: a copy downloaded for the same path with
  // the same keepFileName at most 60 seconds ago serves again, else a new
  // context is downloaded and kept for the next opening. On failure the status
  // is "UFANEX". Writing is not offered here: "UFANAM".
  bool Open(const std::string& path, bool forWriting);

  std::shared_ptr<COpenDocContext> openContext;
  std::shared_ptr<CSaveDocContext> saveContext;
  StatusWord status;
  std::string documentPath;
  bool commitOnClose = true;
  bool keepFileName = false;
};

// Drops every cached download (their copies go with their last holders).
void clearRepoDocumentCache();

// The body of one HTTP request or response, held by one owner at a time.
struct HttpBodyBuffer {
  std::vector<std::uint8_t> bodyBytes;
  std::uint64_t readOffset = 0;  // bytes libcurl has taken as upload data
};
// A new, empty buffer in out (null when none could be made); returns out.
std::unique_ptr<HttpBodyBuffer>& MakeHttpBodyBuffer(std::unique_ptr<HttpBodyBuffer>& out);
void FreeHttpBodyBuffer(std::unique_ptr<HttpBodyBuffer>& owner);

// One progress report, alive for one call of the progress function.
struct HttpProgressInfo {
  std::int32_t reportKind = 0;  // 3: a download report
  std::int32_t totalBytes = 0;  // low 32 bits of the expected size (0: not known)
  std::int32_t doneBytes = 0;   // low 32 bits of the bytes so far
};
// A caller's progress hook: the function answers 0 to end the transfer, any
// other value to let it go on; null means no reports.
struct HttpProgressHook {
  void* userData = nullptr;
  int (*progressCallback)(HttpProgressInfo* info, void* userData) = nullptr;
};
inline constexpr std::int32_t kHttpDownloadReport = 3;

// Calls the hook's function with (done, total, kind); true asks for the
// transfer to end. A null hook or function: false, nothing called.
bool ReportHttpProgress(HttpProgressHook* hook, std::int32_t done, std::int32_t total, std::int32_t kind);
// libcurl's transfer-info callback: the download figures, cut to 32 bits, go
// to ReportHttpProgress with the hook as user pointer; 42 ends the transfer,
// CURL_PROGRESSFUNC_CONTINUE lets it go on.
int HttpTransferInfoCallback(void* hook, std::int64_t downloadTotal, std::int64_t downloadNow,
                             std::int64_t uploadTotal, std::int64_t uploadNow);

// One HTTP request on an easy handle of its own. Only http and https are
// spoken, redirects included.
class HttpRequest {
 public:
  explicit HttpRequest(const std::string& url);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // The response goes to an open file, or into a buffer (an existing one is
  // emptied, an empty owner gets a new one). With a hook the progress is
  // reported to it; without one there are no reports.
  void SetResponseFile(std::FILE* target, HttpProgressHook* hook);
  void SetResponseBuffer(std::unique_ptr<HttpBodyBuffer>& target, HttpProgressHook* hook);
  // The request body (an upload of the buffer's bytes from its readOffset
  // on); nothing set for an empty owner.
  void SetUploadBody(std::unique_ptr<HttpBodyBuffer>& body);
  // Runs the request; libcurl's result code (0 for a transfer that ended
  // well) and the response's status.
  int Perform(long* httpStatus = nullptr);

 private:
  void* handle_;
  HttpBodyBuffer* response_ = nullptr;
  HttpBodyBuffer* upload_ = nullptr;
};

}  // namespace platform
