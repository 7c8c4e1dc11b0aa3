/*
 * Downloads repository documents into temporary local files, shares recent downloads between
 * openings, and wraps libcurl requests for files, memory buffers and progress reports. An opening
 * looks in the cache under its lock; on a miss it asks the installed connection for the node and
 * its address, then runs a request that writes into a temporary file. The resulting context is
 * held by both the cache and the opener, and its destructor deletes the copy. Contexts and
 * transfers each pair one InitHttpClient with one ShutdownHttpClient. Requests reach libcurl
 * through a table of calls that may be absent, so each method tests its handle first.
 */
#include "platform/cloud_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <type_traits>

#include "pal/file_api.h"
#include "platform/cloud_docs.h"
#include "platform/http_client.h"
#include "platform/status_codes.h"
#include "platform/strings.h"
#include "platform/win_files.h"

namespace platform {

namespace {

// HttpTransferInfoCallback takes std::int64_t where libcurl passes curl_off_t. It is registered
// through a cast, so the compiler would not notice if the two types differed.
static_assert(std::is_same_v<curl_off_t, std::int64_t>);

constexpr const char* kClientUserAgent = "Trevalnix";
constexpr std::int64_t kCachedDocumentSeconds = 60;
constexpr std::size_t kMaxExtensionLength = 16;
constexpr int kMaxCopyFolders = 10000;

RepoConnection* g_connection = nullptr;

// The documents downloaded for reading, by path, and the lock of the
// document-context registry.
struct DocumentCache {
  // Held by Open through the whole download, so a second opening of the same path waits and can
  // then share the finished copy.
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<COpenDocContext>> byPath;
};
DocumentCache& documentCache() {
  static DocumentCache cache;
  return cache;
}

std::int64_t secondsNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string lastElement(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The document's extension with its dot when it is letters and digits only,
// else none.
std::string plainExtension(const std::string& documentPath) {
  // The last dot counts: "a.tar.gz" gives ".gz", while ".profile" and "report." give nothing.
  // Looking at the last path element alone keeps a dot in a folder name out of it.
  const std::string name = lastElement(documentPath);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::string();
  const std::string extension = name.substr(dot + 1);
  if (extension.size() > kMaxExtensionLength) return std::string();
  for (const char c : extension)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::string();
  return "." + extension;
}

// A new folder beside the file: its path without the extension, "_" and the
// first number that is free. Empty when none could be made.
std::string makeNumberedFolder(const std::string& file) {
  const std::string base = file.substr(0, file.size() - fileExtension(file).size());
  for (int n = 1; n <= kMaxCopyFolders; ++n) {
    const std::string folder = base + "_" + std::to_string(n);
    // Creating the folder is itself the test for a free number, so there is no gap between
    // checking and taking it in which another process could claim the same name.
    if (pal::CreateDirectory(folder)) return folder;
    if (!pathExists(folder)) break;  // not taken, yet it cannot be made
  }
  return std::string();
}

// The numbered folder that holds a copy under its document's own name, or
// empty when the copy lies elsewhere.
std::string numberedFolderOf(const std::string& copy) {
  // The destructor uses this to decide whether a folder goes along with the copy, so the pattern
  // is strict: the parent must start with "TMP" and end in "_" and digits. A copy in "TMP3A_2"
  // yields that folder; one lying directly in a folder named "Temp" yields nothing.
  const std::size_t cut = copy.find_last_of("/\\");
  if (cut == std::string::npos) return std::string();
  const std::string folder = copy.substr(0, cut);
  const std::string name = fileNamePart(folder);
  const std::size_t mark = name.rfind('_');
  if (name.rfind("TMP", 0) != 0 || mark == std::string::npos || mark + 1 == name.size()) return std::string();
  for (std::size_t i = mark + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return std::string();
  return folder;
}

// libcurl treats any count other than the bytes it offered as a write error, so the whole block is
// taken and its full size returned.
std::size_t appendToBuffer(char* data, std::size_t size, std::size_t count, void* target) {
  auto* buffer = static_cast<HttpBodyBuffer*>(target);
  const std::size_t bytes = size * count;
  buffer->bodyBytes.insert(buffer->bodyBytes.end(), reinterpret_cast<std::uint8_t*>(data),
                           reinterpret_cast<std::uint8_t*>(data) + bytes);
  return bytes;
}

std::size_t readFromBuffer(char* data, std::size_t size, std::size_t count, void* source) {
  auto* buffer = static_cast<HttpBodyBuffer*>(source);
  if (buffer == nullptr || buffer->readOffset >= buffer->bodyBytes.size()) return 0;
  // Hands out what fits and remembers the position: with 10 bytes in the body, an offset of 8 and
  // room for 16, it copies 2, and the next call returns 0, which libcurl reads as the end of the
  // body.
  const std::size_t bytes = std::min<std::size_t>(size * count, buffer->bodyBytes.size() - buffer->readOffset);
  std::memcpy(data, buffer->bodyBytes.data() + buffer->readOffset, bytes);
  buffer->readOffset += bytes;
  return bytes;
}

CURL* easy(void* handle) { return static_cast<CURL*>(handle); }

// libcurl's calls; only asked for where a request's handle exists, which
// libcurl made.
const http_module::HttpLibraryEntries& curl() { return *HttpLibraryCalls(); }

// Brings differently typed callbacks to the one pointer type setFunction accepts. The cast drops
// the signature, so each function passed here must match what libcurl expects for its option.
template <typename Function>
void (*callback(Function* function))() {
  return reinterpret_cast<void (*)()>(function);
}

void setProgressHook(CURL* handle, HttpProgressHook* hook) {
  // libcurl calls the transfer-info function only while CURLOPT_NOPROGRESS is 0, so setting it to
  // 1 is enough to silence a hook set earlier on the same handle.
  if (hook == nullptr) {
    curl().setLong(handle, CURLOPT_NOPROGRESS, 1L);
    return;
  }
  curl().setFunction(handle, CURLOPT_XFERINFOFUNCTION, callback(&HttpTransferInfoCallback));
  curl().setPointer(handle, CURLOPT_XFERINFODATA, hook);
  curl().setLong(handle, CURLOPT_NOPROGRESS, 0L);
  // The callback's answer to go on also lets libcurl draw its own progress
  // meter, on the standard error: that goes nowhere.
  if (std::FILE* sink = pal::nullOutputStream()) curl().setPointer(handle, CURLOPT_STDERR, sink);
}

// libcurl's text for a request's result; why libcurl could not be loaded
// when the request could not be made for that.
std::string resultText(int result) {
  // Asked first because curl() dereferences the call table, which does not exist when the library
  // failed to load.
  if (const std::string failure = HttpLibraryFailure(); !failure.empty()) return failure;
  return curl().errorText(static_cast<CURLcode>(result));
}

}  // namespace

// ---- documents opened for reading ----

COpenDocContext::COpenDocContext(const std::string& path) {
  InitHttpClient(kClientUserAgent);
  openedTime = secondsNow();
  fromRepository = StartsWithRepoScheme(path);
  documentPath = path;
}

COpenDocContext::~COpenDocContext() {
  // Empty when nothing was downloaded or the path lies outside the repository, so a user's own
  // file is not deleted here.
  if (!localPath.empty()) {
    removeFile(localPath);
    // The numbered folder a kept file name was given goes with it.
    if (const std::string folder = numberedFolderOf(localPath); !folder.empty()) removeFile(folder);
  }
  ShutdownHttpClient();
}

std::string COpenDocContext::GetLocalPath() const { return fromRepository ? localPath : documentPath; }

void setRepoConnection(RepoConnection* connection) { g_connection = connection; }

std::string repoDocumentFileName(const std::string& documentPath) {
  const std::string name = lastElement(documentPath);
  if (name.empty() || name == "." || name == "..") return std::string();
  for (const char c : name) {
    // Compared as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would
    // count as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return std::string();
  }
  return name;
}

// localPath is set only once the copy is complete. Until then the context's destructor knows
// nothing of the temporary file, so every failing step after its creation has to remove it here.
std::string DownloadRepoFile(COpenDocContext& context) {
  if (!context.localPath.empty()) {
    removeFile(context.localPath);
    context.localPath.clear();
  }
  // An empty result means success: for a path outside the repository GetLocalPath then answers the
  // document path itself.
  if (!context.fromRepository || context.documentPath.empty()) return std::string();
  const std::string& path = context.documentPath;
  // Without the client's connection there is nothing to download from: the
  // opening fails rather than serve a copy that was never made.
  if (g_connection == nullptr || !g_connection->isEstablished())
    return "No connection to the document repository for: " + path;
  RepoNodeInfo info;
  if (!g_connection->findNode(path, info)) return "Failed to find Q9 node at: " + path;
  context.nodeInfo = info;
  std::string url;
  std::string error;
  if (!g_connection->contentUrl(info, url, error))
    return error.empty() ? "Failed to get the content address of: " + path : error;

  std::string temp;
  if (!createTempFile(plainExtension(path), temp)) return "Failed to make a temporary file for: " + path;
  std::FILE* file = openFileUtf8(temp.c_str(), "wb");
  if (file == nullptr) {
    removeFile(temp);
    return "Failed to open a temporary file for: " + path;
  }
  long httpStatus = 0;
  int result = CURLE_OK;
  {
    // The inner block ends the request, and with it libcurl's hold on the file, before the file is
    // closed.
    HttpRequest request(url);
    request.SetResponseFile(file, nullptr);
    result = request.Perform(&httpStatus);
  }
  // Closing writes out the last buffered bytes, so a full disk may show only here; a copy that
  // failed to close is discarded.
  const bool closed = std::fclose(file) == 0;
  // libcurl reports success for a completed exchange even when the server answered 404, so the
  // status is tested too; otherwise an error page would be kept as the document.
  if (result != CURLE_OK || httpStatus >= 400 || !closed) {
    removeFile(temp);
    return "Failed to download " + path + ": " +
           (result != CURLE_OK ? resultText(result)
                               : "HTTP status " + std::to_string(httpStatus));
  }
  if (!context.keepFileName) {
    context.localPath = temp;
    return std::string();
  }
  const std::string name = repoDocumentFileName(path);
  if (name.empty()) {
    removeFile(temp);
    return "The document's file name cannot be given to a file: " + escapeControlChars(path);
  }
  const std::string folder = makeNumberedFolder(temp);
  // When no folder could be made this is only "\" and the name, but the test below stops at the
  // empty folder before the move would use it.
  const std::string kept = folder + "\\" + name;
  if (folder.empty() || !pal::MoveFile(temp, kept)) {
    removeFile(temp);
    if (!folder.empty()) removeFile(folder);
    return "Failed to keep the document's file name for: " + path;
  }
  context.localPath = kept;
  return std::string();
}

// ---- transfers ----

RepoDocTransfer::RepoDocTransfer() { InitHttpClient(kClientUserAgent); }

RepoDocTransfer::~RepoDocTransfer() {
  // Releases this record's share first, so that a context whose last holder it was deletes its
  // copy before the record gives up its own use of the HTTP client.
  openContext.reset();
  ShutdownHttpClient();
}

bool RepoDocTransfer::Open(const std::string& path, bool forWriting) {
  status.clear();
  documentPath = path;
  if (forWriting) {
    status.set(status::UFANAM);
    return false;
  }
  // Taken before waiting for the lock and downloading, and stored as openedTime below, so a copy's
  // age counts from the start of its opening, not from the end of the download.
  const std::int64_t started = secondsNow();
  DocumentCache& cache = documentCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (auto found = cache.byPath.find(path); found != cache.byPath.end()) {
    const std::shared_ptr<COpenDocContext>& cached = found->second;
    // A copy opened at second 100 serves through 160 and is replaced from 161 on. The map is keyed
    // by path alone, so asking with the other keepFileName also replaces the entry.
    if (started - cached->openedTime > kCachedDocumentSeconds || cached->keepFileName != keepFileName) {
      // Only the cache's share ends here; an opener still holding the old context keeps its file.
      // The context's destructor does not take the cache lock, so releasing it under the lock
      // cannot block.
      cache.byPath.erase(found);
    } else {
      openContext = cached;
      return true;
    }
  }
  auto context = std::make_shared<COpenDocContext>(path);
  context->keepFileName = keepFileName;
  const std::string error = DownloadRepoFile(*context);
  if (!error.empty()) {
    std::clog << error << std::endl;
    status.set(status::UFANEX);
    return false;
  }
  context->openedTime = started;
  // The cache copies the pointer before the next line moves it away; swapped, the cache would
  // store null.
  cache.byPath[path] = context;
  openContext = std::move(context);
  return true;
}

void clearRepoDocumentCache() {
  DocumentCache& cache = documentCache();
  // Declared outside the locked block, so the contexts are destroyed, and their files deleted,
  // after the lock is released.
  std::map<std::string, std::shared_ptr<COpenDocContext>> dropped;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    dropped.swap(cache.byPath);
  }
}

// ---- bodies and progress ----

std::unique_ptr<HttpBodyBuffer>& MakeHttpBodyBuffer(std::unique_ptr<HttpBodyBuffer>& out) {
  // The non-throwing new gives null when memory runs out, which SetResponseBuffer tests for.
  out.reset(new (std::nothrow) HttpBodyBuffer());
  return out;
}

void FreeHttpBodyBuffer(std::unique_ptr<HttpBodyBuffer>& owner) { owner.reset(); }

bool ReportHttpProgress(HttpProgressHook* hook, std::int32_t done, std::int32_t total, std::int32_t kind) {
  if (hook == nullptr || hook->progressCallback == nullptr) return false;
  HttpProgressInfo info;
  info.reportKind = kind;
  info.totalBytes = total;
  info.doneBytes = done;
  // Turns the answer round: the hook's 0 becomes true, a request to end.
  return hook->progressCallback(&info, hook->userData) == 0;
}

int HttpTransferInfoCallback(void* hook, std::int64_t downloadTotal, std::int64_t downloadNow, std::int64_t,
                             std::int64_t) {
  if (hook == nullptr) return CURL_PROGRESSFUNC_CONTINUE;
  // Keeps the low 32 bits: 5000000000 is reported as 705032704, and 3000000000 comes out negative,
  // as -1294967296.
  const auto low32 = [](std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); };
  const bool abort = ReportHttpProgress(static_cast<HttpProgressHook*>(hook), low32(downloadNow), low32(downloadTotal),
                                        kHttpDownloadReport);
  return abort ? CURLE_ABORTED_BY_CALLBACK : CURL_PROGRESSFUNC_CONTINUE;
}

// ---- requests ----

HttpRequest::HttpRequest(const std::string& url) : handle_(nullptr) {
  const http_module::HttpLibraryEntries* calls = HttpLibraryCalls();
  if (calls == nullptr) return;
  handle_ = calls->easyInit();
  CURL* handle = easy(handle_);
  if (handle == nullptr) return;
  // libcurl copies string options, so the url need not outlive the constructor.
  calls->setPointer(handle, CURLOPT_URL, const_cast<char*>(url.c_str()));
  calls->setPointer(handle, CURLOPT_PROTOCOLS_STR, const_cast<char*>("http,https"));
  calls->setPointer(handle, CURLOPT_REDIR_PROTOCOLS_STR, const_cast<char*>("http,https"));
  calls->setLong(handle, CURLOPT_FOLLOWLOCATION, 1L);
  // Keeps libcurl from using signals for its timeouts, which does not go well with several
  // threads.
  calls->setLong(handle, CURLOPT_NOSIGNAL, 1L);
  calls->setLong(handle, CURLOPT_NOPROGRESS, 1L);
  if (!HttpClientUserAgent().empty())
    calls->setPointer(handle, CURLOPT_USERAGENT, const_cast<char*>(HttpClientUserAgent().c_str()));
}

HttpRequest::~HttpRequest() {
  if (handle_ != nullptr) curl().easyCleanup(easy(handle_));
}

void HttpRequest::SetResponseFile(std::FILE* target, HttpProgressHook* hook) {
  CURL* handle = easy(handle_);
  if (handle == nullptr) return;
  response_ = nullptr;
  curl().setFunction(handle, CURLOPT_WRITEFUNCTION, nullptr);  // libcurl's own writer
  // libcurl's own writer takes this as a FILE pointer. The file stays the caller's, to be kept
  // open until Perform returns and closed afterwards.
  curl().setPointer(handle, CURLOPT_WRITEDATA, target);
  setProgressHook(handle, hook);
}

void HttpRequest::SetResponseBuffer(std::unique_ptr<HttpBodyBuffer>& target, HttpProgressHook* hook) {
  CURL* handle = easy(handle_);
  if (handle == nullptr) return;
  if (target) {
    target->bodyBytes.clear();
    target->readOffset = 0;
  } else if (!MakeHttpBodyBuffer(target)) {
    return;
  }
  // Only the raw pointer is kept, so the caller's owner must hold the buffer until Perform has
  // returned. An upload body is held the same way.
  response_ = target.get();
  curl().setFunction(handle, CURLOPT_WRITEFUNCTION, callback(&appendToBuffer));
  curl().setPointer(handle, CURLOPT_WRITEDATA, response_);
  setProgressHook(handle, hook);
}

void HttpRequest::SetUploadBody(std::unique_ptr<HttpBodyBuffer>& body) {
  CURL* handle = easy(handle_);
  if (handle == nullptr || !body) return;
  upload_ = body.get();
  // For http this makes the request a PUT.
  curl().setLong(handle, CURLOPT_UPLOAD, 1L);
  curl().setFunction(handle, CURLOPT_READFUNCTION, callback(&readFromBuffer));
  curl().setPointer(handle, CURLOPT_READDATA, upload_);
  curl().setOffset(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload_->bodyBytes.size()));
}

int HttpRequest::Perform(long* httpStatus) {
  // Zeroed first, so a request without a handle still leaves a defined status. After a failed
  // transfer it also stays 0 when no response arrived.
  if (httpStatus != nullptr) *httpStatus = 0;
  CURL* handle = easy(handle_);
  if (handle == nullptr) return CURLE_FAILED_INIT;
  const CURLcode result = curl().perform(handle);
  if (httpStatus != nullptr) curl().responseCode(handle, httpStatus);
  return result;
}

}  // namespace platform
