// The small routines of fitting creases: a piece crossed by the part's items,
// and open chains lengthened at both ends along their own lines and circles.
#include "fold/creases/crease_gaps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/chains.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace crease_gaps_test {

using engine::Item;
using engine::Point2D;

const engine::SegmentGeom& geom(const Item* item) {
  return static_cast<const engine::LineItem*>(item)->geometry;
}

TEST(CreaseGaps, PiecesCrossedByTheItems) {
  Item* cut = engine::makeLine({1, -1}, {1, 1});
  const struct {
    Point2D p, q;
    bool crossed;
  } cases[] = {{{0, 0}, {2, 0}, true},         // through the middle
               {{0, 0}, {1.01f, 0}, false},    // at its own end (within 0.02 of it)
               {{1.01f, 0}, {3, 0}, true},     // just after its start (-0.02 allowed)
               {{1.5f, 0}, {3, 0}, false},     // away
               {{1, 0}, {1.003f, 0}, false}};  // shorter than 0.005
  for (const auto& c : cases)
    EXPECT_EQ(segmentCrossesItems(c.p, c.q, cut), c.crossed) << c.p.x << " " << c.q.x;
  engine::freeItemList(&cut);
}

TEST(CreaseGaps, OpenChainsGrowAtBothEnds) {
  Item* chain = engine::makeLine({0, 0}, {10, 0});
  chain->next = engine::makeLine({10, 0}, {10, 5});
  extendChainEnds(1.5f, chain);
  EXPECT_NEAR(geom(chain).start.x, -1.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(geom(chain).start.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(geom(chain->next).end.y, 6.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(geom(chain->next).length, 6.5f, testkit::kComputedTolerance);
  engine::freeItemList(&chain);

  // A half circle of radius 2 keeps its circle and grows by the distance at
  // each end: its ends turn 0.5 radians further round the centre.
  Item* arc = engine::makeHalfCircle({0, 0}, {4, 0});
  const engine::SegmentGeom before = geom(arc);
  extendChainEnds(1.0f, arc);
  const engine::SegmentGeom& after = geom(arc);
  EXPECT_NEAR(after.length, before.length + 2.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(engine::pointDistance(after.start, before.centre), 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::pointDistance(after.end, before.centre), 2.0f, testkit::kComputedTolerance);
  // The chord from the old start to the new start of an arc step of 0.5 rad.
  EXPECT_NEAR(engine::pointDistance(after.start, before.start), 2 * 2.0f * std::sin(0.25f),
              testkit::kChainedTolerance);
  engine::freeItemList(&arc);

  // A closed chain stays as it is.
  Item* square = engine::makeLine({0, 0}, {1, 0});
  square->next = engine::makeLine({1, 0}, {1, 1});
  square->next->next = engine::makeLine({1, 1}, {0, 0});
  extendChainEnds(1.0f, square);
  EXPECT_FLOAT_EQ(geom(square).start.x, 0.0f);
  EXPECT_FLOAT_EQ(geom(square->next->next).end.y, 0.0f);
  engine::freeItemList(&square);
}

// A crease from (0,5) to (20,5) that meets a cut line at its start; at its
// end a cut line at x = 21 stops 1 above the crease's line. Only a gap
// tolerance and a search width (the extension) both above 1 lengthen it;
// the crease's end reaches the crossing whenever the search width does.
TEST(CreaseGaps, CreaseEndsMoveOntoCutLinesThatMayBeLengthened) {
  const struct {
    float gap, extension;
    float cutStartY, creaseEndX;
    int markers;
  } cases[] = {{1.5f, 1.5f, 5, 21, 1}, {0.5f, 1.5f, 6, 21, 0}, {1.5f, 0.5f, 6, 20, 0}};
  for (const auto& c : cases) {
    engine::ItemTreePtr part(engine::newNamedSectionNode("P0"));
    engine::LineItem* left = engine::makeLine({0, 0}, {0, 10});
    engine::LineItem* right = engine::makeLine({21, 6}, {21, 10});
    left->typeCode = right->typeCode = 1;
    left->number = 100;
    right->number = 200;
    engine::addItemToSection(left, part.get(), nullptr);
    engine::addItemToSection(right, part.get(), nullptr);
    Item* crease = engine::makeLine({0, 5}, {20, 5});
    crease->typeCode = 2;
    Item* markers = nullptr;
    closeCreaseGaps(part.get(), c.extension, c.gap, &crease, nullptr, nullptr, &markers);
    EXPECT_NEAR(right->geometry.start.y, c.cutStartY, engine::kPointTolerance) << c.gap << " " << c.extension;
    EXPECT_NEAR(geom(crease).start.x, 0, engine::kPointTolerance);
    EXPECT_NEAR(geom(crease).end.x, c.creaseEndX, engine::kPointTolerance) << c.gap << " " << c.extension;
    EXPECT_NEAR(geom(crease).end.y, 5, engine::kPointTolerance);
    EXPECT_EQ(crease->pen, 0);
    int count = 0;
    for (const Item* m = markers; m; m = m->next, ++count) {
      // Diameter 0.028 x the part's larger side (21), at the crossing.
      EXPECT_NEAR(geom(m).radius, 0.5f * 0.028f * 21.0f, testkit::kComputedTolerance);
      EXPECT_EQ(m->typeCode, 2);
    }
    EXPECT_EQ(count, c.markers) << c.gap << " " << c.extension;
    engine::freeItemList(&crease);
    engine::freeItemList(&markers);
  }
}

// A crease crossing near a cut-line stop takes its place only when the
// crease ends there: a crease passing through keeps the stop on the cut.
TEST(CreaseGaps, CutStopsStayBesideCreasesPassingThrough) {
  const struct {
    float otherFrom;  // the crossing crease's start (y); it runs up to y = 10
    float startX;
  } cases[] = {{0, -0.03f}, {5, 0}};
  for (const auto& c : cases) {
    engine::ItemTreePtr part(engine::newNamedSectionNode("P0"));
    const float xs[] = {-0.03f, 20};
    int16_t number = 100;
    for (float x : xs) {
      engine::LineItem* cut = engine::makeLine({x, 0}, {x, 10});
      cut->typeCode = 1;
      cut->number = number;
      number = static_cast<int16_t>(number + 100);
      engine::addItemToSection(cut, part.get(), nullptr);
    }
    Item* creases = engine::makeLine({0, 5}, {20, 5});
    creases->next = engine::makeLine({0, c.otherFrom}, {0, 10});
    creases->typeCode = creases->next->typeCode = 2;
    Item* markers = nullptr;
    closeCreaseGaps(part.get(), 1.5875f, 1.5875f, &creases, nullptr, nullptr, &markers);
    EXPECT_NEAR(geom(creases).start.x, c.startX, 0.002f) << c.otherFrom;
    EXPECT_NEAR(geom(creases).end.x, 20, 0.002f);
    engine::freeItemList(&creases);
    engine::freeItemList(&markers);
  }
}

// Between stops 1.0 or less apart a crease is left as it is; one touching
// nothing is set aside, a line of type 206 never.
TEST(CreaseGaps, ShortAndLooseCreases) {
  engine::ItemTreePtr part(engine::newNamedSectionNode("P0"));
  const float xs[] = {0, 0.9f};
  int16_t number = 100;
  for (float x : xs) {
    engine::LineItem* cut = engine::makeLine({x, 0}, {x, 10});
    cut->typeCode = 1;
    cut->number = number;
    number = static_cast<int16_t>(number + 100);
    engine::addItemToSection(cut, part.get(), nullptr);
  }
  Item* creases = engine::makeLine({0.05f, 5}, {0.85f, 5});
  creases->next = engine::makeLine({30, 0}, {30, 10});
  creases->next->next = engine::makeLine({40, 0}, {40, 10});
  creases->typeCode = creases->next->typeCode = 2;
  creases->next->next->typeCode = 206;
  Item* markers = nullptr;
  closeCreaseGaps(part.get(), 1.5875f, 1.5875f, &creases, nullptr, nullptr, &markers);
  EXPECT_NEAR(geom(creases).start.x, 0.05f, 1e-6f);
  EXPECT_NEAR(geom(creases).end.x, 0.85f, 1e-6f);
  EXPECT_EQ(creases->pen, 0);
  EXPECT_EQ(creases->next->pen, kSetAsideCreaseLayer);
  EXPECT_EQ(creases->next->next->pen, 0);
  EXPECT_EQ(markers, nullptr);
  engine::freeItemList(&creases);
  engine::freeItemList(&markers);
}

// A loose crease lying on one of the chains, or on the references, is no
// loose crease; one lying on neither becomes a chain of its own copy.
TEST(CreaseGaps, LooseCreasesOnChainsOrReferencesStay) {
  engine::ItemTreePtr part(engine::newNamedSectionNode("P0"));
  engine::LineItem* cut = engine::makeLine({0, 0}, {0, 10});
  cut->typeCode = 1;
  cut->number = 100;
  engine::addItemToSection(cut, part.get(), nullptr);
  engine::Chain* chains = engine::newChain();
  chains->items = engine::makeLine({20, -5}, {20, 15});
  chains->items->pen = 3;
  engine::ItemListPtr references(engine::makeLine({30, 0}, {30, 20}));
  Item* creases = engine::makeLine({20, 2}, {20, 8});              // on the chain
  creases->next = engine::makeLine({30, 2}, {30, 8});              // on a reference
  creases->next->next = engine::makeLine({40.5f, 2}, {40.5f, 8});  // on neither
  for (Item* c = creases; c; c = c->next) c->typeCode = 2;
  Item* markers = nullptr;
  closeCreaseGaps(part.get(), 1.5875f, 1.5875f, &creases, &chains, references.get(), &markers);
  EXPECT_EQ(creases->pen, 0);
  EXPECT_EQ(creases->typeCode, 2);
  EXPECT_EQ(creases->next->pen, 0);
  EXPECT_EQ(creases->next->typeCode, 2);
  EXPECT_EQ(creases->next->next->pen, kSetAsideCreaseLayer);
  EXPECT_EQ(creases->next->next->typeCode, 0);
  ASSERT_EQ(engine::countChains(chains), 2);
  const engine::LineItem* copy = engine::asLine(chains->next->items);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(copy->pen, 6);
  EXPECT_EQ(copy->typeCode, 2);
  EXPECT_NEAR(copy->geometry.start.x, 40.5f, 1e-6f);
  EXPECT_NEAR(chains->next->box.xmin, 40.5f, testkit::kRoundingTolerance);
  engine::freeChainList(chains);
  engine::freeItemList(&creases);
  engine::freeItemList(&markers);
}

}  // namespace crease_gaps_test
}  // namespace
}  // namespace fold
