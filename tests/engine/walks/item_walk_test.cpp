#include "engine/walks/item_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/walks/walk_rules.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace item_walk_test {

using testing::numberedLine;
using testing::directNumbers;
using testing::TreeWorkspace;

// Runs a walk to its end: "S<number>" for a SECTION, "E" for an END and the
// number of each item; copies and SECTION/END items are freed.
std::vector<std::string> trace(ItemWalk* walk, bool copies = false, std::vector<float>* xs = nullptr) {
  std::vector<std::string> out;
  while (Item* item = nextWalkItem(&walk)) {
    if (item->kind == ItemKind::Section) out.push_back("S" + std::to_string(item->number));
    else if (item->kind == ItemKind::End) out.push_back("E");
    else out.push_back(std::to_string(item->number));
    if (xs && asLine(item)) xs->push_back(asLine(item)->geometry.start.x);
    if (copies || item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  EXPECT_EQ(walk, nullptr);
  return out;
}

// 1.00 and 2.00 near the origin, sub-section 3.00 far right holding 3.01.
struct WalkTree : TreeWorkspace {
  ItemTreeNode* sub;
  WalkTree() {
    add(numberedLine(100, 0.0f));
    add(numberedLine(200, 2.0f));
    sub = addSection("SUB", 300);
    add(numberedLine(301, 50.0f), sub);
  }
  SectionCursor cursor() {
    SectionCursor c;
    setSectionCursor(&workspace, root(), &c);
    return c;
  }
};

TEST(ItemWalk, YieldsSectionsItemsAndEndsInNumberOrder) {
  testing::StatusGuard guard;
  WalkTree t;
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                &walk);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "100", "200", "S300", "301", "E", "E"}));
  EXPECT_GE(walkPoolSize(), 1);
}

