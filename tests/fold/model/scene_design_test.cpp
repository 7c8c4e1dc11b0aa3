// Scene designs: the initial values of a new design, the model it shows, the
// print-image texts a copy takes, and freeing lists of designs with what they
// own, in the three modes, copies leaving what they share to their master.
#include "fold/model/scene_design.h"

#include <gtest/gtest.h>

#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace scene_design_test {

using testing::lines;
using testing::text;

// Checks scene designs from creation to release: starting values, the choice of the model to show,
// the copying of print-image texts, and what each mode of `freeDesignList` takes along. Ownership
// runs through all of it. A design whose master is another design shares hole loops and print
// sections with it and must leave them alone, while its texts and its own back print are its to
// release. Record counts taken before and after, and lookups in a section tree, show what has
// gone. Tests that hold a design in a `DesignListPtr` leave its release to that owner.
TEST(SceneDesigns, ANewDesignHasItsInitialValues) {
  DesignListPtr owner(newDesign3D());
  const SceneDesign& d = *owner;
  EXPECT_EQ(d.baseFaceNumber, -1);
  // State word 12 is the only one that does not start at zero.
  for (int i = 0; i < kDesignStateWords; ++i) EXPECT_EQ(d.state[size_t(i)], i == 12 ? 2 : 0) << i;
  // 0xA9E6FE: red 254, green 230, blue 169; shaded at 30 percent, cut.
  EXPECT_EQ(d.outsideMaterial.baseColour, 0xA9E6FEu);
  // Red is the low byte. 30 percent of 254 is 76.2, cut to 76 (0x4C); of 230 it is 69 (0x45); of
  // 169 it is 50.7, cut to 50 (0x32). Rounding would have given 0x33 for blue.
  EXPECT_EQ(d.outsideMaterial.shadedColour, 0x32454Cu);
  EXPECT_EQ(d.outsideMaterial.highlightColour, 0u);  // shininess 0
  EXPECT_EQ(d.outsideMaterial.cyan, 0.0f);
  EXPECT_EQ(d.insideMaterial.baseColour, d.outsideMaterial.baseColour);
  EXPECT_EQ(d.insideMaterial.shadedColour, d.outsideMaterial.shadedColour);
  EXPECT_EQ(d.transparency, 0.0f);
  // Values 0, 4 and 8 are the diagonal of the three axes, so a new design starts unturned, with
  // its origin at zero.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(engine::frameValue(d.frame, i), i == 0 || i == 4 || i == 8 ? 1.0f : 0.0f);
  for (const std::string* t :
       {&d.fluteName, &d.boardDatabaseName, &d.boardName, &d.fileName, &d.workspaceName, &d.attachName})
    EXPECT_TRUE(t->empty());
  EXPECT_EQ(d.faces, nullptr);
  EXPECT_EQ(d.masterDesign, nullptr);
  // A null master counts as being one's own master, so a new design owns what it holds.
  EXPECT_TRUE(isOwnMaster(&d));
  EXPECT_EQ(d.caliper, 0.0f);
  EXPECT_EQ(d.nextDesign, nullptr);
}

TEST(SceneDesigns, TheOverrideModelIsShownFirst) {
  DesignListPtr design(newDesign3D());
  // Only the addresses of these integers are used. The design is freed with both pointers still
  // set, so the test relies on that release leaving the models alone.
  int solid = 0, shown = 0;  // solid models are only compared here
  EXPECT_EQ(getDesignModel(design.get()), nullptr);
  design->solidModel = reinterpret_cast<SolidModel*>(&solid);
  EXPECT_EQ(getDesignModel(design.get()), design->solidModel);
  design->overrideModel = reinterpret_cast<SolidModel*>(&shown);
  EXPECT_EQ(getDesignModel(design.get()), design->overrideModel);
  EXPECT_EQ(getDesignModel(nullptr), nullptr);
}

TEST(SceneDesigns, ACopyTakesOwnTextsOfThePrintImagesInUse) {
  DesignListPtr from(newDesign3D()), to(newDesign3D());
  PrintImageBlock& block = from->printImages;
  block.outside[0].text = text("unused");  // not in use while the count is 0
  // The edge text has no count to switch it on; it is copied even while both image counts are 0.
  block.edge.text = text("EDGE");
  block.oimhValue = 2.5f;
  copyPrintImages(from.get(), to.get());
  EXPECT_EQ(to->printImages.outside[0].text, nullptr);
  // The pointers must differ because each design frees its texts: a shared one would be freed
  // twice.
  EXPECT_NE(to->printImages.edge.text, block.edge.text);
  EXPECT_EQ(engine::stringToStd(to->printImages.edge.text), "EDGE");
  EXPECT_EQ(to->printImages.oimhValue, 2.5f);

  // Two images are now in use, so slot 0, passed over by the first copy, is taken this time.
  block.outsideImageCount = 2;
  block.outside[1].text = text("LID");
  block.insideImageCount = 1;
  block.inside[0].text = text("IN");
  // No count of its own is set for the pairs; the pair is copied while `insideImageCount` is 1.
  block.insidePairs[0].text = text("PAIR");
  block.insidePairs[0].value = 42;
  copyPrintImages(from.get(), to.get());  // the texts the copy held go first
  const PrintImageBlock& copy = to->printImages;
  EXPECT_EQ(engine::stringToStd(copy.outside[0].text), "unused");
  EXPECT_EQ(engine::stringToStd(copy.outside[1].text), "LID");
  EXPECT_EQ(engine::stringToStd(copy.inside[0].text), "IN");
  EXPECT_EQ(engine::stringToStd(copy.insidePairs[0].text), "PAIR");
  EXPECT_EQ(copy.insidePairs[0].value, 42);
  EXPECT_NE(copy.inside[0].text, block.inside[0].text);
  // Each design frees its own texts with itself.
}

