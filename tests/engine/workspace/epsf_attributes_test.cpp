// The line attributes of a design read from an EPSF file: coloured stroke
// sections share an attribute by class and width, take its class, lose
// their hairlines and are numbered afresh; the attribute table is written
// to variables.
#include "engine/workspace/epsf_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/scoped_services.h"

namespace engine {
namespace {
namespace epsf_attributes_test {

// Builds small section trees in a fresh workspace, runs collectEpsfAttributes on them and checks
// the records, items and variables it leaves behind. The helpers write class, pen mode and width
// straight into the section records, while colour names and ink values go in through "TYPES."
// variables and the finished table comes back through "EPSF." variables of the same store. The
// status code is shared by the whole engine, so it is cleared before and after each test.
class EpsfAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    // section() hangs a section here when no parent is given, so the root must exist before any
    // helper runs.
    workspace.root = newNamedSectionNode("");
  }
  void TearDown() override {
    engineStatus().statusCode.clear();
  }

  // The pen mode goes into marginMode and the width in millimetres into margin. In these tests
  // modes 1 and 2 make a stroke section, and mode 10 does not.
  ItemTreeNode* section(const char* name, int16_t number, int16_t cls, int16_t pen, float width,
                        ItemTreeNode* parent = nullptr) {
    ItemTreeNode* s = defineSection(newNamedSectionNode(nullptr), name, number, parent ? parent : workspace.root);
    s->record->sectionClass = cls;
    s->record->marginMode = pen;
    s->record->margin = width;
    return s;
  }
  void line(ItemTreeNode* in, int16_t number, int16_t type) {
    auto* item = newItemOf<LineItem>();
    item->number = number;
    item->typeCode = type;
    item->geometry.start = {0, 0};
    item->geometry.end = {1, 0};
    item->geometry.length = 1.0f;
    item->geometry.radius = -1.0f;
    insertItemInSection(&workspace, item, in, nullptr);
  }
  // Numbers and types of the items directly in a section, in number order.
  static void items(const ItemTreeNode* section, std::vector<std::pair<int, int>>& out) {
    // Entries without an item are passed over; out is appended to, not cleared.
    forEachEntry(section, [&](const SectionEntry& entry) {
      if (entry.item) out.emplace_back(entry.item->number, entry.item->typeCode);
    });
  }
  std::string text(const std::string& name) {
    std::string out;
    (void)getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, out);
    return out;
  }
  void setText(const std::string& name, const std::string& value) {
    // Defines each level of a dotted name before the full name: "TYPES.C3.NAME$" first gives
    // "TYPES.", then "TYPES.C3.".
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    // A fatal assertion in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
  void setNumber(const std::string& name, float value) {
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  // Bound to the object that owned holds, so owned has to be declared first.
  EngineContext& workspace = *owned;
};

TEST_F(EpsfAttributes, StrokeSectionsShareAttributesByClassAndWidth) {
  // Class 1003 takes its text from "TYPES.C3.". The name has 49 characters, and the table keeps
  // the first 40.
  setText("TYPES.C3.NAME$", "PANTONE 185 C WITH A NAME LONGER THAN FORTY CHARS");
  setNumber("TYPES.C4.CYAN", 10);
  // Class 4 has no name, so its text is made from the inks, with 20.4 shown as M20.
  setNumber("TYPES.C4.MAGNTA", 20.4f);
  setNumber("TYPES.C4.YELLOW", 30);
  setNumber("TYPES.C4.BLACK", 40);
  ItemTreeNode* a = section("A", 100, 1003, 1, 0.5f);
  line(a, 100, 1);
  line(a, 200, 99);  // hairline: dropped
  line(a, 500, 2);
  // 0.503 mm alone would print as 1.43 points; the 1.42 in the table shows that the width of A
  // stands for both.
  ItemTreeNode* b = section("B", 200, 1003, 1, 0.503f);  // same attribute as A
  ItemTreeNode* c = section("C", 300, 1004, 2, 1.0f);
  // Nested in a stroke section, so it gets no table row of its own: its class and width are set to
  // zero.
  ItemTreeNode* inner = section("IN", 900, 1005, 1, 2.0f, c);
  ItemTreeNode* filled = section("F", 400, 1005, 10, 0.5f);  // no pen: no attribute
  ItemTreeNode* image = section("IMAGE", 500, 0, 0, 0.0f);
  // Has the same pen mode and width as A, so its unchanged class shows that the walk stops at
  // IMAGE.
  ItemTreeNode* hidden = section("H", 100, 1006, 1, 0.5f, image);  // not entered

  collectEpsfAttributes(&workspace, 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The new class is 900 plus the row in the table, so A and B share row 1 and C gets row 2.
  EXPECT_EQ(a->record->sectionClass, 901);
  EXPECT_EQ(b->record->sectionClass, 901);
  EXPECT_EQ(c->record->sectionClass, 902);
  EXPECT_EQ(inner->record->sectionClass, 0);
  EXPECT_FLOAT_EQ(inner->record->margin, 0.0f);
  EXPECT_EQ(filled->record->sectionClass, 1005);
  EXPECT_EQ(hidden->record->sectionClass, 1006);
  std::vector<std::pair<int, int>> got;
  items(a, got);
  // With the hairline gone, items 100 and 500 become 100 and 200, in steps of 100 and in their old
  // order.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{100, 1}, {200, 2}}));

  float count = 0.0f;
  ASSERT_EQ(
      getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "EPSF.NATTR", count),
      1);
  EXPECT_EQ(count, 2.0f);
  // 40 characters of name, 8 of width and 5 blanks. The width is 0.5 / 25.4 * 72 = 1.42 points.
  EXPECT_EQ(text("EPSF.L1$"), "PANTONE 185 C WITH A NAME LONGER THAN FO    1.42     ");
  EXPECT_EQ(text("EPSF.L2$"), "C10 M20 Y30 K40                             2.83     ");
}

TEST_F(EpsfAttributes, ModesRunTheLineTypePassAndStopWhereTheyShould) {
  // The service is a plain function pointer, so its lambda cannot capture locals and reports
  // through statics. They outlive a run of the test, hence the reset of the counter below.
  static int passes = 0;
  static int value = 0;
  passes = 0;
  testkit::ScopedServices services;
  services.set(&EngineServices::lineTypePass, +[](EngineContext*, ItemTreeNode*, int v) {
    ++passes;
    value = v;
  });
  ItemTreeNode* a = section("A", 100, 1003, 1, 0.5f);
  collectEpsfAttributes(&workspace, 2);  // the pass only
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(value, kEpsfLineTypePassValue);
  EXPECT_EQ(a->record->sectionClass, 1003);
  collectEpsfAttributes(&workspace, 3);  // nothing
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(a->record->sectionClass, 1003);
  // Class 1003 has survived modes 2 and 3, so the change to 901 comes from this call alone.
  collectEpsfAttributes(&workspace, 0);  // the pass, then the attributes
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(a->record->sectionClass, 901);
}

TEST(EpsfAttributeText, PadsTheNameAndGivesTheWidthInPoints) {
  // 25.4 mm is one inch, or 72 points. BLACK has 5 letters, so 35 blanks fill the 40 columns.
  EXPECT_EQ(epsfAttributeText("BLACK", 25.4f), std::string("BLACK") + std::string(35, ' ') + "   72.00     ");
  // An empty name and a zero width still give the full 53 characters, which keeps the columns
  // aligned.
  EXPECT_EQ(epsfAttributeText("", 0.0f).size(), 40u + 8u + 5u);
}

}  // namespace epsf_attributes_test
}  // namespace
}  // namespace engine
