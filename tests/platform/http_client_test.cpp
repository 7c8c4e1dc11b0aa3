// The HTTP client's shares: only the first one sets the client up and keeps
// its user agent; only the last one given back tears it down.
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/cloud_transfer.h"
#include "testkit/loaded_files.h"

namespace {
namespace http_client_test {

TEST(HttpClient, SharesAreCountedAndTheFirstUserAgentStays) {
  ASSERT_EQ(platform::HttpClientUserCount(), 0);
  platform::ShutdownHttpClient();  // nothing held: nothing happens
  EXPECT_EQ(platform::HttpClientUserCount(), 0);
  platform::InitHttpClient("Trevalnix");
  platform::InitHttpClient("Other");
  EXPECT_EQ(platform::HttpClientUserCount(), 2);
  EXPECT_EQ(platform::HttpClientUserAgent(), "Trevalnix");
  platform::ShutdownHttpClient();
  EXPECT_EQ(platform::HttpClientUserCount(), 1);
  platform::ShutdownHttpClient();
  platform::ShutdownHttpClient();
  EXPECT_EQ(platform::HttpClientUserCount(), 0);
}

// libcurl comes in with the first request, not with the program, the global
// set-up or a share of the client (in a process of its own, where no other
// test has made a request). The request goes to a port nothing listens on.
TEST(HttpClientDeathTest, LibcurlIsLoadedByTheFirstRequestOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::HttpLibraryGlobalInit();
        platform::InitHttpClient("Trevalnix");
        const bool before = platform::HttpLibraryLoaded() || testkit::isFileMapped("/libcurl.so.");
        long status = -1;
        const int result = platform::HttpRequest("http://127.0.0.1:9/").Perform(&status);
        const bool after = platform::HttpLibraryLoaded() && testkit::isFileMapped("/libcurl.so.");
        std::_Exit(!before && after && result == CURLE_COULDNT_CONNECT && status == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace http_client_test
}  // namespace
