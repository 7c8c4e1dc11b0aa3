// Cleaning the face finder's raw result: slivers go with their folds, stub
// and crooked folds go, bend-line slits are cut out, the smallest holes and
// closed chains go, and the same-outline test.
#include "fold/faces/found_face_cleanup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/creases/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace found_face_cleanup_test {

using engine::Item;
using engine::Point2D;

// A design whose faces own their outlines (freed here) and whose folds own
// their items.
struct Design {
  Design() : design(newDesign3D()) {}
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
  ~Design() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  Face* face(Item* outline) {
    Face* f = testing::appendNewFace(&design->faces);
    f->outline = outline;
    return f;
  }
  Fold* fold(Item* items, Face* a, Face* b) {
    Fold* f = newFold();
    f->lineItems = items;
    f->face1 = a;
    f->face2 = b;
    refreshFoldData(f);
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = f;
    resetFoldOrder(design);
    return f;
  }
  std::vector<Fold*> folds() const {
    std::vector<Fold*> out;
    for (Fold* f = design->folds; f; f = f->nextFold) out.push_back(f);
    return out;
  }
  SceneDesign* design;
};

TEST(FoundFaceCleanup, ThinFacesGoWithTheirFolds) {
  Design d;
  Face* sliver = d.face(testkit::rectangle(0, 0, 100, 0.8f));  // half its outline 100.8 > area 80
  Face* square = d.face(testkit::rectangle(0, 10, 2, 12));     // 4 against 4: not thin
  Face* panel = d.face(testkit::rectangle(0, 0.8f, 100, 50));
  Fold* kept = d.fold(testkit::path({{0, 10}, {2, 10}}, 2), square, panel);
  d.fold(testkit::path({{0, 0.8f}, {100, 0.8f}}, 2), sliver, panel);
  EXPECT_TRUE(removeThinFaces(d.design));
  EXPECT_EQ(d.design->faces, square);
  EXPECT_EQ(square->nextFace, panel);
  EXPECT_EQ(d.design->faceCount, 2);
  EXPECT_EQ(d.folds(), (std::vector<Fold*>{kept}));
  EXPECT_EQ(d.design->foldOrder, kept);
  EXPECT_EQ(d.design->foldCount, 1);
  EXPECT_FALSE(removeThinFaces(d.design));
}

