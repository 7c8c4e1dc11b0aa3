// The stroke, fill and group commands on graphic groups: what each makes of
// the section records (class 1000 + colour, paint code, stroke width) and of
// the geometry below them.
#include "engine/workspace_commands/paint_commands.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/workspace_commands/colour_commands.h"
#include "engine/base/chained_string.h"
#include "engine/walks/item_walk.h"
#include "engine/workspace_commands/graphic_group_commands.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace paint_commands_test {

// Builds small groups by hand, runs one paint or grouping command on them and compares the section
// records and the items below with the expected outcome. A record is the triple of section class,
// paint code and width, which lets a table row state a whole result. In the paint code the ones
// digit is the stroke and a ten stands for a fill, while 20 marks a part that carries the fill of
// the group above it. Tables that run several commands call reset between rows, since each command
// changes the workspace. Later tests cover walk limits, backgrounds and text outlines.
struct Record {
  int cls = 0;
  int mode = 0;
  float width = 0.0f;
  bool operator==(const Record&) const = default;
};
// Lets a failed comparison print the three values of each record.
std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.cls << ", " << r.mode << ", " << r.width << "}";
}

class PaintCommands : public DesignFixture {
 protected:
  // The paint code is stored in the record's marginMode and the stroke width in its margin, the
  // same fields that rec reads back.
  ItemTreeNode* group(ItemTreeNode* parent, const char* name, int number, int cls, int mode, float width = 0.0f) {
    ItemTreeNode* node = section(parent, name, number, cls);
    node->record->marginMode = static_cast<int16_t>(mode);
    node->record->margin = width;
    return node;
  }
  // A closed square of four lines numbered from `first`.
  void square(ItemTreeNode* s, int first, float x, float y, float side) {
    line(s, first, {x, y}, {x + side, y});
    line(s, first + 100, {x + side, y}, {x + side, y + side});
    line(s, first + 200, {x + side, y + side}, {x, y + side});
    line(s, first + 300, {x, y + side}, {x, y});
  }
  // The values are copied, so a record has to be read again after a command to see its effect.
  static Record rec(const ItemTreeNode* n) {
    return {n->record->sectionClass, n->record->marginMode, n->record->margin};
  }
  // The named sub-sections of a section, in number order.
  static std::vector<ItemTreeNode*> children(ItemTreeNode* s) {
    std::vector<ItemTreeNode*> out;
    forEachSectionEntry(s, [&](ItemTreeNode* c) { out.push_back(c); });
    return out;
  }
  static std::string name(const ItemTreeNode* n) {
    std::string text(n->record->name.data(), n->record->name.size());
    return text.substr(0, text.find(' '));
  }
  static int count(ItemTreeNode* s) {
    int n = 0;
    forEachItemBelow(s, [&](Item*) { ++n; });
    return n;
  }
  // Absolute area of the closed outlines below a section: the shoelace sum
  // over the lines' end points, worked out here from the items.
  static double area(ItemTreeNode* s) {
    double twice = 0.0;
    forEachItemBelow(s, [&](Item* item) {
      // Lines of type 99 are left out because they are hidden and belong to no visible outline.
      if (item->kind != ItemKind::Line || item->typeCode == 99) return;
      const SegmentGeom& g = static_cast<LineItem*>(item)->geometry;
      twice += double(g.start.x) * g.end.y - double(g.end.x) * g.start.y;
    });
    // The sign is kept: a counterclockwise outline counts as positive and a clockwise one as
    // negative. A hole that runs against its outline is thereby subtracted in the sum, and a
    // single loop shows its direction.
    return twice / 2.0;
  }
  void reset() {
    TearDown();
    SetUp();
  }
};

