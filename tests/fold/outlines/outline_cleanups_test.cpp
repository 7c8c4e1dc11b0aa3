// Clean-ups on outlines and loops: duplicate loops, tiny pieces and small
// gaps, pieces lying on a long cut, short kinks of fold lines and cut stubs
// between a fold line and a cut.
#include "fold/outlines/outline_cleanups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace outline_cleanups_test {

using engine::Item;
using engine::Point2D;

int count(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

engine::LineItem& line(Item* list, int index) {
  for (int i = 0; i < index; ++i) list = list->next;
  return *static_cast<engine::LineItem*>(list);
}

using testkit::expectNear;

TEST(OutlineCleanups, DuplicateLoopsKeepTheOneWithMoreFoldLength) {
  const std::vector<Point2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<Point2D> turned = {{4, 0}, {4, 4}, {0, 4}, {0, 0}};  // same loop, another start
  engine::Loop* a = engine::newLoop();
  engine::Loop* b = engine::newLoop();
  engine::Loop* c = engine::newLoop();
  engine::Loop* d = engine::newLoop();
  a->items = testkit::polygon(square);
  b->items = testkit::polygon(turned);  // a tie: the later one goes
  c->items = testkit::polygon({{10, 0}, {14, 0}, {14, 4}, {10, 4}});
  d->items = testkit::polygonOfTypes({{10, 0}, {14, 0}, {14, 4}, {10, 4}}, {2, 1});  // a crease: it stays
  a->next = b;
  b->next = c;
  c->next = d;
  dropDuplicateLoops(&a);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->next, d);
  EXPECT_EQ(d->next, nullptr);
  engine::freeLoopList(&a);
}

TEST(OutlineCleanups, SmallGapsCloseAndTinyPiecesGo) {
  // Gaps of 0.003 (closed) and 0.006 (kept) with gap size 0.005, and a tiny
  // piece that goes.
  Item* list = engine::makeLine({0, 0}, {10, 0});
  list->next = engine::makeLine({10.003f, 0}, {10, 10});
  list->next->next = engine::makeLine({10, 10}, {10.004f, 10.004f});
  list->next->next->next = engine::makeLine({10.006f, 10}, {0, 0});
  closeSmallGaps(&list, engine::kPointTolerance);
  ASSERT_EQ(count(list), 3);
  expectNear(line(list, 0).geometry.end, {10.003f, 0});
  EXPECT_FLOAT_EQ(line(list, 1).geometry.end.x, 10.0f);  // 0.006 left open
  engine::freeItemList(&list);

  Item* circle = engine::makeCircle({0, 0}, 10.0f, 1);
  const engine::SegmentGeom before = static_cast<engine::LineItem*>(circle)->geometry;
  closeSmallGaps(&circle, engine::kPointTolerance);
  EXPECT_EQ(static_cast<engine::LineItem*>(circle)->geometry.sweep, before.sweep);
  engine::freeItemList(&circle);
}

TEST(OutlineCleanups, PiecesOnALongCutAreMarkedOnlyBeyondTwenty) {
  for (int pieces : {20, 21}) {
    Item* cut = engine::makeLine({0, 0}, {30, 0});
    cut->typeCode = 1;
    Item* section = testkit::path({{0, 0}, {30, 0}});
    Item** tail = &section->next;
    for (int i = 0; i < pieces; ++i) {
      *tail = engine::makeLine({float(i), 0.001f}, {i + 0.5f, 0.001f});
      (*tail)->typeCode = 2;
      tail = &(*tail)->next;
    }
    *tail = engine::makeLine({5, 1}, {6, 1});  // off the cut
    (*tail)->typeCode = 2;
    const bool marked = markOverlaidCuts(cut, &section);
    EXPECT_EQ(marked, pieces > 20);
    EXPECT_EQ(count(section), pieces > 20 ? 1 : pieces + 2) << pieces;
    engine::freeItemList(&section);
    engine::freeItemList(&cut);
  }
}

