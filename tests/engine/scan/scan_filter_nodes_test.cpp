// Filter nodes of a scan's stages: the free list they come from and the
// generated items appended to a node.
#include "engine/scan/scan_filter_nodes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace engine {
namespace {
namespace scan_filter_nodes_test {

// A pool of filter nodes and the list of generated items that hangs on a node are driven here
// through taking, filling and releasing. The pool is shared by the whole process: a released node
// goes to a free list and the next request takes it from there. The fixture empties that list
// after each test, since the first test counts free nodes from zero. Items on a node have a life
// of their own and must be freed by whoever releases the node.
class ScanFilterNodeTest : public ::testing::Test {
 protected:
  void TearDown() override { freeScanFilterPool(); }
};

TEST_F(ScanFilterNodeTest, ReleasedNodesComeBackInReverseOrder) {
  ScanFilterNode* list = nullptr;
  // Releasing an empty list is allowed and adds nothing to the pool.
  releaseToFreeList(&list);
  EXPECT_EQ(scanFilterFreeCount(), 0);
  ScanFilterNode *a, *b, *c;
  newScanFilterNode(&a);
  newScanFilterNode(&b);
  newScanFilterNode(&c);
  a->next = b;
  b->next = c;
  // Node a is made dirty so that its second use, as z, shows that taking a node from the pool
  // resets its fields.
  a->selector = 7;
  a->scanLink = a;
  list = a;
  releaseToFreeList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(scanFilterFreeCount(), 3);
  ScanFilterNode *x, *y, *z;
  newScanFilterNode(&x);
  newScanFilterNode(&y);
  newScanFilterNode(&z);
  // The chain was released as a, b, c, each going in front, so c is taken first and a last.
  EXPECT_EQ(x, c);
  EXPECT_EQ(y, b);
  EXPECT_EQ(z, a);
  EXPECT_EQ(z->selector, 0);
  EXPECT_EQ(z->scanLink, nullptr);
  EXPECT_EQ(z->next, nullptr);
  EXPECT_EQ(z->active, 1);
  for (ScanFilterNode* n : {x, y, z}) releaseToFreeList(&n);
}

TEST_F(ScanFilterNodeTest, AppendingBuildsTheGeneratedListAndReleaseKeepsIt) {
  ScanFilterNode* node = nullptr;
  newScanFilterNode(&node);
  // An empty list takes the first item whatever the cursor says.
  Item stray;
  node->generatedCursor = &stray;
  EXPECT_EQ(node->generated, nullptr);
  Item* first = appendEndItem(node);
  ASSERT_NE(node->generated, nullptr);
  EXPECT_EQ(first, node->generated);
  EXPECT_EQ(node->generated->kind, ItemKind::End);
  // The cursor is set on an item really in the list, because a list that is no longer empty is
  // extended from there.
  node->generatedCursor = node->generated;
  LineItem source;
  source.typeCode = 5;
  source.geometry.end = Point2D{3.0f, 4.0f};
  LineItem* line = appendLineItem(node, source);
  EXPECT_EQ(line->typeCode, 5);
  EXPECT_FLOAT_EQ(line->geometry.end.y, 4.0f);
  std::array<char, kSectionNameLength> name{'R', 'U', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  SectionItem* section = appendSectionItem(node, name);
  EXPECT_EQ(section->name, name);
  EXPECT_EQ(section->typeCode, 0);
  // A chain keeps its own links.
  Item* chainA = copyItem(line);
  Item* chainB = copyItem(line);
  chainA->next = chainB;
  appendChainToList(node, ItemListPtr(chainA));
  Item* behind = appendEndItem(node);
  // On a list with items the call returns the item in front of the new END, here the chain's last,
  // while on the empty list above it returned the new item.
  EXPECT_EQ(behind, chainB);
  int count = 0;
  for (Item* i = node->generated; i; i = i->next) ++count;
  // Six are the first END, the line, the section, the two chained copies and the last END.
  EXPECT_EQ(count, 6);
  // The list head is saved first, because releasing clears the node pointer.
  Item* items = node->generated;
  releaseToFreeList(&node);
  // The items were not freed with the node.
  EXPECT_EQ(items->kind, ItemKind::End);
  while (items) {
    Item* next = items->next;
    freeItem(&items);
    items = next;
  }
}

TEST(ScanFilterKeywords, KindsOneToFifteenThenTheEndOfTheTable) {
  const char* expected[] = {"FILl      ", "CC1       ", "CC4       ", "CC5       ", "TOOl      ",
                            "CONG      ", "INSIDE    ", "OUTSIDE   ", "INLOOP    ", "OUTLOOP   ",
                            "ADDLOOP   ", "ACTUAL    ", "BURN      ", "TACK      ", "RESEQ     "};
  std::array<char, kScanFilterKeywordLength> word{};
  for (int16_t kind = 1; kind <= 15; ++kind) {
    scanFilterKeyword(kind, word);
    EXPECT_EQ(std::string(word.data(), word.size()), expected[kind - 1]) << kind;
  }
  for (int16_t kind : {16, 200}) {
    scanFilterKeywordOf(kind, word);
    EXPECT_EQ(std::string(word.data(), word.size()), "**********") << kind;
  }
  // The filler shows whether anything was written.
  word.fill('x');
  for (int16_t kind : {0, -1}) scanFilterKeyword(kind, word);
  EXPECT_EQ(std::string(word.data(), word.size()), "xxxxxxxxxx") << "kinds below 1 leave the text alone";
}

}  // namespace scan_filter_nodes_test
}  // namespace
}  // namespace engine
