#include "engine/base/item_filter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/filters/item_attributes.h"
#include "engine/filters/range_lists.h"
#include "testkit/filter_probe.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {

using testkit::rangesOf;
using testkit::categoryOrder;

using Ranges = testkit::RangePairs;

// A filter that owns its lists for the length of a test.
struct Filter : testkit::ScopedFilter {
  void add(int32_t category, const char* text) {
    RangeNode* chain = parseRangeList(text, category);
    chain->nextCategory = categories;
    categories = chain;
  }
  void addReal(int32_t category, float low, float high) {
    RangeNode* node = newRangeNode();
    node->category = category;
    node->lowReal = low;
    node->highReal = high;
    node->nextCategory = categories;
    categories = node;
  }
};

struct OwnedItem {
  Item* item;
  explicit OwnedItem(Item* i) : item(i) {}
  ~OwnedItem() { freeItem(&item); }
};

LineItem* straightLine(float length = 10.0f) {
  auto* line = newItemOf<LineItem>();
  line->geometry.start = {0, 0};
  line->geometry.end = {length, 0};
  line->geometry.length = length;
  line->typeCode = 1;
  return line;
}

LineItem* arcItem(float radius) {
  auto* arc = newItemOf<LineItem>();
  arc->geometry.radius = radius;
  arc->geometry.centre = {0, 0};
  arc->geometry.start = {radius, 0};
  arc->geometry.end = {0, radius};
  arc->geometry.sweep = 1.5707964f;
  arc->geometry.length = radius * 1.5707964f;
  return arc;
}

TEST(ItemFilterRanges, ExcludingValuesSplitsAndShrinksRanges) {
  Filter f;
  excludeFilterValue(kCatTypes, 5, &f);
  EXPECT_EQ(rangesOf(f, kCatTypes), (Ranges{{0, 4}, {6, 32767}}));
  excludeFilterValue(kCatTypes, 0, &f);
  excludeFilterValue(kCatTypes, 32767, &f);
  EXPECT_EQ(rangesOf(f, kCatTypes), (Ranges{{1, 4}, {6, 32766}}));
  excludeFilterValue(kCatTypes, 5, &f);  // no range holds it
  EXPECT_EQ(rangesOf(f, kCatTypes), (Ranges{{1, 4}, {6, 32766}}));

  // A first single-value range hands its place to the second range.
  Filter g;
  g.add(kCatClasses, "0..2");
  g.add(kCatTypes, "3,7..9");
  excludeFilterValue(kCatTypes, 3, &g);
  EXPECT_EQ(rangesOf(g, kCatTypes), (Ranges{{7, 9}}));
  EXPECT_EQ(categoryOrder(g), (std::vector<int>{kCatTypes, kCatClasses}));
  // A later single-value range is unlinked.
  g.add(kCatSizes, "1,4,6");
  excludeFilterValue(kCatSizes, 4, &g);
  EXPECT_EQ(rangesOf(g, kCatSizes), (Ranges{{1, 1}, {6, 6}}));
}

TEST(ItemFilterRanges, ExcludingTheOnlyValueLeavesACategoryHoldingNothing) {
  Filter f;
  f.add(kCatClasses, "0..2");
  f.add(kCatTypes, "3");
  const int pooled = rangeNodePoolSize();
  excludeFilterValue(kCatTypes, 3, &f);
  const RangeNode* types = findFilterCategory(&f, kCatTypes);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->nextRange, nullptr);
  EXPECT_EQ(types->nextCategory, findFilterCategory(&f, kCatClasses));
  EXPECT_FALSE(rangeChainHolds(types, 3));
  EXPECT_EQ(rangeNodePoolSize(), pooled);  // nothing went to the pool while linked

  auto* line = straightLine();
  line->typeCode = 3;
  OwnedItem owned(line);
  f.straightLines = 1;
  EXPECT_FALSE(itemPassesFilter(nullptr, &f, line));
  includeFilterValue(kCatTypes, 3, &f);
  EXPECT_TRUE(itemPassesFilter(nullptr, &f, line));
}

