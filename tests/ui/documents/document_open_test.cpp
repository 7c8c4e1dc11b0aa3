// Templates, the choice of a template by name and content, the open path,
// the recent-file list and the file-dialog filter text.
#include <cmath>
#include <filesystem>

#include "fixture.h"
#include "pal/qt_test/modal_script.h"
#include "testkit/sample_designs.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/document_open.h"
#include "ui/documents/file_types.h"
#include "testkit/command_services.h"

namespace docs_test {

// Follows a path from its name to an open document: the templates registered on an application are
// chosen by name, type string or content, and OpenDocument then gives a document, or null with or
// without a message box. DocumentOpenTest builds a new application for each of its tests, so the
// templates' document lists start empty. A test that expects a message box scripts its text and
// answer before the call that raises it. The remaining tests need no application and check the
// recent-file list, the filter text with its embedded nulls, and the names proposed for saving.
class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(TestView, CView)

namespace {
namespace document_open_test {

using namespace documents;

// The application is made after the base fixture is set up and destroyed before it is torn down,
// so the templates and any documents they still hold go while the base fixture's surroundings
// stand.
struct DocumentOpenTest : DocumentsTest {
  void SetUp() override {
    DocumentsTest::SetUp();
    app = std::make_unique<CWinApp>("Zoreza");
    TemplateClasses classes;
    classes.frame = RUNTIME_CLASS(CFrameWnd);
    classes.designView = RUNTIME_CLASS(TestView);
    RegisterDocumentTemplates(*app, classes);
  }
  void TearDown() override {
    app.reset();
    DocumentsTest::TearDown();
  }
  CDocTemplate* templateAt(int i) { return app->GetDocTemplate(i); }
  std::unique_ptr<CWinApp> app;
};

TEST_F(DocumentOpenTest, TemplatesAreRegisteredInOrder) {
  // This has to be an ASSERT: the lines below dereference templates 0 to 2. The other tests rely
  // on the same order when they name a template by its index.
  ASSERT_EQ(app->GetDocTemplateCount(), 3);
  EXPECT_EQ(templateAt(0)->GetResourceId(), 12680u);
  EXPECT_EQ(templateAt(1)->GetResourceId(), 12678u);
  EXPECT_EQ(templateAt(2)->GetResourceId(), 152u);
  EXPECT_EQ(templateAt(1)->m_pDocClass, RUNTIME_CLASS(CDesDoc));
}

TEST_F(DocumentOpenTest, NamesChooseTheTemplateTheFirstRegisteredWinningATie) {
  struct Case {
    const char* path;
    int confidence;
    int index;
  };
  // Each row gives the path, the expected confidence and the index of the winning template. The
  // lower-case row shows that the extension is matched without regard to case. The last row has no
  // dot, so XRQ is a bare name and not an extension; as with LAYOUT.MFG, the templates tie at the
  // foreign level and index 0 wins.
  const Case cases[] = {
      {"/d/BOX.XRQ", yesAttemptNative, 1},
      {"/d/box.xrq", yesAttemptNative, 1},
      {"/d/SCENE.X3Q", yesAttemptNative, 0},
      {"/d/SHEET.XCQ", yesAttemptNative, 2},
      {"/d/LAYOUT.MFG", yesAttemptForeign, 0},  // claimed by none: classified by content
      {"/d/XRQ", yesAttemptForeign, 0},
  };
  for (const Case& c : cases) {
    // Both outputs are reset for each row, so a result left from the row before cannot satisfy the
    // checks.
    int confidence = -1;
    CDocTemplate* chosen = nullptr;
    EXPECT_EQ(FindOpenDocumentOrTemplate(*app, c.path, confidence, chosen), nullptr);
    EXPECT_EQ(confidence, c.confidence) << c.path;
    EXPECT_EQ(chosen, templateAt(c.index)) << c.path;
  }
}

TEST_F(DocumentOpenTest, TypeStringsFindTheirTemplateAndOtherwiseTheLast) {
  EXPECT_EQ(FindTemplateByTypeString(app.get(), "Trevalnix.Design"), templateAt(1));
  EXPECT_EQ(FindTemplateByTypeString(app.get(), "Trevan.3d"), templateAt(0));
  // A string that selects neither of the first two templates gives index 2, the last one
  // registered. A null application gives null and is not dereferenced.
  EXPECT_EQ(FindTemplateByTypeString(app.get(), "Manufacturing.Document"), templateAt(2));
  EXPECT_EQ(FindTemplateByTypeString(nullptr, "Trevalnix.Design"), nullptr);
}

TEST_F(DocumentOpenTest, ContentChoosesTheTemplateOfAFileNoTemplateClaims) {
  EXPECT_EQ(MatchTemplateByContent(*app, writeFile("CARTON.BIN", testkit::writeSampleCarton())), templateAt(1));
  EXPECT_EQ(MatchTemplateByContent(*app, writeFile("MODEL.stl", {'s', 'o', 'l', 'i', 'd'})), templateAt(0));
  // This is a design workspace like the carton, but its FOLD. group with NBASES moves the choice
  // from template 1 to template 0.
  EXPECT_EQ(MatchTemplateByContent(*app, writeFile(
                                             "SCENE.BIN", designWithVariables({testkit::groupVariable(
                                                              "FOLD.", {testkit::numberVariable("NBASES", 2)})}))),
            templateAt(0));
  EXPECT_EQ(MatchTemplateByContent(*app, writeFile("JUNK.BIN", {1, 2, 3})), nullptr);
}

TEST(TemplateType, TheLibraryValueRoundsToADocumentKind) {
  struct Case {
    float value;
    UINT kind;
  };
  // The value is rounded to the nearest whole number and then looked up: 0.4 gives 0, 0.5 goes up
  // to 1, 1.6 gives 2 and 3.2 gives 3. 4.5 rounds past the last kind, 4, and such values fall back
  // to the design kind, as 90 does. Negative values and NaN give 0.
  const Case cases[] = {{0.4f, 0},
                        {-3.0f, 0},
                        {0.5f, kDesignTemplateId},
                        {1.0f, kDesignTemplateId},
                        {1.6f, kManufacturingTemplateId},
                        {3.2f, k3DTemplateId},
                        {4.0f, kCounterPlateTemplateId},
                        {4.5f, kDesignTemplateId},
                        {90.0f, kDesignTemplateId},
                        {std::nanf(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(TemplateIdForTypeValue(c.value), c.kind) << c.value;
}

TEST_F(DocumentOpenTest, AGoodDesignOpensOnceReadOnlyAndASecondOpenFindsIt) {
  const std::string path = writeFile("CARTON.XRQ", testkit::writeSampleCarton());
  CDocument* doc = OpenDocument(*app, path);
  ASSERT_NE(doc, nullptr);
  auto* design = dynamic_cast<CDesDoc*>(doc);
  ASSERT_NE(design, nullptr);
  EXPECT_NE(design->workspace.root, nullptr);
  EXPECT_EQ(design->readOnly, 1);
  EXPECT_EQ(design->GetPathName(), path);
  // The count is taken between the two opens; an unchanged count afterwards shows that the second
  // open returned the existing document without running the load again.
  const size_t commands = seenCommands().size();
  EXPECT_EQ(OpenDocument(*app, path), doc);
  EXPECT_EQ(seenCommands().size(), commands);  // nothing loaded again
  EXPECT_EQ(templateAt(1)->documents().size(), 1u);
}

TEST_F(DocumentOpenTest, DoubleLinesOfADesignChosenByContentBecomeCutsAgain) {
  // The recording handler takes the place of the CHANGE command, so the test can compare the
  // command text itself.
  testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf("CHAnge")), &recordCommand);
  // Builds a workspace holding one horizontal line from the origin, with the given line type and
  // length.
  auto sketch = [](int lineType, float length) {
    testkit::DesignWriter d("BOX");
    d.number(100);
    d.items().shortAttr(209, lineType).moveTo(0, 0).lineTo(length, 0);
    return testkit::writeDesignWorkspace(d, {});
  };
  {
    pal_test::ModalScript script;
    script.expectMessageBox("Double lines were removed.", IDOK);
    // The extension .BIN is claimed by no template, so the content decides. The line of type 99 is
    // 50 long, well over the 0.005 limit, and is therefore converted with a notice to the user.
    ASSERT_NE(OpenDocument(*app, writeFile("SKETCH.BIN", sketch(99, 50.0f))), nullptr);
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(seenCommands().back(), "CHANGE NOGRAPH LEVEL ALL SEC : LINE TYPE 99 TO TYPE 1");
  }
  // Emptied so that the closing loop sees only the commands of the next three opens. Other
  // commands may be recorded there; only CHANGE must be missing.
  seenCommands().clear();
  // A native name is not chosen by content, and a line of 0.005 or less does not count.
  ASSERT_NE(OpenDocument(*app, writeFile("SKETCH.XRQ", sketch(99, 50.0f))), nullptr);
  ASSERT_NE(OpenDocument(*app, writeFile("SHORT.BIN", sketch(99, 0.004f))), nullptr);
  ASSERT_NE(OpenDocument(*app, writeFile("CUTS.BIN", sketch(1, 50.0f))), nullptr);
  for (const std::string& command : seenCommands()) EXPECT_EQ(command.find("CHANGE"), std::string::npos) << command;
}

TEST_F(DocumentOpenTest, ADamagedDesignGivesTheEnginesMessageAndNoDocument) {
  std::vector<std::uint8_t> bytes = testkit::writeSampleCarton();
  // Half of the file is cut away. The native name still selects the design template, so the
  // failure comes from reading and not from the choice of a template.
  bytes.resize(bytes.size() / 2);
  const std::string path = writeFile("HALF.XRQ", bytes);
  pal_test::ModalScript script;
  // The script matches a part of the text: the same single box must also contain UIFEOF, which is
  // checked below.
  script.expectMessageBox("The document " + path + " could not be opened.", IDOK);
  EXPECT_EQ(OpenDocument(*app, path), nullptr);
  EXPECT_EQ(script.pending(), 0u);
  ASSERT_EQ(script.seen().size(), 1u);
  EXPECT_NE(script.seen()[0].find("UIFEOF"), std::string::npos) << script.seen()[0];
  // The document created for the failed load must not stay in its template's list, or a later open
  // of the path could find it there.
  EXPECT_TRUE(templateAt(1)->documents().empty());
}

TEST_F(DocumentOpenTest, AFileNoTemplateFitsShowsTheOpenFailure) {
  const std::string path = writeFile("JUNK.BIN", {1, 2, 3});
  pal_test::ModalScript script;
  script.expectMessageBox("The document " + path + " could not be opened.", IDOK);
  EXPECT_EQ(OpenDocument(*app, path), nullptr);
  EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocumentOpenTest, AManufacturingLayoutIsRefusedWithItsOwnMessageAndThenTheOpenFailure) {
  StringTable strings;
  strings[1722] = "No manufacturing files here.";
  const std::string path = writeFile(
      "LAYOUT.MFG", designWithVariables({testkit::groupVariable("LAY.", {testkit::numberVariable("N1UPS", 4)})}));
  pal_test::ModalScript script;
  // The order counts: the specific refusal comes first, then the general failure from the open
  // path. Both must have been shown for pending() to reach 0.
  script.expectMessageBox("No manufacturing files here.", IDOK);
  script.expectMessageBox("The document " + path + " could not be opened.", IDOK);
  EXPECT_EQ(OpenDocument(*app, path), nullptr);
  EXPECT_EQ(script.pending(), 0u);
  for (int i = 0; i < app->GetDocTemplateCount(); ++i) EXPECT_TRUE(templateAt(i)->documents().empty());
}

TEST_F(DocumentOpenTest, ARepositoryDocumentWithoutARepositoryOpensNothingSilently) {
  EXPECT_EQ(OpenDocument(*app, "eri://store/designs/BOX.XRQ"), nullptr);  // no modal expected
  EXPECT_TRUE(templateAt(1)->documents().empty());
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndBounded) {
  // The list holds at most three entries, so adding D below pushes out B, the oldest one.
  RecentFileList list(3);
  list.Add("/d/A.XRQ");
  list.Add("/d/B.XRQ");
  list.Add("/d/C.XRQ");
  list.Add("/d/a.xrq");  // the same file in another case moves to the top
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"/d/a.xrq", "/d/C.XRQ", "/d/B.XRQ"}));
  list.Add("/d/D.XRQ");
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"/d/D.XRQ", "/d/a.xrq", "/d/C.XRQ"}));
  std::string path;
  // Take uses an index from 0, hands out the path and removes the entry. Of D, a and C, index 1
  // removes a, which leaves two entries and makes index 2 out of range.
  EXPECT_TRUE(list.Take(1, path));
  EXPECT_EQ(path, "/d/a.xrq");
  EXPECT_FALSE(list.Take(2, path));
  EXPECT_EQ(list.entries().size(), 2u);
}

