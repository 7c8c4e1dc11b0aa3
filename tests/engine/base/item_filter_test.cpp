/*
 * Checks the filters that decide which drawing items an operation accepts. A filter joins flags
 * for item kinds with a list of categories, each a chain of allowed ranges; an item has to pass
 * both. The first tests edit, copy and merge these chains and compare the ranges and the category
 * order, since most helpers insert at the front. The later ones run real items through the filter,
 * with a workspace where a user line type has to be looked up. A category absent from the list
 * restricts nothing, whereas one present but empty lets no value through.
 */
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
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_filter_test {

using testkit::rangesOf;
using testkit::categoryOrder;

using Ranges = testkit::RangePairs;

// The ranges of the text (or one real range) as a category in front of the
// filter's first list.
void addRanges(ItemFilter* f, int32_t category, const char* text) {
  // nextRange links the ranges within a category and nextCategory links the categories, so only
  // the head of the chain is attached. The category added last comes first, which the order checks
  // below rely on. The text must hold at least one range, as the head is used unchecked.
  RangeNode* chain = parseRangeList(text, category);
  chain->nextCategory = f->categories;
  f->categories = chain;
}
void addRealRange(ItemFilter* f, int32_t category, float low, float high) {
  // Real categories use lowReal and highReal, so the bounds do not pass through the integer range
  // parser.
  RangeNode* node = newRangeNode();
  node->category = category;
  node->lowReal = low;
  node->highReal = high;
  node->nextCategory = f->categories;
  f->categories = node;
}


// Returns a bare pointer that the caller has to own; the tests wrap it in an ItemPtr.
LineItem* straightLine(float length = 10.0f) {
  return testkit::line({0, 0}, {length, 0});
}

TEST(ItemFilterRanges, ExcludingValuesSplitsAndShrinksRanges) {
  ItemFilterPtr f = newItemFilter();
  // The filter has no types category yet, so the exclusion starts from the full range 0..32767 and
  // splits it at 5. Values at the end of a range only shorten it: removing 0 turns 0..4 into 1..4.
  excludeFilterValue(kCatTypes, 5, f.get());
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{0, 4}, {6, 32767}}));
  excludeFilterValue(kCatTypes, 0, f.get());
  excludeFilterValue(kCatTypes, 32767, f.get());
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{1, 4}, {6, 32766}}));
  excludeFilterValue(kCatTypes, 5, f.get());  // no range holds it
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{1, 4}, {6, 32766}}));

  // A first single-value range hands its place to the second range.
  ItemFilterPtr g = newItemFilter();
  addRanges(g.get(), kCatClasses, "0..2");
  addRanges(g.get(), kCatTypes, "3,7..9");
  // The node for 3 heads its category and carries the link to the classes. Dropping it must leave
  // 7..9 as the head, in the same place in the category list, or the classes would be lost.
  excludeFilterValue(kCatTypes, 3, g.get());
  EXPECT_EQ(rangesOf(*g, kCatTypes), (Ranges{{7, 9}}));
  EXPECT_EQ(categoryOrder(*g), (std::vector<int>{kCatTypes, kCatClasses}));
  // A later single-value range is unlinked.
  addRanges(g.get(), kCatSizes, "1,4,6");
  excludeFilterValue(kCatSizes, 4, g.get());
  EXPECT_EQ(rangesOf(*g, kCatSizes), (Ranges{{1, 1}, {6, 6}}));
}

// Removing the category with its last value would lift the restriction, so that every type passed.
// Instead one node stays linked and holds no value.
TEST(ItemFilterRanges, ExcludingTheOnlyValueLeavesACategoryHoldingNothing) {
  ItemFilterPtr f = newItemFilter();
  addRanges(f.get(), kCatClasses, "0..2");
  addRanges(f.get(), kCatTypes, "3");
  const int pooled = rangeNodePoolSize();
  excludeFilterValue(kCatTypes, 3, f.get());
  const RangeNode* types = findFilterCategory(f.get(), kCatTypes);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->nextRange, nullptr);
  EXPECT_EQ(types->nextCategory, findFilterCategory(f.get(), kCatClasses));
  EXPECT_FALSE(rangeChainHolds(types, 3));
  EXPECT_EQ(rangeNodePoolSize(), pooled);  // nothing went to the pool while linked

  auto* line = straightLine();
  line->typeCode = 3;
  ItemPtr owned(line);
  f->straightLines = 1;
  EXPECT_FALSE(itemPassesFilter(nullptr, f.get(), line));
  // Including a value fills the empty category again, so the line rejected just before now passes.
  includeFilterValue(kCatTypes, 3, f.get());
  EXPECT_TRUE(itemPassesFilter(nullptr, f.get(), line));
}