// A walk has no depth limit: sections nested far deeper than any tree
// path of one section, each holding a line and the next section, give every
// line and every SECTION/END pair.
TEST(ItemWalk, DeepNestingYieldsEveryItem) {
  testing::StatusGuard guard;
  TreeWorkspace t;
  const int depth = 2500;
  ItemTreeNode* section = t.root();
  for (int i = 0; i < depth; ++i) {
    t.add(numberedLine(100, float(i)), section);
    section = t.addSection("N", 200, section);
  }
  SectionCursor cursor;
  setSectionCursor(&t.workspace, t.root(), &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  int lines = 0, sections = 0, ends = 0;
  while (Item* item = nextWalkItem(&walk)) {
    if (item->kind == ItemKind::Line) ++lines;
    if (item->kind == ItemKind::Section) ++sections;
    if (item->kind == ItemKind::End) ++ends;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  EXPECT_EQ(lines, depth);
  EXPECT_EQ(sections, depth + 1);  // the start section and every nested one
  EXPECT_EQ(ends, depth + 1);
}

// Whatever the order the items went in, a walk yields every one of them once,
// in number order: lines at every number of 1..count except each 1000th,
// which is a sub-section holding one line, inserted in orders that make
// unbalanced trees degenerate; then again after a third are deleted.
TEST(ItemWalk, EveryInsertionOrderWalksEveryItem) {
  testing::StatusGuard guard;
  const int count = 12000;
  std::vector<int16_t> sorted;
  for (int i = 1; i <= count; ++i) sorted.push_back(static_cast<int16_t>(i));
  std::vector<int16_t> alternating;
  for (int low = count / 2 - 1, high = count / 2; low >= 0 || high < count; --low, ++high) {
    if (low >= 0) alternating.push_back(sorted[size_t(low)]);
    if (high < count) alternating.push_back(sorted[size_t(high)]);
  }
  std::vector<int16_t> bisection;
  std::vector<std::pair<int, int>> spans{{0, count - 1}};
  for (size_t i = 0; i < spans.size(); ++i) {
    auto [l, h] = spans[i];
    if (l > h) continue;
    const int m = (l + h) / 2;
    bisection.push_back(sorted[size_t(m)]);
    spans.push_back({l, m - 1});
    spans.push_back({m + 1, h});
  }
  std::vector<int16_t> shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  std::vector<int16_t> descending(sorted.rbegin(), sorted.rend());
  for (std::vector<int16_t>* order : {&sorted, &descending, &alternating, &bisection, &shuffled}) {
    SCOPED_TRACE(order - &sorted);
    TreeWorkspace t;
    for (int16_t n : *order) {
      if (n % 1000 == 0) t.add(numberedLine(1, float(n)), t.addSection("S", n));
      else t.add(numberedLine(n, float(n % 89)));
    }
    auto walkNumbers = [&] {
      SectionCursor cursor;
      setSectionCursor(&t.workspace, t.root(), &cursor);
      ItemWalk* walk = nullptr;
      startItemWalk(cursor, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                    &walk);
      std::vector<int> numbers;
      int depth = 0;
      while (Item* item = nextWalkItem(&walk)) {
        if (item->kind == ItemKind::Section) {
          if (++depth > 1) numbers.push_back(item->number);
          freeItem(&item);
        } else if (item->kind == ItemKind::End) {
          --depth;
          freeItem(&item);
        } else if (depth == 1) {
          numbers.push_back(item->number);
        } else {
          EXPECT_EQ(item->number, 1);  // the line inside a sub-section
        }
      }
      return numbers;
    };
    std::vector<int> expected(sorted.begin(), sorted.end());
    EXPECT_EQ(walkNumbers(), expected);
    for (size_t i = 0; i < order->size(); i += 3) deleteItemByNumber(t.root(), (*order)[i]);
    expected.clear();
    for (size_t i = 0; i < order->size(); ++i)
      if (i % 3 != 0) expected.push_back((*order)[i]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walkNumbers(), expected);
  }
}

// A walk and the entry visits agree with a plain model of the section
// through a long run of edits: content built in runs as a restore builds it,
// items put into the gaps of those runs, sub-sections among them, a third of
// the entries deleted, items detached and put back under new numbers, and
// everything renumbered. Each line carries its own x, so that an item yielded
// at the wrong place or twice shows, not only one left out.
TEST(ItemWalk, WalksFollowInsertsDeletesAndRenumbering) {
  testing::StatusGuard guard;
  TreeWorkspace t;
  std::map<int, float> model;  // root entry number -> line x; sub-sections -1
  std::mt19937 random(11);
  float nextX = 0.0f;
  auto walkEntries = [&] {
    SectionCursor cursor;
    setSectionCursor(&t.workspace, t.root(), &cursor);
    ItemWalk* walk = nullptr;
    startItemWalk(cursor, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                  &walk);
    std::map<int, float> seen;
    int depth = 0, duplicates = 0;
    while (Item* item = nextWalkItem(&walk)) {
      if (item->kind == ItemKind::Section) {
        if (++depth == 2) duplicates += !seen.emplace(item->number, -1.0f).second;
        freeItem(&item);
      } else if (item->kind == ItemKind::End) {
        --depth;
        freeItem(&item);
      } else if (depth == 1) {
        duplicates += !seen.emplace(item->number, asLine(item)->geometry.start.x).second;
      }
    }
    EXPECT_EQ(duplicates, 0);
    return seen;
  };
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(walkEntries(), model);
    std::vector<int> numbers;
    for (const auto& entry : model) numbers.push_back(entry.first);
    EXPECT_EQ(directNumbers(t.root()), numbers);
    EXPECT_EQ(countEntriesBetween(t.root(), 1, kLastItemNumber), static_cast<int>(model.size()));
  };

  // Runs of 250 ascending lines, numbered 10, 20, ... 25000.
  std::vector<Item*> run;
  for (int n = 10; n <= 25000; n += 10) {
    run.push_back(numberedLine(static_cast<int16_t>(n), nextX));
    model[n] = nextX++;
    if (run.size() == 250) {
      insertItemRunInSection(&t.workspace, run.data(), static_cast<int>(run.size()), t.root());
      run.clear();
    }
  }
  check("runs");

  // Lines into the gaps of the runs, and sub-sections holding one line.
  std::vector<int> gaps;
  for (int n = 15; n < 25000; n += 10) gaps.push_back(n);
  std::shuffle(gaps.begin(), gaps.end(), random);
  for (size_t i = 0; i < 800; ++i) {
    const int n = gaps[i];
    if (i % 40 == 0) {
      t.add(numberedLine(1, -5.0f), t.addSection("S", static_cast<int16_t>(n)));
      model[n] = -1.0f;
    } else {
      t.add(numberedLine(static_cast<int16_t>(n), nextX));
      model[n] = nextX++;
    }
  }
  check("gaps");

  // A third of the entries deleted, chosen at random.
  std::vector<int> numbers;
  for (const auto& entry : model) numbers.push_back(entry.first);
  std::shuffle(numbers.begin(), numbers.end(), random);
  for (size_t i = 0; i < numbers.size() / 3; ++i) {
    deleteItemByNumber(t.root(), static_cast<int16_t>(numbers[i]));
    model.erase(numbers[i]);
  }
  check("deletes");

  // Lines detached and put back under free numbers (ending in 7).
  numbers.clear();
  for (const auto& entry : model)
    if (entry.second >= 0.0f) numbers.push_back(entry.first);
  std::shuffle(numbers.begin(), numbers.end(), random);
  std::vector<int> decades(2500);
  std::iota(decades.begin(), decades.end(), 0);
  std::shuffle(decades.begin(), decades.end(), random);
  for (size_t i = 0; i < 200; ++i) {
    Item* item = detachItem(t.root(), static_cast<int16_t>(numbers[i]));
    ASSERT_NE(item, nullptr);
    const int moved = decades[i] * 10 + 7;
    item->number = static_cast<int16_t>(moved);
    insertItemInSection(&t.workspace, item, t.root(), nullptr);
    model[moved] = model[numbers[i]];
    model.erase(numbers[i]);
  }
  check("moves");

  // Every entry renumbered 5, 10, 15 ... in its order.
  renumberEntries(t.root(), 5);
  std::map<int, float> renumbered;
  int n = 0;
  for (const auto& entry : model) renumbered[n += 5] = entry.second;
  model.swap(renumbered);
  check("renumbering");
  for (const auto& entry : model) {
    if (entry.second < 0.0f) continue;
    const Item* item = findItem(t.root(), static_cast<int16_t>(entry.first));
    ASSERT_NE(item, nullptr) << entry.first;
    EXPECT_EQ(item->number, entry.first);
  }
}

TEST(ItemWalk, BoxWindowPrunesSubSections) {
  testing::StatusGuard guard;
  WalkTree t;
  auto* mask = newItemOf<MaskItem>();
  mask->position = {2.0f, 0.5f};
  mask->width = 8.0f;
  mask->length = 2.0f;
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), mask, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "100", "200", "E"}));
  Item* m = mask;
  freeItem(&m);
}

