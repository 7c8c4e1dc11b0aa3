// The lines a face takes from its design's chains, and the creases fitted
// into a face, on small hand-made faces.
#include "fold/faces/face_inside_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/creases/crease_trims.h"
#include "fold/model/face.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace face_inside_lines_test {

using engine::Point2D;
using Segment = std::array<float, 4>;

engine::Item* line(Segment s, int16_t type, uint8_t layer = 0) {
  return testkit::line({s[0], s[1]}, {s[2], s[3]}, {.type = type, .subtype = layer});
}

engine::Chain* chainOf(std::initializer_list<Segment> segments, int16_t type, uint8_t layer = 0) {
  engine::Chain* chain = engine::newChain();
  for (const Segment& s : segments) engine::appendItem(&chain->items, line(s, type, layer));
  engine::refreshChainBox(chain);
  return chain;
}

struct Piece {
  Segment s;
  int16_t type;
};

// Orders pieces by their coordinates rounded to hundredths.
bool before(const Piece& p, const Piece& q) {
  for (int c = 0; c < 4; ++c) {
    const long a = std::lround(p.s[c] * 100.0f), b = std::lround(q.s[c] * 100.0f);
    if (a != b) return a < b;
  }
  return false;
}

// The list's lines in a canonical order (each from its lower end), so the
// chaining order does not matter.
std::vector<Piece> piecesOf(const engine::Item* list) {
  std::vector<Piece> out;
  for (const engine::Item* i = list; i; i = i->next) {
    Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i);
    if (b.x < a.x - 0.001f || (std::abs(b.x - a.x) <= 0.001f && b.y < a.y)) std::swap(a, b);
    out.push_back({{a.x, a.y, b.x, b.y}, i->typeCode});
  }
  std::sort(out.begin(), out.end(), before);
  return out;
}

void expectPieces(const engine::Item* list, std::vector<Piece> expected) {
  std::sort(expected.begin(), expected.end(), before);
  const std::vector<Piece> got = piecesOf(list);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(got[k].s[c], expected[k].s[c], engine::kPointTolerance) << k << "," << c;
    EXPECT_EQ(got[k].type, expected[k].type) << k;
  }
}

// A 100 x 50 face of caliper 0.5 with a 10 x 10 hole at (70..80, 20..30).
struct OneFace {
  Face face;
  SceneDesign design;
  engine::Chain* chains = nullptr;

  OneFace() {
    face.outline = testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    engine::Loop* hole = engine::newLoop();
    hole->items = testkit::polygon({{70, 20}, {70, 30}, {80, 30}, {80, 20}});
    face.holes = hole;
    design.faces = &face;
    design.caliper = 0.5f;
  }
  ~OneFace() {
    engine::freeChainList(chains);
    engine::freeItemList(&face.outline);
    engine::freeItemList(&face.insideItems);
    engine::freeLoopAndContents(&face.holes);
  }
  void add(engine::Chain* chain) { engine::appendChainList(chain, &chains); }
};

TEST(FaceInsideLines, TakesTheChainsLinesLyingInsideTheFace) {
  OneFace m;
  m.add(chainOf({{-10, 10, 50, 10}}, 1));                 // crosses the outline: the part inside stays
  m.add(chainOf({{0, 0, 0, 50}}, 1));                     // along the outline
  m.add(chainOf({{99.4f, 40, 100, 40}}, 1));              // an end on the outline, not longer than 1.5 x 0.5
  m.add(chainOf({{72, 25, 78, 25}}, 1));                  // inside the hole
  m.add(chainOf({{10, 30, 30, 30}}, 107));                // connectors are not drawn
  m.add(chainOf({{10, 35, 30, 35}}, 0));                  // nor untyped lines
  m.add(chainOf({{10, 40, 30, 40}}, 13));                 // a special rule without cuts is skipped
  engine::Chain* rule = chainOf({{40, 40, 50, 40}}, 13);  // ... one with cuts gives only those
  engine::appendItem(&rule->items, line({50, 40, 60, 40}, 1));
  m.add(rule);
  m.add(chainOf({{20, 20, 40, 20}}, 2));    // a crease
  m.add(chainOf({{200, 20, 240, 20}}, 1));  // far away
  buildFaceInsideLines(nullptr, &m.design, m.chains);
  expectPieces(m.face.insideItems, {{{0, 10, 50, 10}, 1}, {{50, 40, 60, 40}, 1}, {{20, 20, 40, 20}, 2}});
}