TEST_F(DocumentOpenTest, ARecentFileThatIsGoneLeavesTheList) {
  RecentFileList list(4);
  list.Add((folder / "GONE.XRQ").string());
  pal_test::ModalScript script;
  script.expectMessageBox("could not be opened", IDOK);
  CDocument* opened = nullptr;
  // The result tells whether the command named an entry, not whether a document opened: it is true
  // here while opened stays null. The command's offset from kFirstRecentFileCommand is the index,
  // so the next call asks the emptied list for entry 1 and gets false.
  EXPECT_TRUE(OpenRecentFile(*app, list, kFirstRecentFileCommand, opened));
  EXPECT_EQ(opened, nullptr);
  EXPECT_TRUE(list.entries().empty());
  EXPECT_FALSE(OpenRecentFile(*app, list, kFirstRecentFileCommand + 1, opened));
}

struct FilterTest : DocumentsTest {};

TEST_F(FilterTest, EntriesArePairsOfDescriptionAndStarredPattern) {
  StringTable strings;
  strings[22297] = "Design (*.XRQ)";
  strings[22298] = ".XRQ";
  strings[20207] = "Illustrator";
  strings[20206] = "*.EPS;*.AI";
  strings[61442] = "All files (*.*)";
  strings[21559] = "Workspace";
  strings[24915] = ".WSP";
  std::string filter;
  int count = 0;
  CFileextList codes;
  AppendFileTypeFilter(filter, count, codes, 16);
  // The star is put before the stored pattern as it stands, so "*.EPS;*.AI" comes out as
  // "**.EPS;*.AI".
  AppendFileTypeFilter(filter, count, codes, 6);
  AppendFileTypeFilter(filter, count, codes, 32);  // no row: the default pair
  AppendFileTypeFilter(filter, count, codes, 23);  // both strings missing
  AppendAllFilesFilter(filter, count, codes);
  // Each piece needs its explicit length, because a plain C string would end at the first null.
  // For the design pair that is 14 + 1 + 5 + 1 = 21. The pair with both strings missing still adds
  // an empty description and a lone star, and counts as an entry.
  const std::string expected = std::string("Design (*.XRQ)\0*.XRQ\0", 21) + std::string("Illustrator\0**.EPS;*.AI\0", 24) +
                               std::string("Workspace\0*.WSP\0", 16) + std::string("\0*\0", 3) +
                               std::string("All files (*.*)\0*.*\0", 20);
  EXPECT_EQ(filter, expected);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(codes, (CFileextList{16, 6, 32, 23, 1}));
}

