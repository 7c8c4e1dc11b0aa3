/*
 * Checks the life cycle of engine items: creation by kind, numbering, copying and release. The
 * tests build items through newItem or the typed helpers, compare a copy with its source, and hand
 * both to freeItem, which takes the address of an Item pointer and nulls it. Ownership is the main
 * concern: a copied line shares its bridge set through a reference count, while copied texts and
 * names get strings of their own. The order of releases is therefore part of what some tests
 * check.
 */
#include "engine/base/item.h"

#include <gtest/gtest.h>

#include "engine/base/bridge_set.h"

namespace engine {
namespace {
namespace item_test {

TEST(Item, NewItemDefaultsByKind) {
  for (int32_t kind = 0; kind < kItemKindCount; ++kind) {
    Item* item = nullptr;
    ASSERT_TRUE(newItem(&item, kind));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<int32_t>(item->kind), kind);
    EXPECT_EQ(item->next, nullptr);
    // Line and Bezier start at number 1 and the other kinds at 0.
    bool numberedOne = item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
    EXPECT_EQ(item->number, numberedOne ? 1 : 0) << kind;
    EXPECT_EQ(item->typeCode, 0);
    freeItem(&item);
    EXPECT_EQ(item, nullptr);
  }
  // Kinds 14 and -1 are refused. The pointer starts at a non-null junk address, never
  // dereferenced, so the null check proves that a refusal overwrites it.
  Item* item = reinterpret_cast<Item*>(0x1);
  EXPECT_FALSE(newItem(&item, 14));
  EXPECT_EQ(item, nullptr);
  EXPECT_FALSE(newItem(&item, -1));

