/*
 * Checks convertText on both sides of format version 22010. Below it, bytes are converted from the
 * file's code page to UTF-8; from it on, the result comes from a map chosen by kind and searched
 * by two keys, and bytes without an entry stay as they are.
 */
#include <gtest/gtest.h>

#include "engine/files/codepage.h"

namespace {
namespace codepage_test {

using engine::CodePageConverter;

TEST(CodePage, ConvertsByVersionAndCodePage) {
  CodePageConverter conv;
  engine::initCodePageConverter(conv);
  EXPECT_EQ(conv.formatVersion, 30070);
  std::string out;
  const std::string stored = "caf\xE9";  // "café" in code page 1252
  conv.codePage = 1252;
  conv.formatVersion = 22009;
  engine::convertText(conv, out, stored, 16, 0, 0);
  EXPECT_EQ(out, "caf\xC3\xA9");
  conv.codePage = 65001;
  engine::convertText(conv, out, stored, 16, 0, 0);
  // Code page 65001 is UTF-8, so the bytes pass through unchanged.
  EXPECT_EQ(out, stored);
  conv.codePage = 1252;
  engine::convertText(conv, out, "", 16, 0, 0);
  EXPECT_EQ(out, "");
}

TEST(CodePage, LaterVersionsTakeStoredTextsByKindAndKeys) {
  CodePageConverter conv;
  engine::initCodePageConverter(conv);
  conv.codePage = 1252;
  conv.formatVersion = 22010;
  engine::textMapOfKind(conv, 19)[{5000, -77}] = "\xC3\xA9t\xC3\xA9";
  std::string out;
  engine::convertText(conv, out, "\xE9t\xE9", 19, 5000, -77);
  EXPECT_EQ(out, "\xC3\xA9t\xC3\xA9");
  engine::convertText(conv, out, "\xE9t\xE9", 19, 5001, -77);  // no stored form: bytes kept
  EXPECT_EQ(out, "\xE9t\xE9");
  // Same keys but another kind, whose map has no entry.
  engine::convertText(conv, out, "\xE9t\xE9", 16, 5000, -77);
  EXPECT_EQ(out, "\xE9t\xE9");
}

}  // namespace codepage_test
}  // namespace