TEST_F(FilterTest, ASaveNameLosesAMatchingExtensionWithCaseAndGetsTheInitialTypes) {
  StringTable strings;
  strings[21538] = ".DXF";
  strings[22298] = ".XRQ";
  const std::pair<const char*, const char*> table[] = {
      {"BOX.DXF", "BOX.DXF"},
      {"BOX.dxf", "BOX.dxf.DXF"},  // the comparison keeps case
      {"BOX.XRQ", "BOX.DXF"},
      {"PART.prt.3", "PART.DXF"},  // a versioned part name
      {"BOX", "BOX.DXF"},
  };
  for (const auto& [name, proposed] : table) EXPECT_EQ(ProposedSaveName(name, 7, false, false), proposed) << name;
  // With the third argument set, a lower-case extension is accepted as it is, where the table gave
  // BOX.dxf a second one. With the fourth set too, the extension is dropped and the name is put in
  // upper case.
  EXPECT_EQ(ProposedSaveName("box.dxf", 7, true, false), "box.dxf");
  EXPECT_EQ(ProposedSaveName("box.DXF", 7, true, true), "BOX");
}

TEST(FileTypes, StringIdsOfTheCodes) {
  // The second argument selects the description (true) or the extension (false). Code 1, all
  // files, has no description id here and gives 0. Code 69 yields the two ids that serve as the
  // default pair in the filter test.
  EXPECT_EQ(GetFileTypeStringId(1, true), 0u);
  EXPECT_EQ(GetFileTypeStringId(7, true), 21542u);
  EXPECT_EQ(GetFileTypeStringId(7, false), 21538u);
  EXPECT_EQ(GetFileTypeStringId(16, false), 22298u);
  EXPECT_EQ(GetFileTypeStringId(73, true), 29502u);
  EXPECT_EQ(GetFileTypeStringId(80, false), 20734u);
  EXPECT_EQ(GetFileTypeStringId(69, true), 21559u);
  EXPECT_EQ(GetFileTypeStringId(69, false), 24915u);
}

}  // namespace document_open_test
}  // namespace
}  // namespace docs_test
