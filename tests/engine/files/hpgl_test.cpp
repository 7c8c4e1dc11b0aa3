/*
 * Checks the lookup of two-character plotter mnemonics, the splitting of plotter text into
 * commands and the scoring that tells such text from other text. The scanner is driven through a
 * position that it moves forward itself, so a whole string is read by calling it until that
 * position reaches the end.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/file_kind.h"
#include "engine/files/hpgl_scanner.h"
#include "engine/plot/hpgl_mnemonics.h"

namespace {
namespace hpgl_test {

using namespace engine;

TEST(HpglMnemonics, LookupIgnoresCaseAndLineEnds) {
  EXPECT_EQ(findHpglMnemonic("\x1b."), 0);
  EXPECT_EQ(findHpglMnemonic("LB"), 41);
  EXPECT_EQ(findHpglMnemonic("\r\nl\nb"), 41);
  EXPECT_EQ(findHpglMnemonic("YT"), 88);
  EXPECT_EQ(findHpglMnemonic("%0"), 1);
  // Only the first two characters decide; the digits after them are left to the scanner.
  EXPECT_EQ(findHpglMnemonic("pa10"), 59);
  EXPECT_EQ(findHpglMnemonic("ZZ"), -1);
  EXPECT_EQ(findHpglMnemonic("P"), -1);
  std::string dxf;
  dxfInterfaceName(dxf);
  EXPECT_EQ(dxf, "DXFc");  // the interfaces line of the status report
}

struct Command {
  int index;
  std::string text;
  bool operator==(const Command&) const = default;
};

std::vector<Command> scanAll(std::string_view in) {
  std::vector<Command> out;
  std::size_t pos = 0;
  std::string text;
  // The loop ends only because each call moves pos forward, for unknown mnemonics too.
  while (pos < in.size()) {
    const int index = scanHpglCommand(in, pos, text, kHpglLabelTerminator);
    out.push_back({index, text});
  }
  return out;
}

TEST(HpglScanner, CommandsParametersAndLabels) {
  const int IN = findHpglMnemonic("IN"), SP = findHpglMnemonic("SP"), PA = findHpglMnemonic("PA");
  // The comma in 10,20 comes back as a space, and the semicolons leave no entries of their own.
  EXPECT_EQ(scanAll("IN;SP1;PA10,20;"), (std::vector<Command>{{IN, ""}, {SP, "1"}, {PA, "10 20"}}));
  EXPECT_EQ(scanAll("LBHELLO\x03"), (std::vector<Command>{{41, "HELLO"}}));
  EXPECT_EQ(scanAll("LBOPEN\r\nEND"), (std::vector<Command>{{41, "OPENEND"}}));  // no terminator
  EXPECT_EQ(scanAll("QQ1,2"), (std::vector<Command>{{-1, "1 2"}}));

  std::size_t pos = 0;
  std::string text;
  EXPECT_EQ(scanHpglCommand("PD10,10PU", pos, text, kHpglLabelTerminator), findHpglMnemonic("PD"));
  EXPECT_EQ(text, "10 10");
  // No semicolon follows 10,10, so the letter P ends the parameters and stays unread for the next
  // call.
  EXPECT_EQ(pos, 7u);  // at PU

  pos = 0;
  EXPECT_EQ(scanHpglCommand("\x1b.I81;;17:;PA", pos, text, kHpglLabelTerminator), 0);
  EXPECT_EQ(pos, 11u);  // past the colon and the ";" after it
  const std::string longLabel = "LB" + std::string(300, 'x') + "\x03";
  pos = 0;
  scanHpglCommand(longLabel, pos, text, kHpglLabelTerminator);
  // The text is cut to 255 of its 300 characters, yet pos passes the whole label, so the rest is
  // not taken for commands.
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(pos, longLabel.size());
}

int kindOf(const char* start) {
  // Zeros pad the text to the size the detector is given; start must not be longer than that.
  std::vector<std::uint8_t> page(kFileKindBytes, 0);
  std::memcpy(page.data(), start, std::strlen(start));
  return detectFileKind(page.data());
}

TEST(HpglScanner, FileKindScoresPlotterText) {
  EXPECT_EQ(kindOf("IN;SP1;PU0,0;PD100,0,100,100;PU;\n"), 7);
  EXPECT_EQ(kindOf("IN;LBLABEL TEXT\x03\n"), 7);  // score 2, count 2
  EXPECT_EQ(kindOf("Dear reader, this is a letter.\n"), 0);
  EXPECT_EQ(kindOf("PAX,Y;"), 0);  // parameters that are not numbers
}

}  // namespace hpgl_test
}  // namespace
