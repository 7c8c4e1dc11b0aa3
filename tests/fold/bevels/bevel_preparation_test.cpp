// Grooves of a design being loaded: the line services they use (the
// section line on a segment, line ends snapped together, crossings and
// chain ends) and prepareBevelLines on a flat design and its fold tree.
#include "fold/bevels/bevel_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/bevels/bevel_junctions.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"

namespace fold {
namespace {
namespace bevel_preparation_test {

using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;
using engine::Point2D;

constexpr float kTol = engine::kPointTolerance;

ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
  ItemTreeNode* node = engine::newNamedSectionNode(name);
  engine::defineSection(node, name, number, parent);
  return node;
}

LineItem* addLine(ItemTreeNode* into, float x1, float y1, float x2, float y2, int16_t type, int16_t number) {
  LineItem* item = testkit::line({x1, y1}, {x2, y2}, {.type = type, .number = number});
  engine::addItemToSection(item, into, nullptr);
  return item;
}

std::vector<const LineItem*> linesBelow(const ItemTreeNode* node) {
  std::vector<const LineItem*> out;
  engine::forEachItemBelow(node, [&](Item* item) {
    if (const LineItem* l = engine::asLine(item)) out.push_back(l);
  });
  return out;
}

// The section line on a segment lies on both its 40 % and 60 % points; the
// last of several wins.
TEST(BevelJunctions, TheSectionLineOnASegmentCoversItsMiddleFifth) {
  ItemTreeNode* root = engine::newNamedSectionNode("");
  ItemTreeNode* halfway = section(root, "A", 100);
  addLine(halfway, 0, 0, 5, 0, 1, 100);  // ends at 50 %
  const engine::SegmentGeom segment = engine::straightSegment({0, 0}, {10, 0});
  LineItem* found = nullptr;
  EXPECT_EQ(findSectionLeafOnSegment(root, segment, &found), nullptr);
  EXPECT_EQ(found, nullptr);
  ItemTreeNode* covering = section(root, "B", 200);
  LineItem* middle = addLine(covering, 3.9f, 0, 6.1f, 0, 1, 100);
  ItemTreeNode* leaf = findSectionLeafOnSegment(root, segment, &found);
  EXPECT_NE(leaf, nullptr);
  EXPECT_EQ(found, middle);
  LineItem* later = addLine(covering, 10, 0.003f, 0, 0.003f, 2, 200);
  (void)findSectionLeafOnSegment(root, segment, &found);
  EXPECT_EQ(found, later);
  engine::freeItemTree(&root);
}

// Two list ends 0.01 apart: with a section line ending on the second both
// go there (weight 3 against 1); without it the first cluster wins the tie.
TEST(BevelJunctions, LineEndsThatAlmostMeetAreSnappedToTheHeaviestPoint) {
  for (const bool sectionEnd : {true, false}) {
    ItemTreeNode* root = engine::newNamedSectionNode("");
    if (sectionEnd) addLine(section(root, "S", 100), 0.01f, 0, 0.01f, 20, 1, 100);
    Item* list = nullptr;
    engine::appendItem(&list, engine::makeLineXY(-10, 0, 0, 0));
    engine::appendItem(&list, engine::makeLineXY(10, 0, 0.01f, 0));
    snapEndClusters(root, list);
    const float to = sectionEnd ? 0.01f : 0.0f;
    const LineItem* first = engine::asLine(list);
    const LineItem* second = engine::asLine(list->next);
    EXPECT_NEAR(first->geometry.end.x, to, 1e-6f) << sectionEnd;
    EXPECT_NEAR(second->geometry.end.x, to, 1e-6f) << sectionEnd;
    EXPECT_NEAR(first->geometry.length, 10.0f + to, testkit::kRoundingTolerance) << sectionEnd;
    EXPECT_NEAR(first->geometry.start.x, -10.0f, 1e-6f);
    engine::freeItemList(&list);
    engine::freeItemTree(&root);
  }
}

TEST(BevelJunctions, CrossingsAndChainEnds) {
  LineItem* item = engine::makeLineXY(0, 0, 10, 0);
  Item* others = nullptr;
  engine::appendItem(&others, engine::makeLineXY(20, -5, 20, 5));
  EXPECT_FALSE(crossesAnyItem(item, others));
  engine::appendItem(&others, engine::makeLineXY(5, -5, 5, 5));
  EXPECT_TRUE(crossesAnyItem(item, others));

  engine::Chain chain;
  chain.items = engine::makeLineXY(10.08f, -3, 10.08f, 3);
  EXPECT_TRUE(endNearChains(item, &chain));
  engine::freeItemList(&chain.items);
  chain.items = engine::makeLineXY(10.12f, -3, 10.12f, 3);
  EXPECT_FALSE(endNearChains(item, &chain));
  engine::freeItemList(&chain.items);
  engine::freeItemList(&others);
  Item* one = item;
  engine::freeItem(&one);
}

// A plain bevel (x = 0, 1 wide) and a groove of width 1 starting at the
// bevel's end P = (0, 0). When the groove lies away from its line before the
// offset it counts, and both are cut back to the crossing of their offset
// lines (by hand: (0, 1) on the bevel, (1, 0) on the groove), joined by a
// cut piece, and their section lines follow; lying on its old line it does
// not count and nothing changes.
TEST(BevelJunctions, APlainBevelIsMitredAgainstAnOffsetGrooveAtItsEnd) {
  struct Case {
    const char* what;
    float partnerY;  // where the groove's line lay before the offset
    bool mitred;
  };
  const Case cases[] = {{"offset groove", -1.0f, true}, {"groove in place", 0.0f, false}};
  for (const Case& c : cases) {
    ItemTreeNode* root = engine::newNamedSectionNode("");
    ItemTreeNode* part = section(root, "P1", 100);
    LineItem* bevelCut = addLine(part, 0, 0, 0, 10, 2, 100);
    LineItem* grooveCut = addLine(part, 0, 0, 10, 0, 1, 200);
    LineItem* bevel = engine::makeLineXY(0, 0, 0, 10);
    bevel->typeCode = 267;
    Item* grooves = engine::makeLineXY(0, 0, 10, 0);
    Item* before = engine::makeLineXY(0, c.partnerY, 10, c.partnerY);
    const BevelGroup group{grooves, before, 1.0f};
    Item* pieces = nullptr;
    trimBevelJunction(nullptr, root, bevel, {0, 0}, 1.0f, &group, 1, &pieces);
    const LineItem* groove = engine::asLine(grooves);
    const Point2D bevelStart = c.mitred ? Point2D{0, 1} : Point2D{0, 0};
    const Point2D grooveStart = c.mitred ? Point2D{1, 0} : Point2D{0, 0};
    EXPECT_NEAR(bevel->geometry.start.x, bevelStart.x, kTol) << c.what;
    EXPECT_NEAR(bevel->geometry.start.y, bevelStart.y, kTol) << c.what;
    EXPECT_NEAR(groove->geometry.start.x, grooveStart.x, kTol) << c.what;
    EXPECT_NEAR(groove->geometry.start.y, grooveStart.y, kTol) << c.what;
    EXPECT_NEAR(bevelCut->geometry.start.y, bevelStart.y, kTol) << c.what;
    EXPECT_NEAR(grooveCut->geometry.start.x, grooveStart.x, kTol) << c.what;
    if (c.mitred) {
      ASSERT_NE(pieces, nullptr);
      EXPECT_EQ(pieces->next, nullptr);
      const LineItem* piece = engine::asLine(pieces);
      EXPECT_EQ(piece->typeCode, 1);
      EXPECT_NEAR(piece->geometry.length, std::sqrt(2.0f), kTol);
    } else {
      EXPECT_EQ(pieces, nullptr) << c.what;
    }
    engine::freeItemList(&pieces);
    engine::freeItemList(&grooves);
    engine::freeItemList(&before);
    Item* own = bevel;
    engine::freeItem(&own);
    engine::freeItemTree(&root);
  }
}

class BevelPreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&flat);
    flat.root = engine::newNamedSectionNode("");
    drawn = section(section(flat.root, "S", 100), "CUT", 100);
    foldTree = engine::newNamedSectionNode("");
    part = section(foldTree, "P1", 100);
    setNumber("CAL", 1);
  }
  void TearDown() override {
    engine::freeItemList(&markers);
    engine::freeItemTree(&foldTree);
    engine::releaseWorkspace(&flat);
    engine::engineStatus().statusCode.clear();
  }
  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1))
      engine::defineVariable(&flat.variables.store, engine::engineStatus().statusCode,
                             name.substr(0, dot + 1));
    engine::defineVariable(&flat.variables.store, engine::engineStatus().statusCode, name);
  }
  void setNumber(const std::string& name, float value) {
    define(name);
    engine::setNumberVariable(&flat.variables.store, engine::engineStatus().statusCode, name, value);
  }
  // Own v-notch type 40 + n of the angle (the groove is CAL tan(angle)
  // wide), folding as a crease (generic type 2) or cutting (1).
  void vnotchType(int n, float angle, int generic, bool bySide) {
    testkit::setLineTypeCount(&flat, n);
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "TCODE", static_cast<float>(40 + n)));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "VNOTCH", 1));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "VANGLE", angle));
    ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "GENTP", static_cast<float>(generic)));
    if (bySide) ASSERT_TRUE(testkit::setLineTypeMember(&flat, n, "VSIDE", 1));
  }
  // A line of the flat design and its counterpart in the fold tree.
  void both(float x1, float y1, float x2, float y2, int16_t drawnType, int16_t foldedType) {
    addLine(drawn, x1, y1, x2, y2, drawnType, next);
    addLine(part, x1, y1, x2, y2, foldedType, next);
    next = static_cast<int16_t>(next + 100);
  }
  void board() {
    both(0, 0, 100, 0, 1, 1);
    both(100, 0, 100, 50, 1, 1);
    both(100, 50, 0, 50, 1, 1);
    both(0, 50, 0, 0, 1, 1);
  }
  engine::ItemListPtr prepare() {
    BevelPreparation request;
    request.designWorkspace = &flat;
    request.foldTree = foldTree;
    return prepareBevelLines(request, &markers);
  }

  engine::EngineContext flat{engine::engineServices()};
  ItemTreeNode* drawn = nullptr;
  ItemTreeNode* foldTree = nullptr;
  ItemTreeNode* part = nullptr;
  Item* markers = nullptr;
  int16_t next = 100;
};

