// Mate labels: the command texts, their order and logging, the deferred
// form, the refusal of unsafe names, and the line item along a fold line.
#include "fold/mates/mate_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/mate.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_labels_test {

using engine::Point2D;

// The cast is unchecked, so callers must pass a text item; the label lists read through labelTexts
// hold these.
std::string text(const engine::Item* item) {
  const auto* t = static_cast<const engine::TextItem*>(item);
  return engine::stringToStd(t->text);
}

// Stands in for a workspace by recording: each callback on target returns a fixed answer or notes
// its call, so a test compares the exact command texts in ran instead of drawing anything. Both
// mates exist without a design, and only first carries a name and a partner link.
class MateLabels : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    first = newMate();
    second = newMate();
    setMateName(first, "gl3");
    first->anchor = {10, 20};
    second->anchor = {30, 20};
    first->partner = second;
    target.workspace = other.get();
    // The address is that of a plain int, so nothing reached from these tests may read through the
    // view; it serves only as a pointer that is not null.
    target.view = reinterpret_cast<engine::EngineView*>(&viewStandIn);
    target.fontName = "Arial";
    // The answer never advances, so the (D1,13) seen in later commands is worked out by the label
    // code from this one reference, not asked for again.
    target.nextItemReference = [] { return std::string("(D1,12)"); };
    // Tells the two fold lines apart by x: line1 starts at 10 and gives (D1,4.00), line2 starts at
    // 20 and gives (D1,5.00).
    target.lineItemReference = [](const FoldLine& l) {
      return std::string(l.start.x < 15 ? "(D1,4.00)" : "(D1,5.00)");
    };
    target.positionText = [](Point2D p) { return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")"; };
    // The two spots differ so that a test can see where each goes: at lands in the MATE POS text,
    // group in the POS of the DUP text.
    target.placeBetweenLines = [](Point2D, Point2D, const FoldLine&, const FoldLine&, std::string* at,
                                  std::string* group) {
      *at = "(20,25)";
      *group = "(20,0)";
      return true;
    };
    target.beginUndo = [this] { ++undoGroups; };
    // The line is stored before the result is decided, so a failing command still counts in ran.
    // With failAt 2 the second call compares 2 != 2 and reports failure.
    target.run = [this](std::string_view line) {
      ran.emplace_back(line);
      return static_cast<int>(ran.size()) != failAt;
    };
  }
  void TearDown() override {
    freeMate(&first);
    freeMate(&second);
  }
  std::vector<std::string> labelTexts(const Mate* m) {
    std::vector<std::string> out;
    for (const engine::Item* i = m->labelItems; i; i = i->next) out.push_back(text(i));
    return out;
  }
  engine::WorkspacePtr other = engine::makeWorkspace(engine::engineServices());
  int viewStandIn = 0;
  LabelWorkspace target;
  Mate* first = nullptr;
  Mate* second = nullptr;
  FoldLine line1{{10, 0}, {10, 40}};
  FoldLine line2{{20, 0}, {20, 40}};
  std::vector<std::string> ran;
  // Compared with a count that starts at 1, so -1 matches no command and all of them succeed.
  int failAt = -1;
  int undoGroups = 0;
  // Passed by address and kept between calls: once a call has set it, the next one in the same
  // test opens no further undo group.
  bool undoOpened = false;
};

TEST_F(MateLabels, ReflectedLabelsRunFourLoggedCommandsInOrder) {
  LabelStyle style;  // size 3: OFFSET 3, SIZE 5.4
  ASSERT_EQ(makeMateLabels(ws(), target, 1, first, second, &line1, &line2, &style, nullptr, kLabelReflected,
                           &undoOpened),
            1);
  // The order matters: DUP gives the copy the reference (D1,13), which the trans and UPDATE
  // commands then address. The side argument 1 becomes WSIDE 1 on the first label and the
  // opposite, WSIDE 2, on the copy.
  const std::vector<std::string> expected = {
      "LOGGEOM \"MATE POS (10,20) (30,20) ABOUTLINE (D1,5.00) (D1,4.00) LN 2 FONT 'TTF R' 'Arial' SIZE 5.4*#M "
      "OFFSET 3*#M WSIDE 1 KEEP 1 0 DESC 'gl3' ITEMREF (D1,12)\"",
      "LOGGEOM \"DUP (D1,12) group aboutline (D1,4.00) HORIZ ITEMREF (D1,13)\"",
      "LOGGEOM \"trans (D1,13) group aboutline (D1,5.00) HORIZ\"",
      "LOGGEOM \"MATE (D1,13) UPDATE LN 3 WSIDE 2\"",
  };
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(undoGroups, 1);
  EXPECT_TRUE(undoOpened);
  EXPECT_TRUE(target.changed);
  // Each mate keeps a text item naming its own label, with the item number written to two
  // decimals: 12 becomes 12.00.
  EXPECT_EQ(labelTexts(first), std::vector<std::string>{"(D1,12.00)"});
  EXPECT_EQ(labelTexts(second), std::vector<std::string>{"(D1,13.00)"});
  // A second label within the same undo group opens none.
  ASSERT_EQ(makeMateLabels(ws(), target, 1, first, second, &line1, &line2, &style, nullptr, kLabelReflected,
                           &undoOpened),
            1);
  EXPECT_EQ(undoGroups, 1);
}