TEST(ItemFilterRanges, ExcludingSpansAndIncludingValues) {
  ItemFilterPtr f = newItemFilter();
  // The third argument is the centre and the fourth the half width, and both end points stay
  // allowed. Centre 10 with half width 10 keeps 0..0 and 20 upwards; centre 5 with half width 10
  // would start below 0, so only 15 upwards remains.
  EXPECT_TRUE(excludeFilterSpan(f.get(), kCatTypes, 5, 10));
  EXPECT_EQ(rangesOf(*f, kCatTypes), (Ranges{{15, 32767}}));  // value < halfWidth: no lower range
  ItemFilterPtr absent = newItemFilter();
  EXPECT_TRUE(excludeFilterSpan(absent.get(), kCatTypes, 10, 10));
  EXPECT_EQ(rangesOf(*absent, kCatTypes), (Ranges{{0, 0}, {20, 32767}}));

  ItemFilterPtr g = newItemFilter();
  addRanges(g.get(), kCatItems, "0..32767");
  EXPECT_TRUE(excludeFilterSpan(g.get(), kCatItems, 10, 10));
  EXPECT_EQ(rangesOf(*g, kCatItems), (Ranges{{0, 0}, {20, 32767}}));
  // The range holding 20 starts there, so nothing is left below the centre and its start moves to
  // 25. The separate range 0..0 is untouched.
  EXPECT_TRUE(excludeFilterSpan(g.get(), kCatItems, 20, 5));
  EXPECT_EQ(rangesOf(*g, kCatItems), (Ranges{{0, 0}, {25, 32767}}));
  // No range holds 10 any more, so the call reports false and changes nothing.
  EXPECT_FALSE(excludeFilterSpan(g.get(), kCatItems, 10, 1));
  // At the upper limit only the lower part survives, ending at 32767 - 3 = 32764.
  EXPECT_TRUE(excludeFilterSpan(g.get(), kCatItems, 32767, 3));
  EXPECT_EQ(rangesOf(*g, kCatItems), (Ranges{{0, 0}, {25, 32764}}));

  ItemFilterPtr h = newItemFilter();
  addRanges(h.get(), kCatClasses, "1");
  addRanges(h.get(), kCatItems, "15");
  // Neither 1 nor 29 lies in 15..15, so nothing remains and the whole category goes. This differs
  // from excludeFilterValue, which keeps an empty one.
  EXPECT_TRUE(excludeFilterSpan(h.get(), kCatItems, 15, 14));
  EXPECT_EQ(categoryOrder(*h), (std::vector<int>{kCatClasses}));  // a lone range gives up its place

  ItemFilterPtr none = newItemFilter();
  // An absent category already admits everything; creating one for 4 would narrow the filter, so
  // the call leaves the list empty.
  includeFilterValue(kCatTypes, 4, none.get());
  EXPECT_EQ(none->categories, nullptr);
  addRanges(none.get(), kCatTypes, "1..2,8");
  // Setting replaces all ranges of the category with the single value, or adds the category in
  // front when it is absent, as for the line type below.
  setFilterCategoryValue(kCatTypes, 6, none.get());
  EXPECT_EQ(rangesOf(*none, kCatTypes), (Ranges{{6, 6}}));
  includeFilterValue(kCatTypes, 6, none.get());
  // The 6 already held is not added twice, and 7 gets a range of its own instead of being merged
  // into 6..7.
  includeFilterValue(kCatTypes, 7, none.get());
  EXPECT_EQ(rangesOf(*none, kCatTypes), (Ranges{{6, 6}, {7, 7}}));
  setFilterCategoryValue(kCatLinType, 9, none.get());
  EXPECT_EQ(categoryOrder(*none), (std::vector<int>{kCatLinType, kCatTypes}));
}