TEST(ItemFilterRanges, ExcludingSpansAndIncludingValues) {
  Filter f;
  EXPECT_TRUE(excludeFilterSpan(&f, kCatTypes, 5, 10));
  EXPECT_EQ(rangesOf(f, kCatTypes), (Ranges{{15, 32767}}));  // value < halfWidth: no lower range
  Filter absent;
  EXPECT_TRUE(excludeFilterSpan(&absent, kCatTypes, 10, 10));
  EXPECT_EQ(rangesOf(absent, kCatTypes), (Ranges{{0, 0}, {20, 32767}}));

  Filter g;
  g.add(kCatItems, "0..32767");
  EXPECT_TRUE(excludeFilterSpan(&g, kCatItems, 10, 10));
  EXPECT_EQ(rangesOf(g, kCatItems), (Ranges{{0, 0}, {20, 32767}}));
  EXPECT_TRUE(excludeFilterSpan(&g, kCatItems, 20, 5));
  EXPECT_EQ(rangesOf(g, kCatItems), (Ranges{{0, 0}, {25, 32767}}));
  EXPECT_FALSE(excludeFilterSpan(&g, kCatItems, 10, 1));
  EXPECT_TRUE(excludeFilterSpan(&g, kCatItems, 32767, 3));
  EXPECT_EQ(rangesOf(g, kCatItems), (Ranges{{0, 0}, {25, 32764}}));

  Filter h;
  h.add(kCatClasses, "1");
  h.add(kCatItems, "15");
  EXPECT_TRUE(excludeFilterSpan(&h, kCatItems, 15, 14));
  EXPECT_EQ(categoryOrder(h), (std::vector<int>{kCatClasses}));  // a lone range gives up its place

  Filter none;
  includeFilterValue(kCatTypes, 4, &none);
  EXPECT_EQ(none.categories, nullptr);
  none.add(kCatTypes, "1..2,8");
  setFilterCategoryValue(kCatTypes, 6, &none);
  EXPECT_EQ(rangesOf(none, kCatTypes), (Ranges{{6, 6}}));
  includeFilterValue(kCatTypes, 6, &none);
  includeFilterValue(kCatTypes, 7, &none);
  EXPECT_EQ(rangesOf(none, kCatTypes), (Ranges{{6, 6}, {7, 7}}));
  setFilterCategoryValue(kCatLinType, 9, &none);
  EXPECT_EQ(categoryOrder(none), (std::vector<int>{kCatLinType, kCatTypes}));
}

TEST(ItemFilterCopies, CopiesAndNarrowingKeepCategoriesApart) {
  Filter source;
  source.add(kCatClasses, "0..2,100..");
  source.add(kCatItems, "100..300");
  source.add(kCatLinType, "1");
  source.texts = 0;
  source.level = 3;
  source.partMode = 1;
  Filter copy;
  copyItemFilter(&source, &copy);
  EXPECT_EQ(categoryOrder(copy), categoryOrder(source));
  EXPECT_EQ(rangesOf(copy, kCatClasses), (Ranges{{0, 2}, {100, 32767}}));
  EXPECT_NE(findFilterCategory(&copy, kCatClasses), findFilterCategory(&source, kCatClasses));
  EXPECT_EQ(copy.texts, 0);
  EXPECT_EQ(copy.level, 3);
  EXPECT_EQ(copy.partMode, 1);

  Filter narrow;
  narrow.add(kCatItems, "5");
  narrow.arcs = 0;
  narrowItemFilter(&narrow, &source);
  EXPECT_EQ(narrow.texts, 0);
  EXPECT_EQ(narrow.arcs, 0);
  EXPECT_EQ(rangesOf(narrow, kCatItems), (Ranges{{5, 5}}));  // kept its own
  EXPECT_EQ(categoryOrder(narrow), (std::vector<int>{kCatClasses, kCatLinType, kCatItems}));

  removeFilterCategory(&narrow, kCatLinType);
  EXPECT_EQ(categoryOrder(narrow), (std::vector<int>{kCatClasses, kCatItems}));
  copyFilterCategory(&source, kCatLinType, &narrow);
  copyMissingCategory(&narrow, &source, kCatLinType);
  EXPECT_EQ(categoryOrder(narrow), (std::vector<int>{kCatLinType, kCatClasses, kCatItems}));
}

