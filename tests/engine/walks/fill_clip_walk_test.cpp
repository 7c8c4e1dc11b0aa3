// Clipping the fills of an item walk to its window, step by step.
#include "engine/walks/fill_clip_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/walks/item_walk.h"
#include "testkit/expect_geometry.h"

namespace {
namespace fill_clip_walk_test {

using namespace engine;

const BoundingBox kWindow{0, 10, 0, 10};  // xmin, xmax, ymin, ymax

struct WalkGuard {
  WalkGuard() {
    walk = newItemWalk();
    setWalkWindow(kWindow, walk);
  }
  ~WalkGuard() { endItemWalk(&walk); }
  ItemWalk* walk;
};

SectionItem* fillArea(int16_t lineType, BoundingBox box) {
  SectionItem* area = newNamedSectionItem("AREA", 100);
  area->typeCode = kFillAreaClass;
  area->lineType = lineType;
  area->box = box;
  return area;
}

void appendPolygon(Item** list, const std::vector<Point2D>& points) {
  for (size_t k = 0; k < points.size(); ++k) appendItem(list, makeLine(points[k], points[(k + 1) % points.size()]));
}

std::vector<Point2D> square(float lo, float hi) { return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}; }

// A fill area of one piece per outline, as a walk yields it.
ItemListPtr fillWith(const std::vector<std::vector<Point2D>>& outlines, BoundingBox box) {
  Item* list = fillArea(1003, box);
  int16_t n = 0;
  for (const auto& outline : outlines) {
    appendItem(&list, newFillPiece(++n, 1003));
    appendPolygon(&list, outline);
    appendItem(&list, newItemOf<Item>(ItemKind::End));
  }
  appendItem(&list, newItemOf<Item>(ItemKind::End));
  return ItemListPtr(list);
}

struct Produced {
  std::vector<std::string> kinds;  // "S:P1", "L", "B" (border segment), "E"
  std::vector<double> pieceAreas;
  int levelAfter = 0;
};

// Steps every item of the list through the clip and collects what is handed
// out, with the area of each piece.
Produced runFill(ItemWalk* walk, ItemListPtr list, bool wholeWindow) {
  Produced p;
  beginFillClip(walk, 1000, kFillClipDepthLimit);
  const int16_t level = walk->level;
  Item* outline = nullptr;
  for (Item* item = list.release(); item;) {
    Item* next = item->next;
    item->next = nullptr;
    fillClipStep(nullptr, walk, kFillClipReverseMirrored, wholeWindow, &item);
    EXPECT_EQ(item, nullptr);
    for (Item* out = nullptr; nextClippedItem(walk, &out);) {
      if (const SectionItem* s = asSection(out)) {
        p.kinds.push_back("S:" + std::string(s->name.data(), 2));
      } else if (out->kind == ItemKind::End) {
        p.kinds.push_back("E");
        if (outline) p.pieceAreas.push_back(itemListSignedArea(outline));
        freeItemList(&outline);
      } else {
        p.kinds.push_back(out->typeCode == kBorderLineType ? "B" : "L");
        appendItem(&outline, out);
        continue;
      }
      freeItem(&out);
    }
    item = next;
  }
  freeItemList(&outline);
  p.levelAfter = walk->level - level;
  return p;
}

TEST(FillClipWalk, FillCutByTheWindowIsClosedAlongItsBorder) {
  WalkGuard g;
  // The square -5..5 covers the window's lower left corner: its two sides
  // inside the window are joined through the corner (0, 0).
  Produced p = runFill(g.walk, fillWith({square(-5, 5)}, {-5, 5, -5, 5}), true);
  EXPECT_EQ(p.kinds, (std::vector<std::string>{"S:AR", "S:P1", "L", "L", "B", "B", "E", "E"}));
  ASSERT_EQ(p.pieceAreas.size(), 1u);
  EXPECT_NEAR(p.pieceAreas[0], 25.0, testkit::kChainedTolerance);
  EXPECT_EQ(p.levelAfter, 0);
}

TEST(FillClipWalk, WindowInsideAFillBecomesOnePieceOnlyWithTheWholeWindowSwitch) {
  for (bool wholeWindow : {true, false}) {
    WalkGuard g;
    Produced p = runFill(g.walk, fillWith({square(-50, 50)}, {-50, 50, -50, 50}), wholeWindow);
    if (wholeWindow) {
      EXPECT_EQ(p.kinds, (std::vector<std::string>{"S:AR", "S:P1", "B", "B", "B", "B", "E", "E"}));
      ASSERT_EQ(p.pieceAreas.size(), 1u);
      EXPECT_NEAR(p.pieceAreas[0], 100.0, testkit::kChainedTolerance);
    } else {
      EXPECT_TRUE(p.kinds.empty());
    }
  }
}

TEST(FillClipWalk, FillOutsideTheWindowGivesNothingAndPiecesAreNumberedPerRun) {
  WalkGuard g;
  EXPECT_TRUE(runFill(g.walk, fillWith({square(20, 30)}, {20, 30, 20, 30}), true).kinds.empty());
  // Two outlines inside: pieces 1 and 2, kept as they are; a new run starts
  // again at 1.
  for (int run = 0; run < 2; ++run) {
    Produced p = runFill(g.walk, fillWith({square(1, 2), square(3, 4)}, {1, 4, 1, 4}), true);
    EXPECT_EQ(p.kinds, (std::vector<std::string>{"S:AR", "S:P1", "L", "L", "L", "L", "E", "S:P2", "L", "L", "L",
                                                 "L", "E", "E"}));
    EXPECT_EQ(p.pieceAreas, (std::vector<double>{1.0, 1.0}));
  }
}

TEST(FillClipWalk, OtherItemsInsideAFillFollowIt) {
  WalkGuard g;
  ItemListPtr fill = fillWith({square(1, 2)}, {1, 2, 1, 2});
  // A text item inside the piece.
  Item* list = fill.release();
  Item* text = newItemOf<Item>(ItemKind::Text);
  text->next = list->next;
  list->next = text;
  Produced p = runFill(g.walk, ItemListPtr(list), true);
  EXPECT_EQ(p.kinds, (std::vector<std::string>{"S:AR", "S:P1", "L", "L", "L", "L", "E", "E", "L"}));
}

TEST(FillClipWalk, RewalkClosesPiecesAndRestoresTheWalk) {
  WalkGuard g;
  g.walk->level = 3;
  Item* list = fillWith({square(-5, 5)}, {-5, 5, -5, 5}).release();
  rewalkForFillClip(nullptr, g.walk, &list);
  ItemListPtr owned(list);
  int pieces = 0, ends = 0;
  for (const Item* item = list; item; item = item->next) {
    if (const SectionItem* s = asSection(item); s && s->typeCode == kFillPieceClass) ++pieces;
    if (item->kind == ItemKind::End) ++ends;
  }
  EXPECT_EQ(pieces, 1);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(g.walk->level, 3);
  EXPECT_FALSE(g.walk->fillClip.handOut);
}

TEST(FillClipWalk, MirroredWalk) {
  WalkGuard g;
  EXPECT_FALSE(walkIsMirrored(g.walk));
  g.walk->transform = Transform2D{0, 0, -1, 0, 0, 1};
  EXPECT_TRUE(walkIsMirrored(g.walk));
  // A mirrored walk's outlines run clockwise; they are turned round before
  // they are closed, so the piece is still the square's quarter.
  std::vector<Point2D> clockwise = square(-5, 5);
  std::reverse(clockwise.begin(), clockwise.end());
  Produced p = runFill(g.walk, fillWith({clockwise}, {-5, 5, -5, 5}), true);
  ASSERT_EQ(p.pieceAreas.size(), 1u);
  EXPECT_NEAR(p.pieceAreas[0], 25.0, testkit::kChainedTolerance);
}

TEST(FillClipWalk, ClockwiseOutlineIsTurnedRoundUnlessTheWindowIsInsideTheFill) {
  std::vector<Point2D> clockwise = square(-5, 5);
  std::reverse(clockwise.begin(), clockwise.end());
  for (bool inside : {false, true}) {
    ItemListPtr outline;
    Item* list = nullptr;
    appendPolygon(&list, clockwise);
    outline.reset(list);
    Item* collected = nullptr;
    for (const Item* item = outline.get(); item; item = item->next) clipItemToBox(*item, kWindow, &collected);
    BorderClosing how;
    how.windowInsideFill = inside;
    std::vector<ItemListPtr> loops = closeAlongBorder(collected, kWindow, how);
    ASSERT_EQ(loops.size(), 1u);
    // Turned round: the corner quarter; kept: the rest of the window, which
    // a fill around the window with a notch needs.
    EXPECT_NEAR(itemListSignedArea(loops[0].get()), inside ? 75.0 : 25.0, testkit::kChainedTolerance)
        << inside;
  }
}

TEST(FillClipWalk, ItemsOutsideFillsAreClippedAndFillsStay) {
  Item* list = makeLine({-5, 5}, {5, 5});
  Item* fill = fillWith({square(-5, 5)}, {-5, 5, -5, 5}).release();
  appendItemChain(fill, &list);
  clipItemsOutsideFills(kWindow, &list);
  ItemListPtr owned(list);
  const LineItem* first = asLine(list);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->geometry.start.x, 0.0f);
  int lines = 0;
  for (const Item* item = list->next; item; item = item->next) lines += item->kind == ItemKind::Line;
  EXPECT_EQ(lines, 4);  // the fill's outline is whole
}

}  // namespace fill_clip_walk_test
}  // namespace