TEST_F(PaintCommands, StrokeRestrokesTheGroupsItsRulesChoose) {
  struct Case {
    const char* command;
    int cls, mode;
    Record expected;
  };
  // Only the digit that is named changes. STROKE 10 turns 3 into 13, -10 turns 13 back into 3, and
  // STROKE 4 on 12 gives 14 with the fill kept. CLAss and SWIDth leave the paint code alone.
  const Case cases[] = {
      {"STROKE STROKE 5", 1003, 2, {1003, 5, 0.25f}},
      {"STROKE STROKE 10", 1003, 3, {1003, 13, 0.25f}},  // a fill added
      {"STROKE STROKE -10", 1003, 13, {1003, 3, 0.25f}},  // the fill removed
      {"STROKE CLAss 7 SWIDth 0.5", 1003, 2, {1007, 2, 0.5f}},
      {"STROKE STROKE 4", 1003, 12, {1003, 14, 0.25f}},
  };
  for (const Case& c : cases) {
    // The first row uses the workspace from SetUp, and the later ones start from an empty one.
    if (&c != cases) reset();
    ItemTreeNode* g = group(workspace.root, "A", 100, c.cls, c.mode, 0.25f);
    ItemTreeNode* inner = group(g, "B", 2, 1004, 2, 0.1f);
    line(inner, 1, {0, 0}, {10, 0});
    // A group with a fill carries it in a part with code 20, so the filled rows are given such a
    // part.
    if (c.mode >= 10) group(g, "P1", 1, 1003, 20);
    EXPECT_EQ(run(c.command), "") << c.command;
    EXPECT_EQ(rec(g), c.expected) << c.command;
    EXPECT_EQ(rec(inner), (Record{1004, 2, 0.1f})) << c.command << ": nested groups stay";
  }
}

TEST_F(PaintCommands, StrokeOfAFillOnlyGroupPushesItsContentIntoAFillPart) {
  ItemTreeNode* g = group(workspace.root, "A", 100, 1003, 10);
  square(g, 100, 0, 0, 10);
  EXPECT_EQ(run("STROKE STROKE 5"), "");
  // The code goes from 10, fill only, to 15. The group now has a stroke of its own, so its four
  // lines move down into a new part P1 that takes the colour 1003 and the code 20.
  EXPECT_EQ(rec(g), (Record{1003, 15, 0.0f}));
  const auto parts = children(g);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(name(parts[0]), "P1");
  EXPECT_EQ(parts[0]->firstNumber, 100);
  EXPECT_EQ(rec(parts[0]), (Record{1003, 20, 0.0f}));
  EXPECT_EQ(count(parts[0]), 4);
}

TEST_F(PaintCommands, StrokeVariableReportsTheFirstStrokedGroup) {
  group(workspace.root, "A", 100, 1004, 12, 0.7f);
  // The three variables receive the colour, the stroke digit and the width: class 1004 gives 4,
  // code 12 gives 2 with the fill's ten left out.
  EXPECT_EQ(run("STROKE VARiable A B C"), "");
  EXPECT_EQ(get("A"), 4.0f);
  EXPECT_EQ(get("B"), 2.0f);
  EXPECT_FLOAT_EQ(get("C"), 0.7f);
}

TEST_F(PaintCommands, ChangeStrokeAndFillOfReferencedGroups) {
  struct Case {
    const char* command;
    int mode;
    Record group, part;
  };
  // Without options the commands remove the paint. Taking the stroke from 13 clears the group and
  // turns the part from 20 into a fill of its own, 10. Taking the fill instead leaves the part
  // with the stroke, class 1003 and code 3. The group's width of 0.3 stays unless SWIDth is given.
  const Case cases[] = {
      {"CHSTROKE (:,1) STROKE 4", 2, {1003, 4, 0.3f}, {1005, 20, 0.0f}},
      {"CHSTROKE (:,1) STROKE 4", 12, {1003, 14, 0.3f}, {1005, 20, 0.0f}},
      {"CHSTROKE (:,1)", 13, {0, 0, 0.3f}, {1005, 10, 0.0f}},  // the fill moves to the parts
      {"CHSTROKE (:,1) SWIDth 2", 13, {1003, 13, 2.0f}, {1005, 20, 0.0f}},
      {"CHFILL (:,1)", 10, {1000, 0, 0.3f}, {1000, 0, 0.0f}},
      {"CHFILL (:,1)", 13, {0, 0, 0.3f}, {1003, 3, 0.0f}},  // the parts take the stroke
      {"CHFILL (:,1) CMYK 0 0 0 100", 13, {1003, 13, 0.3f}, {1001, 20, 0.0f}},
  };
  for (const Case& c : cases) {
    if (&c != cases) reset();
    ItemTreeNode* g = group(workspace.root, "A", 100, 1003, c.mode, 0.3f);
    // The part's colour differs from the group's, so the expected records show which of the two a
    // command has painted.
    ItemTreeNode* part = group(g, "P1", 1, 1005, 20);
    line(part, 1, {0, 0}, {10, 0});
    line(workspace.root, 200, {0, 0}, {0, 10});
    EXPECT_EQ(run(c.command), "") << c.command;
    EXPECT_EQ(rec(g), c.group) << c.command;
    EXPECT_EQ(rec(part), c.part) << c.command;
  }
}

