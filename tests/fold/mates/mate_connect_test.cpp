// Connecting mates between designs: which kinds pair, the own design
// searched first, the far-partner statuses with and without an earlier
// partner (ignored in preview), the pending pick, mate all, and the cluster
// of mates that meet at one point. Faces keep their identity frames, so a
// mate's world anchor is its flat anchor (its face's z shift aside).
#include "fold/mates/mate_connect.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/context/scene_operations.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/closures/closure_services.h"
#include "fold/mates/mate_partners.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"
#include "fold/operations/fold_operations.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene_services.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_connect_test {

using engine::Point2D;

class MateConnect : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, int16_t kind, Point2D anchor, const char* name = "Tab", float chain = 1.0f) {
    Mate* mate = newMate();
    mate->kind = kind;
    mate->design = design;
    mate->face = design->faces;
    mate->anchor = anchor;
    mate->anchor2 = anchor;
    mate->items = engine::makeLine({0.0f, 0.0f}, {chain, 0.0f});
    setMateName(mate, name);
    appendMate(design, mate);
    return mate;
  }
  Mate* partnerOf(Mate* mate, int32_t mode, int32_t* status) {
    engine::Transform2D placement;
    return findPartnerMate(ws(), mate, mode, false, nullptr, &placement, status);
  }
};

TEST_F(MateConnect, OnlyComplementaryKindsOfTheSameNamePair) {
  const struct {
    int16_t kind, other;
    std::string name;
    bool pairs;
  } cases[] = {{1, 3, "Tab", true},  {3, 0, "Tab", true},   {2, 3, "TAB", true},
               {3, 3, "Tab", false}, {1, 2, "Tab", false},  {1, 3, "Slot", false}};
  int round = 0;
  for (const auto& c : cases) {
    // Names of their own keep the mates of earlier rounds out of the search.
    const std::string suffix = std::to_string(++round);
    SceneDesign* a = addDesign();
    SceneDesign* b = addDesign();
    Mate* mate = addMate(a, c.kind, {0.0f, 0.0f}, ("Tab" + suffix).c_str());
    Mate* other = addMate(b, c.other, {0.5f, 0.0f}, (c.name + suffix).c_str());
    engine::Transform2D placement;
    int32_t count = 0;
    float distance = 0.0f;
    EXPECT_EQ(findNearestNamedMate(ws(), mate, false, &placement, &count, &distance), c.pairs ? other : nullptr)
        << c.kind << "/" << c.other << " " << c.name;
    if (c.pairs) EXPECT_NEAR(distance, 0.5f, testkit::kRoundingTolerance);
  }
}

TEST_F(MateConnect, TheOwnDesignIsSearchedFirstHoweverFar) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a, 1, {0.0f, 0.0f});
  Mate* far = addMate(a, 3, {500.0f, 0.0f});
  addMate(b, 3, {0.1f, 0.0f});
  addMate(b, 3, {0.2f, 0.0f});
  engine::Transform2D placement;
  int32_t count = 0;
  float distance = 0.0f;
  EXPECT_EQ(findNearestNamedMate(ws(), mate, false, &placement, &count, &distance), far);
  EXPECT_EQ(count, 1);

  // A connected candidate counts only when allowed.
  far->state = 1;
  EXPECT_NE(findNearestNamedMate(ws(), mate, false, &placement, &count, &distance), far);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(findNearestNamedMate(ws(), mate, true, &placement, &count, &distance), far);
}

