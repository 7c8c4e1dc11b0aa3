/*
 * These tests follow a six-character status code to the text shown for it: lookup of its row in
 * the message table, composition from the code and a MessageSources, and the same reached through
 * EngineGlobals. Composition adds what the code alone cannot say, such as a file name, a variable
 * name or the exit text. The last file name is kept outside EngineGlobals and outlives a single
 * call, so a test that records one clears it again. The closing test covers how a code moves
 * between the current and the pending status before it is taken.
 */
#include "engine/session/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_name.h"
#include "platform/file_unit.h"

namespace {
namespace messages_test {

using namespace engine;

// Positions in the command line count from 1, so element 0 is left alone. No terminator is
// written; lineLength alone marks the end, and the caller must pass a line that fits the buffer.
void setLine(EngineGlobals& g, const std::string& line) {
  std::memcpy(&g.commandLine[1], line.data(), line.size());
  g.lineLength = static_cast<int16_t>(line.size());
}

TEST(MessageTable, HoldsEveryCodeOnceWithItsFirstText) {
  // Adding or removing a table row means changing this count as well.
  EXPECT_EQ(messageTableSize(), 326u);
  const struct {
    const char* code;
    const char* text;
  } rows[] = {
      {"INVCHR", "Invalid control character in text file"},
      {"UIFWSP", "Not a workspace"},
      {"UITLIM", "Range or limit error in list"},
      {"UIVMIS", "Missing variable name"},
      {"UICNAM", "Expected a command name"},
      {"UIDDUP", "Duplicated data  "},
      {"UIDPOS", "No current position or item number "},
      {"UDVNAM", "Unrecognised device name "},
      {"UIDCLO", "Missing \")\""},
      {"UIKABO", "\"ABOUT\" can not be used with \"FROM\" or \"POS\""},
      {"UFANEX", "File does not exist"},
      {"UIO311", "Timeout occured while reading from a socket"},
      {"USNRES", "Reserved names can not be used as section names"},
      {"WILNON", "Warning: no items found"},
      {"AENDIF", "Misplaced ENDIF"},
      {"ZZSTOP", "Interrupted"},
      {"TF----", "Error reading data from scanner"},
      {"DBSEGF", "Transaction log, VEZuv database space, master database full."},
      {"PDFCNS", "Unable to create the PDF consumer.  The PDF libraries may not be installed."},
      {"STPORD", "Pin sizes must be in increasing order"},
  };
  for (const auto& r : rows) {
    const std::string* text = findMessageRow(r.code);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(text, nullptr) << r.code;
    EXPECT_EQ(*text, r.text) << r.code;
  }
  ASSERT_NE(findMessageRow("UICSYS"), nullptr);
  EXPECT_FALSE(findMessageRow("UICSYS")->empty());
  // The match is exact in case and length: UICNAM has a row, yet its lower-case form, the form one
  // letter short and the form with one blank more all miss.
  for (const char* missing : {"UIFSPA", "ZZEXIT", "ZMEXIT", "uicnam", "UICNA", "UICNAM "}) {
    EXPECT_EQ(findMessageRow(missing), nullptr) << missing;
  }
}

TEST(MessageText, RulesAfterStart) {
  const MessageSources started;
  // The four characters after PV go into the text as they stand, so "PVAB  " keeps its two blanks
  // and three spaces stand before "not".
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"UIDMIS", "Missing data"},
      {"UIFSPA", "UIFSPA"},  // no row: the code shows itself
      {"PV1234", "Process variable 1234 not present"},
      {"PVAB  ", "Process variable AB   not present"},
      {"UFANEX", "File does not exist"},  // no last file name
  };
  for (const auto& c : cases) EXPECT_EQ(composeMessageText(c.code, started), c.text) << c.code;
}

TEST(MessageText, MissingFileNameIsAppendedUpTo132Characters) {
  MessageSources s;
  s.lastFileName = "C:\\BOXES\\LID.XRQ";
  EXPECT_EQ(composeMessageText("UFANEX", s), "File does not exist: C:\\BOXES\\LID.XRQ");
  EXPECT_EQ(composeMessageText("UFAEXT", s), "File already exists");  // only the missing-file code
  const std::string longName(200, 'n');
  s.lastFileName = longName;
  const std::string text = composeMessageText("UFANEX", s);
  EXPECT_EQ(text.size(), 132u);
  // The fixed part "File does not exist: " takes 21 characters, which leaves 132 - 21 = 111 for
  // the name.
  EXPECT_EQ(text, "File does not exist: " + std::string(111, 'n'));
}

