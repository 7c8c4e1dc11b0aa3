// The opcode table and its inverses against a dump of the table as the
// format gives it (tests/data/opcode_tables.txt: one line per code, "F"
// functions, "O" options, "C" commands; the code, its opcode or "-", and its
// keyword).
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expressions/icode_ops.h"
#include "engine/expressions/opcode_tables.h"

namespace engine::icode {
namespace {
namespace opcode_tables_test {

struct DumpLine {
  char table = 0;
  int code = 0;
  int opcode = 0;  // 0 for "-"
  std::string keyword;
};

std::vector<DumpLine> readDump() {
  const char* dir = std::getenv("ZOREZA_TEST_DATA");
  std::ifstream in(std::string(dir ? dir : "tests/data") + "/opcode_tables.txt");
  std::vector<DumpLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    DumpLine line;
    std::string opcode;
    fields >> line.table >> line.code >> opcode;
    std::getline(fields >> std::ws, line.keyword);
    line.opcode = opcode == "-" ? 0 : std::stoi(opcode);
    lines.push_back(line);
  }
  return lines;
}

int entryOf(const DumpLine& line) {
  if (line.table == 'O') return kOptionEntryBase + line.code;
  if (line.table == 'C') return kCommandEntryBase + line.code;
  return line.code;
}

TEST(OpcodeTables, TheTableMatchesTheDumpEntryByEntry) {
  const std::vector<DumpLine> dump = readDump();
  ASSERT_EQ(dump.size(), 340u + 296u + 393u);
  for (const DumpLine& line : dump) {
    EXPECT_EQ(opcodeEntry(entryOf(line)), line.opcode) << line.table << " " << line.code << " " << line.keyword;
  }
}

TEST(OpcodeTables, InversesGiveTheLastCodeOfEachOpcode) {
  std::map<char, std::map<int, int>> last;
  for (const DumpLine& line : readDump()) {
    if (line.opcode == 0 || (line.table == 'C' && line.opcode <= 2)) continue;
    last[line.table][line.opcode] = line.code;
  }
  last['O'][69] = 28;  // the one tie read back as the earlier code: CENter
  for (int opcode = 0; opcode < kOpcodeCount; ++opcode) {
    auto expected = [&](char table) {
      const auto it = last[table].find(opcode);
      return it == last[table].end() ? kNoCode : static_cast<int16_t>(it->second);
    };
    EXPECT_EQ(functionOfOpcode(opcode), expected('F')) << opcode;
    EXPECT_EQ(optionOfOpcode(opcode), expected('O')) << opcode;
    EXPECT_EQ(commandOfOpcode(opcode), expected('C')) << opcode;
  }
}

TEST(OpcodeTables, SharedOpcodesRunTheLaterCodeExceptCenter) {
  EXPECT_EQ(functionOfOpcode(38), 49);    // CENtre, not CENter
  EXPECT_EQ(functionOfOpcode(1347), 269); // STRCONV, not MB2UTF8
  EXPECT_EQ(optionOfOpcode(69), 28);      // option CENter, the one exception
  EXPECT_EQ(commandOfOpcode(101), 0);     // ACTion
  EXPECT_EQ(commandOfOpcode(128), 391);   // the implied drawing command
  EXPECT_EQ(functionOfOpcode(-1), kNoCode);
  EXPECT_EQ(commandOfOpcode(kOpcodeCount), kNoCode);
}

TEST(OpcodeTables, StatementsWithoutAnOpcodeAreNeverCommandInstructions) {
  // SET, DSET, ISET, IF, ELSe, ENDIf, TRY, RECover, ENDTry.
  for (int command : {335, 93, 154, 148, 101, 106, 370, 299, 113}) {
    for (int opcode = 0; opcode < kOpcodeCount; ++opcode) ASSERT_NE(commandOfOpcode(opcode), command) << command;
  }
}

}  // namespace opcode_tables_test
}  // namespace
}  // namespace engine::icode
