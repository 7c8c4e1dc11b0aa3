// Letting go of the display data of a scene whose designs share it: one
// design and two copies drawn alike share face nodes, meshes, a design node
// and a texture set, and every release frees each record once (the
// really-freeing run of these tests lets the sanitizers see a second free or
// a leak).
#include "fold/model/display_release.h"

#include <gtest/gtest.h>

#include "engine/context/scene3d.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/texture_set.h"
#include "render/release/display_data_release.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace display_release_test {

using testing::SceneFixture;

// Stand-ins for the outline sections: only their addresses are compared.
int sectionTags[4];

// All three designs name the source as their sourceDesign, the source itself included, and that
// link is what lets their faces share display records. The tests work on this one family and
// differ only in the release they call and the design they call it through.
class DisplayRelease : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The counts are read before anything is drawn, so the helpers below report only what a test
    // itself took, whatever the free lists held already.
    nodesBefore = faceDisplayNodeFreeList().inUse();
    meshesBefore = faceTessellationFreeList().inUse();
    designNodesBefore = designDisplayNodeFreeList().inUse();
    source = addDesign(2);
    first = addDesign(2);
    second = addDesign(2);
    for (SceneDesign* d : {source, first, second}) {
      d->sourceDesign = source;
      // The index restarts for each design, so faces at the same position carry the same section
      // address in all three designs, while the two faces of one design carry different ones.
      int i = 0;
      for (Face* f = d->faces; f; f = f->nextFace, ++i)
        f->outlineSection = reinterpret_cast<engine::ItemTreeNode*>(&sectionTags[i]);
    }
  }

  // Every face of every design gets its node; the three designs share one
  // design node (owned by the source) and one texture set with a picture.
  void drawAll() {
    for (SceneDesign* d : {source, first, second})
      for (Face* f = d->faces; f; f = f->nextFace) getFaceDisplayNode(scene().designs, d, f, FaceNodeOptions{});
    // The design node is put together by hand: it is listed under the source, and its count of 3
    // stands for the three displayNode pointers set in the loop below. Changing one without the
    // other would make the last release come too early or not at all.
    DesignDisplayNode* node = newDesignDisplayNode();
    node->sourceDesign = source;
    node->design = source;
    source->displayNodes = node;
    node->referenceCount = 3;
    TextureSet* set = newTextureSet();
    set->firstImage = testing::picture();
    // Together with the picture this gives the set two separate things to free, so a release that
    // handles only one of them shows.
    set->slots[kOutsideSlot].pixels = new uint8_t[12]();
    for (SceneDesign* d : {source, first, second}) {
      d->displayNode = node;
      d->textures = set;
    }
  }

  int64_t nodesInUse() const { return faceDisplayNodeFreeList().inUse() - nodesBefore; }
  int64_t meshesInUse() const { return faceTessellationFreeList().inUse() - meshesBefore; }
  int64_t designNodesInUse() const { return designDisplayNodeFreeList().inUse() - designNodesBefore; }

  // Checks the list heads as well as the pointers in use, since a freed node could still be
  // reachable through displayNodes.
  void expectNothingHeld(const SceneDesign* d) {
    EXPECT_EQ(d->displayNode, nullptr);
    EXPECT_EQ(d->displayNodes, nullptr);
    EXPECT_EQ(d->textures, nullptr);
    for (const Face* f = d->faces; f; f = f->nextFace) {
      EXPECT_EQ(f->displayNode, nullptr);
      EXPECT_EQ(f->displayNodes, nullptr);
      EXPECT_EQ(f->tessellation, nullptr);
    }
  }

  SceneDesign* source = nullptr;
  SceneDesign* first = nullptr;
  SceneDesign* second = nullptr;
  int64_t nodesBefore = 0, meshesBefore = 0, designNodesBefore = 0;
};

TEST_F(DisplayRelease, CopiesShareOneNodePerFaceWithOneReferenceEach) {
  drawAll();
  // Six requests, two faces in each of three designs, end in two nodes and two meshes; each
  // further design only adds a reference.
  EXPECT_EQ(nodesInUse(), 2);
  EXPECT_EQ(meshesInUse(), 2);
  for (SceneDesign* d : {first, second}) EXPECT_EQ(d->faces->displayNode, source->faces->displayNode);
  EXPECT_EQ(source->faces->displayNode->referenceCount, 3);
  freeSceneDisplayData(ws(), true);
}

TEST_F(DisplayRelease, ReleasingTheSceneFreesEveryRecordOnce) {
  drawAll();
  // Goes in through the engine's own scene release instead of the fold functions, so the display
  // data has to be let go on that path too.
  engine::freeScene3D(&workspace->scene3d);
  EXPECT_EQ(nodesInUse(), 0);
  EXPECT_EQ(meshesInUse(), 0);
  EXPECT_EQ(designNodesInUse(), 0);
}