TEST_F(MateConnect, FarPartnersAndTheEarlierPartner) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a, 1, {0.0f, 0.0f});
  Mate* nearest = addMate(b, 3, {50.0f, 0.0f});
  addMate(b, 3, {60.0f, 0.0f});
  int32_t status = 0;
  EXPECT_EQ(partnerOf(mate, kMateModeClick, &status), nearest);
  EXPECT_EQ(status, kMatePartnerFar);  // two candidates, beyond 3 mm

  // An earlier partner of the mate's name wins, except in preview.
  Mate* earlier = addMate(b, 3, {70.0f, 0.0f}, "Tab");
  earlier->state = 0;
  mate->partnerSlots[1] = earlier;
  EXPECT_EQ(partnerOf(mate, kMateModeClick, &status), earlier);
  EXPECT_EQ(status, kMateConnected);
  EXPECT_EQ(partnerOf(mate, kMateModePreview, &status), nearest);
  EXPECT_EQ(status, kMatePartnerFar);

  // Of another name it gives way to the nearest, which is then reported as
  // far while an earlier partner exists.
  setMateName(earlier, "Other");
  EXPECT_EQ(partnerOf(mate, kMateModeClick, &status), nearest);
  EXPECT_EQ(status, kMatePartnerFarAgain);
}

TEST_F(MateConnect, APendingPickNamesThePartner) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a, 1, {0.0f, 0.0f});
  addMate(b, 3, {0.1f, 0.0f});
  Mate* picked = addMate(b, 3, {90.0f, 0.0f}, "Else", 2.0f);  // its chain is longer
  PendingMatePick pick;
  pick.firstMate = picked;
  pick.inProgress = 1;
  scene().pendingMatePick = &pick;
  int32_t status = 0;
  EXPECT_EQ(partnerOf(mate, kMateModeClick, &status), nullptr);
  EXPECT_EQ(status, kMateConnected);
  engine::freeItemList(&picked->items);
  picked->items = engine::makeLine({0.0f, 0.0f}, {1.0f, 0.0f});
  EXPECT_EQ(partnerOf(mate, kMateModeClick, &status), picked);
  scene().pendingMatePick = nullptr;
}

TEST_F(MateConnect, MateAllWithoutFreeMatesKeepsNoStep) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  addMate(a, 1, {0.0f, 0.0f})->state = 1;
  addMate(b, 3, {0.0f, 0.0f})->state = 1;
  const int before = testing::countSnapshots(scene().undoSteps);
  EXPECT_EQ(mateAll(ws()), kMateConnected);
  EXPECT_EQ(testing::countSnapshots(scene().undoSteps), before);
}

TEST_F(MateConnect, MateAllThroughTheSeam) {
  testkit::ScopedServices services;
  addFoldServices(services.services);
  services.install();
  EXPECT_NE(mateServices().applyMate, nullptr);
  EXPECT_NE(closureServices().connectMatePair, nullptr);
  SceneDesign* a = addDesign();
  addMate(a, 1, {0.0f, 0.0f})->state = 1;
  EXPECT_EQ(engine::mateAllDesigns(ws(), nullptr), kMateConnected);
  engine::WorkspacePtr bare = engine::makeWorkspace(engine::engineServices());
  EXPECT_EQ(engine::mateAllDesigns(bare.get(), nullptr), engine::kMateFailed);
}

TEST_F(MateConnect, MateAllAcceptsAFarPartner) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a, 1, {0.0f, 0.0f});
  Mate* nearest = addMate(b, 3, {50.0f, 0.0f});
  addMate(b, 3, {60.0f, 0.0f});
  int32_t status = 0;
  Mate* partner = nullptr;
  engine::Transform2D placement;
  EXPECT_EQ(checkMatePartner(ws(), mate, kMateModeClick, nullptr, &partner, &placement), kMatePartnerFar);
  EXPECT_EQ(applyMate(ws(), mate, kMateModeClick, nullptr, nullptr), kMatePartnerFar);
  EXPECT_EQ(mate->state, 0);
  (void)status;
  EXPECT_EQ(applyMate(ws(), mate, kMateModeAll, nullptr, nullptr), kMateConnected);
  EXPECT_EQ(mate->partner, nearest);
  EXPECT_EQ(nearest->partner, mate);
  EXPECT_EQ(mate->state, 1);
  EXPECT_EQ(nearest->state, 1);
  EXPECT_GT(mate->mateNumber, 0);
  EXPECT_EQ(nearest->partnerNumbers[0], mate->mateNumber);
}