TEST_F(BevelPreparationTest, ADesignWithoutBevelLinesGivesNothing) {
  board();
  both(50, 0, 50, 50, 2, 2);
  EXPECT_FALSE(hasBevelLines(&flat));
  EXPECT_EQ(prepare().get(), nullptr);
  EXPECT_EQ(markers, nullptr);
  EXPECT_EQ(linesBelow(foldTree).size(), 5u);
}

// Plain v-notch grooves (not offset by side) come back grouped by width,
// first seen first, with flag byte 8, neither moved nor trimmed; a groove
// whose bend is 0.9 wide or less is left out.
TEST_F(BevelPreparationTest, PlainGroovesAreOnlyGrouped) {
  vnotchType(1, 45, 2, false);          // 1 wide
  vnotchType(2, 63.434949f, 2, false);  // 2 wide
  vnotchType(3, 40, 2, false);          // 0.84 wide
  board();
  both(20, 0, 20, 50, 41, 2);
  both(40, 0, 40, 50, 42, 2);
  both(60, 0, 60, 50, 41, 2);
  both(80, 0, 80, 50, 43, 2);
  EXPECT_TRUE(hasBevelLines(&flat));
  const engine::ItemListPtr owned = prepare();
  Item* result = owned.get();
  std::vector<float> xs;
  for (const Item* i = result; i; i = i->next) {
    const LineItem* l = engine::asLine(i);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->marker, 8);
    EXPECT_NEAR(l->geometry.start.x, l->geometry.end.x, kTol);
    EXPECT_NEAR(l->geometry.length, 50.0f, kTol);
    xs.push_back(l->geometry.start.x);
  }
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], 20.0f, kTol);
  EXPECT_NEAR(xs[1], 60.0f, kTol);
  EXPECT_NEAR(xs[2], 40.0f, kTol);
  EXPECT_EQ(markers, nullptr);
  EXPECT_EQ(linesBelow(foldTree).size(), 8u);
}

