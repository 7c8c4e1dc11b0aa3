// The base faces of loaded designs chosen from their geometry, or cleared
// where another design of the load restored its saved base frame.
#include "fold/faces/base_face_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace base_face_choice_test {

using engine::Item;
using engine::Point2D;

engine::ItemTreeNode* treeOf(Item* list) {
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&list, 0, &tree);
  return tree;
}

// Designs whose faces own an outline and a face section, and whose own
// section is the box of their faces; all freed here.
struct Designs {
  Designs() = default;
  Designs(const Designs&) = delete;
  Designs& operator=(const Designs&) = delete;
  ~Designs() {
    for (SceneDesign* d = list.get(); d; d = d->nextDesign) {
      for (Face* f = d->faces; f; f = f->nextFace) {
        engine::freeItemList(&f->outline);
        engine::freeItemTree(&f->faceSection);
      }
      engine::freeItemTree(&d->section);
    }
  }
  SceneDesign* add() {
    SceneDesign* d = newDesign3D();
    SceneDesign** slot = &first;
    while (*slot) slot = &(*slot)->nextDesign;
    *slot = d;
    if (!list) list.reset(d);
    return d;
  }
  static Face* face(SceneDesign* d, float x0, float y0, float x1, float y1) {
    Face* f = testing::appendNewFace(&d->faces);
    f->outline = testkit::rectangle(x0, y0, x1, y1, testkit::kMadeLineType);
    f->faceSection = treeOf(testkit::rectangle(x0, y0, x1, y1, testkit::kMadeLineType));
    Item* all = nullptr;
    for (const Face* g = d->faces; g; g = g->nextFace) engine::appendItemChain(engine::copyItemList(g->outline), &all);
    engine::freeItemTree(&d->section);
    d->section = treeOf(all);
    return f;
  }
  SceneDesign* first = nullptr;
  DesignListPtr list;
};

TEST(ChooseBaseFaces, SeveralFacesRestOnTheLargestUnlessAnotherHoldsMarkings) {
  Designs ds;
  SceneDesign* d = ds.add();
  Face* small = Designs::face(d, 0, 0, 10, 10);
  Face* large = Designs::face(d, 10, 0, 30, 10);
  Designs::face(d, 30, 0, 35, 5);
  d->baseFace = small;
  EXPECT_EQ(chooseBaseFaces(0, ds.first), ds.first);
  EXPECT_EQ(d->baseFace, large);

  // An arrow, then a construction line, in a smaller face keeps the choice.
  for (engine::ItemKind kind : {engine::ItemKind::Arrow, engine::ItemKind::Con}) {
    Item* marking = nullptr;
    ASSERT_TRUE(engine::newItem(&marking, static_cast<int32_t>(kind)));
    engine::freeItemTree(&small->faceSection);
    Item* items = testkit::rectangle(0, 0, 10, 10, testkit::kMadeLineType);
    engine::appendItem(&items, marking);
    small->faceSection = treeOf(items);
    d->baseFace = small;
    (void)chooseBaseFaces(0, ds.first);
    EXPECT_EQ(d->baseFace, small);
  }
}

TEST(ChooseBaseFaces, AOneFacePatchAlongALargerDesignLosesItsBaseFace) {
  struct Case {
    const char* name;
    float patch[4];      // the patch's rectangle
    float carton[4];     // the larger design's one face
    bool cleared;
  };
  const Case cases[] = {
      // 50 of 80 on the carton's left, bottom and top lines: more than half.
      {"three sides on the carton", {0, 0, 10, 30}, {0, 0, 40, 30}, true},
      // 15 of 30 on its lines: exactly half is not more.
      {"two sides on the carton", {0, 0, 10, 5}, {0, 0, 40, 30}, false},
      // The carton is only 2.5 times the patch's box.
      {"a carton not three times larger", {0, 0, 10, 30}, {0, 0, 25, 30}, false},
      // Lines coincide but the boxes only touch.
      {"a patch beside the carton", {40, 0, 50, 30}, {0, 0, 40, 30}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Designs ds;
    SceneDesign* carton = ds.add();
    Face* cartonFace = Designs::face(carton, c.carton[0], c.carton[1], c.carton[2], c.carton[3]);
    carton->baseFace = cartonFace;
    SceneDesign* patch = ds.add();
    Face* patchFace = Designs::face(patch, c.patch[0], c.patch[1], c.patch[2], c.patch[3]);
    patch->baseFace = patchFace;
    (void)chooseBaseFaces(0, ds.first);
    EXPECT_EQ(patch->baseFace, c.cleared ? nullptr : patchFace);
    EXPECT_EQ(carton->baseFace, cartonFace);
  }
}

TEST(ChooseBaseFaces, RestoredFramesClearTheDesignsWithoutOne) {
  Designs ds;
  SceneDesign* restored = ds.add();
  SceneDesign* other = ds.add();
  Face* kept = Designs::face(restored, 0, 0, 10, 10);
  Face* small = Designs::face(other, 50, 0, 55, 5);
  Designs::face(other, 55, 0, 80, 10);
  restored->baseFace = kept;
  restored->baseFrameState = 1;
  other->baseFace = small;
  (void)chooseBaseFaces(1, ds.first);
  EXPECT_EQ(restored->baseFace, kept);
  EXPECT_EQ(other->baseFace, nullptr);  // not given the larger face either
}

}  // namespace base_face_choice_test
}  // namespace
}  // namespace fold