TEST(OutlineCleanups, ShortKinksOfFoldLinesGo) {
  // A kink of 1 between pieces of 10 at right angles goes, its neighbours
  // meeting at its middle; one of 6 stays.
  Item* kinked = testkit::path({{0, 0}, {10, 0}, {10, 1}, {20, 1}}, 2);
  removeKinksFromList(&kinked);
  ASSERT_EQ(count(kinked), 2);
  expectNear(line(kinked, 0).geometry.end, {10, 0.5f});
  expectNear(line(kinked, 1).geometry.start, {10, 0.5f});
  expectNear(line(kinked, 1).geometry.end, {20, 1});
  engine::freeItemList(&kinked);

  Item* kept = testkit::path({{0, 0}, {10, 0}, {10, 6}, {20, 6}}, 2);
  removeKinksFromList(&kept);
  EXPECT_EQ(count(kept), 3);
  engine::freeItemList(&kept);

  // A short first piece is never removed.
  Item* tail = testkit::path({{0, 0}, {1, 0}, {1, 10}, {1.8f, 10}}, 2);
  removeKinksFromList(&tail);
  EXPECT_EQ(count(tail), 3);
  engine::freeItemList(&tail);
}

TEST(OutlineCleanups, CutStubBetweenFoldAndCutGoes) {
  Item* ring = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 0.05f}, {10, -5}, {0, -5}}, {2, 1});
  trimCutStubs(&ring);
  ASSERT_EQ(count(ring), 4);
  expectNear(line(ring, 0).geometry.end, {10, 0});
  expectNear(line(ring, 1).geometry.start, {10, 0});
  EXPECT_EQ(line(ring, 1).typeCode, 1);
  engine::freeItemList(&ring);

  // A stub of 0.1 is no stub.
  Item* longer = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 0.1f}, {10, -5}, {0, -5}}, {2, 1});
  trimCutStubs(&longer);
  EXPECT_EQ(count(longer), 5);
  engine::freeItemList(&longer);
}

// The types and ends of a list's items, for comparing whole lists.
struct Piece {
  int16_t type;
  Point2D start, end;
};
std::vector<Piece> piecesOf(Item* list) {
  std::vector<Piece> out;
  for (Item* i = list; i; i = i->next) {
    const engine::SegmentGeom& g = static_cast<engine::LineItem*>(i)->geometry;
    out.push_back({i->typeCode, g.start, g.end});
  }
  return out;
}
void expectPieces(Item* list, const std::vector<Piece>& expected) {
  const std::vector<Piece> got = piecesOf(list);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, expected[i].type);
    expectNear(got[i].start, expected[i].start);
    expectNear(got[i].end, expected[i].end);
  }
}