// Two mitred grooves 1 and 2 wide (offset by the design's side, cutting)
// as two edges of the board meet at its corner: both move to their fold
// position and are cut back to the crossing of their offset lines, and the
// board's cut lines in the fold tree follow them, so that the outline stays
// closed.
TEST_F(BevelPreparationTest, MitredGroovesMeetingAtACornerAreCutBackToTheirCrossing) {
  vnotchType(1, 45, 1, true);
  vnotchType(2, 63.434949f, 1, true);
  both(0, 0, 100, 0, 42, 1);  // 2 wide
  both(100, 0, 100, 50, 1, 1);
  both(100, 50, 0, 50, 1, 1);
  both(0, 50, 0, 0, 41, 1);  // 1 wide
  const engine::ItemListPtr owned = prepare();
  Item* result = owned.get();
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result->next, nullptr);
  const LineItem* bottom = engine::asLine(result);
  const LineItem* left = engine::asLine(result->next);
  ASSERT_EQ(bottom->typeCode, 42);
  ASSERT_EQ(left->typeCode, 41);
  // Each moved sideways by its own width...
  const float y = bottom->geometry.start.y, x = left->geometry.start.x;
  EXPECT_NEAR(std::fabs(y), 2.0f, kTol);
  EXPECT_NEAR(std::fabs(x), 1.0f, kTol);
  EXPECT_NEAR(bottom->geometry.end.y, y, kTol);
  EXPECT_NEAR(left->geometry.end.x, x, kTol);
  // ...and both end on the crossing of the two offset lines.
  EXPECT_NEAR(bottom->geometry.start.x, x, kTol);
  EXPECT_NEAR(left->geometry.end.y, y, kTol);
  // The fold tree's outline is closed: every end meets another line's end.
  const std::vector<const LineItem*> tree = linesBelow(foldTree);
  ASSERT_EQ(tree.size(), 4u);
  for (const LineItem* l : tree)
    for (const Point2D end : {l->geometry.start, l->geometry.end}) {
      int meeting = 0;
      for (const LineItem* other : tree)
        if (other != l &&
            (std::hypot(other->geometry.start.x - end.x, other->geometry.start.y - end.y) < kTol ||
             std::hypot(other->geometry.end.x - end.x, other->geometry.end.y - end.y) < kTol))
          ++meeting;
      EXPECT_EQ(meeting, 1) << end.x << "," << end.y;
    }
  EXPECT_EQ(markers, nullptr);
}