TEST_F(DisplayRelease, FreeingCopiesLeavesOtherDesignsDrawn) {
  drawAll();
  SceneDesign* other = addDesign(2);  // its own source
  for (Face* f = other->faces; f; f = f->nextFace) getFaceDisplayNode(scene().designs, other, f, FaceNodeOptions{});
  // The call names a copy, yet the source and the other copy are cleared as well. Of the four
  // nodes drawn, the two left belong to the unrelated design.
  freeCopiesDisplayData(ws(), first);
  for (SceneDesign* d : {source, first, second}) expectNothingHeld(d);
  EXPECT_EQ(nodesInUse(), 2);
  EXPECT_EQ(meshesInUse(), 2);
  EXPECT_EQ(designNodesInUse(), 0);
  ASSERT_NE(other->faces->displayNode, nullptr);
  EXPECT_EQ(other->faces->displayNode->referenceCount, 1);
  freeSceneDisplayData(ws(), true);
  expectNothingHeld(other);
  EXPECT_EQ(nodesInUse(), 0);
  EXPECT_EQ(meshesInUse(), 0);
}

TEST_F(DisplayRelease, ALeftOverNodeInTheListIsFreedWithTheScene) {
  drawAll();
  // A face that lost its pointer without giving up its reference.
  first->faces->displayNode = nullptr;
  // The node's count is still 3 but only two faces can give a reference back, so counting alone
  // would stop at 1. Reaching 0 takes a pass over the displayNodes list as well.
  freeSceneDisplayData(ws(), false);
  EXPECT_EQ(nodesInUse(), 0);
  EXPECT_EQ(meshesInUse(), 2);  // kept without the mesh flag
  freeSceneDisplayData(ws(), true);
  EXPECT_EQ(meshesInUse(), 0);
}

TEST_F(DisplayRelease, TheLastReferenceFreesTheNode) {
  drawAll();
  Face* a = source->faces;
  FaceDisplayNode* node = a->displayNode;
  // The return value is the node while someone still holds it and null once it is freed. The count
  // goes from 3 to 2 here, to 1 with the source and to 0 with the second copy.
  EXPECT_EQ(releaseFaceDisplayNode(ws(), first, first->faces), node);
  EXPECT_EQ(node->referenceCount, 2);
  EXPECT_EQ(releaseFaceDisplayNode(ws(), source, a), node);
  EXPECT_EQ(a->displayNodes, node);  // still listed while the other copy holds it
  EXPECT_EQ(releaseFaceDisplayNode(ws(), second, second->faces), nullptr);
  EXPECT_EQ(a->displayNodes, nullptr);
  EXPECT_EQ(first->faces->displayNodes, nullptr);  // the copies see the new head
  // The node that remains is that of the second face, which no call has touched.
  EXPECT_EQ(nodesInUse(), 1);
  EXPECT_EQ(releaseFaceDisplayNode(ws(), source, a), nullptr);  // nothing held
  freeSceneDisplayData(ws(), true);
}

TEST_F(DisplayRelease, DroppingASharedNodeClearsEveryCopy) {
  drawAll();
  // Unlike a release, which gives up one reference, a drop takes the node from all three designs
  // at once, whichever of them it is called through.
  dropFaceDisplayNode(ws(), first, first->faces);
  for (SceneDesign* d : {source, first, second}) {
    EXPECT_EQ(d->faces->displayNode, nullptr);
    EXPECT_EQ(d->faces->displayNodes, nullptr);
    EXPECT_NE(d->faces->nextFace->displayNode, nullptr);
  }
  EXPECT_EQ(nodesInUse(), 1);
  freeSceneDisplayData(ws(), true);
}

TEST_F(DisplayRelease, TheDesignNodeIsHandedOnAndFreedWithItsLastHolder) {
  drawAll();
  DesignDisplayNode* node = source->displayNode;
  // The first copy does not own the node, so its leaving changes only who is holding on and
  // node->design stays the source.
  freeDesignDisplayData(ws(), first, false);
  EXPECT_EQ(node->design, source);
  freeDesignDisplayData(ws(), source, false);
  EXPECT_EQ(node->design, second);  // the owner let go: the one still drawing owns it
  // Listing and ownership are separate: the node stays in the source's list although the source no
  // longer draws with it, and leaves the list only when it is freed.
  EXPECT_EQ(source->displayNodes, node);
  EXPECT_EQ(designNodesInUse(), 1);
  freeDesignDisplayData(ws(), second, false);
  EXPECT_EQ(source->displayNodes, nullptr);
  EXPECT_EQ(designNodesInUse(), 0);
  ASSERT_NE(second->textures, nullptr);  // textures only go with their flag
  // The flag empties the set, picture and pixels, but the set itself stays in place and can still
  // be read through second->textures. The pointers are cleared only by the scene release below.
  freeDesignDisplayData(ws(), second, true);
  EXPECT_EQ(second->textures->firstImage, nullptr);
  EXPECT_EQ(second->textures->slots[kOutsideSlot].pixels, nullptr);
  freeSceneDisplayData(ws(), true);
  for (SceneDesign* d : {source, first, second}) EXPECT_EQ(d->textures, nullptr);
}

