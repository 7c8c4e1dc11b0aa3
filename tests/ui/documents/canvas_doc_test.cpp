// The canvas document: a loaded canvas gets the canvas settings it lacks,
// keeps those it has, and converts older part references only when they
// need it.
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/variables/variable_access.h"
#include "fixture.h"
#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "testkit/design_writer.h"
#include "testkit/sample_designs.h"
#include "ui/documents/canvas_doc.h"
#include "testkit/command_services.h"

namespace docs_test {
namespace {
namespace canvas_doc_test {

using documents::CCanvasDoc;

// The variable's value, -999 when it is undefined.
float number(engine::EngineContext* workspace, const char* name) {
  // getNumberVariable answers 1 only when it has filled value, so any other result becomes -999. A
  // check for -999 therefore means that the variable must be undefined, and a check for "greater
  // than 0" also proves that it exists.
  float value = 0.0f;
  return engine::getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, name,
                                   value) == 1
             ? value
             : -999.0f;
}

// Writes canvas bytes to a file and opens them through OnOpenDocument, so each test sees the
// workspace as the document leaves it after loading.
struct CanvasDocTest : DocumentsTest {
  void SetUp() override {
    DocumentsTest::SetUp();
    // The conversion's command lines are recorded, not run.
    for (const char* word : {"BEGINUNDO", "ENDUNDO"})
      testkit::setCommandHandler(engine::handlerSlot(engine::commandCodeOf(word)), &recordCommand);
  }
  std::unique_ptr<CCanvasDoc> open(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // A failed open gives back null instead of failing here, so each caller asserts on the pointer
    // before it touches the workspace.
    auto doc = std::make_unique<CCanvasDoc>();
    doc->localTempFolder = folder.string();
    if (!doc->OnOpenDocument(writeFile(name, bytes).c_str())) return nullptr;
    return doc;
  }
  // A canvas of one part with the given "STDR." members and construction
  // lines (type, in a part section or not).
  static std::vector<std::uint8_t> canvas(std::vector<testkit::StoredVariable> members,
                                          std::vector<std::pair<int, bool>> cons = {}) {
    // P1 lies inside U, which lies inside S. Construction lines flagged as in a part are written
    // while P1 is still open; the rest are written after all three sections are closed.
    testkit::DesignWriter d("CANVAS");
    d.open("S", 100);
    d.open("U", 100);
    d.open("P1", 100);
    d.number(100);
    d.items().moveTo(0, 0).lineTo(50, 0).lineTo(50, 30);
    for (const auto& [type, inPart] : cons)
      if (inPart) d.items().shortAttr(209, type).floatsRecord(249, {0, 0, 1, 0});
    // These three closes balance P1, U and S. The second loop must come after them, or its lines
    // would land inside a section.
    d.close();
    d.close();
    d.close();
    d.number(300);
    for (const auto& [type, inPart] : cons)
      if (!inPart) d.items().shortAttr(209, type).floatsRecord(249, {0, 0, 0, 1});
    // The list is taken by value because NPARTS is added to it. Even canvas({}) therefore has a
    // "STDR." group with one member: it lacks the settings, not the group.
    members.push_back(testkit::numberVariable("NPARTS", 1));
    return testkit::writeDesignWorkspace(d, {testkit::variablesSection(
                                                {testkit::numberVariable("GRAIN", 1), testkit::numberVariable("SIDE", 1),
                                                 testkit::groupVariable("STDR.", members)})});
  }
};

TEST(CanvasDefaults, BuiltInValuesAndTheStoredFormOfNesting) {
  // Most lengths are multiples of 25.4: 76.2 is 3 times, 101.6 is 4 times, 254 is 10 times and
  // 2540 is 100 times. The gutter is 25.5, which the float comparison tells apart from 25.4.
  const documents::CanvasDefaults values = documents::BuiltInCanvasDefaults();
  EXPECT_FLOAT_EQ(values.spacing.x, 76.2f);
  EXPECT_FLOAT_EQ(values.spacing.y, 101.6f);
  EXPECT_FLOAT_EQ(values.spacing.edgeX, 254.0f);
  EXPECT_FLOAT_EQ(values.spacing.edgeY, 254.0f);
  EXPECT_FLOAT_EQ(values.sheet.width, 2540.0f);
  EXPECT_FLOAT_EQ(values.sheet.height, 2540.0f);
  EXPECT_FLOAT_EQ(values.sheet.marginLeft, 25.4f);
  EXPECT_FLOAT_EQ(values.sheet.marginBottom, 25.4f);
  EXPECT_FLOAT_EQ(values.sheet.gutter, 25.5f);
  EXPECT_EQ(values.nesting.fillDirection, 3);
  EXPECT_EQ(values.nesting.searchTime, 50);

  struct Case {
    engine::CanvasNesting in;
    engine::CanvasNesting out;
  };
  // Input, then expected result. In the first row -2 becomes 2, the fill direction 2 becomes 3,
  // and 0.5 is raised to 1. In the second, 150 is cut to 100, and -0.25 becomes -1, keeping its
  // sign. The third row is already in stored form and must come back unchanged.
  const Case cases[] = {
      {{-2, 2, 5, 1, 7, 0.5f}, {2, 3, 0, 1, 1, 1.0f}},
      {{1, -1, 150, 0, 0, -0.25f}, {1, 1, 100, 0, 0, -1.0f}},
      {{0, 4, 10, 2, 1, 3.0f}, {0, 4, 10, 2, 1, 3.0f}},
  };
  for (const Case& c : cases) {
    const engine::CanvasNesting got = engine::normalisedCanvasNesting(c.in);
    EXPECT_EQ(got.rotation, c.out.rotation);
    EXPECT_EQ(got.fillDirection, c.out.fillDirection);
    EXPECT_EQ(got.searchTime, c.out.searchTime);
    EXPECT_EQ(got.nest, c.out.nest);
    EXPECT_FLOAT_EQ(got.jobQuantity, c.out.jobQuantity);
  }
}

TEST_F(CanvasDocTest, ALoadedCanvasGetsTheSettingsItLacksAndKeepsTheGroupsItHas) {
  // Neither group: both written. With "STDR.GUTX" (and no "STDR.ESIZEX")
  // and "STDR.SSIZEX" the groups stand as they are.
  auto bare = open("BARE.XCQ", canvas({}));
  ASSERT_NE(bare, nullptr);
  engine::EngineContext* w = &bare->workspace;
  EXPECT_GT(number(w, "STDR.GUTX"), 0.0f);
  EXPECT_GT(number(w, "STDR.ESIZEX"), 0.0f);
  EXPECT_GT(number(w, "STDR.SSIZEX"), 0.0f);
  EXPECT_GT(number(w, "STDR.SGUT"), 0.0f);
  EXPECT_FLOAT_EQ(number(w, "STDR.VLOT"), 1.0f);
  EXPECT_FLOAT_EQ(number(w, "STDR.VLOTO.JBQ"), 1.0f);
  EXPECT_TRUE(engine::engineCanvasHasPartSpacing(w));

  auto kept = open("KEPT.XCQ", canvas({testkit::numberVariable("GUTX", 12.0f), testkit::numberVariable("SSIZEX", 300.0f),
                                       testkit::numberVariable("VLOT", 0.0f)}));
  ASSERT_NE(kept, nullptr);
  // w points into the document that owns the workspace, so it has to be set again for each
  // document opened.
  w = &kept->workspace;
  EXPECT_FLOAT_EQ(number(w, "STDR.GUTX"), 12.0f);
  // Undefined is the passing result here: GUTX alone makes the spacing group count as present, so
  // its missing members are not filled in. SSIZEX does the same for SSIZEY below.
  EXPECT_FLOAT_EQ(number(w, "STDR.ESIZEX"), -999.0f);
  EXPECT_FLOAT_EQ(number(w, "STDR.SSIZEX"), 300.0f);
  EXPECT_FLOAT_EQ(number(w, "STDR.SSIZEY"), -999.0f);
  // Nesting was absent: written, with the flag read back as 0.
  EXPECT_FLOAT_EQ(number(w, "STDR.VLOT"), 0.0f);
  EXPECT_FLOAT_EQ(number(w, "STDR.VLOTO.FITYP"), 3.0f);
  EXPECT_EQ(kept->GetDocumentKind(), 17);
}

TEST_F(CanvasDocTest, OlderPartReferencesAreConvertedOnlyWhenNoneInAPartIsOld) {
  struct Case {
    std::vector<std::pair<int, bool>> cons;
    bool converts;
  };
  // Type 32 outside a part converts on its own, but not once a 33 stands inside the part. Types 35
  // and 31 outside a part, or no construction lines at all, start no conversion.
  const Case cases[] = {
      {{{32, false}}, true},
      {{{35, false}, {31, false}}, false},
      {{{32, false}, {33, true}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    auto doc = open("REFS.XCQ", canvas({}, c.cons));
    ASSERT_NE(doc, nullptr);
    // This is asked after the open, and the converting row must still answer true at that point.
    EXPECT_EQ(engine::engineNeedsPartReferenceUpgrade(&doc->workspace), c.converts) << c.cons.size();
    int bracket = 0;
    // Each matching line adds 1, so a conversion gives one BEGINUNDO plus one ENDUNDO, 2 in all.
    // Other recorded lines are not counted.
    for (const std::string& line : seenCommands()) bracket += line == "BEGINUNDO" || line == "ENDUNDO";
    EXPECT_EQ(bracket, c.converts ? 2 : 0) << c.cons.size();
    // As in MFC, closing a document deletes it by default, so the unique_ptr must let go of the
    // pointer without deleting it a second time.
    doc->OnCloseDocument();
    doc.release();
    // The recorded lines outlast the document; left in place, they would be added to the next
    // row's count.
    seenCommands().clear();
  }
}

TEST_F(CanvasDocTest, TheSampleCanvasOpensWithItsTwoParts) {
  auto doc = open("CANVAS.XCQ", testkit::writeSampleCanvas());
  ASSERT_NE(doc, nullptr);
  engine::EngineContext* w = &doc->workspace;
  EXPECT_TRUE(documents::IsPartsLayoutWorkspace(w));
  std::string name;
  ASSERT_TRUE(engine::engineGetPartNames(w, 2, &name, nullptr));
  EXPECT_EQ(name, "Tray");
  engine::SheetSettings sheet;
  EXPECT_EQ(engine::engineGetSheetSettings(w, &sheet), 1);
  // The built-in sheet width is 2540, so 450 shows that the file's own sheet was kept.
  EXPECT_FLOAT_EQ(sheet.width, 450.0f);
}

}  // namespace canvas_doc_test
}  // namespace
}  // namespace docs_test
