// Revision suffixes and the names documents are shown under.
#include "fixture.h"
#include "frontend/app_entries.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/document_source.h"
#include "ui/documents/revision_names.h"
#include "ui/app/ui_helpers.h"

namespace docs_test {
namespace {
namespace names_test {

using namespace documents;

TEST(RevisionNames, Suffixes) {
  // Each full 26 adds a Z and the rest gives the last letter: 53 = 26 + 26 + 1 is "_ZZA". Below 1
  // there is no letter: -1 gives "_*", and 0 and -5 give "_~".
  const std::pair<int, const char*> table[] = {{1, "_A"},  {2, "_B"},   {26, "_Z"}, {27, "_ZA"},
                                               {52, "_ZZ"}, {53, "_ZZA"}, {-1, "_*"}, {0, "_~"}, {-5, "_~"}};
  for (const auto& [revision, suffix] : table) EXPECT_EQ(RevisionSuffix(revision, false), suffix) << revision;
  // With true the underscore is left out, and revision 0 becomes the digit "0" instead of "~". 28
  // = 26 + 2 gives "ZB".
  EXPECT_EQ(RevisionSuffix(0, true), "0");
  EXPECT_EQ(RevisionSuffix(28, true), "ZB");
}

TEST(RevisionNames, SuffixNumbersAndTheSuffixTest) {
  EXPECT_EQ(RevisionNumberOfSuffix("A"), 1);
  EXPECT_EQ(RevisionNumberOfSuffix("ZB"), 28);
  // Small letters count like capitals: 26 + 26 + 1 = 53.
  EXPECT_EQ(RevisionNumberOfSuffix("zza"), 53);
  EXPECT_EQ(RevisionNumberOfSuffix("AB"), 1);  // the sum ends at the first letter that is not Z
  EXPECT_EQ(RevisionNumberOfSuffix("Z~"), 26);
  EXPECT_EQ(RevisionNumberOfSuffix("~"), 0);
  EXPECT_EQ(RevisionNumberOfSuffix(""), 0);
  // Only Z may stand before the last letter. "AB" still yields the number 1 above, so a number
  // greater than 0 does not prove that the suffix is well formed; this test has to be asked as
  // well.
  for (const char* yes : {"", "A", "z", "~", "ZA", "ZZB"}) EXPECT_TRUE(IsRevisionSuffix(yes)) << yes;
  for (const char* no : {"1", "AB", "ZAB", "_"}) EXPECT_FALSE(IsRevisionSuffix(no)) << no;
}

TEST(RevisionNames, MakeInsertsBeforeARecognisedExtension) {
  EXPECT_EQ(MakeRevisionName("BOX.XRQ", 1), "BOX_A.XRQ");
  // The name part keeps its small letters, but the extension comes back in capitals.
  EXPECT_EQ(MakeRevisionName("box.xrq", 27), "box_ZA.XRQ");
  EXPECT_EQ(MakeRevisionName("LAYOUT.MFG", 2), "LAYOUT_B.MFG");
  EXPECT_EQ(MakeRevisionName("BOX", 3), "BOX_C");
  EXPECT_EQ(MakeRevisionName(".XRQ", 1), ".XRQ_A");  // an extension must start after the first character
  // Only the end of the name is looked at. ".TXT" is not a recognised extension, so the suffix
  // goes after it and the inner ".XRQ" is passed over.
  EXPECT_EQ(MakeRevisionName("A.XRQ.TXT", 1), "A.XRQ.TXT_A");
  EXPECT_EQ(MakeRevisionName("", 4), "");
}

TEST(RevisionNames, ParseSplitsNameAndRevision) {
  struct Case {
    const char* path;
    const char* name;
    int revision;
    int noSuffix;
  };
  // "BOX_ZB" gives 26 + 2 = 28, and the folder is dropped from the name. The last column is 1 for
  // names such as "BOX.X3Q", which could carry a suffix but have none. "NOTES.TXT" gives 0 in both
  // columns, so a 0 there does not mean that a suffix was found.
  const Case cases[] = {
      {"C:\\designs\\BOX_ZB.XRQ", "BOX.XRQ", 28, 0},
      {"/d/BOX_A.XCQ", "BOX.XCQ", 1, 0},
      {"BOX_1.XRQ", "BOX_1.XRQ", 0, 1},
      {"_A.XRQ", "_A.XRQ", 0, 1},  // the "_" must stand after the first character
      {"BOX.X3Q", "BOX.X3Q", 0, 1},
      {"1G.DES", "16.DES", 2, 0},          // G is the digit 0 shifted by the revision's first bit
      {"GGGGGGGGG.DES", "GGGGGGGGG.DES", 0, 0},  // shifted characters weigh more than 500
      {"G11111111.DES", "G11111111.DES", 257, 0},  // nine characters keep their letters
      {"GGGGGGGG.DES", "GGGGGGGG.DES", 256, 0},    // digits reading as 0 keep their letters
      {"NOTES.TXT", "NOTES.TXT", 0, 0},
  };
  for (const Case& c : cases) {
    // No row expects -9, so an output that the call leaves unset fails the test.
    int revision = -9;
    int noSuffix = -9;
    // With true the revision comes from the name alone, so these paths need no files behind them.
    EXPECT_EQ(ParseRevisionName(c.path, true, revision, noSuffix), c.name) << c.path;
    EXPECT_EQ(revision, c.revision) << c.path;
    EXPECT_EQ(noSuffix, c.noSuffix) << c.path;
  }
}

TEST(RevisionNames, StripRemovesSuffixesAndLegacyLetters) {
  int revision = 0;
  int recognised = 0;
  EXPECT_EQ(StripRevisionName("BOX_C.XRQ", 0, 0, false, revision, recognised), "BOX.XRQ");
  EXPECT_EQ(revision, 3);
  EXPECT_EQ(recognised, 1);
  // The fourth argument decides whether ".CTL" counts as an extension that can carry a suffix.
  // With false, below, the name stays whole, and the revision passed in, 5, is handed back.
  EXPECT_EQ(StripRevisionName("LAY_B.CTL", 0, 0, true, revision, recognised), "LAY.CTL");
  EXPECT_EQ(revision, 2);
  EXPECT_EQ(StripRevisionName("LAY_B.CTL", 5, 0, false, revision, recognised), "LAY_B.CTL");
  EXPECT_EQ(recognised, 0);
  EXPECT_EQ(revision, 5);
  // The last letter is taken off only if it stands for the given revision: C is the third letter,
  // so it matches 3.
  EXPECT_EQ(StripRevisionName("BOXC", 3, 0, false, revision, recognised), "BOX");
  // Q does not stand for 3, but it matches the letter passed as third argument, which is enough.
  EXPECT_EQ(StripRevisionName("BOXQ", 3, 'Q', false, revision, recognised), "BOX");
  // Revision 30 is 26 + 4, written "ZD", so the single C does not match and stays.
  EXPECT_EQ(StripRevisionName("BOXC", 30, 0, false, revision, recognised), "BOXC");
}

struct DisplayNameTest : DocumentsTest {};

TEST_F(DisplayNameTest, ReadFileRevisionReadsTheDesignsRevision) {
  const std::string path = writeFile(
      "BOX_1.XRQ", designWithVariables({testkit::groupVariable("DBREC.", {testkit::numberVariable("REV", 2.6f)})}));
  // The stored 2.6 is rounded to the nearest whole number, not cut down to 2.
  EXPECT_EQ(ReadFileRevision(path), 3);
  int revision = 0;
  int noSuffix = 0;
  // With false the file is read as well. "BOX_1" has no valid suffix, so the revision 3 comes from
  // the stored variable.
  EXPECT_EQ(ParseRevisionName(path, false, revision, noSuffix), "BOX_1.XRQ");
  EXPECT_EQ(revision, 3);
  // A file that does not exist gives revision 0, the same as one without a revision.
  EXPECT_EQ(ReadFileRevision((folder / "NONE.XRQ").string()), 0);
}

TEST_F(DisplayNameTest, ShortTitles) {
  // The cut at a hyphen also drops the character before it, which is the blank in "Box - copy". In
  // "Box-copy" the hyphen is at index 3, so the cut falls at 2 and leaves "Bo". In "B-x" it would
  // fall at 0, so the title stays whole.
  const std::pair<const char*, const char*> table[] = {
      {"Box - copy", "Box"},
      {"Box-copy", "Bo"},
      {"BOX.XRQ", "BOX"},
      {"part\\rest", "part"},
      {"name@host", "name"},
      // Cuts that would leave nothing are not made.
      {"-copy", "-copy"},
      {"B-x", "B-x"},
      {".XRQ", ".XRQ"},
      {"\\lead", "\\lead"},
  };
  for (const auto& [title, shortTitle] : table) {
    CDesDoc doc;
    doc.SetTitle(title);
    EXPECT_EQ(doc.GetDisplayName(1), shortTitle) << title;
  }
}

TEST_F(DisplayNameTest, ADocumentWithoutAPathShowsItsTitleWithTheDesignExtension) {
  CDesDoc doc;
  doc.SetTitle("Carton");
  EXPECT_EQ(doc.GetDisplayName(0), "Carton.XRQ");
  doc.SetTitle("CARTON.DXF");
  // A foreign extension is replaced, not kept in front of the new one.
  EXPECT_EQ(doc.GetDisplayName(0), "CARTON.XRQ");
  EXPECT_EQ(doc.GetDisplayName(2), "CARTON");
  // Kind 3 shows the title unchanged; without a path there is no folder to add.
  EXPECT_EQ(doc.GetDisplayName(3), "CARTON.DXF");
}

TEST_F(DisplayNameTest, AnOpenedNativeDesignShowsItsFileNameAndFolder) {
  const std::string path = writeFile("CARTON.XRQ", testkit::writeSampleCarton());
  CDesDoc doc;
  RecordingHandler handler;
  doc.SetMessageHandler(&handler);
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  // The path is set separately after the load, and the names below depend on it. FALSE keeps the
  // file out of the recent files list.
  doc.SetPathName(path.c_str(), FALSE);
  EXPECT_EQ(doc.GetTitle(), "CARTON.XRQ");
  EXPECT_EQ(doc.GetDisplayName(0), "CARTON.XRQ");
  EXPECT_EQ(doc.GetDisplayName(2), "CARTON");
  EXPECT_EQ(doc.GetDisplayName(3), "CARTON.XRQ " + folder.string());
}

// The file information of a native design: all thirteen variables, or all
// but the last.
std::vector<testkit::StoredVariable> designInfo(float revision, const std::string& letter, bool complete) {
  std::vector<testkit::StoredVariable> info;
  for (const char* text : {"NAME$", "PATH$", "OPATH$"}) info.push_back(testkit::textVariable(text, "x"));
  info.push_back(testkit::numberVariable("REV", revision));
  info.push_back(testkit::textVariable("LPRVC$", letter));
  for (const char* text : {"DESC$", "SDSC1$", "SDSC2$", "SDSC3$", "AUTHR$", "RVSUM$", "RVDAT$"})
    info.push_back(testkit::textVariable(text, "x"));
  // One missing variable is enough to make the whole set not count.
  if (complete) info.push_back(testkit::textVariable("SVDAT$", "x"));
  return info;
}

TEST_F(DisplayNameTest, ANativeNameWithoutTheExtensionShowsTheRevisionInTodaysForm) {
  struct Case {
    const char* file;
    float revision;
    const char* letter;
    bool complete;
    const char* full;
    const char* withoutExtension;
  } cases[] = {
      {"CARTONC", 3, "C", true, "CARTON_C.XRQ", "CARTON_C"},     // the legacy letter becomes the suffix
      {"CARTONQ", 3, "Q", true, "CARTON_C.XRQ", "CARTON_C"},     // a letter of its own
      {"CARTONC", 3, "C", false, "CARTONC.XRQ", "CARTONC"},      // incomplete information: revision 0
      {"CARTON_B.XRQ", 5, "E", true, "CARTON_B.XRQ", "CARTON_B"},  // a recognised name is shown unchanged
      {"CARTON.DXF", 0, "", true, "CARTON.XRQ", "CARTON"},
  };
  // For "CARTONQ" the stored letter Q matches the end of the name and is taken off, then revision
  // 3 gives "_C", so the result is "CARTON_C.XRQ".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = writeFile(c.file, designWithVariables(designInfo(c.revision, c.letter, c.complete)));
    CDesDoc doc;
    RecordingHandler handler;
    doc.SetMessageHandler(&handler);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.SetPathName(path.c_str(), FALSE);
    // Even the file named ".DXF" must load as kind 0, since the expected names hold for native
    // designs only.
    ASSERT_EQ(doc.fileType, 0);
    EXPECT_EQ(doc.GetDisplayName(0), c.full);
    EXPECT_EQ(doc.GetDisplayName(2), c.withoutExtension);
  }
}

TEST_F(DisplayNameTest, TheLegacyWorkbenchKindTakesItsRevisionFromTheNameOrTheFile) {
  const std::string suffixed = writeFile("BOX_ZB.XRQ", testkit::writeSampleCarton());
  const std::string plain = writeFile(
      "BOX.XRQ", designWithVariables({testkit::groupVariable("DBREC.", {testkit::numberVariable("REV", 2)})}));
  struct Case {
    std::string path;
    const char* shown;         // the legacy workbench kind (file type 21)
    const char* foreignShort;  // any other foreign kind, without the extension
  } cases[] = {{suffixed, "BOX_ZB.XRQ", "BOX_ZB"}, {plain, "BOX_B.XRQ", "BOX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CDesDoc doc;
    // The document is never opened; only its path and kind are set. For kind 21 the revision of
    // "BOX.XRQ", 2, is therefore read from the file on disk and shown as "_B".
    doc.SetPathName(c.path.c_str(), FALSE);
    doc.fileType = 21;
    EXPECT_EQ(doc.GetDisplayName(0), c.shown);
    doc.fileType = 7;  // the file name as it is
    EXPECT_EQ(doc.GetDisplayName(0), GetFileNamePart(c.path));
    EXPECT_EQ(doc.GetDisplayName(2), c.foreignShort);
  }
}

TEST_F(DisplayNameTest, APartsLayoutIsNamedAsALayoutWithItsPartSelectionKept) {
  // The part count of 2 is what makes this workspace a parts layout.
  const std::string path = writeFile(
      "LAYOUT.XRQ", designWithVariables({testkit::groupVariable("STDR.", {testkit::numberVariable("NPARTS", 2)})}));
  CDesDoc doc;
  RecordingHandler handler;
  doc.SetMessageHandler(&handler);
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  ASSERT_TRUE(IsPartsLayoutWorkspace(&doc.workspace));
  doc.SetTitle("Sheet - copy");
  // Finding out whether this is a parts layout may move the selection, so both values are set here
  // and compared after the call.
  doc.workspace.selectionMode = 2;
  doc.workspace.selectedPart = -1;
  // The title is first cut at its hyphen to "Sheet", then takes the canvas extension.
  EXPECT_EQ(doc.GetDisplayName(0), "Sheet.XCQ");
  EXPECT_EQ(doc.workspace.selectionMode, 2);
  EXPECT_EQ(doc.workspace.selectedPart, -1);
  // A design linked to a canvas is no parts layout.
  (void)engine::engineSetStringVariable(&doc.workspace, "STDR.CANV$", "SHEET.XCQ");
  // The part count is still 2; the canvas name alone turns the answer, and the extension goes back
  // to ".XRQ".
  EXPECT_FALSE(IsPartsLayoutWorkspace(&doc.workspace));
  EXPECT_EQ(doc.GetDisplayName(0), "Sheet.XRQ");
}

TEST_F(DisplayNameTest, AWebAddressIsKeptAsThePathName) {
  CDesDoc doc;
  doc.SetPathName("HTTPS://example.test/designs/BOX.XRQ", FALSE);
  // The address stays as given, with its capitals and slashes; the title is the part after the
  // last slash.
  EXPECT_EQ(doc.GetPathName(), "HTTPS://example.test/designs/BOX.XRQ");
  EXPECT_EQ(doc.GetTitle(), "BOX.XRQ");
}

}  // namespace names_test
}  // namespace
}  // namespace docs_test

namespace docs_test {
namespace {
namespace names_test {

TEST_F(DocumentsTest, SourceKindIsUrlOnlyForWebAddresses) {
  // The scheme must stand at the start, in capitals or small letters. A folder called "http" does
  // not count, and neither does ftp.
  const std::pair<const char*, const char*> table[] = {
      {"https://example.org/a.xrq", "URL"}, {"HTTP://example.org/a.xrq", "URL"},
      {"/tmp/http/a.xrq", "File"},          {"ftp://example.org/a.xrq", "File"}};
  for (const auto& [path, kind] : table) {
    documents::CDesDoc doc;
    doc.SetPathName(path, FALSE);
    EXPECT_EQ(documents::DocumentSourceKind(&doc), kind) << path;
  }
  // A null document is allowed and counts as a file.
  EXPECT_EQ(documents::DocumentSourceKind(nullptr), "File");
}

}  // namespace names_test
}  // namespace
}  // namespace docs_test
