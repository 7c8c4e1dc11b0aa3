// The holes and inside lines a face gets from its outline and its lines.
#include "fold/faces/face_interior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/outlines/outline_holes.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace face_interior_test {

using engine::Item;
using engine::Point2D;

// A workspace whose scene holds one design (its own master) of one face.
struct Fixture {
  engine::EngineContext workspace{engine::engineServices()};
  SceneDesign* design = nullptr;
  Face* face = nullptr;

  explicit Fixture(Item* outline, Item* inside = nullptr, float caliper = 0.5f) {
    engine::constructWorkspace(&workspace);
    newScene3D(&workspace.scene3d);
    design = addDesign(outline, inside);
    design->caliper = caliper;
    face = design->faces;
  }
  SceneDesign* addDesign(Item* outline, Item* inside) {
    SceneDesign* d = newDesign3D();
    d->masterDesign = design ? design : d;
    d->faces = newFace();
    d->faces->frame = engine::Frame3D{};
    if (design) {
      d->faces->outlineSection = design->faces->outlineSection;
      d->faces->outline = design->faces->outline;
      d->faces->insideSection = design->faces->insideSection;
      d->caliper = design->caliper;
    } else {
      engine::buildItemTree(&outline, 0, &d->faces->outlineSection);
      engine::collectItemNodes(d->faces->outlineSection, &d->faces->outline);
    }
    d->faces->insideItems = inside;
    appendSceneDesign(&workspace, d);
    return d;
  }
  ~Fixture() {
    engine::freeItemTree(&face->outlineSection);
    engine::freeItemTree(&face->insideSection);
    for (SceneDesign* d = sceneOf(&workspace)->designs; d; d = d->nextDesign) {
      d->faces->outlineSection = nullptr;
      d->faces->insideSection = nullptr;
      d->faces->outline = nullptr;
    }
    engine::releaseWorkspace(&workspace);
  }
};

TEST(FaceInterior, ASlitLeavesTheOutlineAndBecomesAnInsideLine) {
  // A 10 x 10 square whose bottom edge has a cut running in to (5, 4) and
  // straight back out.
  Fixture f(testkit::listOf({testkit::line({0, 0}, {5, 0}), testkit::line({5, 0}, {5, 4}),
                             testkit::line({5, 4}, {5, 0}), testkit::line({5, 0}, {10, 0}),
                             testkit::line({10, 0}, {10, 10}), testkit::line({10, 10}, {0, 10}),
                             testkit::line({0, 10}, {0, 0})}));
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 1);
  EXPECT_NEAR(engine::itemListSignedArea(f.face->outline), 100.0, testkit::kChainedTolerance);
  for (const Item* i = f.face->outline; i; i = i->next) {
    const auto* l = engine::asLine(i);
    EXPECT_FALSE(std::fabs(l->geometry.start.x - 5) < 0.01f && std::fabs(l->geometry.end.x - 5) < 0.01f);
  }
  ASSERT_EQ(engine::countItems(f.face->insideItems), 1);
  EXPECT_NEAR(engine::asLine(f.face->insideItems)->geometry.length, 4.0f, testkit::kComputedTolerance);
  EXPECT_EQ(f.face->holes, nullptr);
}

TEST(FaceInterior, AnOutlineTheCleanUpShrankIsTracedAgain) {
  // A 10 x 10 square with a lobe of area 6 pinched off at (0, 5) on its
  // left: the clean-up keeps the square alone, 3 narrower, and the outline
  // is traced again round both.
  Fixture f(testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
                             testkit::line({10, 10}, {0, 10}), testkit::line({0, 10}, {0, 5}),
                             testkit::line({0, 5}, {-3, 7}), testkit::line({-3, 7}, {-3, 3}),
                             testkit::line({-3, 3}, {0, 5}), testkit::line({0, 5}, {0, 0})}));
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 0);
  EXPECT_NEAR(engine::itemListSignedArea(f.face->outline), 106.0, testkit::kChainedTolerance);
  EXPECT_EQ(f.face->holes, nullptr);
}