TEST(MessageText, FramedBeforeTheEngineStarts) {
  MessageSources s;
  s.engineStarted = false;
  // The first letter of the code picks the frame: W gives dashes, A gives stars, and the other
  // letters tried here give plus signs, even for a code without a row.
  EXPECT_EQ(composeMessageText("UIDMIS", s), "+++ Missing data +++");
  EXPECT_EQ(composeMessageText("WILNON", s), "--- Warning: no items found ---");
  EXPECT_EQ(composeMessageText("AENDIF", s), "*** Misplaced ENDIF ***");
  EXPECT_EQ(composeMessageText("PVABCD", s), "+++ Process variable ABCD not present +++");
  EXPECT_EQ(composeMessageText("XXXXXX", s), "+++ XXXXXX +++");
  const std::string longName(200, 'n');
  s.lastFileName = longName;
  const std::string framed = composeMessageText("UFANEX", s);
  // The frame adds four characters on each side, so 123 + 8 = 131. The cut comes first, which
  // keeps the closing marks whole.
  EXPECT_EQ(framed.size(), 131u);  // cut to 123, then framed
  EXPECT_EQ(framed.substr(0, 24), "+++ File does not exist:");
  EXPECT_EQ(framed.substr(framed.size() - 5), "n +++");
}

TEST(MessageText, ExitMessageIsShownAsItStands) {
  MessageSources s;
  s.exitText = "Box finished  ";
  // The trailing blanks survive, and no frame is added even before the start.
  EXPECT_EQ(composeMessageText("ZMEXIT", s), "Box finished  ");
  s.engineStarted = false;
  EXPECT_EQ(composeMessageText("ZMEXIT", s), "Box finished  ");
}

TEST(MessageText, FromEngineState) {
  EngineGlobals g;
  const char exit[] = "Done";
  // Four bytes without a terminator: the length field decides how much is read.
  std::memcpy(g.exitMessage.text.data(), exit, 4);
  g.exitMessage.length = 4;
  std::string text;
  getMessageText(g, "ZMEXIT", text);
  EXPECT_EQ(text, "Done");
  g.exitMessage.length = 500;  // a damaged length stays inside the text
  getMessageText(g, "ZMEXIT", text);
  EXPECT_EQ(text.size(), 80u);

  platform::StatusWord status;
  platform::osErrorToStatus(2, status, "LID.XRQ");  // a failed open records the name
  getMessageText(g, status, text);
  EXPECT_EQ(text, "File does not exist: LID.XRQ");
  // Emptying the recorded name brings back the bare text and keeps the name from reaching later
  // tests.
  platform::setLastFileName("");
  getMessageText(g, "UFANEX", text);
  EXPECT_EQ(text, "File does not exist");
}

TEST(MessageText, UndefinedVariableNamesTheVariable) {
  EngineGlobals g;
  int32_t part = 0;
  packNamePartText(engine::engineStatus().statusCode, "BOXLEN", 1, 6, part);
  ASSERT_TRUE(g.statusCode.isBlank());
  std::string text;
  // The sign of the failing part tells the kind of variable: negative gives the plain name,
  // positive gives it with a leading "&". Taking the absolute value first makes the sign certain
  // whatever the packing returned.
  g.lastFailingPart = -std::abs(part);
  getMessageTextForVariable(g, platform::StatusWord("UIVUND"), text);
  EXPECT_EQ(text, "Variable is not defined BOXLEN");
  // Composing this text overwrites the command line with a blank and the name, seven characters in
  // all, so a caller that still needs the line must save it first.
  EXPECT_EQ(std::string(&g.commandLine[1], g.lineLength), " BOXLEN");  // the work buffer
  g.lastFailingPart = std::abs(part);                                  // a program-local variable
  getMessageTextForVariable(g, platform::StatusWord("UIVUND"), text);
  EXPECT_EQ(text, "Variable is not defined &BOXLEN");

  // A known line shows that a code whose text takes no name leaves the buffer untouched.
  setLine(g, "ZOOM 5");
  getMessageTextForVariable(g, platform::StatusWord("UIVDEF"), text);
  EXPECT_EQ(text, "Variable is already defined");
  EXPECT_EQ(std::string(&g.commandLine[1], g.lineLength), "ZOOM 5");
}

TEST(StatusWords, OnlyTheFirstCharacterCounts) {
  EngineGlobals g;
  g.statusCode.set("UICNAM");
  // Clearing blanks just the first character, so the rest of the old code stays behind and must
  // not be read as a status.
  clearStatus(g);
  EXPECT_EQ(g.statusCode.str(), " ICNAM");
  EXPECT_TRUE(commandSucceeded(g));

  g.statusCode.set("UIFEOF");
  deferStatus(g);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(g.pendingStatusCode, "UIFEOF");
  // The current code is blank by now; the pending one still counts as a failure.
  EXPECT_FALSE(commandSucceeded(g));
  EXPECT_EQ(takeStatusCodes(g), "UIFEOF");
  EXPECT_TRUE(commandSucceeded(g));

  g.statusCode.set("UIDMIS");
  g.pendingStatusCode.set("NICODW");
  EXPECT_EQ(takeStatusCodes(g), "NICODW");  // the pending code replaces the current one
  g.statusCode.set("UIDMIS");
  // The earlier take emptied the pending code too, otherwise NICODW would come back here. The next
  // take finds both blank.
  EXPECT_EQ(takeStatusCodes(g), "UIDMIS");
  EXPECT_TRUE(takeStatusCodes(g).isBlank());
}

}  // namespace messages_test
}  // namespace