TEST(FaceInsideLines, AFaceNoChainReachesKeepsItsLines) {
  OneFace m;
  m.face.insideItems = line({10, 10, 20, 10}, 2);
  m.add(chainOf({{200, 20, 240, 20}}, 1));
  buildFaceInsideLines(nullptr, &m.design, m.chains);
  expectPieces(m.face.insideItems, {{{10, 10, 20, 10}, 2}});
}

TEST(FaceInsideLines, NewLinesOverOldOnes) {
  struct Case {
    const char* what;
    int16_t oldType, newType;
    std::vector<Piece> expected;
  } cases[] = {
      // A cut over a crease-like line: the line becomes a crease cut away
      // under the cut.
      {"cut over cut-and-crease",
       5,
       1,
       {{{10, 10, 30, 10}, 2}, {{30, 10, 40, 10}, 1}, {{40, 10, 60, 10}, 2}}},
      {"partial cut over crease",
       2,
       4,
       {{{10, 10, 30, 10}, 2}, {{30, 10, 40, 10}, 4}, {{40, 10, 60, 10}, 2}}},
      // A new line replaces an old perforation.
      {"cut over perforation", 3, 1, {{{30, 10, 40, 10}, 1}}},
      // Any other new line over an old one is dropped.
      {"crease over crease", 2, 2, {{{10, 10, 60, 10}, 2}}},
      // A tear never reaches the face.
      {"tear over crease", 2, 205, {{{10, 10, 60, 10}, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneFace m;
    m.face.insideItems = line({10, 10, 60, 10}, c.oldType);
    m.add(chainOf({{30, 10.1f, 40, 10.1f}}, c.newType));
    buildFaceInsideLines(nullptr, &m.design, m.chains);
    // The new line sits 0.1 off the old; the old line's pieces end at the
    // projections of its ends.
    std::vector<Piece> expected = c.expected;
    for (Piece& p : expected)
      if (p.type == c.newType && c.newType != c.oldType) p.s[1] = p.s[3] = 10.1f;
    expectPieces(m.face.insideItems, expected);
  }
}

TEST(FaceInsideLines, OldEndsSnapToNewEndsWithinATenth) {
  OneFace m;
  m.face.insideItems = line({5.05f, 20.08f, 5.05f, 40}, 2);                // 0.094 from (5, 20)
  engine::appendItem(&m.face.insideItems, line({35, 20.11f, 35, 40}, 2));  // 0.11 from (35, 20)
  m.add(chainOf({{5, 20, 35, 20}}, 1));
  buildFaceInsideLines(nullptr, &m.design, m.chains);
  expectPieces(m.face.insideItems,
               {{{5, 20, 35, 20}, 1}, {{5, 20, 5.05f, 40}, 2}, {{35, 20.11f, 35, 40}, 2}});
}

TEST(PerforationBridges, GapWidthFollowsTheCaliperWithinItsBounds) {
  const std::pair<float, float> cases[] = {{0.1f, 0.08f}, {0.5f, 0.08f}, {4.0f, 0.12f}, {20.0f, 0.36f}};
  for (auto [caliper, gap] : cases) EXPECT_NEAR(perforationBridgeGap(caliper), gap, 1e-6f) << caliper;
}

TEST(PerforationBridges, OpensAGapAtEachBridgeClearOfTheEnds) {
  // Caliper 4: gaps of 0.12. Bridges at 0.15 (0.09 from the start after
  // the half gap), 5 and 9.84 (clear by exactly 0.1: stays whole).
  engine::Item* perforation = line({0, 0, 10, 0}, 3, 3);
  engine::BridgeLayout layout;
  layout.mode = 3;
  layout.bridgeCount = 3;
  layout.bridgeWidth = 0.2f;
  layout.bridgePositions[0] = 0.15f;
  layout.bridgePositions[1] = 5.0f;
  layout.bridgePositions[2] = 9.84f;
  engine::setLineBridges(&layout, perforation);
  engine::Item* other = line({0, 5, 10, 5}, 3, 0);  // not on the perforation layer
  engine::setLineBridges(&layout, other);
  perforation->next = other;
  openPerforationBridges(4.0f, &perforation);
  expectPieces(perforation, {{{0, 0, 4.94f, 0}, 3}, {{5.06f, 0, 10, 0}, 3}, {{0, 5, 10, 5}, 3}});
  engine::freeItemList(&perforation);
}

// A 100 x 50 region with a slot between a partial cut at y = 20 and its
// partner at y = 22 (both 30 .. 70). Caliper 0.5: the crease half-width is
// 0.75, so the opening is the strip 20.75 .. 22 along the partner.
struct Slot {
  SceneDesign design;
  Face face;
  engine::Item* region = testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  engine::Chain* chains = chainOf({{30, 20, 70, 20}}, 4);
  engine::Chain* partners = nullptr;
  PieceFaceEntry* parts = nullptr;

  explicit Slot(float partnerY) {
    design.caliper = 0.5f;
    partners = chainOf({{30, partnerY, 70, partnerY}}, 4);
    // Above the partner from x = 40 on (one of the partner's ends on it),
    // and below the slot.
    add(testkit::polygon({{40, 22}, {100, 22}, {100, 50}, {40, 50}}, 4));
    add(testkit::polygon({{0, 0}, {100, 0}, {100, 20}, {0, 20}}, 1));
  }
  ~Slot() {
    freePieceFaceEntries(&parts);
    engine::freeChainList(chains);
    engine::freeChainList(partners);
    engine::freeItemList(&region);
  }
  void add(engine::Item* outline) {
    PieceFaceEntry* e = newPieceFaceEntry();
    e->face = &face;
    e->outline = outline;
    PieceFaceEntry** slot = &parts;
    while (*slot) slot = &(*slot)->next;
    *slot = e;
  }
};

TEST(SlotOpenings, ThePartReachingTheOpeningTakesIt) {
  Slot m(22.0f);
  EXPECT_EQ(mergeSlotOpenings(nullptr, &m.design, m.region, m.partners, m.chains, &m.parts), 1);
  PieceFaceEntry* above = m.parts;
  // 60 x 28 and the strip of 40 x 1.25.
  EXPECT_NEAR(engine::itemListSignedArea(above->outline), 1730.0, 0.05);
  EXPECT_NEAR(above->box.xmin, 30.0f, engine::kPointTolerance);
  EXPECT_NEAR(above->box.ymin, 20.75f, engine::kPointTolerance);
  // The chain's part outside it, tied to the opening's connector ends.
  expectPieces(above->extraLines,
               {{{30, 20, 30, 20.75f}, 107}, {{30, 20, 70, 20}, 4}, {{70, 20, 70, 20.75f}, 107}});
  // The part below keeps its outline.
  ASSERT_NE(above->next, nullptr);
  EXPECT_NEAR(engine::itemListSignedArea(above->next->outline), 2000.0, 0.05);
  EXPECT_EQ(above->next->extraLines, nullptr);
}

TEST(SlotOpenings, NoOpeningWithoutANearPartnerOrChains) {
  Slot far(32.71f);  // the partner's middle 12.71 from the chain's
  EXPECT_EQ(mergeSlotOpenings(nullptr, &far.design, far.region, far.partners, far.chains, &far.parts), 0);
  EXPECT_NEAR(engine::itemListSignedArea(far.parts->outline), 1680.0, 0.05);
  Slot none(22.0f);
  EXPECT_EQ(mergeSlotOpenings(nullptr, &none.design, none.region, nullptr, none.chains, &none.parts), 0);
  EXPECT_EQ(mergeSlotOpenings(nullptr, &none.design, none.region, none.partners, nullptr, &none.parts), 0);
}

engine::Chain* chainsOf(std::initializer_list<Segment> segments, int16_t type) {
  engine::Chain* out = nullptr;
  for (const Segment& s : segments) engine::appendChainList(chainOf({s}, type), &out);
  return out;
}

std::vector<Piece> chainPieces(const engine::Chain* chains) {
  return piecesOf(engine::collectChainItems(chains).get());
}

TEST(CreaseTrims, TheStemOfATIsCutBackAtTheJunction) {
  // Caliper 0.15 / 0.19 makes the bend half-width of a cut-and-crease 0.5;
  // the stem meets the bar at 90 degrees: u = 0.5 x 1.04 / tan(45) + 0.01.
  SceneDesign design;
  design.caliper = 0.15f / 0.19f;
  const float u = 0.53f;
  struct Case {
    const char* what;
    float stem;
    std::vector<Piece> expected;
  } cases[] = {
      {"a long stem", 10.0f, {{{0, 0, 20, 0}, 5}, {{10, u, 10, 10}, 5}}},
      // 1.1 u + 0.1 = 0.683: a shorter stem goes.
      {"a short stem", 0.68f, {{{0, 0, 20, 0}, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Chain* chains = chainsOf({{0, 0, 10, 0}, {10, 0, 20, 0}, {10, 0, 10, c.stem}}, 5);
    trimChainsAtJunctions(&design, &chains);
    const std::vector<Piece> got = chainPieces(chains);
    // The bar may come back as one chain or two: compare its length.
    float bar = 0.0f;
    std::vector<Piece> rest;
    for (const Piece& p : got)
      if (std::abs(p.s[1]) < engine::kPointTolerance && std::abs(p.s[3]) < engine::kPointTolerance)
        bar += p.s[2] - p.s[0];
      else
        rest.push_back(p);
    EXPECT_NEAR(bar, 20.0f, engine::kPointTolerance);
    ASSERT_EQ(rest.size(), c.expected.size() - 1);
    for (size_t k = 0; k < rest.size(); ++k)
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(rest[k].s[i], c.expected[k + 1].s[i], engine::kPointTolerance);
    engine::freeChainList(chains);
  }
}

TEST(CreaseTrims, TwoEndsMeetingAreLeftAlone) {
  SceneDesign design;
  design.caliper = 0.5f;
  engine::Chain* chains = chainsOf({{0, 0, 10, 0}, {10, 0, 10, 10}}, 5);
  trimChainsAtJunctions(&design, &chains);
  expectPieces(engine::collectChainItems(chains).get(), {{{0, 0, 10, 0}, 5}, {{10, 0, 10, 10}, 5}});
  engine::freeChainList(chains);
}

TEST(CreaseTrims, ACreaseIsKeptClearOfTheOutlineByItsBand) {
  // Face 0..100 x 0..50, caliper 0.5: a cut-and-crease's half-width is
  // 0.445. A crease from the left edge to the middle is cut where its band
  // crosses the outline offset 0.045 inside; one lying well inside stays.
  SceneDesign design;
  design.caliper = 0.5f;
  engine::Item* outline = testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  engine::Chain* chains = chainsOf({{0, 25, 50, 25}, {20, 10, 60, 10}, {-5, 40, 10, 40}}, 5);
  fitCreaseChainsInFace(&design, outline, true, &chains);
  // The chain and both band copies cross x = 0.045 at 0.045 along it: the
  // first 0.045 goes. The third crease is first clipped to the face.
  expectPieces(engine::collectChainItems(chains).get(),
               {{{0.045f, 25, 50, 25}, 5}, {{20, 10, 60, 10}, 5}, {{0.045f, 40, 10, 40}, 5}});
  engine::freeChainList(chains);
  engine::freeItemList(&outline);
}

}  // namespace face_inside_lines_test
}  // namespace
}  // namespace fold