TEST_F(PaintCommands, GfillFillsEachOuterLoopWithItsHoles) {
  square(workspace.root, 100, 0, 0, 100);
  square(workspace.root, 500, 30, 30, 40);
  EXPECT_EQ(run("GFILL 1..8 ITEMREF 20 CMYK 0 100 100 0"), "");
  ItemTreeNode* fill = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(fill);
  EXPECT_EQ(name(fill), "FILL20");
  const auto parts = children(fill);
  // The inner square lies within the outer one, so it becomes a hole of the same part and not a
  // second part.
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(name(parts[0]), "F1");
  EXPECT_EQ(rec(parts[0]), (Record{1001, 10, 0.0f}));
  // 100 x 100 less the 40 x 40 hole.
  EXPECT_NEAR(area(parts[0]), 10000.0 - 1600.0, 0.005);
  // Visible outline lines have type 14. Those of type 99 are the hidden ones that area passes
  // over.
  forEachItemBelow(parts[0], [](Item* item) { EXPECT_TRUE(item->typeCode == 14 || item->typeCode == 99); });
}

TEST_F(PaintCommands, GfillWithoutALoopMakesNoGroup) {
  line(workspace.root, 100, {0, 0}, {10, 0});
  line(workspace.root, 200, {20, 0}, {30, 5});
  // The two lines do not meet and close nothing. The command fails before a group is left behind,
  // and the call without ITEMREF fails because the target is missing.
  EXPECT_EQ(run("GFILL 1..2 ITEMREF 20"), "UFKEND");
  EXPECT_FALSE(findSectionNode(workspace.root, 2000));
  EXPECT_EQ(run("GFILL 1..2"), "UIDMIS");
}

TEST_F(PaintCommands, GstrokeStrokesGroupsAndLineChains) {
  ItemTreeNode* g = group(workspace.root, "A", 100, 1003, 10);
  square(g, 100, 0, 0, 10);
  line(workspace.root, 200, {50, 0}, {60, 0});
  line(workspace.root, 300, {60, 0}, {60, 10});
  line(workspace.root, 400, {80, 0}, {90, 0});
  // Items 1..4 are the group A and the three lines. The lines at 200 and 300 share the point (60,
  // 0) and form one chain, while the line at 400 starts 20 away and stays alone.
  EXPECT_EQ(run("GSTROKE 1..4 ITEMREF 20 CMYK 0 0 0 100 STROKE 2"), "");
  ItemTreeNode* st = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(st);
  const auto s = children(st);
  ASSERT_EQ(s.size(), 3u);  // the group, the joined pair, the lone line
  EXPECT_EQ(name(s[0]), "S1");
  // Stroke 2 on a group that was already filled gives 12, in the new colour's class. No SWIDth was
  // given, so the width is the command's own default.
  EXPECT_EQ(rec(s[0]), (Record{1001, 12, 0.35277778f}));
  const auto p = children(s[0]);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(name(p[0]), "P1");
  // The fill keeps its old colour in the part, while the new stroke colour sits on S1.
  EXPECT_EQ(rec(p[0]), (Record{1003, 20, 0.0f}));
  EXPECT_EQ(count(p[0]), 4);
  EXPECT_EQ(rec(s[1]), (Record{1001, 2, 0.35277778f}));
  EXPECT_EQ(count(s[1]), 2);
  EXPECT_EQ(count(s[2]), 1);
  // The stroked result is separate, and the source group is unchanged.
  EXPECT_EQ(rec(g), (Record{1003, 10, 0.0f}));
  reset();
  line(workspace.root, 100, {0, 0}, {10, 0});
  EXPECT_EQ(run("GSTROKE (:,7) ITEMREF 20"), "");  // the warning "WILNON"
  EXPECT_FALSE(findSectionNode(workspace.root, 2000));
}

