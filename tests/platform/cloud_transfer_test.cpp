// Cloud transfer support: progress reports of real libcurl downloads from a
// server on 127.0.0.1, request and response bodies, the record of a
// document opened for reading, and the opening of a transfer through a
// repository connection the test stands in for.
#include "platform/cloud_transfer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "http_test_server.h"
#include "pal/native_path.h"
#include "platform/http_client.h"
#include "platform/strings.h"
#include "platform/win_files.h"
#include "testkit/scratch_folder.h"

namespace {
namespace cloud_transfer_test {

namespace fs = std::filesystem;
using namespace platform;

// What a progress function saw, and what it answers (with untilTotal set:
// 1 until a total is known, then answer).
struct ProgressLog {
  int answer = 1;
  bool untilTotal = false;
  std::vector<HttpProgressInfo> reports;
  void* userData = nullptr;
};

int logProgress(HttpProgressInfo* info, void* userData) {
  auto* log = static_cast<ProgressLog*>(userData);
  log->reports.push_back(*info);
  log->userData = userData;
  return log->untilTotal && info->totalBytes == 0 ? 1 : log->answer;
}

TEST(HttpProgress, TheBridgeCallsTheFunctionAndAbortsOnZero) {
  EXPECT_FALSE(ReportHttpProgress(nullptr, 1, 2, 3));
  HttpProgressHook silent{reinterpret_cast<void*>(0x1), nullptr};
  EXPECT_FALSE(ReportHttpProgress(&silent, 1, 2, 3));
  EXPECT_EQ(HttpTransferInfoCallback(nullptr, 10, 5, 0, 0), CURL_PROGRESSFUNC_CONTINUE);

  ProgressLog log;
  HttpProgressHook hook{&log, &logProgress};
  for (const int answer : {1, -1, 0}) {
    log.answer = answer;
    EXPECT_EQ(ReportHttpProgress(&hook, 7, 9, kHttpDownloadReport), answer == 0) << answer;
  }
  ASSERT_EQ(log.reports.size(), 3u);
  EXPECT_EQ(log.userData, &log);
  EXPECT_EQ(log.reports[0].reportKind, 3);
  EXPECT_EQ(log.reports[0].doneBytes, 7);
  EXPECT_EQ(log.reports[0].totalBytes, 9);
  // Through libcurl's callback: the download figures cut to 32 bits, the
  // upload figures left out, 42 to end the transfer.
  log.reports.clear();
  EXPECT_EQ(HttpTransferInfoCallback(&hook, (std::int64_t{1} << 32) + 5, (std::int64_t{1} << 32) + 2, 99, 98),
            CURLE_ABORTED_BY_CALLBACK);
  ASSERT_EQ(log.reports.size(), 1u);
  EXPECT_EQ(log.reports[0].totalBytes, 5);
  EXPECT_EQ(log.reports[0].doneBytes, 2);
}

TEST(HttpProgress, DownloadsReportTheirProgressAndEndWhenTheFunctionSaysZero) {
  http_test::Server server;
  const std::string body(100000, 'z');
  server.reply("/doc", {body});
  server.reply("/huge", {std::string(1000, 'h'), (std::uint64_t{1} << 32) + 5});

  // Answers 1 and -1 let the download go on to its end.
  for (const int answer : {1, -1}) {
    ProgressLog log;
    log.answer = answer;
    HttpProgressHook hook{&log, &logProgress};
    std::unique_ptr<HttpBodyBuffer> response;
    HttpRequest request(server.url("/doc"));
    request.SetResponseBuffer(response, &hook);
    long status = 0;
    EXPECT_EQ(request.Perform(&status), CURLE_OK) << answer;
    EXPECT_EQ(status, 200);
    ASSERT_TRUE(response);
    EXPECT_EQ(std::string(response->bodyBytes.begin(), response->bodyBytes.end()), body);
    ASSERT_FALSE(log.reports.empty());
    EXPECT_EQ(log.reports.back().reportKind, 3);
    EXPECT_EQ(log.reports.back().totalBytes, 100000);
    EXPECT_EQ(log.reports.back().doneBytes, 100000);
  }

  // 0 at the first report ends the transfer with error 42; a total of
  // 2^32 + 5 bytes arrives as 5.
  for (const bool untilTotal : {false, true}) {
    ProgressLog log;
    log.answer = 0;
    log.untilTotal = untilTotal;
    HttpProgressHook hook{&log, &logProgress};
    std::unique_ptr<HttpBodyBuffer> response;
    MakeHttpBodyBuffer(response)->bodyBytes = {1, 2, 3};  // emptied by the request
    HttpRequest request(server.url("/huge"));
    request.SetResponseBuffer(response, &hook);
    EXPECT_EQ(request.Perform(), 42) << untilTotal;
    ASSERT_FALSE(log.reports.empty());
    EXPECT_EQ(log.reports.size() == 1, !untilTotal);
    EXPECT_EQ(log.reports.back().totalBytes, untilTotal ? 5 : 0);
    EXPECT_LT(response->bodyBytes.size(), 1001u);
  }
}

TEST(HttpBody, BuffersUploadTheirBytesAndANewOneIsEmpty) {
  std::unique_ptr<HttpBodyBuffer> body;
  ASSERT_TRUE(MakeHttpBodyBuffer(body));
  EXPECT_TRUE(body->bodyBytes.empty());
  EXPECT_EQ(body->readOffset, 0u);

  http_test::Server server;
  server.reply("/put", {"done"});
  {
    std::unique_ptr<HttpBodyBuffer> response;
    HttpRequest empty(server.url("/put"));
    empty.SetUploadBody(body);
    empty.SetResponseBuffer(response, nullptr);
    EXPECT_EQ(empty.Perform(), CURLE_OK);
  }
  const std::string text = "{\"name\":\"Carton\"}";
  body->bodyBytes.assign(text.begin(), text.end());
  {
    std::unique_ptr<HttpBodyBuffer> response;
    HttpRequest upload(server.url("/put"));
    upload.SetUploadBody(body);
    upload.SetResponseBuffer(response, nullptr);
    EXPECT_EQ(upload.Perform(), CURLE_OK);
    EXPECT_EQ(std::string(response->bodyBytes.begin(), response->bodyBytes.end()), "done");
  }
  EXPECT_EQ(body->readOffset, text.size());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].headers.find("Content-Length: 0"), std::string::npos) << requests[0].headers;
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(requests[1].body, text);
  FreeHttpBodyBuffer(body);
  EXPECT_FALSE(body);
}

