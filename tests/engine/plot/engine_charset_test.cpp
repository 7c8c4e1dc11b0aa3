// Code page 1252 into the engine's character set and back.
#include <gtest/gtest.h>

#include <string>

#include "engine/plot/charset.h"

namespace engine {
namespace {
namespace engine_charset_test {

unsigned char toEngine(unsigned char c) {
  char out = 0;
  const char in = static_cast<char>(c);
  toEngineCharset(&in, 1, &out);
  return static_cast<unsigned char>(out);
}

unsigned char toWindows(unsigned char c) {
  char out = 0;
  const char in = static_cast<char>(c);
  convertLegacyCharset(&in, 1, &out);
  return static_cast<unsigned char>(out);
}

TEST(EngineCharset, TablesMapAccentsBothWays) {
  struct Case {
    unsigned char windows;
    unsigned char engine;
  } cases[] = {{0xE9, 0xC5}, {0xFC, 0xCF}, {0xC0, 0xA1}, {0xDF, 0xDE}, {0xFF, 0xEF}, {0x80, 0x80}, {0x9F, 0xEE}};
  for (const Case& c : cases) {
    EXPECT_EQ(toEngine(c.windows), c.engine) << int(c.windows);
    EXPECT_EQ(toWindows(c.engine), c.windows) << int(c.engine);
  }
  EXPECT_EQ(toEngine(0xA4), 0x2A);
  EXPECT_EQ(toEngine(0xD7), 0x2A);
  for (int b = 0; b < 128; ++b) EXPECT_EQ(toEngine(static_cast<unsigned char>(b)), b);
  // Not inverses: 8D and 8C both go to 8C, which comes back as 8D.
  EXPECT_EQ(toEngine(0x8D), 0x8C);
  EXPECT_EQ(toEngine(0x8C), 0x8C);
  EXPECT_EQ(toWindows(0x8C), 0x8D);
  EXPECT_EQ(toEngine(0x8F), 0x82);
  EXPECT_EQ(toWindows(0x82), 0x8F);
}

TEST(EngineCharset, BufferMayBeConvertedInPlace) {
  std::string text = "Caf\xE9 M\xFC";
  toEngineCharset(text.data(), text.size(), text.data());
  EXPECT_EQ(text, "Caf\xC5 M\xCF");
  convertLegacyCharset(text.data(), text.size(), text.data());
  EXPECT_EQ(text, "Caf\xE9 M\xFC");
}

TEST(EngineCharset, WideCharactersGoThroughCodePage1252) {
  EXPECT_EQ(toEngineChar(u'A'), 'A');
  EXPECT_EQ(static_cast<unsigned char>(toEngineChar(u'\u00E9')), 0xC5);
  EXPECT_EQ(static_cast<unsigned char>(toEngineChar(u'\u20AC')), 0x80);  // euro, byte 80
  EXPECT_EQ(static_cast<unsigned char>(toEngineChar(u'\u0178')), 0xEE);  // Y diaeresis, byte 9F
  EXPECT_EQ(toEngineChar(u'\u03A9'), '*');  // Greek: not in the code page
  EXPECT_EQ(static_cast<unsigned char>(toEngineChar(u'\u0081')), 0x81);  // undefined byte: its own control
  EXPECT_EQ(toEngineChar(u'\u0085'), '*');  // a C1 control the code page gives a character
}

}  // namespace engine_charset_test
}  // namespace
}  // namespace engine