TEST_F(PaintCommands, SendBackMakesTheItemTheFirstOfTheFirstChunk) {
  ItemTreeNode* chunk = section(workspace.root, "C1", 15000);
  // Each line's x is its old item number, so the checks below can tell where every line has gone.
  for (int k = 1; k <= 14; ++k) line(chunk, k * 100, {float(k), 0}, {float(k), 10});
  EXPECT_EQ(run("SENDBACK (:C1,12)"), "");
  // Item 12 becomes number 100 and the others each go up by 100: 1 to 200, 11 to 1200, 13 to 1400.
  // Number 1300, where item 12 would have gone, is left empty.
  EXPECT_EQ(at(chunk, 100).start.x, 12.0f);
  EXPECT_EQ(at(chunk, 200).start.x, 1.0f);
  EXPECT_EQ(at(chunk, 1200).start.x, 11.0f);
  EXPECT_FALSE(findItem(chunk, 1300));
  EXPECT_EQ(at(chunk, 1400).start.x, 13.0f);
  EXPECT_EQ(count(chunk), 14);
  // A full chunk hands its last item on to the next one.
  reset();
  ItemTreeNode* first = section(workspace.root, "C1", 15000);
  ItemTreeNode* second = section(workspace.root, "C2", 16000);
  line(first, 100, {1, 0}, {1, 10});
  // This line stands so high that it cannot go up another 100 within its section. It passes to the
  // start of C2, whose own first line then moves to 200.
  line(first, 29600, {2, 0}, {2, 10});
  line(second, 100, {3, 0}, {3, 10});
  line(workspace.root, 100, {4, 0}, {4, 10});
  ItemTreeNode* loose = section(workspace.root, "L", 200);
  line(loose, 100, {5, 0}, {5, 10});
  EXPECT_EQ(run("SENDBACK (:L,1)"), "");
  EXPECT_EQ(at(first, 100).start.x, 5.0f);
  EXPECT_EQ(at(first, 200).start.x, 1.0f);
  EXPECT_EQ(at(second, 100).start.x, 2.0f);
  EXPECT_EQ(at(second, 200).start.x, 3.0f);
  // The item was moved out of its section and not copied.
  EXPECT_EQ(count(loose), 0);
  // Without a chunk section the item stays.
  reset();
  ItemTreeNode* alone = section(workspace.root, "L", 200);
  line(alone, 100, {5, 0}, {5, 10});
  // There is nowhere to send the item, and the command leaves it in place without an error. An
  // item that does not exist, as in the last call, is reported.
  EXPECT_EQ(run("SENDBACK (:L,1)"), "");
  EXPECT_EQ(at(alone, 100).start.x, 5.0f);
  EXPECT_EQ(run("SENDBACK (:L,7)"), "UILNEX");
}

TEST_F(PaintCommands, UngroupAndRegroupOfAStrokedGroup) {
  ItemTreeNode* g = group(workspace.root, "A", 100, 1003, 2);
  line(g, 100, {0, 0}, {10, 0});
  EXPECT_EQ(run("UNGROUP (:A,1)"), "");
  // Ungrouping adds 1000 to the class and regrouping takes it off again, so the colour number 3
  // survives both.
  EXPECT_EQ(g->record->sectionClass, 2003);
  EXPECT_EQ(run("REGROUP (:A,1)"), "");
  EXPECT_EQ(g->record->sectionClass, 1003);
  reset();
  ItemTreeNode* imported = group(workspace.root, "I", 100, 950, 0);
  line(imported, 100, {0, 0}, {10, 0});
  EXPECT_EQ(run("UNGROUP (:I,1)"), "");
  // An imported group of class 950 has no colour to keep and becomes 2000, the ungrouped form of a
  // colourless group.
  EXPECT_EQ(rec(imported), (Record{2000, 0, 0.0f}));
  reset();
  line(workspace.root, 100, {0, 0}, {10, 0});
  EXPECT_EQ(run("UNGROUP (:,1)"), "");  // the warning "WILNON"
  ItemTreeNode* a = group(workspace.root, "A", 200, 1003, 2);
  ItemTreeNode* b = group(workspace.root, "B", 300, 1004, 2);
  line(a, 100, {0, 0}, {10, 0});
  line(b, 100, {0, 0}, {10, 0});
  // The two items belong to different groups, so the command is refused and A keeps its class.
  EXPECT_EQ(run("UNGROUP (:A,1) (:B,1)"), "UIRERR");
  EXPECT_EQ(a->record->sectionClass, 1003);
}