namespace {
namespace fill_clip_walk_test {

using namespace engine;

TEST(FillClipWalk, APieceOfOnlyBorderOrHiddenLinesGivesTheWindowWithTheWholeWindowSwitch) {
  for (bool wholeWindow : {true, false}) {
    FillClipState s;
    s.fillClip = true;
    s.window = BoundingBox{0, 10, 0, 10};
    s.lineType = 1003;
    Item* collected = nullptr;
    LineItem* border = makeLine({0, 0}, {10, 0});
    border->typeCode = kBorderLineType;
    appendItem(&collected, border);
    LineItem* hidden = makeLine({10, 0}, {10, 10});
    hidden->typeCode = 98;
    appendItem(&collected, hidden);
    s.collected.reset(collected);
    closePiece(s, wholeWindow, false);
    EXPECT_FALSE(s.collected);
    if (!wholeWindow) {
      EXPECT_FALSE(s.output);
      continue;
    }
    ASSERT_TRUE(s.output);
    const SectionItem* piece = asSection(s.output.get());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->lineType, 1003);
    Item* outline = s.output->next;
    Item* end = outline;
    int lines = 0;
    while (end && end->kind == ItemKind::Line) {
      ++lines;
      end = end->next;
    }
    EXPECT_EQ(lines, 4);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind, ItemKind::End);
  }
}

}  // namespace fill_clip_walk_test
}  // namespace