TEST_F(MateConnect, RestoredTextsConnectThePairAgain) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  a->sourceDesign = a;  // the ordering walks designs of a source only
  b->sourceDesign = b;
  Mate* tab = addMate(a, 1, {0.0f, 0.0f});
  Mate* slot = addMate(b, 3, {0.5f, 0.0f});
  addMate(b, 3, {40.0f, 0.0f});  // nearer by name alone would not decide
  tab->paramText = copyText("2,1,1,0,0,0 5B6");
  slot->paramText = copyText("2,3,2,0,0,0 6B5");
  EXPECT_EQ(restoreMateConnections(ws(), scene().designs, true), 0);  // marks kept: nothing read
  EXPECT_NE(tab->paramText, nullptr);

  EXPECT_EQ(restoreMateConnections(ws(), scene().designs, false), 1);
  EXPECT_EQ(tab->paramText, nullptr);
  EXPECT_EQ(tab->partner, slot);
  EXPECT_EQ(slot->partner, tab);
  EXPECT_EQ(tab->state, 1);
  EXPECT_EQ(slot->state, 1);
  EXPECT_EQ(tab->restoreMark, 0);
  EXPECT_EQ(slot->restoreMark, 0);
}

TEST_F(MateConnect, TheSavedMateListsMarkTheMatesToConnectAgain) {
  // Without parameter texts the designs' saved lists name the mates that
  // were connected; a design's list is found under the number its folds'
  // keys are stored under ("FOLDA." for 1, "FOLDA.D2." for 2), not under its
  // place in the scene: here the second design was stored first. A design
  // none of whose fold keys is stored reads no list.
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  SceneDesign* unsaved = addDesign();
  a->sourceDesign = a;
  b->sourceDesign = b;
  for (auto [design, key] : {std::pair{a, "(:A,7.00)"}, std::pair{b, "(:B,7.00)"}, std::pair{unsaved, "(:C,7.00)"}})
    design->folds->name = copyText(key);
  Mate* tab = addMate(a, 1, {0.0f, 0.0f});
  Mate* slot = addMate(b, 3, {0.5f, 0.0f});
  Mate* spare = addMate(b, 3, {40.0f, 0.0f});
  Mate* other = addMate(unsaved, 3, {60.0f, 0.0f}, "Other");
  tab->description = copyText("(:A,1.00)");
  slot->description = copyText("(:B,2.00)");
  spare->description = copyText("(:B,3.00)");
  other->description = copyText("(:B,2.00)");
  engine::VariableWorkspace* store = &ws()->variables.store;
  for (const char* group : {"FOLDA.", "FOLDA.D2."})
    (void)engine::defineVariable(store, engine::engineStatus().statusCode, group);
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", 1.0f), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.I1$", "(:B,7.00)"), 1);
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.NFOLDS", 1.0f), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.I1$", "(:A,7.00)"),
            1);
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NMATE", 1.0f), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.MI1$", "(:B,2.00)"),
            1);
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.NMATE", 1.0f), 1);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.MI1$", "(:A,1.00)"),
            1);
  EXPECT_EQ(storedDesignNumber(ws(), a), 2);
  EXPECT_EQ(storedDesignNumber(ws(), b), 1);
  EXPECT_EQ(storedDesignNumber(ws(), unsaved), 0);

  EXPECT_EQ(restoreMateConnections(ws(), scene().designs, true), 0);  // marks kept: listed ones count as connected
  EXPECT_EQ(tab->state, 1);
  EXPECT_EQ(slot->state, 1);
  EXPECT_EQ(spare->state, 0);
  EXPECT_EQ(other->state, 0);
  EXPECT_EQ(tab->partner, nullptr);

  tab->state = slot->state = 0;
  EXPECT_EQ(restoreMateConnections(ws(), scene().designs, false), 1);
  EXPECT_EQ(tab->partner, slot);
  EXPECT_EQ(spare->partner, nullptr);
  EXPECT_EQ(tab->restoreMark, 0);
}

