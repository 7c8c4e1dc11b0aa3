#include "SoftwareAnalyticsCore/event.h"

#include <gtest/gtest.h>

namespace {

TEST(EventTest, EmptyEventIsAnEmptyObjectAndALineEnd) {
  GsacEvent event;
  EXPECT_EQ(event.ToJson(), "{}\n");
  EXPECT_EQ(event.Level(), 10);
}

TEST(EventTest, MembersKeepTheirFirstPositionAndTypes) {
  GsacEvent event;
  event.SetDouble("time", 1.5);
  event.SetString("application", "Trevalnix");
  event.SetInteger("ec_s@FeatureID", 33026);
  event.SetStringBytes("ec_s@Edition", "Zoreza and more", 6);
  event.SetDouble("time", 1700000000123.0);
  EXPECT_EQ(event.ToJson(),
            "{\"time\":1700000000123.0,\"application\":\"Trevalnix\",\"ec_s@FeatureID\":33026,"
            "\"ec_s@Edition\":\"Zoreza\"}\n");
}

TEST(EventTest, TextsAreEscapedAndNonUtf8BytesReplaced) {
  GsacEvent event;
  event.SetString("a", "q\"\n\\");
  event.SetStringBytes("b", "x\xff", 2);
  event.SetString("c", nullptr);
  EXPECT_EQ(event.ToJson(), "{\"a\":\"q\\\"\\n\\\\\",\"b\":\"x\xef\xbf\xbd\",\"c\":\"\"}\n");
}

}  // namespace