TEST_F(PaintCommands, UngroupSplitsAFillAndRegroupRebuildsACompoundFill) {
  ItemTreeNode* g = group(workspace.root, "A", 100, 1004, 13);
  ItemTreeNode* f1 = group(g, "F1", 100, 1004, 10);
  square(f1, 100, 0, 0, 100);
  ItemTreeNode* f2 = group(g, "F2", 200, 1006, 10);
  square(f2, 100, 30, 30, 40);
  // The two fills F1 and F2 are remade as P1 and P2. Each keeps its colour but loses its fill
  // code, so the loops can be edited one by one.
  EXPECT_EQ(run("UNGROUP (:A,1)"), "");
  EXPECT_EQ(g->record->sectionClass, 2004);
  auto parts = children(g);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(name(parts[0]), "P1");
  EXPECT_EQ(parts[0]->firstNumber, 100);
  EXPECT_EQ(rec(parts[0]), (Record{1004, 0, 0.0f}));
  EXPECT_EQ(name(parts[1]), "P2");
  EXPECT_EQ(parts[1]->firstNumber, 200);
  EXPECT_EQ(rec(parts[1]), (Record{1006, 0, 0.0f}));
  // Naming an item in the part P1 is enough for the group A above it to be put together again. Its
  // paint code 13 returns as well.
  EXPECT_EQ(run("REGROUP (:A:P1,1)"), "");
  EXPECT_EQ(g->record->sectionClass, 1004);
  EXPECT_EQ(g->record->marginMode, 13);
  // The parts were rebuilt, so the earlier list is replaced before it is used.
  parts = children(g);
  ASSERT_EQ(parts.size(), 1u);
  // Both loops now lie in a single part with the group's colour 1004. The separate colour 1006 of
  // the second part is gone.
  EXPECT_EQ(rec(parts[0]), (Record{1004, 20, 0.0f}));
  const auto loops = children(parts[0]);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(area(loops[0]), 10000.0, 0.005);  // the outline, counterclockwise
  EXPECT_NEAR(area(loops[1]), -1600.0, 0.005);  // the hole, clockwise
  // A text in a filled group cannot be split.
  reset();
  ItemTreeNode* t = group(workspace.root, "T", 100, 1004, 10);
  square(t, 100, 0, 0, 10);
  TextItem* text = newItemOf<TextItem>();
  text->number = 900;
  insertItemInSection(&workspace, text, t, nullptr);
  // The refusal comes before anything is changed: the record is as it was, and the four lines and
  // the text are still there.
  EXPECT_EQ(run("UNGROUP (:T,1)"), "UILDAT");
  EXPECT_EQ(rec(t), (Record{1004, 10, 0.0f}));
  EXPECT_EQ(count(t), 5);
}