  auto* line = newItemOf<LineItem>();
  EXPECT_EQ(line->pointage, 0);
  EXPECT_EQ(line->marker, 0);
  EXPECT_EQ(line->bridgeMode, 0);
  EXPECT_EQ(line->bridges, nullptr);
  // freeItem nulls only the variable it is given, so line still holds the old address afterwards
  // and must not be used.
  Item* base = line;
  freeItem(&base);
  auto* text = newItemOf<TextItem>();
  EXPECT_EQ(text->fileNumber, 0);
  EXPECT_EQ(text->text, nullptr);
  EXPECT_EQ(text->expression, nullptr);
  EXPECT_EQ(text->description, nullptr);
  base = text;
  freeItem(&base);
}

TEST(Item, ItemNumber) {
  Item* end = nullptr;
  newItem(&end, 0);
  end->number = 77;  // END counts as 0 whatever it holds
  EXPECT_EQ(itemNumber(end), 0);
  Item* line = nullptr;
  newItem(&line, 1);
  EXPECT_EQ(itemNumber(line), 1);
  line->number = 2500;
  EXPECT_EQ(itemNumber(line), 2500);
  freeItem(&end);
  freeItem(&line);
}

TEST(Item, CopiedLineSharesBridgeSet) {
  auto* set = new BridgeSet;
  set->bridgeCount = 2;
  // The 1 stands for the source line: the copy raises it to 2 and freeing the copy brings it back.
  set->refCount = 1;
  auto* line = newItemOf<LineItem>();
  line->bridges = set;
  line->bridgeMode = 3;
  line->geometry.length = 10.0f;
  line->next = line;  // the copy's link is null whatever the source's
  Item* copy = copyItem(line);
  line->next = nullptr;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(asLine(copy)->bridges, set);
  EXPECT_EQ(asLine(copy)->bridgeMode, 3);
  EXPECT_EQ(asLine(copy)->geometry.length, 10.0f);
  EXPECT_EQ(set->refCount, 2);
  freeItem(&copy);
  EXPECT_EQ(set->refCount, 1);  // the source's bridges are intact
  EXPECT_EQ(line->bridges->bridgeCount, 2);
  Item* source = line;
  freeItem(&source);  // last reference: the set goes too (ASan checks)
  freeItem(&source);  // a second release through the nulled pointer is harmless
}

TEST(Item, CopiedTextsAndNamesAreDuplicated) {
  auto* text = newItemOf<TextItem>();
  packStdString("HELLO WORLD TEXT", &text->text);
  packStdString("A+B", &text->description);
  Item* copy = copyItem(text);
  auto* t = asText(copy);
  ASSERT_NE(t, nullptr);
  // Different pointers with equal contents show a deep copy; the text is read again after the
  // source is freed to prove it does not depend on it.
  EXPECT_NE(t->text, text->text);
  EXPECT_EQ(stringToStd(t->text), "HELLO WORLD TEXT");
  EXPECT_EQ(t->expression, nullptr);
  EXPECT_NE(t->description, text->description);
  Item* source = text;
  freeItem(&source);
  EXPECT_EQ(stringToStd(t->text), "HELLO WORLD TEXT");
  freeItem(&copy);

  // A text with no strings copies and frees cleanly.
  Item* bare = newItemOf<TextItem>();
  Item* bareCopy = copyItem(bare);
  freeItem(&bare);
  freeItem(&bareCopy);

  for (ItemKind kind : {ItemKind::Image, ItemKind::FileWin}) {
    Item* item = nullptr;
    newItem(&item, static_cast<int32_t>(kind));
    // A reference into the item, valid only until item is freed, so the comparisons come before
    // the release.
    ChainedString& name = kind == ItemKind::Image ? asImage(item)->name : asFileWin(item)->name;
    packStdString("BOX.XRQ", &name);
    Item* dup = copyItem(item);
    ChainedString dupName = kind == ItemKind::Image ? asImage(dup)->name : asFileWin(dup)->name;
    EXPECT_NE(dupName, name);
    EXPECT_EQ(stringToStd(dupName), "BOX.XRQ");
    freeItem(&item);
    freeItem(&dup);
  }
}

TEST(Item, CopyKeepsKindFields) {
  auto* dim = newDimensionItem(ItemKind::Radius);
  dim->value = 12.5f;
  dim->dimensionKind = 7;
  dim->textLength = 3;
  dim->text[0] = 'R';
  Item* copy = copyItem(dim);
  ASSERT_EQ(copy->kind, ItemKind::Radius);
  EXPECT_EQ(asDimension(copy)->value, 12.5f);
  EXPECT_EQ(asDimension(copy)->text[0], 'R');
  Item* end = nullptr;
  newItem(&end, 0);
  Item* endCopy = copyItem(end);
  EXPECT_EQ(endCopy->kind, ItemKind::End);
  EXPECT_EQ(endCopy->number, 0);
  Item* d = dim;
  freeItem(&d);
  freeItem(&copy);
  freeItem(&end);
  freeItem(&endCopy);
}

TEST(Item, SectionItems) {
  SectionItem* plain = newSectionItem();
  EXPECT_EQ(plain->number, 0);
  EXPECT_EQ(plain->typeCode, 0);
  EXPECT_EQ(std::string(plain->name.data(), 10), "          ");
  EXPECT_TRUE(boxIsVoid(plain->box));
  EXPECT_EQ(plain->external, 0);
  EXPECT_EQ(plain->marginMode, 0);
  EXPECT_EQ(plain->margin, 0.0f);
  EXPECT_EQ(plain->partNumber, 0);

  struct Case {
    const char* name;
    const char* stored;
  };
  // Names are stored as exactly ten characters: twelve letters lose the last two, L1 gains eight
  // blanks and a null name becomes ten blanks.
  for (Case c : {Case{"ABCDEFGHIJKL", "ABCDEFGHIJ"}, Case{"L1", "L1        "}, Case{nullptr, "          "}}) {
    SectionItem* s = newNamedSectionItem(c.name, 300);
    EXPECT_EQ(std::string(s->name.data(), 10), c.stored);
    EXPECT_EQ(s->number, 300);
    Item* i = s;
    freeItem(&i);
  }
  Item* i = plain;
  freeItem(&i);
}

// leadWord points into the item itself, so writing 4 through it changes the line's pointage. An
// item of kind 4 has no such word and gives null.
TEST(Item, LeadWord) {
  Item* line = nullptr;
  newItem(&line, 1);
  *leadWord(line) = 4;
  EXPECT_EQ(asLine(line)->pointage, 4);
  Item* arrow = nullptr;
  newItem(&arrow, 4);
  EXPECT_EQ(leadWord(arrow), nullptr);
  freeItem(&line);
  freeItem(&arrow);
}

}  // namespace item_test
}  // namespace
}  // namespace engine