TEST(ItemFilterCopies, CopiesAndNarrowingKeepCategoriesApart) {
  ItemFilterPtr source = newItemFilter();
  addRanges(source.get(), kCatClasses, "0..2,100..");
  addRanges(source.get(), kCatItems, "100..300");
  addRanges(source.get(), kCatLinType, "1");
  source->texts = 0;
  source->level = 3;
  source->partMode = 1;
  ItemFilterPtr copy = newItemFilter();
  copyItemFilter(source.get(), copy.get());
  EXPECT_EQ(categoryOrder(*copy), categoryOrder(*source));
  EXPECT_EQ(rangesOf(*copy, kCatClasses), (Ranges{{0, 2}, {100, 32767}}));
  // The copy has nodes of its own, so editing one filter's ranges cannot change the other's.
  EXPECT_NE(findFilterCategory(copy.get(), kCatClasses), findFilterCategory(source.get(), kCatClasses));
  EXPECT_EQ(copy->texts, 0);
  EXPECT_EQ(copy->level, 3);
  EXPECT_EQ(copy->partMode, 1);

  ItemFilterPtr narrow = newItemFilter();
  addRanges(narrow.get(), kCatItems, "5");
  narrow->arcs = 0;
  // Narrowing clears the kind flags that are clear in the source and keeps those already clear. It
  // copies only missing categories: the line type goes in front of the items, then the classes in
  // front of both.
  narrowItemFilter(narrow.get(), source.get());
  EXPECT_EQ(narrow->texts, 0);
  EXPECT_EQ(narrow->arcs, 0);
  EXPECT_EQ(rangesOf(*narrow, kCatItems), (Ranges{{5, 5}}));  // kept its own
  EXPECT_EQ(categoryOrder(*narrow), (std::vector<int>{kCatClasses, kCatLinType, kCatItems}));

  removeFilterCategory(narrow.get(), kCatLinType);
  EXPECT_EQ(categoryOrder(*narrow), (std::vector<int>{kCatClasses, kCatItems}));
  copyFilterCategory(source.get(), kCatLinType, narrow.get());
  // The line type was copied back just before, so this call finds it and adds no second one.
  copyMissingCategory(narrow.get(), source.get(), kCatLinType);
  EXPECT_EQ(categoryOrder(*narrow), (std::vector<int>{kCatLinType, kCatClasses, kCatItems}));
}

TEST(ItemFilterKinds, KindFlagsSelectItemKinds) {
  ItemFilterPtr f = newItemFilter();
  clearFilterFlags(f.get());
  ItemPtr line(straightLine());
  ItemPtr arc(testkit::arcWithEnds({0, 0}, 5, {5, 0}, {0, 5}, 1.5707964f, 0));
  ItemPtr text(newItemOf<TextItem>());
  ItemPtr fileWindow(newItemOf<FileWinItem>());
  ItemPtr section(newSectionItem());
  ItemPtr end(newItemOf<Item>(ItemKind::End));
  // Sections pass even with every kind flag clear, and a null filter accepts the line.
  EXPECT_TRUE(itemKindPasses(section.get(), f.get()));
  EXPECT_TRUE(itemKindPasses(line.get(), nullptr));
  EXPECT_FALSE(itemKindPasses(line.get(), f.get()));
  f->straightLines = 1;
  EXPECT_TRUE(itemKindPasses(line.get(), f.get()));
  EXPECT_FALSE(itemKindPasses(arc.get(), f.get()));
  // A file window needs the texts flag as well as its own, so this flag alone is not enough.
  f->fileWindows = 1;
  EXPECT_FALSE(itemKindPasses(fileWindow.get(), f.get()));
  f->texts = 1;
  EXPECT_TRUE(itemKindPasses(fileWindow.get(), f.get()));
  setAllFilterFlags(f.get());
  // An End item is refused even when all flags are set.
  EXPECT_FALSE(itemPassesFilter(nullptr, f.get(), end.get()));
  EXPECT_TRUE(itemPassesFilter(nullptr, f.get(), arc.get()));

  // Graphics asked for with every kind accepted: only sections pass.
  f->classMode = 1;
  EXPECT_FALSE(itemPassesFilter(nullptr, f.get(), line.get()));
  EXPECT_TRUE(itemPassesFilter(nullptr, f.get(), section.get()));

  initLineFilterFlags(f.get());
  EXPECT_TRUE(f->beziers && f->fills && f->strokes && !f->texts && !f->masks);
  initFilterFlags(f.get());
  EXPECT_TRUE(f->fills && f->strokes && !f->straightLines);
}