TEST(FoundFaceCleanup, AFaceThinOnlyThroughABendLineSlitStays) {
  // A 20 x 10 panel with a slit of bend lines drawn in and out along its
  // bottom: the slit makes its outline long, cut out it is not thin.
  Design d;
  Item* outline = testkit::path({{0, 0}, {5, 0}});
  (void)engine::appendItemChain(testkit::path({{5, 0}, {5, 250}}, kBendLineType), &outline);
  (void)engine::appendItemChain(testkit::path({{5, 250}, {5, 0}}, kBendLineType), &outline);
  (void)engine::appendItemChain(testkit::path({{5, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}), &outline);
  d.face(outline);
  EXPECT_FALSE(removeThinFaces(d.design));
  EXPECT_NE(d.design->faces, nullptr);
}

TEST(FoundFaceCleanup, BendLineSlitsAreCutOut) {
  // a, q (bend P to X), b, c, r (bend Y to P), e: q and r go, b and c are
  // handed back, a and e close over the gap.
  Item* a = testkit::path({{0, 0}, {1, 0}});
  Item* q = testkit::path({{1, 0}, {1, 5}}, kBendLineType);
  Item* b = testkit::path({{1, 5}, {2, 5}});
  Item* c = testkit::path({{2, 5}, {2, 4}});
  Item* r = testkit::path({{2, 4}, {1, 0}}, kBendLineType);
  Item* e = testkit::path({{1, 0}, {3, 0}});
  Item* list = a;
  for (Item* item : {q, b, c, r, e}) engine::appendItem(&list, item);
  const engine::ItemListPtr cut = cutBendLineSlits(&list);
  ASSERT_EQ(list, a);
  EXPECT_EQ(a->next, e);
  EXPECT_EQ(e->next, nullptr);
  ASSERT_EQ(cut.get(), b);
  EXPECT_EQ(b->next, c);
  EXPECT_EQ(c->next, nullptr);
  engine::freeItemList(&list);

  // Two bend lines straight after each other both go, nothing handed back.
  list = testkit::path({{0, 0}, {4, 0}}, kBendLineType);
  engine::appendItem(&list, testkit::path({{4, 0}, {0, 0}}, kBendLineType));
  EXPECT_EQ(cutBendLineSlits(&list).get(), nullptr);
  EXPECT_EQ(list, nullptr);
}

TEST(FoundFaceCleanup, ARegionTracedTwiceIsOneFaceAndItsFoldGoes) {
  Design d;
  Face* panel = d.face(testkit::rectangle(0, 0, 100, 50));
  // The same region traced from another corner, and the panel beside it.
  Face* again = d.face(testkit::path({{100, 50}, {0, 50}, {0, 0}, {100, 0}, {100, 50}}));
  Face* beside = d.face(testkit::rectangle(100, 0, 200, 50));
  Fold* inner = d.fold(testkit::path({{0, 25}, {100, 25}}, 2), panel, again);
  Fold* hinge = d.fold(testkit::path({{100, 0}, {100, 50}}, 2), again, beside);
  d.design->baseFace = again;

  EXPECT_TRUE(isDupFace(d.design));
  EXPECT_EQ(d.design->faces, panel);
  EXPECT_EQ(panel->nextFace, beside);
  EXPECT_EQ(beside->nextFace, nullptr);
  EXPECT_EQ(d.design->faceCount, 2);
  EXPECT_EQ(d.design->baseFace, panel);
  EXPECT_EQ(hinge->face1, panel);
  EXPECT_EQ(inner->face1, panel);
  EXPECT_EQ(inner->face2, panel);

  // The fold between the two copies now parts nothing.
  EXPECT_EQ(dropSpuriousFolds(d.design), 1);
  EXPECT_EQ(d.folds(), std::vector<Fold*>{hinge});
  EXPECT_EQ(d.design->foldOrder, hinge);
  EXPECT_EQ(d.design->foldCount, 1);
  EXPECT_FALSE(isDupFace(d.design));
}

// A face lying alone inside a larger one is cut out of it (the bottom strip
// 10 x 3 leaves the square its upper 10 x 7); with a second face inside, the
// larger face counts as traced twice and goes, being the longer outline.
TEST(FoundFaceCleanup, AFaceInsideALargerOneIsCutOutOrMakesItADuplicate) {
  {
    Design d;
    Face* square = d.face(testkit::rectangle(0, 0, 10, 10));
    Face* strip = d.face(testkit::rectangle(0, 0, 10, 3));
    EXPECT_FALSE(isDupFace(d.design));
    EXPECT_EQ(d.design->faceCount, 2);
    EXPECT_NEAR(engine::itemListSignedArea(strip->outline), 30.0, testkit::kChainedTolerance);
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(square->outline)), 70.0, testkit::kChainedTolerance);
  }
  {
    Design d;
    Face* square = d.face(testkit::rectangle(0, 0, 10, 10));
    Face* strip = d.face(testkit::rectangle(0, 0, 10, 3));
    Face* small = d.face(testkit::rectangle(2, 5, 4, 7));
    Face* empty = d.face(nullptr);
    Face* beside = d.face(testkit::rectangle(10, 0, 20, 10));
    Fold* hinge = d.fold(testkit::path({{10, 0}, {10, 10}}, 2), square, beside);
    d.design->baseFace = square;
    EXPECT_TRUE(isDupFace(d.design));
    (void)empty;
    EXPECT_EQ(d.design->faces, strip);
    EXPECT_EQ(strip->nextFace, small);
    EXPECT_EQ(small->nextFace, beside);
    EXPECT_EQ(d.design->faceCount, 3);
    EXPECT_EQ(hinge->face1, strip);
    EXPECT_EQ(d.design->baseFace, strip);
  }
}

TEST(FoundFaceCleanup, FoldsMissingAFaceAreSpurious) {
  Design d;
  Face* a = d.face(testkit::rectangle(0, 0, 10, 10));
  Face* b = d.face(testkit::rectangle(10, 0, 20, 10));
  Fold* kept = d.fold(testkit::path({{10, 0}, {10, 10}}, 2), a, b);
  d.fold(testkit::path({{0, 5}, {10, 5}}, 2), a, nullptr);
  d.fold(testkit::path({{15, 0}, {15, 10}}, 2), nullptr, b);
  d.fold(testkit::path({{30, 0}, {30, 10}}, 2), nullptr, nullptr);
  EXPECT_EQ(dropSpuriousFolds(d.design), 3);
  EXPECT_EQ(d.folds(), std::vector<Fold*>{kept});
}