TEST(FaceInterior, OverlappingHolesOfTheOutlineBecomeOne) {
  // A 20 x 20 face whose outline list holds two clockwise cut-outs of 6 x 6
  // overlapping by 3 x 3: one hole of 36 + 36 - 9.
  Item* outline = testkit::square(0, 0, 20);
  Item* a = testkit::square(5, 5, 6);
  Item* b = testkit::square(8, 8, 6);
  engine::reverseItemChain(&a);
  engine::reverseItemChain(&b);
  engine::appendItemChain(a, &outline);
  engine::appendItemChain(b, &outline);
  Fixture f(outline);
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 0);
  EXPECT_NEAR(engine::itemListSignedArea(f.face->outline), 400.0, testkit::kChainedTolerance);
  ASSERT_EQ(engine::countLoops(f.face->holes), 1);
  EXPECT_NEAR(engine::itemListSignedArea(f.face->holes->items), -63.0, testkit::kChainedTolerance);
}

TEST(FaceInterior, AHoleOfTearStripCutsIsDrawnAsLines) {
  // A clockwise cut-out of cuts marked 6 (a tear strip) in the outline
  // list: no hole, its four sides stay as the face's only inside lines.
  Item* outline = testkit::square(0, 0, 20);
  Item* strip = testkit::square(5, 5, 4, false, {.type = 1, .pen = 6});
  engine::reverseItemChain(&strip);
  engine::appendItemChain(strip, &outline);
  Fixture f(outline);
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 1);
  EXPECT_EQ(f.face->holes, nullptr);
  EXPECT_NEAR(engine::itemListSignedArea(f.face->outline), 400.0, testkit::kChainedTolerance);
  EXPECT_NEAR(engine::itemListLength(f.face->insideItems), 16.0f, testkit::kChainedTolerance);
  for (const Item* i = f.face->insideItems; i; i = i->next) EXPECT_EQ(i->pen, 6);
}

TEST(FaceInterior, ClosedInsideChainsByTheirLines) {
  const struct {
    const char* what;
    int16_t type, mark;
    bool hole;
  } cases[] = {
      {"cuts: a hole", 1, 0, true},
      {"perforations: a hole", 3, 0, true},
      {"creases: a hole", 2, 0, true},
      {"cuts of a tear strip: a line", 1, 6, false},
      {"marked creases: a line", 2, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(testkit::square(0, 0, 20), testkit::square(4, 4, 5, false, {.type = c.type, .pen = c.mark}));
    EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 1);
    if (c.hole) {
      ASSERT_EQ(engine::countLoops(f.face->holes), 1);
      EXPECT_NEAR(engine::itemListSignedArea(f.face->holes->items), -25.0, testkit::kChainedTolerance);
      EXPECT_EQ(f.face->insideItems, nullptr);
    } else {
      EXPECT_EQ(f.face->holes, nullptr);
      EXPECT_NEAR(engine::itemListLength(f.face->insideItems), 20.0f, testkit::kChainedTolerance);
    }
  }
  // A closed run of bends is no hole, and bends are not drawn as lines.
  Fixture bends(testkit::square(0, 0, 20),
                testkit::listOf({testkit::square(4, 4, 5, false, 206), testkit::line({12, 2}, {12, 9}, 2)}));
  EXPECT_EQ(buildFaceInterior(&bends.workspace, bends.design, bends.face, false), 2);
  EXPECT_EQ(bends.face->holes, nullptr);
  ASSERT_EQ(engine::countItems(bends.face->insideItems), 1);
  EXPECT_EQ(bends.face->insideItems->typeCode, 2);
}

TEST(FaceInterior, LinesAlongTheOutlineAndInsideHolesGo) {
  // Caliper 0.5: lines parallel to the outline nearer than 0.15 go; a line
  // inside a hole goes; a crossing line is split where it crosses another.
  Fixture f(testkit::square(0, 0, 20),
            testkit::listOf({testkit::line({2, 0.1f}, {18, 0.1f}, 2), testkit::line({2, 0.3f}, {18, 0.3f}, 2),
                             testkit::square(10, 10, 4), testkit::line({11, 11}, {13, 13}, 2),
                             testkit::line({5, 2}, {5, 8}, 2), testkit::line({2, 5}, {8, 5}, 2)}));
  // Seven chains: the line at 0.3, the hole's, the one in it, the cross's four.
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 7);
  EXPECT_EQ(engine::countLoops(f.face->holes), 1);
  EXPECT_EQ(engine::countItems(f.face->insideItems), 5);  // 0.3 line and the cross in four
  EXPECT_NEAR(engine::itemListLength(f.face->insideItems), 16.0f + 12.0f, testkit::kChainedTolerance);
}