TEST(ItemFilterCategories, CategoriesHoldTheItemsAttributes) {
  // The two lengths lie on either side of the tolerance at the limit 20: 20.004 still counts as
  // inside 10..20, while 20.006 does not.
  ItemPtr line(straightLine(20.004f));
  ItemPtr longer(straightLine(20.006f));
  ItemPtr arc(testkit::arcWithEnds({0, 0}, 5, {5, 0}, {0, 5}, 1.5707964f, 0));
  auto* textItem = newItemOf<TextItem>();
  textItem->placement.angle = 355 * 0.01745329f;
  ItemPtr text(textItem);
  ItemPtr section(newSectionItem());

  ItemFilterPtr lengths = newItemFilter();
  addRealRange(lengths.get(), kCatLengths, 10, 20);
  EXPECT_TRUE(itemPassesFilter(nullptr, lengths.get(), line.get()));
  EXPECT_FALSE(itemPassesFilter(nullptr, lengths.get(), longer.get()));
  EXPECT_FALSE(itemPassesFilter(nullptr, lengths.get(), text.get()));  // every kind: a text has no length
  EXPECT_TRUE(itemPassesFilter(nullptr, lengths.get(), section.get()));
  // With texts as the only kind asked for, the length category no longer rejects a text, although
  // it did when every kind was accepted.
  clearFilterFlags(lengths.get());
  lengths->texts = 1;
  EXPECT_TRUE(itemPassesFilter(nullptr, lengths.get(), text.get()));

  ItemFilterPtr radii = newItemFilter();
  addRealRange(radii.get(), kCatRadii, 0, 1000);
  EXPECT_FALSE(itemPassesFilter(nullptr, radii.get(), line.get()));
  EXPECT_TRUE(itemPassesFilter(nullptr, radii.get(), arc.get()));

  ItemFilterPtr orients = newItemFilter();
  // The low bound is above the high one, so the range runs from 350 degrees through 0 to 10. It
  // holds 355 and 0 but not 180.
  addRealRange(orients.get(), kCatOrients, 350 * 0.01745329f, 10 * 0.01745329f);
  EXPECT_TRUE(itemPassesFilter(nullptr, orients.get(), text.get()));
  textItem->placement.angle = 0.0f;
  EXPECT_TRUE(itemPassesFilter(nullptr, orients.get(), text.get()));
  textItem->placement.angle = 3.1415927f;
  EXPECT_FALSE(itemPassesFilter(nullptr, orients.get(), text.get()));

  ItemFilterPtr classes = newItemFilter();
  addRanges(classes.get(), kCatClasses, "0..2,100..");
  // Class 50 falls in the gap between 0..2 and 100 upwards, so the section fails until it is made
  // external with a file name; its class stays 50.
  section->typeCode = 50;
  EXPECT_FALSE(itemPassesFilter(nullptr, classes.get(), section.get()));
  EXPECT_TRUE(itemPassesFilter(nullptr, classes.get(), line.get()));  // classes never fail other kinds
  asSection(section.get())->external = 1;
  asSection(section.get())->fileName[0] = 'A';
  EXPECT_TRUE(itemPassesFilter(nullptr, classes.get(), section.get()));

  ItemFilterPtr pointages = newItemFilter();
  addRealRange(pointages.get(), kCatPointages, 1.5f, 1.5f);
  // A stored pointage of 255 is matched as 1.5, not by its number.
  asLine(line.get())->pointage = 255;
  EXPECT_TRUE(itemPassesFilter(nullptr, pointages.get(), line.get()));

  ItemFilterPtr items = newItemFilter();
  addRanges(items.get(), kCatItems, "500");
  EXPECT_TRUE(itemPassesFilter(nullptr, items.get(), line.get()));  // numbers are the walk's business
}