TEST(ItemFilterKinds, KindFlagsSelectItemKinds) {
  Filter f;
  clearFilterFlags(&f);
  OwnedItem line(straightLine());
  OwnedItem arc(arcItem(5));
  OwnedItem text(newItemOf<TextItem>());
  OwnedItem fileWindow(newItemOf<FileWinItem>());
  OwnedItem section(newSectionItem());
  OwnedItem end(newItemOf<Item>(ItemKind::End));
  EXPECT_TRUE(itemKindPasses(section.item, &f));
  EXPECT_TRUE(itemKindPasses(line.item, nullptr));
  EXPECT_FALSE(itemKindPasses(line.item, &f));
  f.straightLines = 1;
  EXPECT_TRUE(itemKindPasses(line.item, &f));
  EXPECT_FALSE(itemKindPasses(arc.item, &f));
  f.fileWindows = 1;
  EXPECT_FALSE(itemKindPasses(fileWindow.item, &f));
  f.texts = 1;
  EXPECT_TRUE(itemKindPasses(fileWindow.item, &f));
  setAllFilterFlags(&f);
  EXPECT_FALSE(itemPassesFilter(nullptr, &f, end.item));
  EXPECT_TRUE(itemPassesFilter(nullptr, &f, arc.item));

  // Graphics asked for with every kind accepted: only sections pass.
  f.classMode = 1;
  EXPECT_FALSE(itemPassesFilter(nullptr, &f, line.item));
  EXPECT_TRUE(itemPassesFilter(nullptr, &f, section.item));

  initLineFilterFlags(&f);
  EXPECT_TRUE(f.beziers && f.fills && f.strokes && !f.texts && !f.masks);
  initFilterFlags(&f);
  EXPECT_TRUE(f.fills && f.strokes && !f.straightLines);
}

TEST(ItemFilterCategories, CategoriesHoldTheItemsAttributes) {
  OwnedItem line(straightLine(20.004f));
  OwnedItem longer(straightLine(20.006f));
  OwnedItem arc(arcItem(5));
  auto* textItem = newItemOf<TextItem>();
  textItem->placement.angle = 355 * 0.01745329f;
  OwnedItem text(textItem);
  OwnedItem section(newSectionItem());

  Filter lengths;
  lengths.addReal(kCatLengths, 10, 20);
  EXPECT_TRUE(itemPassesFilter(nullptr, &lengths, line.item));
  EXPECT_FALSE(itemPassesFilter(nullptr, &lengths, longer.item));
  EXPECT_FALSE(itemPassesFilter(nullptr, &lengths, text.item));  // every kind: a text has no length
  EXPECT_TRUE(itemPassesFilter(nullptr, &lengths, section.item));
  clearFilterFlags(&lengths);
  lengths.texts = 1;
  EXPECT_TRUE(itemPassesFilter(nullptr, &lengths, text.item));

  Filter radii;
  radii.addReal(kCatRadii, 0, 1000);
  EXPECT_FALSE(itemPassesFilter(nullptr, &radii, line.item));
  EXPECT_TRUE(itemPassesFilter(nullptr, &radii, arc.item));

  Filter orients;
  orients.addReal(kCatOrients, 350 * 0.01745329f, 10 * 0.01745329f);
  EXPECT_TRUE(itemPassesFilter(nullptr, &orients, text.item));
  textItem->placement.angle = 0.0f;
  EXPECT_TRUE(itemPassesFilter(nullptr, &orients, text.item));
  textItem->placement.angle = 3.1415927f;
  EXPECT_FALSE(itemPassesFilter(nullptr, &orients, text.item));

  Filter classes;
  classes.add(kCatClasses, "0..2,100..");
  section.item->typeCode = 50;
  EXPECT_FALSE(itemPassesFilter(nullptr, &classes, section.item));
  EXPECT_TRUE(itemPassesFilter(nullptr, &classes, line.item));  // classes never fail other kinds
  asSection(section.item)->external = 1;
  asSection(section.item)->fileName[0] = 'A';
  EXPECT_TRUE(itemPassesFilter(nullptr, &classes, section.item));

  Filter pointages;
  pointages.addReal(kCatPointages, 1.5f, 1.5f);
  asLine(line.item)->pointage = 255;
  EXPECT_TRUE(itemPassesFilter(nullptr, &pointages, line.item));

  Filter items;
  items.add(kCatItems, "500");
  EXPECT_TRUE(itemPassesFilter(nullptr, &items, line.item));  // numbers are the walk's business
}