TEST_F(DisplayRelease, InvalidatingADesignKeepsItsTextures) {
  drawAll();
  invalidateDesignDisplay(ws(), source);
  EXPECT_EQ(source->faces->displayNode, nullptr);
  EXPECT_EQ(source->displayNode, nullptr);
  EXPECT_NE(source->textures, nullptr);
  // Only the source's own references go, so the count drops from 3 to 2 and the copies keep
  // drawing with the same node.
  EXPECT_EQ(first->faces->displayNode->referenceCount, 2);
  freeSceneDisplayData(ws(), true);
}

TEST_F(DisplayRelease, FreeingAMeshClearsItEverywhere) {
  drawAll();
  // A mesh is pointed to by the faces of all three designs and by the shared node. Each of these
  // pointers must be cleared, while the nodes themselves live on without a mesh.
  freeFaceMeshes(ws(), second);
  EXPECT_EQ(meshesInUse(), 0);
  for (SceneDesign* d : {source, first, second})
    for (Face* f = d->faces; f; f = f->nextFace) {
      EXPECT_EQ(f->tessellation, nullptr);
      EXPECT_EQ(f->displayNode->tessellation, nullptr);
    }
  freeSceneDisplayData(ws(), true);
}

TEST_F(DisplayRelease, CopiesFoldedAwayFromTheirNodeLoseIt) {
  struct Case {
    float turn;
    bool kept;
  };
  // The two turns lie on either side of the tolerance: 0.000005 is still taken as the same
  // position, 0.00002 is not.
  for (const Case& c : {Case{0.000005f, true}, Case{0.00002f, false}}) {
    SCOPED_TRACE(c.turn);
    drawAll();
    Fold* fold = foldAt(first, 1);
    fold->angle += c.turn;
    EXPECT_EQ(releaseStaleCopyNodes(ws(), scene().designs, source), c.kept ? 0 : 2);
    EXPECT_EQ(first->faces->displayNode != nullptr, c.kept);
    EXPECT_EQ(first->faces->recompute, c.kept ? 0 : 1);
    EXPECT_NE(second->faces->displayNode, nullptr);
    EXPECT_EQ(source->faces->displayNode->referenceCount, c.kept ? 3 : 2);
    // Both cases run on the same designs, so the angle and the recompute flags are put back first;
    // otherwise the next case would start from a copy already turned.
    fold->angle = kFlatFoldAngle;
    first->faces->recompute = first->faces->nextFace->recompute = 0;
    freeSceneDisplayData(ws(), true);
    EXPECT_EQ(nodesInUse(), 0);
  }
}

TEST(CurveParams, EqualWithinTheirTolerances) {
  const CurveParams base{1, 2, 3, 4, 5};
  struct Case {
    CurveParams other;
    bool equal;
  };
  // The fields do not share one tolerance: a difference of 0.004 passes in the first, while
  // 0.00002 already fails in the third.
  for (const Case& c : {Case{{1.004f, 2, 3, 4, 5}, true}, Case{{1, 2.006f, 3, 4, 5}, false},
                        Case{{1, 2, 3.00002f, 4, 5}, false}, Case{{1, 2, 3, 4.000005f, 5}, true},
                        Case{{1, 2, 3, 4, 5.0001f}, false}}) {
    EXPECT_EQ(curveParamsEqual(&base, &c.other), c.equal) << c.other.part1End << " " << c.other.part3Angle;
  }
  // Two missing records count as equal, a missing one against a present one does not.
  EXPECT_TRUE(curveParamsEqual(nullptr, nullptr));
  EXPECT_FALSE(curveParamsEqual(&base, nullptr));
}

TEST_F(DisplayRelease, SwitchingCurvedDisplayOffFreesEveryCurvedNode) {
  for (SceneDesign* d : {source, first, second}) {
    // Only the first face of each design is curved, so the second face shows what the switch must
    // leave alone.
    d->faces->curved = 1;
    ensureCurveParams(d->faces);
  }
  // Set before drawing, so that switching off has a real change to make.
  scene().curvedFaceDisplay = 1;
  drawAll();
  scene().hardwareItems = newHardwareItem();
  setCurvedFaceDisplay(ws(), false);
  EXPECT_EQ(scene().curvedFaceDisplay, 0);
  EXPECT_EQ(scene().hardwareItems, nullptr);
  for (SceneDesign* d : {source, first, second}) {
    EXPECT_EQ(d->faces->displayNode, nullptr);
    EXPECT_NE(d->faces->nextFace->displayNode, nullptr);
  }
  EXPECT_EQ(nodesInUse(), 1);
  // The switch draws the curved faces again by itself, with no request from the test: one new node
  // brings the count from 1 to 2, and all three designs refer to it.
  setCurvedFaceDisplay(ws(), true);  // made again, once for the three
  EXPECT_EQ(nodesInUse(), 2);
  EXPECT_EQ(source->faces->displayNode->referenceCount, 3);
  EXPECT_EQ(source->faces->displayNode->highlightMode, 2);
  freeSceneDisplayData(ws(), true);
}

}  // namespace display_release_test
}  // namespace
}  // namespace fold