TEST_F(MateLabels, DeferredTextsKeepPlaceholdersAndRunNothing) {
  LabelStyle style;
  DeferredLabelCommands deferred;
  ASSERT_EQ(makeMateLabels(ws(), target, 2, first, second, &line1, &line2, &style, &deferred, kLabelBetweenLines,
                           &undoOpened),
            1);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(undoGroups, 0);
  EXPECT_EQ(deferred.kind, kLabelBetweenLines);
  // Deferred texts lack the LOGGEOM wrapper and the ITEMREF field. Where a later command needs an
  // item reference it holds %s, and the mate's label item holds the same placeholder.
  EXPECT_EQ(deferred.texts[0],
            "MATE POS (10,20) (30,20) (20,25) LN 2 FONT 'TTF R' 'Arial' SIZE 5.4*#M OFFSET 3*#M WSIDE 2 KEEP 1 0 "
            "DESC 'gl3'");
  EXPECT_EQ(deferred.texts[1], "DUP %s group POS (20,0)");
  EXPECT_EQ(deferred.texts[2], "");  // placed between the lines: no reflection
  EXPECT_EQ(deferred.texts[3], "MATE %s UPDATE LN 3 WSIDE 1");
  EXPECT_EQ(labelTexts(first), std::vector<std::string>{"%s"});
}

TEST_F(MateLabels, TheFlapLabelUsesTheSinglePositionForm) {
  LabelStyle style{2.0f, 1.5f, 0};
  ASSERT_EQ(makeFlapLabel(ws(), target, &line1, nullptr, first, style, nullptr, &undoOpened), 1);
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran[0],
            "LOGGEOM \"MATE POS (10,20) LN 2 FONT 'TTF R' 'Arial' SIZE 4*#M OFFSET 2*#M WSIDE 2 KEEP 1 0 DESC 'gl3' "
            "ITEMREF (D1,12)\"");
  EXPECT_EQ(ran[3], "LOGGEOM \"MATE (D1,13) UPDATE LN 3 WSIDE 1\"");
  DeferredLabelCommands deferred;
  ASSERT_EQ(makeFlapLabel(ws(), target, &line1, &line2, first, style, &deferred, &undoOpened), 1);
  // With both lines given, the text takes SIZE 1.5 and KEEP 0, against SIZE 4 and KEEP 1 in the
  // call above without a second line.
  EXPECT_EQ(deferred.texts[0],
            "MATE POS (10,20) LN 2 FONT 'TTF R' 'Arial' SIZE 1.5*#M OFFSET 2*#M WSIDE 2 KEEP 0 0 DESC 'gl3'");
  EXPECT_EQ(deferred.texts[2], "trans %s group aboutline (D1,5.00) HORIZ");
}

TEST_F(MateLabels, FailuresRunNothingOrStopTheSequence) {
  LabelStyle style;
  // A command that fails stops the rest.
  failAt = 2;
  EXPECT_EQ(makeMateLabels(ws(), target, 1, first, second, &line1, &line2, &style, nullptr, kLabelReflected,
                           &undoOpened),
            0);
  EXPECT_EQ(ran.size(), 2u);
  // Reset so that the zeros below come from refusals and not from a failing command.
  failAt = -1;
  struct Case {
    const char* what;
    const char* name;
    const char* font;
    bool lineFound;
  };
  // The name goes between single quotes after DESC, inside a double-quoted LOGGEOM argument, so
  // either quote would end its field early. Each row spoils one input only.
  const Case cases[] = {
      {"a quote in the name", "gl'3", "Arial", true},
      {"a double quote in the name", "gl\"3", "Arial", true},
      {"a statement separator", "gl3; DEL ALL", "Arial", true},
      {"a line end", "gl3\nDEL ALL", "Arial", true},
      {"a quote in the font", "gl3", "Ari'al", true},
      {"no line item along the fold", "gl3", "Arial", false},
  };
  for (const Case& c : cases) {
    ran.clear();
    setMateName(first, c.name);
    target.fontName = c.font;
    // The replaced callback is not restored, so this row has to stay last in the table.
    if (!c.lineFound) target.lineItemReference = [](const FoldLine&) { return std::string(); };
    EXPECT_EQ(makeMateLabels(ws(), target, 1, first, second, &line1, &line2, &style, nullptr, kLabelReflected,
                             &undoOpened),
              0)
        << c.what;
    EXPECT_EQ(makeFlapLabel(ws(), target, &line1, &line2, first, style, nullptr, &undoOpened), 0) << c.what;
    EXPECT_TRUE(ran.empty()) << c.what;
  }
  // A design without a workspace or view gives 0.
  target.view = nullptr;
  EXPECT_EQ(makeFlapLabel(ws(), target, &line1, &line2, first, style, nullptr, &undoOpened), 0);
}