TEST_F(PaintCommands, HolesRebuildsAGroupAsACompoundFill) {
  // A square of four lines with a 2-wide gap, and a square hole inside.
  ItemTreeNode* g = group(workspace.root, "A", 100, 1004, 2, 0.5f);
  // The line stops at 98 and the next begins at 100. The gap of 2 is below 0.15 x 100 = 15, so the
  // outline counts as closed and has its full area of 10000.
  line(g, 100, {0, 0}, {98, 0});
  line(g, 200, {100, 0}, {100, 100});
  line(g, 300, {100, 100}, {0, 100});
  line(g, 400, {0, 100}, {0, 0});
  square(g, 500, 30, 30, 40);
  EXPECT_EQ(run("HOLEs (:A,1)"), "");
  // The fill's ten is added to stroke 2, and the stroke width of 0.5 is kept.
  EXPECT_EQ(rec(g), (Record{1004, 12, 0.5f}));
  const auto parts = children(g);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(rec(parts[0]), (Record{1004, 20, 0.0f}));
  const auto loops = children(parts[0]);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(area(loops[0]), 10000.0, 0.005);
  EXPECT_NEAR(area(loops[1]), -1600.0, 0.005);
  // A gap of 20 on a 100 x 100 square is not closed (above 0.15 x 100).
  reset();
  ItemTreeNode* open = group(workspace.root, "A", 100, 1000, 0);
  line(open, 100, {0, 0}, {80, 0});
  line(open, 200, {100, 0}, {100, 100});
  line(open, 300, {100, 100}, {0, 100});
  line(open, 400, {0, 100}, {0, 0});
  EXPECT_EQ(run("HOLEs (:A,1)"), "UKFEND");
  EXPECT_EQ(count(open), 4);
  // The view's current point is left at the open end, x = 80, which shows where the outline fails
  // to close.
  EXPECT_EQ(view->currentPoint.x, 80.0f);
  // CLAss gives a colourless group its colour.
  reset();
  ItemTreeNode* plain = group(workspace.root, "A", 100, 1000, 0);
  square(plain, 100, 0, 0, 10);
  EXPECT_EQ(run("HOLEs (:A,1) CLAss 7"), "");
  // The new part takes the class from the command, 1000 + 7, because the group had no colour to
  // pass on.
  EXPECT_EQ(rec(children(plain).at(0)), (Record{1007, 20, 0.0f}));
}

TEST_F(PaintCommands, HolesBottomFillsTheInnermostSections) {
  ItemTreeNode* top = group(workspace.root, "A", 100, 0, 0);
  ItemTreeNode* a = group(top, "B", 100, 0, 0);
  ItemTreeNode* b = group(top, "C", 200, 0, 0);
  square(a, 100, 0, 0, 10);
  square(b, 100, 20, 0, 10);
  // The reference names the top group, but BOTtom goes down to the sections that hold the lines.
  // Each becomes a fill of its own with code 10, and the group above is not painted.
  EXPECT_EQ(run("HOLEs (:,1) BOTtom CLAss 3"), "");
  EXPECT_EQ(rec(top), (Record{0, 0, 0.0f}));
  EXPECT_EQ(rec(a), (Record{1003, 10, 0.0f}));
  EXPECT_EQ(rec(b), (Record{1003, 10, 0.0f}));
}

TEST_F(PaintCommands, RegroupGroupCutsASectionIntoGroups) {
  ItemTreeNode* s = section(workspace.root, "W", 100);
  // The lines are parallel and never touch, so each becomes a group by itself.
  for (int k = 1; k <= 5; ++k) line(s, k * 100, {float(k), 0}, {float(k), 10});
  ItemTreeNode* colourless = group(s, "K", 600, 1000, 0);
  for (int k = 1; k <= 3; ++k) line(colourless, k * 100, {float(k), 20}, {float(k), 30});
  EXPECT_EQ(run("REGROUP GROUP SECtion :W"), "");
  const auto groups = children(s);
  ASSERT_EQ(groups.size(), 6u);
  for (size_t k = 0; k < groups.size(); ++k) {
    EXPECT_EQ(name(groups[k]), "G" + std::to_string(k + 1));
    EXPECT_EQ(groups[k]->record->sectionClass, 1000);
    // The loose lines give G1 to G5 with one item each. The group K keeps its three lines together
    // and is only renamed to G6.
    EXPECT_EQ(count(groups[k]), k < 5 ? 1 : 3);
  }
}

TEST_F(PaintCommands, RegroupGroupPastTenThousandGroupsChangesNothing) {
  ItemTreeNode* s = section(workspace.root, "W", 100);
  // Numbers go up by 2 so that 10001 lines end at 20002, which fits a 16-bit item number. Steps of
  // 100 would not fit.
  for (int k = 1; k <= 10001; ++k) line(s, k * 2, {float(k), 0}, {float(k), 10});
  EXPECT_EQ(run("REGROUP GROUP SECtion :W"), "UILFUL");
  // The limit is met before the first group is made, so the section still holds its 10001 loose
  // lines.
  EXPECT_TRUE(children(s).empty());
  EXPECT_EQ(count(s), 10001);
}

