// The design-database record made in a workspace and the document
// information read from it.
#include "frontend/design_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace design_record_test {

// The local date is used, as year, month and day; its ten characters and the terminator fit the 16
// bytes.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &when);
  return text;
}

// A workspace whose variables can be queried by name. A text that cannot be read comes back as an
// empty string, so a test that must tell missing from empty uses defined().
struct RecordWorkspace : testing::LayerWorkspace {
  bool defined(const std::string& name) {
    return isVariableDefined(variables(), engineStatus().statusCode, name);
  }
  std::string text(const std::string& name) {
    std::string value;
    (void)getStringVariableStd(variables(), engineStatus().statusCode, name, value);
    return value;
  }
};

TEST(DesignRecord, MakesTheRecordItsGroupsAndTodaysRevisionDateOnce) {
  RecordWorkspace ws;
  // The first flag asks for the board values, the second for a part's record instead of the
  // design's. The answer is 0 on success and 1 for a null workspace.
  ASSERT_EQ(defineDesignRecord(&ws.workspace, false, false), 0);
  for (const char* name : {"DBREC.DBID$", "DBREC.REV", "DBREC.SVDAT$", "DBREC.OWNER.TYPE$", "DBREC.CUST.PUBKEY",
                           "DBREC.DSGNR.FNAME$", "DBREC.SLSPN.CNAME$", "DBREC.USRFD.NUM", "DBREC.STYLS.STATUS",
                           "DBREC.BOARD.KEYID", "DBREC.BOARD.ISPEID"})
    EXPECT_TRUE(ws.defined(name)) << name;
  EXPECT_FALSE(ws.defined("DBREC.OWNER.FNAME$"));  // a company has no first name
  EXPECT_FALSE(ws.defined("BRD.OCOL"));             // no board values asked for
  EXPECT_FALSE(ws.defined("DBREC.DCTTR."));         // a plain design, not a tool workspace
  EXPECT_EQ(ws.text("DBREC.RVDAT$"), today());
  // An old date tells the two outcomes apart: had the second call stamped the record again,
  // today's date would be back.
  ws.setText("DBREC.RVDAT$", "2001-02-03");
  ASSERT_EQ(defineDesignRecord(&ws.workspace, true, false), 0);
  EXPECT_EQ(ws.text("DBREC.RVDAT$"), "2001-02-03");
  EXPECT_TRUE(ws.defined("BRD.ADWHT"));
  // Board values asked for again are made afresh.
  ws.setText("BRD.OIMG$", "old.png");
  ASSERT_EQ(defineDesignRecord(&ws.workspace, true, false), 0);
  EXPECT_EQ(ws.text("BRD.OIMG$"), "");
  EXPECT_EQ(defineDesignRecord(nullptr, false, false), 1);
}

TEST(DesignRecord, APartLevelRecordLiesUnderThePartsPrefixWithoutContacts) {
  RecordWorkspace ws;
  // The current part's number forms the prefix, so part 3 writes under DB3. and its board values
  // under DB3.BRD., apart from the design's own DBREC. and BRD. groups.
  ws.variables()->currentPart = 3;
  ASSERT_EQ(defineDesignRecord(&ws.workspace, true, true), 0);
  EXPECT_TRUE(ws.defined("DB3.NAME$"));
  EXPECT_TRUE(ws.defined("DB3.BRD.TRANSP"));
  EXPECT_FALSE(ws.defined("DB3.OWNER."));
  // The design's own record, with the part set aside and put back.
  ASSERT_EQ(defineDesignRecord(&ws.workspace, false, false), 0);
  EXPECT_TRUE(ws.defined("DBREC.OWNER.KEYID"));
  EXPECT_EQ(ws.variables()->currentPart, 3);
}

TEST(DesignRecord, DocumentInformationIsTrimmedAndCutToItsFields) {
  RecordWorkspace ws;
  ws.setText("DBREC.NAME$", "  Tuck end  ");
  // The author field holds 40 characters, so 50 are cut to 40. The revision letter below takes
  // only the first character, C of C2.
  ws.setText("DBREC.AUTHR$", std::string(50, 'a'));
  ws.setText("DBREC.LPRVC$", "C2");
  ws.setNumber("DBREC.REV", 4.0f);
  ws.setText("DBREC.SDSC2$", "\xc3\xa9tui");  // UTF-8 in, one wide character out
  DocumentInfoRecord info;
  ASSERT_EQ(fillDocumentInfo(&ws.workspace, &info), 0);
  EXPECT_EQ(info.name, u"Tuck end");
  EXPECT_EQ(info.author, std::u16string(40, u'a'));
  EXPECT_EQ(info.revisionLetter, u'C');
  EXPECT_FLOAT_EQ(info.revision, 4.0f);
  EXPECT_EQ(info.shortDescriptions[1], u"\u00e9tui");
  const std::string date = today();
  // The test sets no revision date, yet the information carries today's, so it has to come from
  // fillDocumentInfo itself. The date is plain ASCII and can be widened character by character.
  EXPECT_EQ(info.revisionDate, std::u16string(date.begin(), date.end()));
  EXPECT_EQ(info.path, u"");
  EXPECT_EQ(fillDocumentInfo(&ws.workspace, nullptr), 1);
}

TEST(DesignRecord, CopyTrimmedWideCutsBeforeTheTerminator) {
  struct Case {
    const char* text;
    int capacity;
    std::u16string expected;
  };
  // The capacity counts the terminator: 26 leaves room for 25 of the 30 digits, and 2 leaves one
  // character. Blanks, tabs and line ends are trimmed at both ends before the cut, or the last
  // case would give a tab.
  const Case cases[] = {
      {"  C-FLUTE  ", 26, u"C-FLUTE"},
      {"123456789012345678901234567890", 26, u"1234567890123456789012345"},
      {"", 26, u""},
      {nullptr, 26, u""},
      {"\t x \n", 2, u"x"},
  };
  for (const Case& c : cases) {
    // The old content shows that an empty or null text clears the target rather than leaving it as
    // it was.
    std::u16string out = u"old";
    copyTrimmedWide(c.text, c.capacity, &out);
    EXPECT_EQ(out, c.expected) << (c.text ? c.text : "null");
  }
  copyTrimmedWide("x", 5, nullptr);  // a null target is left alone
  std::string part = "x";
  // The part text is emptied even when the workspace is null.
  emptyPartText(nullptr, 1, &part);
  EXPECT_EQ(part, "");
}

}  // namespace design_record_test
}  // namespace
}  // namespace engine