// A design holding one of everything it owns.
SceneDesign* fullDesign() {
  // Lists and nested blocks are filled on purpose: a second fold group behind the first, a buffer
  // inside the closure data, items under folds and mates. A release that frees only the outer
  // record leaks the rest.
  SceneDesign* d = newDesign3D();
  d->folds = newFold();
  d->folds->lineItems = lines(1);
  d->hingeFolds = newFold();
  Face* face = testing::appendNewFace(&d->faces);
  face->insideItems = lines(2);
  face->innerItems = lines(2);
  face->holes = testing::loopOfLines();
  face->printImage = testing::picture();
  d->foldGroups = newFoldGroup();
  d->foldGroups->next = newFoldGroup();
  d->closureData = newBlock<ClosureData>();
  d->closureData->buffer = allocateBuffer(32);
  // This block and the next are plain bytes under a cast, so they can be freed but their members
  // mean nothing.
  d->fiveFoldClosure = reinterpret_cast<FiveFoldClosureData*>(allocateBuffer(64));
  d->bagClosure = reinterpret_cast<BagClosureData*>(allocateBuffer(64));
  d->mates = newMate();
  d->mates->items = lines(1);
  d->outlineChains = engine::newChain();
  d->outlineChains->items = lines(1);
  d->outlineLinks = allocateBuffer(16);
  d->extraItems = lines(1);
  d->corrugationImage = testing::picture();
  d->faceImage = testing::picture();
  d->regImage = testing::picture();
  d->printImages.edge.text = text("EDGE");
  d->designText = copyText("design");
  // Too long for the string's inline storage, so it holds heap memory that goes only if the string
  // is properly destroyed with the design.
  d->boardName = "E-flute board with a name longer than a short string keeps inline";
  return d;
}

TEST(SceneDesigns, FreeingAListGivesUpEverythingTheDesignsOwn) {
  // Compared with the counts afterwards, so records still held elsewhere do no harm. Blocks, items
  // and texts are not counted here; only a leak check would notice those.
  const int64_t faces = faceFreeList().inUse(), folds = foldFreeList().inUse();
  const int64_t mates = mateFreeList().inUse(), groups = foldGroupFreeList().inUse();
  SceneDesign* list = fullDesign();
  list->nextDesign = fullDesign();
  freeDesignList(list, kFreeDesignsOnly);
  EXPECT_EQ(faceFreeList().inUse(), faces);
  EXPECT_EQ(foldFreeList().inUse(), folds);
  EXPECT_EQ(mateFreeList().inUse(), mates);
  EXPECT_EQ(foldGroupFreeList().inUse(), groups);
}

TEST(SceneDesigns, ACopyLeavesTheMastersHoleLoopsIntact) {
  SceneDesign* master = newDesign3D();
  // A design that names itself as master is its own master, just like one with none set.
  master->masterDesign = master;
  Face* face = testing::appendNewFace(&master->faces);
  face->holes = testing::loopOfLines();
  SceneDesign* copy = newDesign3D();
  copy->masterDesign = master;
  // The same loop, not a copy of it: two designs now point at it and only the master may release
  // it.
  testing::appendNewFace(&copy->faces)->holes = face->holes;
  EXPECT_FALSE(isOwnMaster(copy));
  freeDesignList(copy, kFreeDesignsOnly);
  ASSERT_NE(face->holes, nullptr);
  // Walks the loop after the copy has gone, which would read released memory if the copy had taken
  // it along.
  EXPECT_EQ(engine::countItems(face->holes->items), 2);
  freeDesignList(master, kFreeDesignsOnly);
}