// The items of one leaf are tested each with its own box: a window over a
// part of a leaf yields only the items it meets.
TEST(ItemWalk, BoxWindowTestsEachItemOfALeaf) {
  testing::StatusGuard guard;
  TreeWorkspace t;
  for (int16_t n = 1; n <= kLeafCapacity; ++n)
    t.add(numberedLine(static_cast<int16_t>(n * 100), float(n * 10)));
  ASSERT_EQ(leafCount(t.root()->first), kLeafCapacity);
  auto* mask = newItemOf<MaskItem>();  // x 25..55
  mask->position = {40.0f, 0.5f};
  mask->width = 30.0f;
  mask->length = 2.0f;
  SectionCursor cursor;
  setSectionCursor(&t.workspace, t.root(), &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, mask, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  std::vector<int> numbers;
  while (Item* item = nextWalkItem(&walk)) {
    if (item->kind != ItemKind::Line) {
      freeItem(&item);
      continue;
    }
    numbers.push_back(item->number);
    EXPECT_EQ(walkCurrentNumber(walk), item->number);
  }
  EXPECT_EQ(numbers, (std::vector<int>{300, 400, 500}));
  Item* m = mask;
  freeItem(&m);
}

TEST(ItemWalk, SegmentWindowYieldsOnlyCurves) {
  testing::StatusGuard guard;
  WalkTree t;
  auto* text = newItemOf<TextItem>();
  text->number = 400;
  text->placement.size = 2.0f;
  text->placement.position = {1.0f, 0.0f};
  t.add(text);
  auto* con = newItemOf<ConItem>();
  con->number = 500;
  con->vector = {1.0f, 0.0f};
  t.add(con);
  // A horizontal line through everything.
  LineItem* window = asLine(numberedLine(0, -10.0f));
  window->geometry.start = {-10.0f, 0.5f};
  window->geometry.end = {100.0f, 0.5f};
  window->geometry.length = 110.0f;
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), window, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                &walk);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"100", "200", "301", "500"}));
  Item* w = window;
  freeItem(&w);
}