// A plain bevel ending near the corner where two mitred grooves were cut
// back: a cut piece joins the corner to the bevel's end. It touches the
// part's lines, so it is filed in the part's new section "JOIN", and it is
// marked for the user: a copy of line type 4 and a circle of line type 4 at
// each end, a hundredth of the fold tree's larger side across (101 / 100).
TEST_F(BevelPreparationTest, AJoinPieceIsFiledInThePartAndMarked) {
  vnotchType(1, 45, 1, true);
  vnotchType(2, 63.434949f, 1, true);
  vnotchType(3, 45, 2, false);
  both(0, 0, 100, 0, 42, 1);
  both(100, 0, 100, 50, 1, 1);
  both(100, 50, 0, 50, 1, 1);
  both(0, 50, 0, 0, 41, 1);
  both(0, 0, 30, 30, 43, 2);
  const engine::ItemListPtr owned = prepare();
  Item* result = owned.get();
  ASSERT_NE(result, nullptr);
  const LineItem* plain = engine::asLine(result);
  EXPECT_EQ(plain->typeCode, 43);
  EXPECT_EQ(plain->marker, 8);
  const LineItem* bottom = engine::asLine(result->next);
  ASSERT_NE(bottom, nullptr);
  const Point2D corner = bottom->geometry.start;

  std::vector<const LineItem*> joins;
  engine::forEachSectionEntry(part, [&](ItemTreeNode* sub) {
    if (std::string(sub->record->name.data(), 4) == "JOIN") joins = linesBelow(sub);
  });
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0]->typeCode, 1);
  EXPECT_NEAR(joins[0]->geometry.start.x, corner.x, kTol);
  EXPECT_NEAR(joins[0]->geometry.start.y, corner.y, kTol);
  EXPECT_NEAR(joins[0]->geometry.end.x, 0.0f, kTol);
  EXPECT_NEAR(joins[0]->geometry.end.y, 0.0f, kTol);

  std::vector<const LineItem*> marks;
  for (const Item* i = markers; i; i = i->next) marks.push_back(engine::asLine(i));
  ASSERT_EQ(marks.size(), 3u);
  for (const LineItem* m : marks) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->typeCode, 4);
  }
  EXPECT_NEAR(marks[0]->geometry.length, joins[0]->geometry.length, kTol);
  const Point2D ends[] = {corner, {0, 0}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(marks[1 + k]->geometry.radius, 0.505f, kTol) << k;
    EXPECT_NEAR(marks[1 + k]->geometry.centre.x, ends[k].x, kTol) << k;
    EXPECT_NEAR(marks[1 + k]->geometry.centre.y, ends[k].y, kTol) << k;
  }
}

// A plain bevel ending on the middle of a mitred groove splits the groove
// there, and the part's cut line under it with it: both pieces move to the
// fold position, each with a cut line of its own, so the bottom edge stays
// whole.
TEST_F(BevelPreparationTest, ASplitGrooveKeepsACutLinePerPiece) {
  vnotchType(1, 45, 1, true);
  vnotchType(2, 63.434949f, 2, false);
  both(0, 0, 100, 0, 41, 1);
  both(100, 0, 100, 50, 1, 1);
  both(100, 50, 0, 50, 1, 1);
  both(0, 50, 0, 0, 41, 1);
  both(50, 0, 50, 50, 42, 2);
  const engine::ItemListPtr owned = prepare();
  std::vector<const LineItem*> bottom;
  for (const LineItem* l : linesBelow(foldTree))
    if (l->typeCode == 1 && std::fabs(l->geometry.start.y - l->geometry.end.y) < kTol &&
        l->geometry.start.y < 1.0f)
      bottom.push_back(l);
  ASSERT_EQ(bottom.size(), 2u);
  float covered = 0.0f;
  for (const LineItem* l : bottom) {
    EXPECT_NEAR(std::fabs(l->geometry.start.y), 1.0f, kTol);
    covered += l->geometry.length;
  }
  EXPECT_NEAR(covered, 101.0f, kTol);
  EXPECT_NEAR(bottom[0]->geometry.end.x, bottom[1]->geometry.start.x, kTol);
}

}  // namespace bevel_preparation_test
}  // namespace
}  // namespace fold
