// Faces: what freeing a face gives up (its curve record with the entries in
// use, curve parameters, pictures and inner items) and what it leaves to its
// owners (outline and sections shared with copies); faces by number.
#include "fold/model/face.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "fold/model/fold.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace face_test {

using testing::lines;

static_assert(!std::is_copy_constructible_v<CurveEntry> && !std::is_copy_assignable_v<CurveEntry>);
static_assert(std::is_nothrow_move_constructible_v<CurveEntry> && std::is_nothrow_move_assignable_v<CurveEntry>);

TEST(CurveOutlines, HoldTheListAloneThenThroughTheSectionBuiltOverIt) {
  CurveOutline outline;
  outline.reset(engine::ItemListPtr(lines(3)));
  engine::Item* list = outline.list();
  EXPECT_EQ(outline.tree(), nullptr);
  outline.buildTree();
  ASSERT_NE(outline.tree(), nullptr);
  EXPECT_EQ(outline.list(), list);  // the list stays the view of the section's items
  EXPECT_EQ(engine::countItems(outline.list()), 3);
  CurveOutline moved = std::move(outline);
  EXPECT_FALSE(outline);
  EXPECT_EQ(outline.tree(), nullptr);
  EXPECT_EQ(moved.list(), list);
  // A new list frees the section with the items it held; the sanitizers see
  // a double free or a leak here.
  moved.reset(engine::ItemListPtr(lines(2)));
  EXPECT_EQ(moved.tree(), nullptr);
  EXPECT_EQ(engine::countItems(moved.list()), 2);
}

TEST(Faces, AFaceWithoutExtrasGivesUpOnlyItsInnerItems) {
  engine::Item* outline = lines(4);  // shared with copies: not the face's to free
  Face* face = newFace();
  face->outline = outline;
  face->innerItems = lines(3);
  const int64_t inUse = faceFreeList().inUse();
  freeFace(&face);
  EXPECT_EQ(face, nullptr);
  EXPECT_EQ(faceFreeList().inUse(), inUse - 1);
  EXPECT_EQ(engine::countItems(outline), 4);
  engine::freeItemList(&outline);
}

TEST(Faces, FreeingAFaceGivesUpItsCurveRecordParametersAndPictures) {
  Face* face = newFace();
  FaceCurveData* curve = newFaceCurve();
  curve->entryCount = 2;
  curve->entries[0].outline.reset(engine::ItemListPtr(lines(2)));
  curve->entries[0].ribs = reinterpret_cast<Rib*>(newArray<float>(8));
  curve->entries[1].outline.reset(engine::ItemListPtr(lines(3)));
  curve->entries[1].outline.buildTree();
  curve->foldCount = 2;
  curve->folds = newArray<Fold*>(3);
  curve->foldFrames = newArray<engine::Frame3D>(3);
  face->curveData = curve;
  face->curveParams = newBlock<CurveParams>();
  face->printImage = testing::picture();
  face->backPrintImage = testing::picture();
  const int64_t curvesInUse = faceCurveFreeList().inUse();
  freeFace(&face);
  EXPECT_EQ(faceCurveFreeList().inUse(), curvesInUse - 1);
  if (!recordsReallyFreed()) {
    EXPECT_TRUE(faceCurveFreeList().holds(curve));
    EXPECT_EQ(curve->entries[0].outline.list(), nullptr);
    EXPECT_EQ(curve->entries[1].outline.tree(), nullptr);
  }
}

TEST(Faces, FreeingTheCurveAloneKeepsTheFace) {
  Face* face = newFace();
  face->curveData = newFaceCurve();
  face->curveParams = newBlock<CurveParams>();
  freeFaceCurve(face);
  EXPECT_EQ(face->curveData, nullptr);
  EXPECT_NE(face->curveParams, nullptr);
  freeFaceCurve(face);  // nothing left: nothing done
  freeFace(&face);
}

TEST(Faces, AListIsFreedWholeAndFacesAreFoundByNumber) {
  Face* list = nullptr;
  Face* first = testing::appendNewFace(&list);
  testing::appendNewFace(&list);
  Face* third = testing::appendNewFace(&list);
  struct Case {
    int n;
    Face* face;
  } cases[] = {{0, nullptr}, {1, first}, {3, third}, {4, nullptr}, {-2, first}};
  for (const Case& c : cases) EXPECT_EQ(getNthFace(list, c.n), c.face) << c.n;
  EXPECT_EQ(getNthFace(nullptr, 1), nullptr);
  const int64_t inUse = faceFreeList().inUse();
  freeFaceList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(faceFreeList().inUse(), inUse - 3);
}

}  // namespace face_test
}  // namespace
}  // namespace fold