TEST(ItemWalk, FilterLevelStopsAtTheFirstLevel) {
  testing::StatusGuard guard;
  WalkTree t;
  ItemFilterPtr filter = newItemFilter();
  filter->level = 1;
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, filter.get(), false, identityTransform(), false,
                &walk);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "100", "200", "S300", "E", "E"}));
}

TEST(ItemWalk, SkippingASectionGivesItsEnd) {
  testing::StatusGuard guard;
  WalkTree t;
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                &walk);
  std::vector<std::string> seen;
  while (Item* item = nextWalkItem(&walk)) {
    bool section = item->kind == ItemKind::Section;
    seen.push_back(section ? "S" + std::to_string(item->number) : item->kind == ItemKind::End ? "E" : std::to_string(item->number));
    if (section && item->number == 300) walkSkipCurrent(walk);
    if (section || item->kind == ItemKind::End) freeItem(&item);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"S0", "100", "200", "S300", "E", "E"}));
}

TEST(ItemWalk, NumberRangesSelectEntriesOfTheStartSection) {
  testing::StatusGuard guard;
  WalkTree t;
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                &walk);
  setWalkFullNumberRange(walk);
  excludeNumberFromRanges(walk, 200);
  EXPECT_EQ(walk->ranges.count, 2);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "100", "S300", "301", "E", "E"}));

  // Splitting and trimming the range table.
  ItemWalk* table = newItemWalk();
  table->ranges.count = 2;
  table->ranges.low = {100, 500};
  table->ranges.high = {300, 500};
  excludeNumberFromRanges(table, 200);  // split
  excludeNumberFromRanges(table, 100);  // low end
  excludeNumberFromRanges(table, 500);  // a single number: removed
  excludeNumberFromRanges(table, 900);  // absent
  ASSERT_EQ(table->ranges.count, 2);
  EXPECT_EQ(table->ranges.low[0], 101);
  EXPECT_EQ(table->ranges.high[0], 199);
  EXPECT_EQ(table->ranges.low[1], 201);
  EXPECT_EQ(table->ranges.high[1], 300);
  returnItemWalk(&table);
}

TEST(ItemWalk, CopiesFromExternalSectionsInOuterCoordinates) {
  testing::StatusGuard guard;
  TreeWorkspace content;
  content.add(numberedLine(100, 0.0f));
  WalkTree t;
  ItemTreeNode* ext = t.addSection("EXT", 400);
  testing::makeExternal(ext, &content.workspace, testing::shift(10.0f, 0.0f));
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), true,
                &walk);
  std::vector<float> xs;
  EXPECT_EQ(trace(walk, true, &xs),
            (std::vector<std::string>{"S0", "100", "200", "S300", "301", "E", "S400", "100", "E", "E"}));
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 2.0f, 50.0f, 10.0f}));
}