TEST(SceneDesigns, TheModesReleaseTheFaceSectionsAndTheDesignSection) {
  // The tree is root, then D1 (10), then FACE1 (10), with the outline and print sections below the
  // face. Numbers need to be unique only under one parent, as the two tens show.
  engine::ItemTreeNode* root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* designSection =
      engine::defineSection(engine::newNamedSectionNode(""), "D1", 10, root);
  engine::ItemTreeNode* faceSection =
      engine::defineSection(engine::newNamedSectionNode(""), "FACE1", 10, designSection);
  auto section = [&](const char* name, int16_t number) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, faceSection);
  };
  SceneDesign* master = newDesign3D();
  master->section = designSection;
  Face* face = testing::appendNewFace(&master->faces);
  face->faceSection = faceSection;
  face->outlineSection = section("OUTSIDE", 100);
  face->printSection = section("PRINT", 300);
  face->backPrintSection = section("BACKPRINT", 400);
  SceneDesign* copy = newDesign3D();
  copy->masterDesign = master;
  Face* copied = testing::appendNewFace(&copy->faces);
  copied->faceSection = faceSection;
  // Outline and print sections are shared with the master; of the sections under the face, only
  // the back print numbered 500 belongs to the copy alone.
  copied->outlineSection = face->outlineSection;
  copied->printSection = face->printSection;
  copied->backPrintSection = section("BACKPRINT", 500);

  // The copy gives up its own back print only.
  freeDesignList(copy, kFreeFaceSections);
  for (int16_t number : {100, 300, 400})
    EXPECT_NE(engine::findSectionNode(faceSection, number), nullptr) << number;
  EXPECT_EQ(engine::findSectionNode(faceSection, 500), nullptr);

  // The master, its sections found again by number as the fold model binds
  // them, gives up the sections of its faces; the face section stays, and
  // goes with the design section in mode 1.
  face->outlineSection = engine::findSectionNode(faceSection, 100);
  // The pointers taken before the copy was freed may be stale, since taking 500 out can move a
  // neighbouring section to another node. The number still finds it.
  face->printSection = engine::findSectionNode(faceSection, 300);
  face->backPrintSection = engine::findSectionNode(faceSection, 400);
  // Holds the design section after the master has gone, so that the other mode can be tried on the
  // same tree.
  SceneDesign* again = newDesign3D();
  again->section = designSection;
  master->nextDesign = nullptr;
  freeDesignList(master, kFreeFaceSections);
  for (int16_t number : {100, 300, 400})
    EXPECT_EQ(engine::findSectionNode(faceSection, number), nullptr) << number;
  EXPECT_EQ(engine::findSectionNode(designSection, 10), faceSection);
  freeDesignList(again, kFreeDesignSection);
  // D1 leaves the tree with everything below it, the face section included. The root belongs to no
  // design, so the test frees it.
  EXPECT_EQ(engine::findSectionNode(root, 10), nullptr);
  engine::freeItemTree(&root);
}

// Taking a section out of a tree can move the section beside it to another
// node: every design of the list still gives up its own.
TEST(SceneDesigns, DesignsWhoseSectionsStandSideBySideAllGiveThemUp) {
  engine::ItemTreeNode* root = engine::newNamedSectionNode("");
  SceneDesign* list = nullptr;
  // Points at the link to be filled next, so the first design needs no special case and the list
  // keeps the order of the numbers.
  SceneDesign** slot = &list;
  for (int16_t n = 1; n <= 4; ++n) {
    *slot = newDesign3D();
    const std::string name = "D" + std::to_string(n);
    (*slot)->section =
        engine::defineSection(engine::newNamedSectionNode(""), name.c_str(), int16_t(10 * n), root);
    slot = &(*slot)->nextDesign;
  }
  // Belongs to no design and stands beside the last one's section. It has to survive even if
  // removing 40 moves it to another node.
  engine::defineSection(engine::newNamedSectionNode(""), "OTHER", 50, root);
  // Once section 10 is out, the node that held it may hold 20, so a pointer stored in a later
  // design cannot simply be followed.
  freeDesignList(list, kFreeDesignSection);
  for (int16_t n = 1; n <= 4; ++n) EXPECT_EQ(engine::findSectionNode(root, int16_t(10 * n)), nullptr) << n;
  EXPECT_NE(engine::findSectionNode(root, 50), nullptr);
  engine::freeItemTree(&root);
}

TEST(SceneDesigns, ClosureDataIsFreedWithItsBufferAndCleared) {
  freeClosureData(nullptr);
  DesignListPtr design(newDesign3D());
  freeClosureData(design.get());  // none: nothing done
  design->closureData = newBlock<ClosureData>();
  design->closureData->buffer = allocateBuffer(8);
  // The field is cleared along with the block, because the owner frees the design afterwards and
  // would otherwise release the same block again.
  freeClosureData(design.get());
  EXPECT_EQ(design->closureData, nullptr);
}

TEST(SceneDesigns, FaceLoopsAreReleasedForEveryFace) {
  DesignListPtr design(newDesign3D());
  testing::appendNewFace(&design->faces)->holes = testing::loopOfLines();
  // A face without holes between two that have them: the walk must not end there.
  testing::appendNewFace(&design->faces);
  testing::appendNewFace(&design->faces)->holes = testing::loopOfLines();
  // Only the loops go and the faces stay. Each `holes` is cleared, so that freeing the design
  // later does not release the loops twice.
  releaseFaceLoops(design.get());
  for (Face* face = design->faces; face; face = face->nextFace) EXPECT_EQ(face->holes, nullptr);
}

}  // namespace scene_design_test
}  // namespace
}  // namespace fold