TEST(FoundFaceCleanup, StubFoldsGoByTheirLengthAndTheCreasesBesideThem) {
  const struct {
    const char* what;
    float length;
    bool longerCrease;
    bool stays;
  } cases[] = {{"0.4 long", 0.4f, false, false},
               {"1 long alone", 1.0f, false, true},
               {"1 long on a longer crease", 1.0f, true, false},
               {"2 long on a longer crease", 2.0f, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Design d;
    Item* outline = testkit::rectangle(0, 0, 10, 10);
    if (c.longerCrease) engine::appendItem(&outline, testkit::path({{0, 5}, {3.5f * c.length, 5}}, 2));
    Face* a = d.face(outline);
    Face* b = d.face(testkit::rectangle(0, 10, 10, 20));
    d.fold(testkit::path({{0, 5}, {c.length, 5}}, 2), a, b);
    removeStubFolds(d.design);
    EXPECT_EQ(d.folds().size(), c.stays ? 1u : 0u);
  }
}

TEST(FoundFaceCleanup, CrookedFoldsGoAtTheirLevel) {
  // A zig-zag: 0.65 of its length is more than its span (level 1). A line
  // whose last leg turns away is cut down to the legs in line with it and
  // then spans less (level 2). A crooked fold with a preset angle stays
  // without a workspace.
  const struct {
    int level;
    bool bentGoes;
  } cases[] = {{kPruneCrooked, false}, {kPruneShortened, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Design d;
    Face* a = d.face(testkit::rectangle(0, 0, 10, 10));
    Face* b = d.face(testkit::rectangle(0, 10, 10, 20));
    d.fold(testkit::path({{0, 0}, {1, 5}, {2, 0}, {3, 5}}, 2), a, b);
    Fold* bent = d.fold(testkit::path({{0, 0}, {10, 0}, {10.643f, 0.766f}, {10.122f, 3.72f}}, 2), a, b);
    Fold* preset = d.fold(testkit::path({{0, 0}, {1, 5}, {2, 0}, {3, 5}}, 2), a, b);
    preset->presetAngle = 1.0f;
    pruneFolds(nullptr, d.design, nullptr, c.level);
    const std::vector<Fold*> left = c.bentGoes ? std::vector<Fold*>{preset} : std::vector<Fold*>{bent, preset};
    EXPECT_EQ(d.folds(), left);
    if (!c.bentGoes) {
      // Cut down to its first two legs.
      EXPECT_NEAR(bent->end.x, 10.643f, testkit::kChainedTolerance);
      EXPECT_NEAR(bent->end.y, 0.766f, testkit::kChainedTolerance);
    }
  }
}

TEST(FoundFaceCleanup, TheSmallestLoopsGoTogether) {
  // Areas 1, 1.2, 5 and 9: keeping two frees the first two in one pass.
  engine::Loop* loops = nullptr;
  engine::Loop** slot = &loops;
  for (const float side : {1.0f, 1.0954451f, 2.2360680f, 3.0f}) {
    *slot = engine::newLoop();
    (*slot)->items = testkit::rectangle(0, 0, side, side);
    slot = &(*slot)->next;
  }
  keepLargestLoops(2, &loops);
  ASSERT_NE(loops, nullptr);
  ASSERT_NE(loops->next, nullptr);
  EXPECT_EQ(loops->next->next, nullptr);
  EXPECT_NEAR(engine::itemListLength(loops->items), 4 * 2.2360680f, testkit::kComputedTolerance);
  engine::freeLoopList(&loops);
}

TEST(FoundFaceCleanup, TheSmallestClosedChainsGoWhileManyRemain) {
  // 30 small closed squares and 5 large ones: the small ones go down to the
  // 20 kept, which is more than twice the count asked for.
  engine::Chain* chains = nullptr;
  for (int k = 0; k < 35; ++k) {
    const float side = k < 30 ? 1.0f : 100.0f;
    engine::Chain* chain = engine::newChain();
    chain->items = testkit::rectangle(0, 0, side, side);
    engine::refreshChainBox(chain);
    engine::appendChainList(chain, &chains);
  }
  EXPECT_TRUE(dropSmallestClosedChains(5, &chains));
  int n = 0;
  for (const engine::Chain* c = chains; c; c = c->next) ++n;
  EXPECT_EQ(n, 20);
  engine::freeChainList(chains);
}

TEST(FoundFaceCleanup, AllPointsOnAList) {
  Item* square = testkit::rectangle(0, 0, 10, 10);
  Item* inner = testkit::path({{0, 5}, {10, 5.02f}});
  Item* off = testkit::path({{0, 5}, {5, 5}});
  EXPECT_TRUE(allPointsOnList(nullptr, square));
  EXPECT_TRUE(allPointsOnList(inner, square));   // its start lies on the side
  EXPECT_FALSE(allPointsOnList(square, inner));  // corners far from the line
  EXPECT_TRUE(allPointsOnList(off, inner));
  engine::freeItemList(&square);
  engine::freeItemList(&inner);
  engine::freeItemList(&off);
}

}  // namespace found_face_cleanup_test
}  // namespace
}  // namespace fold