TEST(OutlineCleanups, CutsRetypeTheOutlineItemsTheyCover) {
  // The square [0, 10]^2 with its bottom a crease (in pieces for some rows)
  // and a cut of a loop lying along the bottom.
  struct Case {
    const char* name;
    std::vector<Point2D> bottom;  // the bottom's points, left to right
    Point2D cutStart, cutEnd;
    std::vector<int16_t> types;  // the bottom pieces' types afterwards
    std::vector<float> splits;   // their x ends
  };
  const Case cases[] = {
      // A cut of 6 on a crease of 10: split once at the cut's start, the
      // piece under the middle becomes a cut (the rest beyond the cut too).
      {"split at start", {{0, 0}, {10, 0}}, {2, 0}, {8, 0}, {2, 1}, {2, 10}},
      // The start lies at the crease's end: split at the cut's end instead.
      {"split at end", {{0, 0}, {10, 0}}, {0.01f, 0}, {6, 0}, {1, 2}, {6, 10}},
      // A cut longer than the crease under its middle: every crease piece
      // with both ends on the cut becomes a cut.
      {"longer cut", {{0, 0}, {3, 0}, {6, 0}, {10, 0}}, {0, 0}, {10, 0}, {1, 1, 1}, {3, 6, 10}},
      // Nearly as long: only the piece under the middle.
      {"as long", {{0, 0}, {3, 0}, {6, 0}, {10, 0}}, {3.01f, 0}, {6, 0}, {2, 1, 2}, {3, 6, 10}},
      // Three times the cut does not reach the crease's length.
      {"too short", {{0, 0}, {10, 0}}, {4, 0}, {7, 0}, {2}, {10}},
      // Off the outline.
      {"off", {{0, 0}, {10, 0}}, {2, 0.01f}, {8, 0.01f}, {2}, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point2D> points = c.bottom;
    points.insert(points.end(), {{10, 10}, {0, 10}});
    std::vector<int16_t> types(c.bottom.size() - 1, 2);
    types.push_back(1);
    Item* outline = testkit::polygonOfTypes(points, types);
    engine::Loop* loop = engine::newLoop();
    loop->items = engine::makeLine(c.cutStart, c.cutEnd);
    loop->items->typeCode = 1;
    typeCutsOnOutline(loop, outline);
    const std::vector<Piece> got = piecesOf(outline);
    ASSERT_EQ(got.size(), c.types.size() + 3);
    for (size_t i = 0; i < c.types.size(); ++i) {
      EXPECT_EQ(got[i].type, c.types[i]) << i;
      EXPECT_NEAR(got[i].end.x, c.splits[i], engine::kPointTolerance) << i;
    }
    for (size_t i = c.types.size(); i < got.size(); ++i) EXPECT_EQ(got[i].type, 1);
    engine::freeItemList(&outline);
    engine::freeLoopList(&loop);
  }
}

TEST(OutlineCleanups, ShortPlainLinesBetweenACutAndALineOfTypeZeroNotchTheOutline) {
  const std::vector<Point2D> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  {
    // The cut comes first: the plain line runs up from S = (5, 0) to
    // T = (5, 1); Q lies 0.02 before S along the outline.
    Item* list = testkit::polygonOfTypes({{2, 0}, {5, 0}, {5, 1}, {2, 1}}, {1, 14, 0, 1});
    Item* outline = testkit::polygon(square);
    addCutNotches(1.0f, &list, &outline);
    expectPieces(outline, {{1, {5, 0}, {10, 0}},
                           {1, {10, 0}, {10, 10}},
                           {1, {10, 10}, {0, 10}},
                           {1, {0, 10}, {0, 0}},
                           {1, {0, 0}, {4.98f, 0}},
                           {102, {4.98f, 0}, {5, 1}},
                           {102, {5, 1}, {5, 0}}});
    expectPieces(
        list, {{1, {2, 0}, {4.98f, 0}}, {14, {4.98f, 0}, {5, 1}}, {0, {5, 1}, {2, 1}}, {1, {2, 1}, {2, 0}}});
    engine::freeItemList(&list);
    engine::freeItemList(&outline);
  }
  {
    // The type-0 line comes first: the plain line runs down from T = (5, 1)
    // to S = (5, 0); Q lies 0.02 after S.
    Item* list = testkit::polygonOfTypes({{8, 1}, {5, 1}, {5, 0}, {8, 0}}, {0, 14, 1, 1});
    Item* outline = testkit::polygon(square);
    addCutNotches(1.0f, &list, &outline);
    expectPieces(outline, {{1, {5.02f, 0}, {10, 0}},
                           {1, {10, 0}, {10, 10}},
                           {1, {10, 10}, {0, 10}},
                           {1, {0, 10}, {0, 0}},
                           {1, {0, 0}, {5, 0}},
                           {102, {5, 0}, {5, 1}},
                           {102, {5, 1}, {5.02f, 0}}});
    expectPieces(
        list, {{0, {8, 1}, {5, 1}}, {14, {5, 1}, {5.02f, 0}}, {1, {5.02f, 0}, {8, 0}}, {1, {8, 0}, {8, 1}}});
    engine::freeItemList(&list);
    engine::freeItemList(&outline);
  }
  // Left alone: a plain line too short or too long for x, neighbours of
  // other types, and a probe landing within 0.01 of S (a line running
  // along the outline).
  const struct {
    const char* name;
    std::vector<Point2D> points;
    std::vector<int16_t> types;
    float x;
  } kept[] = {
      {"too short", {{2, 0}, {5, 0}, {5, 1}, {2, 1}}, {1, 14, 0, 1}, 1.01f},
      {"too long", {{2, 0}, {5, 0}, {5, 1}, {2, 1}}, {1, 14, 0, 1}, 0.5f},
      {"two cuts", {{2, 0}, {5, 0}, {5, 1}, {2, 1}}, {1, 14, 1, 1}, 1.0f},
      {"along the outline", {{2, 1}, {5, 0}, {6, 0}, {2, 1}}, {1, 14, 0, 0}, 1.0f},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.name);
    Item* list = testkit::polygonOfTypes(k.points, k.types);
    Item* outline = testkit::polygon(square);
    const std::vector<Piece> before = piecesOf(outline);
    addCutNotches(k.x, &list, &outline);
    EXPECT_EQ(piecesOf(outline).size(), before.size());
    expectNear(piecesOf(outline)[0].start, {0, 0});
    engine::freeItemList(&list);
    engine::freeItemList(&outline);
  }
}