TEST_F(PaintCommands, UngroupAllDissolvesNestedGroupsAndUngroupMTheOutermost) {
  // The longest command word the language reads is nine characters.
  for (const char* command : {"UNGROUPAL", "UNGROUPM"}) {
    if (std::string(command) == "UNGROUPM") reset();
    ItemTreeNode* a = group(workspace.root, "A", 100, 1000, 2);
    ItemTreeNode* inner = group(a, "B", 1, 1000, 10, 0.2f);
    line(inner, 100, {0, 0}, {10, 0});
    line(inner, 200, {0, 0}, {0, 10}, 99);
    ItemTreeNode* c = group(workspace.root, "C", 200, 1000, 2);
    ItemTreeNode* d = group(c, "D", 1, 1003, 10);
    line(d, 100, {0, 0}, {10, 0});
    ItemTreeNode* kept = group(workspace.root, "E", 300, 1005, 2);
    EXPECT_EQ(run(command), "") << command;
    const bool all = std::string(command) == "UNGROUPAL";
    EXPECT_EQ(rec(a), (Record{0, 0, 0.0f})) << command;
    EXPECT_EQ(rec(c), (Record{0, 0, 0.0f})) << command;
    // UNGROUPAL clears both levels. UNGROUPM clears the outer groups only, and the inner ones
    // become colourless groups of class 1000 without paint or width.
    EXPECT_EQ(rec(inner), (Record{all ? 0 : 1000, 0, 0.0f})) << command;
    // D had the colour 3 of its own and loses it too, being nested in a colourless group.
    EXPECT_EQ(rec(d), (Record{all ? 0 : 1000, 0, 0.0f})) << command;
    EXPECT_EQ(count(inner), 1) << command << ": the hidden line goes";
    EXPECT_EQ(rec(kept), (Record{1005, 2, 0.0f})) << command << ": coloured groups stay";
  }
}

TEST_F(PaintCommands, UngroupSplitCleansAHatchGroup) {
  ItemTreeNode* hatch = group(workspace.root, "HAT1", 100, 903, 0);
  ItemTreeNode* text = group(hatch, "TEXT", 1, 0, 0);
  TextItem* blank = newItemOf<TextItem>();
  blank->number = 100;
  blank->placement.size = 5.0f;
  // The text is blanks only and has nothing to show, so its TEXT section is expected to go,
  // leaving IL as the one section.
  packStdString("   ", &blank->text);
  insertItemInSection(&workspace, blank, text, nullptr);
  ItemTreeNode* lines = group(hatch, "IL", 2, 0, 0);
  line(lines, 100, {0, 0}, {10, 0});
  EXPECT_EQ(run("UNGROUP SPLIT"), "");
  // The class 903 is cleared, and the node is an ordinary section from then on.
  EXPECT_EQ(hatch->record->sectionClass, 0);
  const auto left = children(hatch);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(name(left[0]), "IL");
}

}  // namespace paint_commands_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace paint_commands_test {

TEST_F(PaintCommands, DescolorFillsEachOutlineOfTheDesign) {
  square(workspace.root, 100, 0, 0, 50);
  square(workspace.root, 500, 100, 0, 50);
  line(workspace.root, 900, {0, 60}, {10, 60}, 2);  // not a cutting line
  EXPECT_EQ(run("DESCOLOR COLOR 3 ITEMREF (:,20)"), "");
  ItemTreeNode* bg = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(bg);
  EXPECT_EQ(name(bg), "BG20");
  EXPECT_EQ(rec(bg), (Record{1000, 0, 0.0f}));
  const auto parts = children(bg);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(name(parts[0]), "P1");
  EXPECT_EQ(parts[0]->firstNumber, 100);
  // The parts are numbered 10 apart, starting at 100.
  EXPECT_EQ(parts[1]->firstNumber, 110);
  for (ItemTreeNode* p : parts) {
    EXPECT_EQ(rec(p), (Record{1003, 10, 0.0f}));
    // The direction of the outlines is left open here, so the area is compared without its sign.
    EXPECT_NEAR(std::fabs(area(p)), 2500.0, 0.005);
  }
  // Run again on the same place: the old background is replaced.
  EXPECT_EQ(run("DESCOLOR COLOR 4 ITEMREF (:,20)"), "");
  // The earlier background node has been replaced, so the pointer is fetched again before its
  // parts are read.
  bg = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(bg);
  EXPECT_EQ(rec(children(bg).at(0)).cls, 1004);
  // The colour and the target are both required, and leaving out either gives the same status.
  EXPECT_EQ(run("DESCOLOR ITEMREF (:,21)"), "UIDMIS");
  EXPECT_EQ(run("DESCOLOR COLOR 3"), "UIDMIS");
}