TEST(ItemWalk, ExternalSectionIncludingAWorkspaceOnTheWalkEndsIt) {
  testing::StatusGuard guard;
  TreeWorkspace a, b;
  a.add(numberedLine(100));
  b.add(numberedLine(100));
  testing::makeExternal(a.addSection("TOB", 200), &b.workspace, identityTransform());
  testing::makeExternal(b.addSection("TOA", 200), &a.workspace, identityTransform());
  TreeWorkspace top;
  testing::makeExternal(top.addSection("TOA", 100), &a.workspace, identityTransform());
  SectionCursor c;
  setSectionCursor(&top.workspace, top.root(), &c);
  ItemWalk* walk = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  trace(walk);
  EXPECT_EQ(testing::statusText(), "RECINC");
  deleteItemByNumber(a.root(), 200);  // break the cycle before the workspaces go
}

TEST(ItemWalk, ExternalNestingBeyondTheCursorStackIsRefused) {
  testing::StatusGuard guard;
  // Seventeen workspaces, each placing the next: more than a cursor holds.
  std::vector<std::unique_ptr<TreeWorkspace>> chain;
  for (int i = 0; i < 17; ++i) {
    chain.push_back(std::make_unique<TreeWorkspace>());
    chain.back()->add(numberedLine(100));
  }
  for (int i = 0; i + 1 < 17; ++i)
    testing::makeExternal(chain[i]->addSection("NEXT", 200), &chain[i + 1]->workspace, testing::shift(1.0f, 0.0f));
  SectionCursor c;
  setSectionCursor(&chain[0]->workspace, chain[0]->root(), &c);
  ItemWalk* walk = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  std::vector<std::string> seen = trace(walk);
  EXPECT_EQ(testing::statusText(), "UWSLEV");
  EXPECT_FALSE(seen.empty());
  for (auto& w : chain) w.reset();  // each before the one it places
}

TEST(ItemWalk, WindowsAndRangesSetDuringAWalk) {
  testing::StatusGuard guard;
  WalkTree t;
  ItemTreeNode* special = t.addSection("SPECIAL", 500);
  special->record->sectionClass = 98;
  t.add(numberedLine(501, 3.0f), special);

  // Class-98 sections directly under the root leave the range table.
  ItemWalk* walk = nullptr;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                &walk);
  setWalkFullNumberRange(walk);
  excludeClass98Sections(&t.workspace, walk);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "100", "200", "S300", "301", "E", "E"}));

  // A window given through a cursor shifted by (100, 0) lands on 2.00 only.
  SectionCursor shifted = t.cursor();
  shifted.transform = testing::shift(100.0f, 0.0f);
  shifted.hasTransform = 1;
  startItemWalk(t.cursor(), nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                &walk);
  setCursorWalkWindow(shifted, walk, Point2D{102.5f, 0.5f}, 0.25f);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "200", "E"}));
}