TEST(ItemFilterCategories, UserLineTypesMatchThroughTheLineTypeTable) {
  EngineContext* ws = newWorkspace();
  testkit::setLineTypeCount(ws, 2);
  // 41: a rotary cut-and-gap crease cut in a burnt slot of 0.8.
  for (auto [member, value] : {std::pair{"TCODE", 41.0f},
                               {"GENTP", 2.0f},
                               {"CUT", 3.0f},
                               {"GAP", 1.0f},
                               {"LAND", 0.5f},
                               {"ROTARY", 1.0f},
                               {"BURNTP", 1.0f},
                               {"SLOT", 0.8f}})
    testkit::setLineTypeMember(ws, 1, member, value);
  testkit::setLineTypeText(ws, 1, "NAME$", "Rotary perf");
  // 42: a flat slanted perforation, which also counts as generic type 1.
  for (auto [member, value] : {std::pair{"TCODE", 42.0f}, {"GENTP", 3.0f}, {"EPERF", 6.0f}, {"WIDTH", 1.0f}})
    testkit::setLineTypeMember(ws, 2, member, value);

  OwnedItem rotary(straightLine());
  rotary.item->typeCode = 41;
  OwnedItem flat(straightLine());
  flat.item->typeCode = 42;
  asLine(flat.item)->pointage = 2;
  OwnedItem undefined(straightLine());
  undefined.item->typeCode = 43;

  struct Case {
    int32_t category;
    const char* text;
    bool rotaryPasses, flatPasses, undefinedPasses;
  };
  for (const Case& c :
       {Case{kCatGenTypes, "2", true, false, false}, Case{kCatGenTypes, "1", false, true, false},
        Case{kCatFlat, "0", false, true, false}, Case{kCatRotary, "0", true, false, false}}) {
    Filter f;
    f.add(c.category, c.text);
    EXPECT_EQ(itemPassesFilter(ws, &f, rotary.item), c.rotaryPasses) << c.category << " " << c.text;
    EXPECT_EQ(itemPassesFilter(ws, &f, flat.item), c.flatPasses) << c.category << " " << c.text;
    EXPECT_EQ(itemPassesFilter(ws, &f, undefined.item), c.undefinedPasses) << c.category << " " << c.text;
  }
  Filter slot;  // the burnt slot, else 0.3556 a point
  slot.addReal(kCatSlotWidth, 0.8f, 0.8f);
  EXPECT_TRUE(itemPassesFilter(ws, &slot, rotary.item));
  EXPECT_FALSE(itemPassesFilter(ws, &slot, flat.item));
  Filter pointSlot;
  pointSlot.addReal(kCatSlotWidth, 0.71f, 0.71f);
  EXPECT_TRUE(itemPassesFilter(ws, &pointSlot, flat.item));

  Filter generic20;  // without a workspace a user type is generic type 20
  generic20.add(kCatGenTypes, "20");
  EXPECT_TRUE(itemPassesFilter(nullptr, &generic20, undefined.item));
  EXPECT_FALSE(itemPassesFilter(ws, &generic20, undefined.item));
  releaseWorkspace(ws);
  freeWorkspaceRecord(&ws);
}

TEST(ItemFilterCategories, NameListsFollowTheAbbreviationRule) {
  EXPECT_TRUE(wordInNameList("DIE RULEpath", "rule"));
  EXPECT_TRUE(wordInNameList("DIE RULEpath", "RULEPATH"));
  EXPECT_FALSE(wordInNameList("DIE RULEpath", "RUL"));
  EXPECT_FALSE(wordInNameList("DIE", "DIES"));
  EXPECT_TRUE(angleInRange(0.0f, 6.0f, 0.2f));
  EXPECT_FALSE(angleInRange(3.0f, 6.0f, 0.2f));
}

}  // namespace
}  // namespace engine
