// Colour groups found from a node upwards: the class gives the colour, the
// fill mode whether a group is filled.
#include "engine/sections/colour_sections.h"

#include <gtest/gtest.h>

#include "engine/sections/section_tree.h"

namespace engine {
namespace {
namespace colour_sections_test {

struct Chain {
  ItemTreeNode* outer = nullptr;
  ItemTreeNode* inner = nullptr;
  ItemTreeNode* leaf = nullptr;
};

// An outer section of the given class and fill mode holding an inner
// section of class 500, which holds a leaf.
Chain makeChain(int16_t outerClass, int16_t fillMode) {
  Chain c;
  c.outer = newItemNode();
  c.outer->kind = kSectionNode;
  c.outer->record = newSectionRecord();
  c.outer->record->sectionClass = outerClass;
  c.outer->record->marginMode = fillMode;
  c.inner = newItemNode();
  c.inner->kind = kSectionNode;
  c.inner->record = newSectionRecord();
  c.inner->record->sectionClass = 500;
  c.inner->record->parentSection = c.outer;
  c.inner->parent = c.outer;
  c.outer->first = c.inner;
  c.leaf = newItemNode();
  c.leaf->parent = c.inner;
  c.inner->first = c.leaf;
  return c;
}

TEST(ColourSections, NearestColouredClassAboveTheNode) {
  struct Case {
    int16_t outerClass;
    int16_t fillMode;
    int mode;
    bool found;
    int16_t colour;
    bool strokeOnly;
  };
  const Case cases[] = {
      {1005, 10, 0, true, 5, false}, {1005, 10, 3, true, 5, false}, {1005, 1, 0, true, 5, true},
      {1005, 1, 3, false, 0, false}, {1000, 10, 0, false, 0, false}, {950, 10, 0, false, 0, false},
      {2005, 10, 0, false, 0, false},
  };
  for (const Case& k : cases) {
    Chain c = makeChain(k.outerClass, k.fillMode);
    const ColourSection found = enclosingColourSection(c.leaf, k.mode);
    EXPECT_EQ(found.section == c.outer, k.found) << k.outerClass << " mode " << k.mode;
    EXPECT_EQ(found.colour, k.colour);
    if (k.found) {
      EXPECT_EQ(found.strokeOnly, k.strokeOnly);
    }
    freeItemTree(&c.outer);
  }
  EXPECT_EQ(enclosingColourSection(nullptr, 0).section, nullptr);
}

}  // namespace colour_sections_test
}  // namespace
}  // namespace engine