TEST(FaceInterior, UnchangedLinesStayTheFacesOwn) {
  // A crease and one too short to count (below 0.2 x 0.5 + 0.1): nothing
  // to clean, the face keeps its list.
  Fixture f(testkit::square(0, 0, 20),
            testkit::listOf({testkit::line({2, 2}, {8, 2}, 2), testkit::line({10, 10}, {10.15f, 10}, 2)}));
  const Item* held = f.face->insideItems;
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 1);
  EXPECT_EQ(f.face->insideItems, held);
  EXPECT_EQ(engine::countItems(f.face->insideItems), 2);
}

TEST(FaceInterior, TooManyInsideChainsAreDroppedUnlessKept) {
  auto lines = [] {
    std::vector<Item*> items;
    for (int i = 0; i < 600; ++i) {
      const float x = 1.0f + float(i % 30) * 3.0f, y = 1.0f + float(i / 30) * 3.0f;
      items.push_back(testkit::line({x, y}, {x + 1, y}, 2));
    }
    return testkit::listOf(items);
  };
  Fixture dropped(testkit::square(0, 0, 100), lines());
  EXPECT_EQ(buildFaceInterior(&dropped.workspace, dropped.design, dropped.face, false), 0);
  EXPECT_EQ(dropped.face->insideItems, nullptr);
  Fixture kept(testkit::square(0, 0, 100), lines());
  EXPECT_EQ(buildFaceInterior(&kept.workspace, kept.design, kept.face, true), 600);
  EXPECT_EQ(engine::countItems(kept.face->insideItems), 600);
}

TEST(FaceInterior, CurvedLinesAreCutWithinTheVertexBudget) {
  // Forty open arcs of radius 40: in pieces of at most about 10000 vertices.
  std::vector<Item*> arcs;
  for (int i = 0; i < 40; ++i) {
    const float r = 20.0f + float(i), a = 0.1f, sweep = 3.0f;
    engine::LineItem* arc = engine::makeLine({100 + r * std::cos(a), 100 + r * std::sin(a)},
                                             {100 + r * std::cos(a + sweep), 100 + r * std::sin(a + sweep)});
    arc->geometry.radius = r;
    arc->geometry.centre = {100, 100};
    arc->geometry.sweep = sweep;
    arc->geometry.length = r * sweep;
    arc->typeCode = 2;
    arcs.push_back(arc);
  }
  Fixture f(testkit::square(0, 0, 200), testkit::listOf(arcs));
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 40);
  int items = 0;
  for (const Item* i = f.face->insideItems; i; i = i->next, ++items)
    EXPECT_LT(engine::asLine(i)->geometry.radius, 0.0f);
  EXPECT_GT(items, 40);
  EXPECT_LE(items * 6 + 40 * 18, 10000);
}

TEST(FaceInterior, CopiesShareTheOutlineAndHoles) {
  Item* outline = testkit::listOf({testkit::line({0, 0}, {5, 0}), testkit::line({5, 0}, {5, 4}),
                                   testkit::line({5, 4}, {5, 0}), testkit::line({5, 0}, {20, 0}),
                                   testkit::line({20, 0}, {20, 20}), testkit::line({20, 20}, {0, 20}),
                                   testkit::line({0, 20}, {0, 0})});
  Fixture f(outline, testkit::square(10, 10, 4));
  SceneDesign* copy = f.addDesign(nullptr, engine::copyItemList(f.face->insideItems));
  EXPECT_EQ(buildFaceInterior(&f.workspace, copy, copy->faces, false), 2);
  EXPECT_EQ(copy->faces->outline, f.face->outline);
  EXPECT_EQ(copy->faces->holes, f.face->holes);
  EXPECT_EQ(engine::countLoops(f.face->holes), 1);
  EXPECT_NE(copy->faces->insideItems, nullptr);
  // The face that has holes now is left alone.
  const Item* held = f.face->outline;
  EXPECT_EQ(buildFaceInterior(&f.workspace, f.design, f.face, false), 0);
  EXPECT_EQ(f.face->outline, held);
  EXPECT_EQ(buildFaceInterior(nullptr, f.design, f.face, false), 0);
}

}  // namespace face_interior_test
}  // namespace
}  // namespace fold