TEST(OutlineCleanups, HoleCornersOnTheSectionAreFlattenedOrLeftApart) {
  // The section is the square [0, 10]^2; its bottom edge may be a special
  // crease on layer 1.
  const auto sectionOf = [](bool specialBottom) {
    Item* items = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    if (specialBottom) {
      items->typeCode = 206;
      items->subtype = 1;
    }
    engine::ItemTreeNode* tree = nullptr;
    engine::buildItemTree(&items, 0, &tree);
    return tree;
  };
  const struct {
    const char* name;
    std::vector<Point2D> loop;
    std::vector<int16_t> types;
    float caliper;
    bool specialBottom;
    bool apart;
    int items;  // the loop's items afterwards
  } cases[] = {
      {"inside, not touching", {{4, 4}, {6, 4}, {6, 6}, {4, 6}}, {1}, 0.5f, false, false, 4},
      {"outside", {{20, 4}, {22, 4}, {22, 6}, {20, 6}}, {1}, 0.5f, false, true, 4},
      {"across the edge", {{8, 4}, {12, 4}, {12, 6}, {8, 6}}, {1}, 0.5f, false, false, 4},
      {"thin", {{4, 0}, {6, 0}, {6, 0.1f}, {4, 0.1f}}, {1}, 0.5f, false, true, 4},
      {"thin for its caliper", {{4, 0}, {6, 0}, {6, 1}, {4, 1}}, {1}, 1.5f, false, true, 4},
      {"a slit makes it count as wide", {{4, 0}, {6, 0}, {6, 1}, {4, 1}}, {102, 1}, 1.5f, false, false, 5},
      {"on a special crease", {{4, 0}, {6, 0}, {6, 2}, {4, 2}}, {1}, 0.5f, true, false, 4},
      {"flattened", {{4, 0}, {6, 0}, {6, 2}, {4, 2}}, {1}, 0.5f, false, false, 5},
  };
  for (const auto& c : cases) {
    for (const bool withTree : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (withTree ? " (tree)" : ""));
      SceneDesign design;
      design.caliper = c.caliper;
      engine::ItemTreeNode* section = sectionOf(c.specialBottom);
      engine::Loop* loop = engine::newLoop();
      loop->items = testkit::polygonOfTypes(c.loop, c.types);
      if (withTree) {
        Item* list = loop->items;
        engine::buildItemTree(&list, 0, &loop->tree);
      }
      EXPECT_EQ(flattenHoleCorner(&design, section, loop), c.apart);
      EXPECT_EQ(count(loop->items), c.items);
      EXPECT_EQ(loop->tree != nullptr, withTree);
      if (c.items == 5) {
        // The corner at (4, 0): the left side ends 0.015 short of it along
        // the section's edge, a piece runs on 0.015 past it, where the
        // bottom starts.
        expectNear(line(loop->items, 3).geometry.end, {3.985f, 0});
        expectNear(line(loop->items, 4).geometry.start, {3.985f, 0});
        expectNear(line(loop->items, 4).geometry.end, {4.015f, 0});
        expectNear(line(loop->items, 0).geometry.start, {4.015f, 0});
      }
      engine::freeLoopList(&loop);
      engine::freeItemTree(&section);
    }
  }
}