TEST_F(MateConnect, AMultiPartPairTakesItsAnchorsFromItsChains) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a, 6, {0.2f, 0.5f}, "Pin", 2.0f);
  Mate* other = addMate(b, 6, {0.3f, 0.5f}, "Pin", 2.0f);
  for (Mate* m : {mate, other}) {
    m->partCount = 2;
    m->partNumber = 1;
  }
  other->groupNumber = 1;
  int32_t status = 0;
  ASSERT_EQ(partnerOf(mate, kMateModeClick, &status), other);
  for (const Mate* m : {mate, other}) {
    EXPECT_NEAR(m->anchor2.x, 1.0f, 1e-6);  // the middle of the chain's ends
    EXPECT_NEAR(m->anchor2.y, 0.0f, 1e-6);
    EXPECT_NEAR(m->anchor1.x, 0.0f, 1e-6);
    EXPECT_NEAR(m->secondDirection.x, 1.0f, 1e-6);
  }
}

// A click on a mate of several parts whose part count lies beyond the slot
// table is refused as a partner of the wrong shape and connects nothing; a
// pair of two parts connects, and one of twelve is short of partners.
TEST_F(MateConnect, PartCountsAndSlotsBeyondTheTableAreRefused) {
  const struct {
    int16_t parts, ownSlot, partnerSlot;
    int32_t status;
  } cases[] = {{2, 1, 1, kMateConnected}, {12, 6, 6, kPartsTooFew}, {13, 6, 7, kPartsWrongShape}};
  for (const auto& c : cases) {
    SceneDesign* a = addDesign();
    SceneDesign* b = addDesign();
    Mate* mate = addMate(a, 4, {0.2f, 0.5f}, "Pin", 2.0f);
    Mate* other = addMate(b, 6, {0.3f, 0.5f}, "Pin", 2.0f);
    mate->partCount = other->partCount = c.parts;
    mate->partNumber = c.ownSlot;
    other->partNumber = c.partnerSlot;
    mate->ownSideCount = c.ownSlot;
    other->ownSideCount = static_cast<int16_t>(c.parts - mate->ownSideCount);
    other->groupNumber = 1;
    mate->sideFlag = 1;
    other->sideFlag = 2;
    EXPECT_EQ(applyMate(ws(), mate, kMateModeClick, nullptr, nullptr), c.status) << c.parts;
    const bool connected = c.status == kMateConnected;
    EXPECT_EQ(mate->state == 1, connected) << c.parts;
    EXPECT_EQ(other->state == 1, connected) << c.parts;
    if (c.status == kPartsWrongShape)
      for (const Mate* m : {mate, other})
        for (const Mate* slot : m->partnerSlots) EXPECT_TRUE(slot == nullptr || slot == m) << c.parts;
  }
}

TEST_F(MateConnect, AClusterIsSortedAlongTheNormal) {
  Mate* mates[3];
  const float depth[3] = {0.0f, 0.1f, -0.1f};
  for (int i = 0; i < 3; ++i) {
    SceneDesign* d = addDesign();
    d->faces->frame.translation.z = depth[i];
    mates[i] = addMate(d, 4, {0.5f, 0.5f});
    mates[i]->partCount = 3;
    mates[i]->partNumber = 3;
  }
  SceneDesign* aside = addDesign();
  Mate* off = addMate(aside, 4, {0.9f, 0.5f});  // beside the point
  off->partCount = 3;
  std::array<Mate*, kMateClusterRoom> cluster{};
  ASSERT_EQ(collectMateCluster(ws(), mates[0], &cluster), 3);
  // The normal is -z: the mate 0.1 below comes first.
  EXPECT_EQ(cluster[0], mates[1]);
  EXPECT_EQ(cluster[1], mates[0]);
  EXPECT_EQ(cluster[2], mates[2]);

  mates[0]->partNumber = 2;  // the cluster does not fit the part number
  EXPECT_EQ(collectMateCluster(ws(), mates[0], &cluster), 1);
  EXPECT_EQ(cluster[0], mates[0]);
  EXPECT_EQ(cluster[1], nullptr);
}