TEST(FoldLineItem, TheLongestItemAlongTheLineOrOneHoldingIt) {
  std::vector<engine::Item*> owned;
  auto item = [&](Point2D a, Point2D b) {
    owned.push_back(engine::makeLine(a, b));
    return owned.back();
  };
  const FoldLine fold{{0, 0}, {10, 0}};
  {
    // (A,3) is the longest at 10, so only its 0.03 offset rules it out. (A,2) wins with a length
    // of 8.05 although it ends 0.05 past the fold line.
    const ReferencedItem items[] = {
        {item({0, 0.02f}, {4, 0.02f}), "(A,1)"},    // along, 4 long
        {item({2, 0}, {10.05f, 0}), "(A,2)"},       // along, longer
        {item({0, 0.03f}, {10, 0.03f}), "(A,3)"},   // off the line
        {item({1, 0}, {3, 0}), "(A,4)"},            // along, shorter: not taken
    };
    EXPECT_EQ(findLineItemRef(items, fold), "(A,2)");
  }
  {
    // An item reaching beyond both ends holds the line.
    const ReferencedItem items[] = {{item({0, 0}, {5, 0}), "(B,1)"}, {item({-3, 0}, {13, 0}), "(B,2)"}};
    EXPECT_EQ(findLineItemRef(items, fold), "(B,2)");
  }
  {
    const ReferencedItem items[] = {{item({0, 1}, {10, 1}), "(C,1)"}};
    EXPECT_EQ(findLineItemRef(items, fold), "");
  }
  // The items were never linked together, so each is freed as a list of one.
  for (engine::Item*& i : owned) engine::freeItemList(&i);
}

TEST(HardwareLabelReference, AGroupHoldingHardwareFirstStandsForIt) {
  engine::testing::TreeWorkspace tree;
  engine::ItemTreeNode* design = tree.addSection("D1", 100);
  // References give section numbers in hundredths: 2.50 names number 250, this group, and its
  // first entry at 100 is written as 1. Class 907 is what marks an entry as hardware.
  engine::ItemTreeNode* group = tree.addSection("G3", 250, design);
  tree.addSection("CLIP7", 100, group)->record->sectionClass = 907;
  tree.addSection("NAME", 200, group);
  engine::ItemTreeNode* plain = tree.addSection("G4", 300, design);
  tree.addSection("CLIP8", 50, plain);
  tree.addSection("SIDE", 100, plain)->record->sectionClass = 907;  // not the first entry
  struct Case {
    const char* reference;
    const char* expected;
  };
  const Case cases[] = {
      {"(:D1,2.50)", "(:D1:G3,1)"},    // the group: its first entry is hardware
      {"(:D1:G3,1)", "(:D1:G3,1)"},    // the hardware itself
      {"(:D1,3)", "(:D1,3)"},          // first entry plain
      {"(:D1,9)", "(:D1,9)"},          // names nothing
      {"(:D1:G4,0.50)", "(:D1:G4,0.50)"},
  };
  for (const Case& c : cases) {
    // The reference is rewritten in place, and one that does not resolve to hardware must come
    // back unchanged.
    std::string reference = c.reference;
    resolveHardwareLabelRef(&tree.workspace, &reference);
    EXPECT_EQ(reference, c.expected) << c.reference;
  }
}

TEST(CommandFields, QuotesSeparatorsAndControlCodesAreUnsafe) {
  // Parentheses, commas and spaces must pass because item references and positions contain them;
  // an empty field passes too.
  for (const char* safe : {"gl3", "Glue 1", "(D1,12.00)", "POS (10,20)", ""}) EXPECT_TRUE(isCommandFieldSafe(safe)) << safe;
  for (const char* unsafe : {"a'b", "a\"b", "a;b", "a\nb", "a\rb", "a\tb"}) EXPECT_FALSE(isCommandFieldSafe(unsafe));
}

}  // namespace mate_labels_test
}  // namespace
}  // namespace fold