TEST(OutlineCleanups, ShortFoldPiecesGoIntoTheCutsThatContinueThem) {
  const struct {
    const char* name;
    std::vector<Point2D> points;
    std::vector<int16_t> types;
    int items;
    Point2D joint;  // where the stretched cut now starts or ends
  } cases[] = {
      // A crease piece of 0.2 between two cuts: the next one takes it.
      {"next", {{0, 0}, {5, 0}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 2, 1}, 5, {5, 0}},
      // At a corner only the cut before it continues it.
      {"before", {{0, 0}, {9.8f, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 2, 1}, 4, {10, 0}},
      // The alternative cut line type.
      {"type 261", {{0, 0}, {5, 0}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}}, {261, 2, 261, 261, 261, 261}, 5, {5, 0}},
      // Kept: as long as 0.3, a short cut, and neighbours turning away.
      {"0.3 long", {{0, 0}, {5, 0}, {5.3f, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 2, 1}, 6, {}},
      {"a cut", {{0, 0}, {5, 0}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1}, 6, {}},
      {"turning", {{0, 0}, {5, 0}, {5.2f, 0.01f}, {10, 0.5f}, {10, 10}, {0, 10}}, {1, 2, 1}, 6, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Face face;
    face.outline = testkit::polygonOfTypes(c.points, c.types);
    EXPECT_EQ(absorbShortFoldPieces(nullptr, nullptr, &face), c.items < int(c.points.size()));
    EXPECT_EQ(count(face.outline), c.items);
    bool joined = c.items == int(c.points.size());
    for (Item* i = face.outline; i && !joined; i = i->next) {
      const engine::SegmentGeom& g = line(i, 0).geometry;
      joined = engine::isFoldableLineType(i->typeCode) == false &&
               ((std::fabs(g.start.x - c.joint.x) < engine::kPointTolerance &&
                 std::fabs(g.start.y - c.joint.y) < engine::kPointTolerance && g.length > 1.0f) ||
                (std::fabs(g.end.x - c.joint.x) < engine::kPointTolerance &&
                 std::fabs(g.end.y - c.joint.y) < engine::kPointTolerance && g.length > 1.0f));
    }
    EXPECT_TRUE(joined);
    for (Item* i = face.outline; i; i = i->next)
      if (c.items < int(c.points.size())) EXPECT_EQ(i->typeCode, c.types[0]);
    engine::freeItemList(&face.outline);
  }
}

class ShortFoldPieces : public testing::SceneFixture {};

TEST_F(ShortFoldPieces, AnOutlineHeldByItsSectionIsNumberedThereAndSharedWithTheCopies) {
  SceneDesign* master = newDesign3D();
  appendSceneDesign(ws(), master);
  master->masterDesign = master;
  SceneDesign* copy = newDesign3D();
  appendSceneDesign(ws(), copy);
  copy->masterDesign = master;
  Face* face = testing::appendNewFace(&master->faces);
  Face* shared = testing::appendNewFace(&copy->faces);
  Item* items = testkit::polygonOfTypes({{0, 0}, {5, 0}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 2, 1});
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&items, 0, &section);
  face->outlineSection = shared->outlineSection = section;
  engine::collectItemNodes(section, &face->outline);
  shared->outline = face->outline;
  EXPECT_TRUE(absorbShortFoldPieces(ws(), master, face));
  EXPECT_EQ(count(face->outline), 5);
  EXPECT_EQ(shared->outline, face->outline);
  Item* held = nullptr;
  engine::collectItemNodes(section, &held);
  EXPECT_EQ(held, face->outline);
  face->outline = shared->outline = nullptr;
  face->outlineSection = shared->outlineSection = nullptr;
  engine::freeItemTree(&section);
}

TEST(OutlineCleanups, LoopsAlongAnOpenLoopsStretchOfTheOutlineBecomeOne) {
  // The outline runs along y = 0 from 0 to 20, up, and back along y = 10.
  // The open loop of A runs (in the face) from (2, 0) to (18, 0); B holds
  // pieces along the outline within the stretch, one beyond it.
  Item* outline = testkit::polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  const auto loopOf = [](std::vector<Point2D> points, int16_t type) {
    engine::Loop* l = engine::newLoop();
    l->items = testkit::path(points, type);
    return l;
  };
  engine::Loop* a = loopOf({{2, 0}, {2, 3}, {18, 3}, {18, 0}}, 5);
  engine::Loop* b = loopOf({{12, 0}, {15, 0}}, 3);
  b->next = loopOf({{4, 0}, {6, 0}}, 3);
  b->next->next = loopOf({{20, 5}, {20, 7}}, 3);  // beyond the stretch: stays
  engine::Loop* beyond = b->next->next;
  closeLoopsAlongOutline(a, outline, &b);
  ASSERT_EQ(b, beyond);
  ASSERT_NE(b->next, nullptr);
  EXPECT_EQ(b->next->next, nullptr);
  // Outline, piece, outline, piece, outline: 2..4, 4..6, 6..12, 12..15, 15..18.
  expectPieces(b->next->items, {{1, {2, 0}, {4, 0}},
                                {3, {4, 0}, {6, 0}},
                                {1, {6, 0}, {12, 0}},
                                {3, {12, 0}, {15, 0}},
                                {1, {15, 0}, {18, 0}}});
  EXPECT_EQ(count(a->items), 3);  // left as it was

  // Done once: the joined loop now spans the stretch, so a second run
  // changes nothing.
  closeLoopsAlongOutline(a, outline, &b);
  EXPECT_EQ(count(b->next->items), 5);
  engine::freeLoopList(&b);

  // Without loops along the stretch, the stretch itself becomes a loop; a
  // loop of B without items stops it.
  closeLoopsAlongOutline(a, outline, &b);
  ASSERT_NE(b, nullptr);
  expectPieces(b->items, {{1, {2, 0}, {18, 0}}});
  engine::freeLoopList(&b);
  b = engine::newLoop();
  closeLoopsAlongOutline(a, outline, &b);
  EXPECT_EQ(b->next, nullptr);
  engine::freeLoopList(&b);
  engine::freeLoopList(&a);
  engine::freeItemList(&outline);
}

// Open outline pieces (line type 80), in two loops, joined into one and
// taken into the square beside them: the square grows by the 3 x 4
// rectangle the piece runs round, whichever way the piece runs; one lying
// 0.5 off the square joins it only where the caliper makes b (0.18 at
// caliper 0, 0.62 at 10) wide enough, else it stays as an open cut.
TEST(OutlineCleanups, OpenPiecesJoinTheNearestLoopOrBecomeCuts) {
  struct Case {
    std::vector<Point2D> first, second;  // the piece's two loops
    float caliper;
    double area;  // of the square afterwards
    bool absorbed;
  };
  const Case cases[] = {
      {{{10, 3}, {13, 3}, {13, 5}}, {{13, 5}, {13, 7}, {10.1f, 7}}, 0.0f, 112.0, true},
      {{{10, 7}, {13, 7}, {13, 5}}, {{13, 5}, {13, 3}, {10, 3}}, 0.0f, 112.0, true},
      {{{10.5f, 3}, {13, 3}, {13, 5}}, {{13, 5}, {13, 7}, {10.5f, 7}}, 10.0f, 112.0, true},
      {{{10.5f, 3}, {13, 3}, {13, 5}}, {{13, 5}, {13, 7}, {10.5f, 7}}, 0.0f, 100.0, false},
  };
  for (const Case& c : cases) {
    SceneDesign design;
    design.caliper = c.caliper;
    engine::Loop* loops = engine::newLoop();
    loops->items = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    loops->kind = engine::kLoopOuter;
    for (const auto* points : {&c.first, &c.second}) {
      engine::Loop* piece = engine::newLoop();
      piece->items = testkit::path(*points, 80);
      engine::appendLoop(piece, &loops);
    }
    mergeOpenPieceLoops(&design, &loops);
    ASSERT_EQ(engine::countLoops(loops), c.absorbed ? 1 : 2);
    const Item* square = loops->items;
    for (const Item* i = square; i; i = i->next) {
      const Item* next = i->next ? i->next : square;
      EXPECT_LT(engine::pointDistance(engine::pathEnd(*i), engine::pathStart(*next)),
                engine::kPointTolerance);
    }
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(square)), c.area, testkit::kChainedTolerance);
    if (!c.absorbed) {
      const engine::Loop* cut = loops->next;
      EXPECT_EQ(cut->kind, engine::kLoopOpen);
      EXPECT_EQ(count(cut->items), 4);
      for (const Item* i = cut->items; i; i = i->next) EXPECT_EQ(i->typeCode, 1);
    }
    engine::freeLoopList(&loops);
  }
}

}  // namespace outline_cleanups_test
}  // namespace
}  // namespace fold
