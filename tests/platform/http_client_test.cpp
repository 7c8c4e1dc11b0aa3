// The HTTP client's shares: only the first one sets the client up and keeps
// its user agent; only the last one given back tears it down.
#include "platform/http_client.h"

#include <gtest/gtest.h>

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

}  // namespace http_client_test
}  // namespace