TEST_F(PaintCommands, DescolorWithoutALoop) {
  // A single line closes no outline. The command reports this and leaves no empty background
  // behind.
  line(workspace.root, 100, {0, 0}, {50, 0});
  EXPECT_EQ(run("DESCOLOR COLOR 3 ITEMREF (:,20)"), "UKFEND");
  EXPECT_FALSE(findSectionNode(workspace.root, 2000));
}

TEST(DesignItemWalk, WalksStopAtTheLastDesignItem) {
  struct Case {
    std::vector<std::pair<int16_t, int16_t>> ranges, expected;
  };
  // The last design item is 25100. An empty list becomes the whole run from 100 to there, a range
  // that ends earlier is left alone, and of two ranges with the same high end only the first is
  // shortened.
  const Case cases[] = {
      {{}, {{100, 25100}}},
      {{{100, 500}, {2000, 30000}}, {{100, 500}, {2000, 25100}}},
      {{{100, 26000}, {200, 26000}}, {{100, 25100}, {200, 26000}}},  // the first of equal ones
      {{{100, 500}}, {{100, 500}}},
  };
  for (const Case& c : cases) {
    ItemWalk walk;
    walk.ranges.count = static_cast<int16_t>(c.ranges.size());
    // Low and high ends are kept in two arrays side by side, and only the first `count` entries
    // are in use.
    for (size_t k = 0; k < c.ranges.size(); ++k) {
      walk.ranges.low[k] = c.ranges[k].first;
      walk.ranges.high[k] = c.ranges[k].second;
    }
    limitWalkToDesignItems(&walk);
    std::vector<std::pair<int16_t, int16_t>> got;
    for (int k = 0; k < walk.ranges.count; ++k) got.emplace_back(walk.ranges.low[k], walk.ranges.high[k]);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace paint_commands_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace paint_commands_test {

TEST_F(PaintCommands, OutlineTextMakesAnOutlineGroup) {
  TextItem* text = newItemOf<TextItem>();
  text->number = 100;
  text->typeCode = 0;
  text->placement.size = 10.0f;
  text->justification = 6;
  packStdString("AB", &text->text);
  insertItemInSection(&workspace, text, workspace.root, nullptr);
  // The first call lacks a target and the second adds MIDPT. Both are refused, and neither leaves
  // a group at 2000.
  EXPECT_EQ(run("OUTLNTEXT (:,1)"), "UIDMIS");
  EXPECT_EQ(run("OUTLNTEXT (:,1) ITEMREF 20 MIDPT"), "UICSYS");
  EXPECT_FALSE(findSectionNode(workspace.root, 2000));
  EXPECT_EQ(run("OUTLNTEXT (:,1) ITEMREF 20"), "");
  ItemTreeNode* group = findSectionNode(workspace.root, 2000);
  ASSERT_TRUE(group);
  EXPECT_EQ(name(group), "OT20");
  EXPECT_EQ(group->record->sectionClass, 1000);
  int pieces = 0;
  forEachItemBelow(group, [&](Item* item) {
    ++pieces;
    // The pieces have type 14, the same as the visible outlines made by GFILL.
    EXPECT_EQ(item->typeCode, 14);
  });
  // The bounds here and below are loose because the exact pieces and their extent depend on the
  // shapes of the letters.
  EXPECT_GT(pieces, 2);
  // The outlines lie where the text stands: "AB" 10 high from the origin.
  EXPECT_GT(group->box.ymax, 5.0f);
  EXPECT_LT(group->box.ymax, 15.0f);
  EXPECT_GE(group->box.xmin, -0.5f);
  // The text itself stays.
  EXPECT_TRUE(findItem(workspace.root, 100));
}

}  // namespace paint_commands_test
}  // namespace
}  // namespace engine