TEST_F(MateConnect, APickedClusterFillsTheSlotsOfBothSides) {
  // Two mates stacked at one point (own side, two slots) and their partner
  // on a third design: while the tool picks a cluster the stack fills the
  // own side, sorted along the normal, and the partner the other side.
  PendingMatePick pick;
  scene().pendingMatePick = &pick;
  Mate* stacked[2];
  for (int i = 0; i < 2; ++i) {
    SceneDesign* d = addDesign();
    d->faces->frame.translation.z = 0.1f * float(i);
    Mate* m = stacked[i] = addMate(d, 4, {0.5f, 0.5f}, "Hinge");
    m->partCount = 3;
    m->ownSideCount = 2;
    m->partNumber = 2;
  }
  Mate* partner = addMate(addDesign(), 6, {20.0f, 20.0f}, "Hinge");
  partner->partCount = 3;
  partner->ownSideCount = 1;
  partner->partNumber = 1;
  Mate* mate = stacked[0];
  mate->partner = partner;

  EXPECT_EQ(connectMultiPartMate(ws(), nullptr, mate, kMateModeClick, true), kPartsConnected);
  EXPECT_EQ(mate->partnerSlots[0], stacked[1]);  // 0.1 further along -z comes first
  EXPECT_EQ(mate->partnerSlots[1], stacked[0]);
  EXPECT_EQ(mate->partnerSlots[2], partner);
  EXPECT_EQ(partner->partner, stacked[1]);
  EXPECT_EQ(partner->state, 1);

  // A partner of another part count: the wrong shape (the mate is taken as
  // not yet applied, which would answer at once).
  mate->state = 0;
  partner->partCount = 4;
  EXPECT_EQ(connectMultiPartMate(ws(), nullptr, mate, kMateModeClick, true), kPartsWrongShape);
  // Sides that do not add up to the part count.
  partner->partCount = 3;
  partner->ownSideCount = 2;
  mate->partner = partner;
  mate->state = 0;
  EXPECT_EQ(connectMultiPartMate(ws(), nullptr, mate, kMateModeClick, true), kPartsClusterMismatch);
  scene().pendingMatePick = nullptr;
}

TEST_F(MateConnect, AMateWithoutPartnerIsAttachedToANearbyModel) {
  // A mate of kind 1 with no partner mate, and two designs of solid models
  // without mates: one with a vertex 2 from the mate's anchor (within the
  // reach of caliper x 2 + 3), one farther. The nearer one is attached.
  SceneDesign* a = addDesign();
  a->caliper = 0.5f;
  Mate* mate = addMate(a, 1, {0.5f, 0.5f});
  auto model = [&](float x) {
    SceneDesign* d = addDesign();
    d->solidModel = newSceneModel(ws());
    Mesh* mesh = newMesh();
    mesh->vertexCount = 1;
    mesh->vertices = newArray<float>(3);
    mesh->vertices[0] = x;
    mesh->vertices[1] = 0.5f;
    d->solidModel->meshes = mesh;
    return d;
  };
  SceneDesign* far = model(5.0f);
  SceneDesign* near = model(2.5f);
  EXPECT_EQ(applyMate(ws(), mate, kMateModeClick, nullptr, nullptr), kMateConnected);
  EXPECT_EQ(mate->state, kMateAttached);
  EXPECT_EQ(mate->partnerDesign, near);
  EXPECT_EQ(mate->partner, nullptr);

  // Now near is taken; far lies beyond the reach, widened it is not.
  Mate* other = addMate(a, 1, {0.5f, 0.5f});
  EXPECT_EQ(mateFaceFrame(ws(), false, other), 0);
  EXPECT_EQ(mateFaceFrame(ws(), true, other), 1);
  EXPECT_EQ(other->partnerDesign, far);
  // Mates of several parts are never attached.
  Mate* hinge = addMate(a, 4, {0.5f, 0.5f});
  EXPECT_EQ(mateFaceFrame(ws(), true, hinge), 0);
}

}  // namespace mate_connect_test
}  // namespace
}  // namespace fold
