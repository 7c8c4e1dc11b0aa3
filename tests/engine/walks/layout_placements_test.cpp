// The placements of a layout part measured by the placed parts' outlines.
#include "engine/walks/layout_placements.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/sections/fill_clip.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/design_outline.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {

using testing::TreeWorkspace;

// Layout part 4 in the container ":O2" with the placements N1P1 (part 1 as
// it is, stored box 0..1 x 0..1) and N2P1 (part 1 mirrored in x and moved
// right by 100).
struct Layout : TreeWorkspace {
  ItemTreeNode* layout = nullptr;
  std::vector<ItemTreeNode*> placements;
  Layout() {
    workspace.mode = 1;
    workspace.partCount = 4;
    ItemTreeNode* container = addSection("O2", 200);
    container->record->sectionClass = kPartsContainerClass;
    ItemTreeNode* p4 = addSection("P4", 100, container);
    layout = addSection("LAYOUT", 200, p4);
    // Maps x to 100 - x and leaves y alone, so the outline's 5..15 becomes 85..95, the range the
    // tests expect for N2P1.
    Transform2D mirrored = identityTransform();
    mirrored.a = -1;
    mirrored.ox = 100;
    placements.push_back(placement("N1P1", 100, identityTransform()));
    placements.push_back(placement("N2P1", 200, mirrored));
  }
  // Needs `layout` to be set already, since the new section goes under it. The section gets one
  // external reference to part 1, numbered 200, which is the number a test later uses to find it.
  ItemTreeNode* placement(const char* name, int16_t n, const Transform2D& t) {
    ItemTreeNode* section = addSection(name, n, layout);
    auto* ref = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = 1;
    ref->placement = t;
    // Both placements store this same small box, which differs from the outline's 5..15 x 0..20,
    // so the numbers show which of the two a result came from.
    ref->box = BoundingBox{0, 1, 0, 1};
    add(ref, section);
    return section;
  }
  // Part 1's cached outline: a counterclockwise 10 x 20 rectangle from (5, 0).
  void cacheOutline() { workspace.parts[1].outline = boxToItemList(BoundingBox{5, 15, 0, 20}); }
};

TEST(LayoutPlacements, WithoutACachedOutlineTheStoredBoxIsListed) {
  Layout l;
  std::vector<PlacementEntry> entries = listPlacements(&l.workspace, 4);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].part, 1);
  EXPECT_FLOAT_EQ(entries[0].box.xmax, l.placements[0]->box.xmax);
  l.cacheOutline();
  entries = listPlacements(&l.workspace, 4);
  EXPECT_FLOAT_EQ(entries[0].box.xmin, 5);
  EXPECT_FLOAT_EQ(entries[0].centre.y, 10);
  EXPECT_FLOAT_EQ(entries[1].box.xmin, 85);  // mirrored: -15 + 100
  EXPECT_FLOAT_EQ(entries[1].box.xmax, 95);
  // Part 3 lies within the part count but has no section in the tree, so its list is empty.
  EXPECT_TRUE(listPlacements(&l.workspace, 3).empty());
}

TEST(LayoutPlacements, PlacedOutlinesKeepTheirDirectionAndSetTheBoxes) {
  Layout l;
  l.cacheOutline();
  std::vector<Item*> outlines;
  std::vector<int> parts;
  // Gives one outline and one part number per placement, in the order of `placements`; the
  // outlines belong to the caller, who frees them below.
  refreshPlacementOutlineBoxes(&l.workspace, l.placements, outlines, &parts);
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(parts, (std::vector<int>{1, 1}));
  for (Item*& outline : outlines) {
    ASSERT_NE(outline, nullptr);
    // The area is 10 x 20. Mirroring alone would turn the sign to -200, so the positive value
    // shows that the mirrored outline's direction was turned back.
    EXPECT_NEAR(itemListSignedArea(outline), 200.0, 1e-3);  // counterclockwise, mirrored or not
    freeItemList(&outline);
  }
  EXPECT_FLOAT_EQ(l.placements[1]->box.xmin, 85);
  // The reference inside the placement gets the new box too, not only the section around it.
  EXPECT_FLOAT_EQ(findSectionNode(l.placements[1], 200)->box.xmax, 95);
  // Two placements of 200 each; the outlines freed above are not needed for this sum.
  EXPECT_NEAR(layoutOutlineArea(&l.workspace, 4), 400.0, 1e-3);
}

TEST(LayoutPlacements, BoxesOfThePlacementsOfOnePartAreRefreshed) {
  Layout l;
  EXPECT_TRUE(refreshPlacementBoxes(&l.workspace, l.placements, 1).empty());  // no shape: nothing changes
  l.cacheOutline();
  // The result holds indices into `placements`, not part numbers: both entries place part 1.
  EXPECT_EQ(refreshPlacementBoxes(&l.workspace, l.placements, 1), (std::vector<int>{0, 1}));
  EXPECT_FLOAT_EQ(l.placements[0]->box.ymax, 20);
  EXPECT_FLOAT_EQ(l.placements[1]->box.xmin, 85);
  // No placement refers to part 2, so nothing is refreshed.
  EXPECT_TRUE(refreshPlacementBoxes(&l.workspace, l.placements, 2).empty());
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace
}  // namespace engine