// A section of many lines holding a sub-section in their midst, walked
// whole and through number ranges that cut its groups anywhere: every
// selected line comes once, in number order, the walk's current number
// being its own, and the sub-section's content comes whole between its
// SECTION and END.
TEST(ItemWalk, LongSectionsYieldEverySelectedLineOnceInOrder) {
  testing::StatusGuard guard;
  TreeWorkspace t;
  for (int i = 1; i <= 200; ++i)
    if (i != 77) t.add(numberedLine(static_cast<int16_t>(i * 100), float(i)));
  ItemTreeNode* sub = t.addSection("SUB", 7700);
  for (int i = 1; i <= 40; ++i) t.add(numberedLine(static_cast<int16_t>(i * 100), float(i)), sub);
  SectionCursor cursor;
  setSectionCursor(&t.workspace, t.root(), &cursor);

  using Ranges = std::vector<std::pair<int16_t, int16_t>>;
  for (const Ranges& ranges : {Ranges{}, Ranges{{250, 5049}}, Ranges{{100, 100}, {7000, 8050}, {19950, 30000}}}) {
    auto selected = [&](int number) {
      if (ranges.empty()) return true;
      for (auto [low, high] : ranges)
        if (low <= number && number <= high) return true;
      return false;
    };
    std::vector<std::string> expected{"S0"};
    for (int i = 1; i <= 200; ++i) {
      if (!selected(i * 100)) continue;
      if (i != 77) {
        expected.push_back(std::to_string(i * 100));
        continue;
      }
      expected.push_back("S7700");
      for (int k = 1; k <= 40; ++k) expected.push_back(std::to_string(k * 100));
      expected.push_back("E");
    }
    expected.push_back("E");

    ItemWalk* walk = nullptr;
    startItemWalk(cursor, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false,
                  &walk);
    walk->ranges.count = static_cast<int>(ranges.size());
    for (size_t r = 0; r < ranges.size(); ++r) {
      walk->ranges.low[r] = ranges[r].first;
      walk->ranges.high[r] = ranges[r].second;
    }
    std::vector<std::string> seen;
    while (Item* item = nextWalkItem(&walk)) {
      if (item->kind == ItemKind::Line) {
        EXPECT_EQ(walkCurrentNumber(walk), item->number);
        seen.push_back(std::to_string(item->number));
        continue;
      }
      seen.push_back(item->kind == ItemKind::Section ? "S" + std::to_string(item->number) : "E");
      freeItem(&item);
    }
    EXPECT_EQ(seen, expected) << "ranges: " << ranges.size();
  }

  // Ranges cutting the content of a start section that holds no section.
  SectionCursor inSub;
  setSectionCursor(&t.workspace, sub, &inSub);
  ItemWalk* walk = nullptr;
  startItemWalk(inSub, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  walk->ranges.count = 1;
  walk->ranges.low[0] = 250;
  walk->ranges.high[0] = 1049;
  std::vector<std::string> expected{"S7700"};
  for (int k = 3; k <= 10; ++k) expected.push_back(std::to_string(k * 100));
  expected.push_back("E");
  EXPECT_EQ(trace(walk), expected);
}

// A canvas: root -> O2 -> P3 (3.01), P4 (4.01), X (9.01). A section node
// is filled as soon as it is made: inserting its siblings may move its
// record to another node.
struct PartTree : TreeWorkspace {
  PartTree() {
    workspace.partCount = 5;
    ItemTreeNode* o2 = addSection("O2", 200);
    add(numberedLine(301), addSection("P3", 300, o2));
    add(numberedLine(401), addSection("P4", 400, o2));
    add(numberedLine(901), addSection("X", 900, o2));
  }
};

TEST(WalkRules, OnePartSelectsItsPartSections) {
  testing::StatusGuard guard;
  PartTree t;
  SectionCursor c;
  setSectionCursor(&t.workspace, t.root(), &c);
  ItemWalk* walk = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  setWalkPart(3, walk, false);
  EXPECT_EQ(trace(walk), (std::vector<std::string>{"S0", "S200", "S300", "301", "E", "E", "E"}));
}

TEST(WalkRules, PartNumbersOfNodes) {
  TreeWorkspace t;
  ItemTreeNode* o1 = t.addSection("O1", 100);
  ItemTreeNode* p12 = t.addSection("P12", 100, o1);
  ItemTreeNode* sub = t.addSection("SUB", 100, p12);
  ItemTreeNode* s = t.addSection("S", 200);
  ItemTreeNode* x = t.addSection("X", 100, s);
  ItemTreeNode* p5 = t.addSection("P5", 100, x);
  ItemTreeNode* l1 = t.addSection("L1", 300);
  ItemTreeNode* leaf = t.add(numberedLine(900), sub);
  EXPECT_EQ(partNumberOfNode(sub), 12);
  EXPECT_EQ(partNumberOfNode(p5), 5);
  EXPECT_EQ(partNumberOfNode(l1), -1);
  EXPECT_EQ(partNumberOfNode(leaf), -1);
  EXPECT_TRUE(isPartSectionNode(p12));
  EXPECT_TRUE(isPartSectionNode(p5));  // two levels under S
  ItemTreeNode* c7 = t.addSection("C7", 200, o1);
  EXPECT_TRUE(isCommonSection(c7));
  EXPECT_FALSE(isCommonSection(l1));
}

}  // namespace item_walk_test
}  // namespace
}  // namespace engine