TEST(ItemFilterCategories, UserLineTypesMatchThroughTheLineTypeTable) {
  EngineContext* ws = newWorkspace(engine::engineServices());
  // Entries count from 1 and are found by their TCODE, not their position, so entry 1 defines type
  // 41 and entry 2 type 42. Type 43 is left undefined on purpose.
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

  ItemPtr rotary(straightLine());
  rotary->typeCode = 41;
  ItemPtr flat(straightLine());
  flat->typeCode = 42;
  asLine(flat.get())->pointage = 2;
  ItemPtr undefined(straightLine());
  undefined->typeCode = 43;

  struct Case {
    int32_t category;
    const char* text;
    bool rotaryPasses, flatPasses, undefinedPasses;
  };
  // Each category is satisfied by just one of the two defined types. The undefined type fails all
  // four, because its code leads to no table entry.
  for (const Case& c :
       {Case{kCatGenTypes, "2", true, false, false}, Case{kCatGenTypes, "1", false, true, false},
        Case{kCatFlat, "0", false, true, false}, Case{kCatRotary, "0", true, false, false}}) {
    ItemFilterPtr f = newItemFilter();
    addRanges(f.get(), c.category, c.text);
    EXPECT_EQ(itemPassesFilter(ws, f.get(), rotary.get()), c.rotaryPasses) << c.category << " " << c.text;
    EXPECT_EQ(itemPassesFilter(ws, f.get(), flat.get()), c.flatPasses) << c.category << " " << c.text;
    EXPECT_EQ(itemPassesFilter(ws, f.get(), undefined.get()), c.undefinedPasses) << c.category << " " << c.text;
  }
  ItemFilterPtr slot = newItemFilter();  // the burnt slot, else 0.3556 a point
  addRealRange(slot.get(), kCatSlotWidth, 0.8f, 0.8f);
  EXPECT_TRUE(itemPassesFilter(ws, slot.get(), rotary.get()));
  EXPECT_FALSE(itemPassesFilter(ws, slot.get(), flat.get()));
  ItemFilterPtr pointSlot = newItemFilter();
  // Type 42 has no burnt slot, so its pointage of 2 gives 2 * 0.3556 = 0.7112, which matches 0.71
  // within the tolerance.
  addRealRange(pointSlot.get(), kCatSlotWidth, 0.71f, 0.71f);
  EXPECT_TRUE(itemPassesFilter(ws, pointSlot.get(), flat.get()));

  ItemFilterPtr generic20 = newItemFilter();  // without a workspace a user type is generic type 20
  addRanges(generic20.get(), kCatGenTypes, "20");
  EXPECT_TRUE(itemPassesFilter(nullptr, generic20.get(), undefined.get()));
  // Once a workspace is given the table decides, and type 43 is not in it, so the fallback to 20
  // no longer applies.
  EXPECT_FALSE(itemPassesFilter(ws, generic20.get(), undefined.get()));
  // The contents are released while the record still exists; the record itself goes second.
  releaseWorkspace(ws);
  freeWorkspaceRecord(&ws);
}

TEST(ItemFilterCategories, NameListsFollowTheAbbreviationRule) {
  // The capitals of a listed word are the shortest form accepted and the lower-case rest is
  // optional, whatever the case of the word tested. RULE and RULEPATH match, RUL is too short, and
  // DIES runs past DIE.
  EXPECT_TRUE(wordInNameList("DIE RULEpath", "rule"));
  EXPECT_TRUE(wordInNameList("DIE RULEpath", "RULEPATH"));
  EXPECT_FALSE(wordInNameList("DIE RULEpath", "RUL"));
  EXPECT_FALSE(wordInNameList("DIE", "DIES"));
  // The range from 6.0 to 0.2 radians wraps through the full turn at about 6.283, so 0 lies inside
  // and 3.0 outside.
  EXPECT_TRUE(angleInRange(0.0f, 6.0f, 0.2f));
  EXPECT_FALSE(angleInRange(3.0f, 6.0f, 0.2f));
}

}  // namespace item_filter_test
}  // namespace
}  // namespace engine