TEST(OpenDocContext, StartStateAndTheRepositoryScheme) {
  const int users = HttpClientUserCount();
  const std::int64_t before = std::time(nullptr);
  {
    COpenDocContext repository("eri://Q9/Designs/Carton.XRQ");
    EXPECT_EQ(HttpClientUserCount(), users + 1);
    EXPECT_TRUE(repository.fromRepository);
    EXPECT_TRUE(repository.keepFileName);
    EXPECT_TRUE(repository.localPath.empty());
    EXPECT_FALSE(repository.nodeInfo);
    EXPECT_GE(repository.openedTime, before);
    EXPECT_LE(repository.openedTime, static_cast<std::int64_t>(std::time(nullptr)));
    EXPECT_EQ(repository.GetLocalPath(), "");
    for (const char* other : {"ERI://Q9/Designs/Carton.XRQ", "/home/anna/Carton.XRQ"}) {
      COpenDocContext local(other);
      EXPECT_FALSE(local.fromRepository) << other;
      EXPECT_EQ(local.GetLocalPath(), other);
      EXPECT_EQ(DownloadRepoFile(local), "");  // nothing to fetch
    }
  }
  EXPECT_EQ(HttpClientUserCount(), users);
}

TEST(OpenDocContext, OnlyAPlainFileNameIsKept) {
  EXPECT_EQ(repoDocumentFileName("eri://Q9/Designs/Carton 1.XRQ"), "Carton 1.XRQ");
  for (const char* path : {"eri://Q9/Designs/", "eri://Q9/..", "eri://Q9/.", "eri://Q9/a\\..\\b.xrq",
                           "eri://Q9/c:box.xrq", "eri://Q9/box\x01.xrq", "eri://Q9/box\x7f.xrq"})
    EXPECT_EQ(repoDocumentFileName(path), "") << path;
}

// The repository client's connection, standing in for it: nodes by path,
// contents on the test's server.
class FakeConnection : public RepoConnection {
 public:
  explicit FakeConnection(http_test::Server& server) : server_(server) {}
  bool isEstablished() override { return established; }
  bool findNode(const std::string& path, RepoNodeInfo& info) override {
    if (path.find("missing") != std::string::npos) return false;
    info.path = path;
    info.id = "eri://node/" + std::to_string(path.size());
    return true;
  }
  bool contentUrl(const RepoNodeInfo&, std::string& url, std::string&) override {
    url = server_.url("/content");
    return true;
  }
  bool established = true;

 private:
  http_test::Server& server_;
};

class RepoTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    server.reply("/content", {"design bytes"});
    setRepoConnection(&connection);
  }
  void TearDown() override {
    setRepoConnection(nullptr);
    clearRepoDocumentCache();
  }
  http_test::Server server;
  FakeConnection connection{server};
};

TEST_F(RepoTransfer, OpeningDownloadsACopyAndServesItAgainForTheSameOption) {
  const std::string path = "eri://Q9/Designs/Carton 1.XRQ";
  RepoDocTransfer transfer;
  EXPECT_FALSE(transfer.keepFileName);
  EXPECT_TRUE(transfer.commitOnClose);
  ASSERT_TRUE(transfer.Open(path, false));
  const std::shared_ptr<COpenDocContext> temporary = transfer.openContext;
  const std::string copy = temporary->GetLocalPath();
  EXPECT_FALSE(temporary->keepFileName);
  EXPECT_EQ(fileExtension(copy), ".XRQ");
  EXPECT_NE(fileNamePart(copy), "Carton 1.XRQ");  // a temporary name
  EXPECT_EQ(testkit::readWholeFile(pal::nativePath(copy)), "design bytes");
  ASSERT_TRUE(temporary->nodeInfo);
  EXPECT_EQ(temporary->nodeInfo->path, path);

  // Again with the same option: the same copy, nothing downloaded.
  ASSERT_TRUE(transfer.Open(path, false));
  EXPECT_EQ(transfer.openContext, temporary);
  EXPECT_EQ(server.requests().size(), 1u);

  // With the document's own name: the cached copy does not serve.
  transfer.SetKeepFileName(true);
  ASSERT_TRUE(transfer.Open(path, false));
  std::shared_ptr<COpenDocContext> named = transfer.openContext;
  EXPECT_NE(named, temporary);
  EXPECT_TRUE(named->keepFileName);
  EXPECT_EQ(fileNamePart(named->GetLocalPath()), "Carton 1.XRQ");
  EXPECT_EQ(testkit::readWholeFile(pal::nativePath(named->GetLocalPath())), "design bytes");
  EXPECT_EQ(server.requests().size(), 2u);

  // A copy more than a minute old is fetched again.
  named->openedTime -= 61;
  ASSERT_TRUE(transfer.Open(path, false));
  EXPECT_NE(transfer.openContext, named);
  EXPECT_EQ(server.requests().size(), 3u);

  // The last holder of a context deletes its copy (and its numbered folder).
  const std::string namedCopy = pal::nativePath(named->GetLocalPath());
  clearRepoDocumentCache();
  EXPECT_TRUE(fs::exists(namedCopy));
  const std::string temporaryCopy = pal::nativePath(copy);
  named.reset();
  EXPECT_FALSE(fs::exists(namedCopy));
  EXPECT_FALSE(fs::exists(fs::path(namedCopy).parent_path()));
  EXPECT_TRUE(fs::exists(temporaryCopy));
}

TEST_F(RepoTransfer, WhatCannotBeOpenedAnswersItsStatus) {
  RepoDocTransfer transfer;
  transfer.SetKeepFileName(true);
  // Names that would reach outside the copy's folder, or no file name at all.
  for (const char* path : {"eri://Q9/..", "eri://Q9/x\\..\\..\\evil.xrq", "eri://Q9/c:evil.xrq", "eri://Q9/box\n.xrq",
                           "eri://Q9/Designs/"}) {
    EXPECT_FALSE(transfer.Open(path, false)) << path;
    EXPECT_EQ(transfer.status.str(), "UFANEX") << path;
    EXPECT_FALSE(transfer.openContext) << path;
  }
  EXPECT_FALSE(transfer.Open("eri://Q9/missing.XRQ", false));
  EXPECT_EQ(transfer.status.str(), "UFANEX");
  EXPECT_FALSE(transfer.Open("eri://Q9/Designs/Carton.XRQ", true));
  EXPECT_EQ(transfer.status.str(), "UFANAM");
  server.reply("/content", {});
  connection.established = false;
  EXPECT_FALSE(transfer.Open("eri://Q9/Designs/Carton.XRQ", false));
  EXPECT_EQ(transfer.status.str(), "UFANEX");
  // A path outside the repository serves as it is.
  ASSERT_TRUE(transfer.Open("/home/anna/Carton.XRQ", false));
  EXPECT_EQ(transfer.openContext->GetLocalPath(), "/home/anna/Carton.XRQ");
  EXPECT_EQ(transfer.status.str(), "      ");
}

}  // namespace cloud_transfer_test
}  // namespace
