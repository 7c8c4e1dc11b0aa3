/*
 * Checks scans that hand out copies of a section's items, with a SECTION and an END around the
 * content, and the trees collected from them. Each test builds small workspaces in memory and
 * starts a scan on a cursor, with or without criteria, filter or window. The scan is then drained
 * into a trace of short strings or passed to the collector; both use it up and leave its pointer
 * null. Copies and trees belong to the receiver, so they are freed here.
 */
#include "engine/scan/item_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/segments.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace item_scan_test {

using testing::numberedLine;
using testing::StatusGuard;
using testing::statusText;
using testing::TreeWorkspace;
using Trace = std::vector<std::string>;

// "S<number>" for a SECTION, "E" for an END, the number of other items.
Trace traceScan(ItemScan* scan) {
  Trace out;
  // nextScanItem ends the scan itself and sets the pointer to null, which stops the loop; a scan
  // that never started gives an empty trace. The item is checked as well, because the last call
  // can end the scan without giving one.
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    if (item->kind == ItemKind::Section)
      out.push_back("S" + std::to_string(item->number));
    else if (item->kind == ItemKind::End)
      out.push_back("E");
    else
      out.push_back(std::to_string(item->number));
    freeItem(&item);
  }
  EXPECT_EQ(scan, nullptr);
  return out;
}

Item* typedLine(int16_t n, int16_t type = 1) {
  Item* line = numberedLine(n);
  line->typeCode = type;
  return line;
}

// Lines 1.00 to 6.00 in the root, sub-section 7.00 holding 7.01.
struct ScanTree : TreeWorkspace {
  ItemTreeNode* sub;
  ScanTree() {
    // The y of each line is its number divided by 100, so 100 lies at y 1 and 600 at y 6, and no
    // two coincide.
    for (int16_t n = 100; n <= 600; n += 100) add(numberedLine(n, float(n) / 100));
    sub = addSection("SUB", 700);
    add(numberedLine(701), sub);
  }
  SectionCursor cursor(ItemTreeNode* section = nullptr) {
    SectionCursor c;
    setSectionCursor(&workspace, section ? section : root(), &c);
    return c;
  }
  // One entry on the root with the ranges.
  ItemListEntry* criteria(std::vector<std::pair<int16_t, int16_t>> ranges) {
    // The new entry brings its first range with it, so just the end is set there and the other
    // ranges are chained behind it in the given order. At least one range is needed, since the
    // first is read without a check.
    ItemListEntry* entry = newItemListEntryFor(cursor(), ranges[0].first);
    entry->ranges->last = ranges[0].second;
    NumberRange* tail = entry->ranges;
    for (size_t i = 1; i < ranges.size(); ++i) {
      tail->next = newNumberRange();
      tail = tail->next;
      tail->first = ranges[i].first;
      tail->last = ranges[i].second;
    }
    return entry;
  }
};

ItemScan* scanOf(const SectionCursor& cursor, const ItemListEntry* criteria, int32_t mode,
                 const ItemFilter* filter = nullptr) {
  ItemScan* scan = nullptr;
  startItemScan(cursor, filter, criteria, false, identityTransform(), mode, &scan);
  return scan;
}

TEST(ItemScan, PlainScansYieldCopiesInBrackets) {
  StatusGuard guard;
  TreeWorkspace empty;
  SectionCursor emptyCursor;
  setSectionCursor(&empty.workspace, empty.root(), &emptyCursor);
  EXPECT_EQ(traceScan(scanOf(emptyCursor, nullptr, 0)), (Trace{"S0", "E"}));

  ScanTree t;
  EXPECT_EQ(traceScan(scanOf(t.cursor(), nullptr, 0)),
            (Trace{"S0", "100", "200", "300", "400", "500", "600", "S700", "701", "E", "E"}));
  // Window modes without a window are the plain modes.
  ItemScan* scan = scanOf(t.cursor(), nullptr, 1);
  // Mode 1 falls back to 0 and, below, mode 5 to 2, as there is no filter to bring a window.
  EXPECT_EQ(scan->mode, 0);
  endItemScan(&scan);
  EXPECT_EQ(scan, nullptr);
  scan = scanOf(t.cursor(), nullptr, 5);
  EXPECT_EQ(scan->mode, 2);
  EXPECT_EQ(traceScan(scan).size(), 11u);  // no criteria: the whole section
}

TEST(ItemScan, CriteriaRangesShareOneBracketOrGetTheirOwn) {
  StatusGuard guard;
  ScanTree t;
  // The last range ends at 700 and so takes in the sub-section, which comes with its whole
  // content: 701 appears although it lies beyond 700.
  ItemListEntry* criteria = t.criteria({{100, 100}, {300, 400}, {600, 700}});
  // Asked for mode 0, but the criteria turn it into mode 2, where one pair of root brackets holds
  // all three ranges.
  ItemScan* merged = scanOf(t.cursor(), criteria, 0);
  EXPECT_EQ(merged->mode, 2);
  EXPECT_EQ(traceScan(merged), (Trace{"S0", "100", "300", "400", "600", "S700", "701", "E", "E"}));
  // Mode 4 closes and reopens the root for each range: 3, 4 and 6 entries, 13 in all, the count
  // used again below.
  EXPECT_EQ(traceScan(scanOf(t.cursor(), criteria, 4)),
            (Trace{"S0", "100", "E", "S0", "300", "400", "E", "S0", "600", "S700", "701", "E", "E"}));
  // The scan keeps its own copy: the caller's list may go first.
  ItemScan* scan = scanOf(t.cursor(), criteria, 4);
  releaseItemList(&criteria);
  EXPECT_EQ(traceScan(scan).size(), 13u);
}

TEST(ItemScan, RefusedStarts) {
  StatusGuard guard;
  TreeWorkspace content;  // outlives the tree that shows it
  ScanTree t;
  SectionCursor none;
  EXPECT_EQ(scanOf(none, nullptr, 0), nullptr);
  EXPECT_EQ(statusText(), "UFAINC");
  StatusGuard::clear();

  // A criteria section reached through an external section is read-only for
  // mode 3.
  content.add(numberedLine(100));
  ItemTreeNode* placed = t.addSection("EXT", 800);
  testing::makeExternal(placed, &content.workspace, testing::shift(0, 0));
  // Built by hand: one level deep, with the placement on the stack, while workspace and section
  // are those of the placed content. The criteria made from it thus point into the other
  // workspace.
  SectionCursor inner = t.cursor();
  inner.depth = 1;
  inner.stack[0] = placed;
  inner.workspace = &content.workspace;
  inner.section = content.root();
  ItemListEntry* criteria = newItemListEntryFor(inner, 100);
  EXPECT_EQ(scanOf(t.cursor(), criteria, 3), nullptr);
  EXPECT_EQ(statusText(), "UISWRT");
  StatusGuard::clear();
  // The same criteria are accepted in mode 4, so the refusal above comes from the mode and not
  // from the list.
  EXPECT_EQ(traceScan(scanOf(t.cursor(), criteria, 4)), (Trace{"S0", "100", "E"}));
  releaseItemList(&criteria);
}

TEST(ItemScan, ItemLimitEndsTheScanAfterTheCopyThatPassesIt) {
  StatusGuard guard;
  ScanTree t;
  ItemScan* scan = scanOf(t.cursor(), nullptr, 0);
  // Four entries come out for a limit of 3: the copy that passes the limit is still given, then
  // the scan ends without the root's END.
  scan->itemLimit = 3;
  EXPECT_EQ(traceScan(scan), (Trace{"S0", "100", "200", "300"}));
}

TEST(ItemScan, CreatedScansTakeTheCommandsItemList) {
  StatusGuard guard;
  ScanTree t;
  // The list is kept outside the scan. Mode 2 takes its range 200 to 300 from there, while mode 0
  // ignores it and yields all 11 entries. It stays set until it is replaced, hence the reset at
  // the end.
  setCommandItemList(t.criteria({{200, 300}}));
  ItemScan* scan = nullptr;
  createItemScan(t.cursor(), nullptr, false, identityTransform(), 2, &scan);
  EXPECT_EQ(traceScan(scan), (Trace{"S0", "200", "300", "E"}));
  createItemScan(t.cursor(), nullptr, false, identityTransform(), 0, &scan);
  EXPECT_EQ(traceScan(scan).size(), 11u);
  setCommandItemList(nullptr);
}

TEST(ItemScan, CollectedTreesKeepTheNesting) {
  StatusGuard guard;
  ScanTree t;
  // Has no content: Everything keeps it, the other two modes tried here drop 900.
  t.addSection("EMPTY", 900);
  auto* text = newItemOf<TextItem>();
  text->number = 1000;
  text->placement.size = 2.0f;
  t.add(text);

  // The collector uses up the scan and the caller frees the tree. Just the top entries are
  // compared, so 701 inside section 700 does not show.
  auto collect = [&](ScanCollectMode mode) {
    ItemScan* scan = scanOf(t.cursor(), nullptr, 0);
    ItemTreeNode* tree = nullptr;
    EXPECT_TRUE(collectScanItems(mode, &scan, &tree));
    EXPECT_EQ(scan, nullptr);
    std::vector<int> numbers = testing::directNumbers(tree);
    freeItemTree(&tree);
    return numbers;
  };
  EXPECT_EQ(collect(ScanCollectMode::Everything),
            (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 900, 1000}));
  EXPECT_EQ(collect(ScanCollectMode::AllButConstruction),
            (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 1000}));
  EXPECT_EQ(collect(ScanCollectMode::LinesOnly), (std::vector<int>{100, 200, 300, 400, 500, 600, 700}));

  // Once the text is dropped nothing is left, so the collector returns false and makes no tree
  // that would have to be freed.
  TreeWorkspace texts;
  auto* only = newItemOf<TextItem>();
  only->number = 100;
  texts.add(only);
  SectionCursor c;
  setSectionCursor(&texts.workspace, texts.root(), &c);
  ItemScan* scan = scanOf(c, nullptr, 0);
  ItemTreeNode* tree = nullptr;
  EXPECT_FALSE(collectScanItems(ScanCollectMode::LinesOnly, &scan, &tree));
  EXPECT_EQ(tree, nullptr);
}

// Line 1.00 from (0,0) to (10,0) and text 4.00 at the top, SUB (2.00)
// holding line 1.00 from (0,1) to (10,1); the window x 2..8, y -1..2.
TEST(ItemScan, ClippingModesNumberThePiecesAfterTheEntryBefore) {
  StatusGuard guard;
  TreeWorkspace t;
  CurrentContextScope scope(&t.workspace, nullptr);
  auto line = [](int16_t n, float y) {
    auto* item = newItemOf<LineItem>();
    item->number = n;
    item->geometry = straightSegment({0, y}, {10, y});
    return item;
  };
  t.add(line(100, 0));
  ItemTreeNode* sub = t.addSection("SUB", 200);
  t.add(line(100, 1), sub);
  auto* text = newItemOf<TextItem>();
  text->number = 400;
  // Lies inside the window, so it is missing from the result because of its kind and not its
  // place.
  text->placement.position = {5, 0.5f};
  t.add(text);
  SectionCursor c;
  setSectionCursor(&t.workspace, t.root(), &c);
  for (ScanCollectMode mode : {ScanCollectMode::ClippedLines, ScanCollectMode::Clipped}) {
    ItemScan* scan = scanOf(c, nullptr, 0);
    ASSERT_NE(scan, nullptr);
    // The window goes on the walk of a scan already started in mode 0, and it must be there before
    // the collector drains the scan.
    setWalkWindow(BoundingBox{2, 8, -1, 2}, scan->walk);
    ItemTreeNode* tree = nullptr;
    ASSERT_TRUE(collectScanItems(mode, &scan, &tree));
    // The text gives no piece: it is dropped.
    EXPECT_EQ(testing::directNumbers(tree), (std::vector<int>{1, 200})) << int(mode);
    // No entry comes before the first piece, so it gets number 1 instead of 100, while the section
    // keeps 200. Inside SUB the count starts afresh, and its piece is number 1 too.
    const LineItem* piece = asLine(findItem(tree, 1));
    ASSERT_NE(piece, nullptr);
    // Min and max are taken so that the check holds whichever way the piece runs; 0 to 10 is cut
    // to 2 to 8.
    EXPECT_NEAR(std::min(piece->geometry.start.x, piece->geometry.end.x), 2.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(std::max(piece->geometry.start.x, piece->geometry.end.x), 8.0f, testkit::kRoundingTolerance);
    EXPECT_EQ(testing::directNumbers(findSectionNode(tree, 200)), std::vector<int>{1});
    freeItemTree(&tree);
  }
  // Without a window the lines stay whole with their numbers.
  ItemScan* scan = scanOf(c, nullptr, 0);
  ItemTreeNode* tree = nullptr;
  ASSERT_TRUE(collectScanItems(ScanCollectMode::ClippedLines, &scan, &tree));
  EXPECT_EQ(testing::directNumbers(tree), (std::vector<int>{100, 200}));
  freeItemTree(&tree);
}

TEST(ItemScan, CollectModesBySectionClassAndLineType) {
  StatusGuard guard;
  // A section of class 7 with a folding-bend line (type 267); a part
  // section (class 1005) with a line and a text lower than 0.005; an image
  // and a line at the top.
  TreeWorkspace t;
  ItemTreeNode* classed = t.addSection("C7", 100);
  classed->record->sectionClass = 7;
  t.add(typedLine(100, 267), classed);
  ItemTreeNode* part = t.addSection("P5", 200);
  part->record->sectionClass = 1005;
  t.add(typedLine(100), part);
  auto* tiny = newItemOf<TextItem>();
  tiny->number = 200;
  // Just below the limit of 0.005, so of the modes tried here Everything alone keeps this text.
  tiny->placement.size = 0.004f;
  t.add(tiny, part);
  auto* image = newItemOf<ImageItem>();
  image->number = 300;
  image->corners = {Point2D{0, 0}, Point2D{1, 0}, Point2D{0, 1}, Point2D{1, 1}};
  t.add(image);
  t.add(typedLine(400));
  SectionCursor c;
  setSectionCursor(&t.workspace, t.root(), &c);
  struct Case {
    ScanCollectMode mode;
    std::vector<int> top;   // the tree's top entries
    int16_t classAfter;     // of the class-7 section (0 when dropped)
    int16_t lineType;       // of its line
    std::vector<int> inPart;
  };
  // AllButConstruction clears class 7 to 0, BaseLineTypes turns type 267 into 2, and
  // SpecialContent keeps just the part section and the image. The part section and its line come
  // through in all five cases.
  for (const Case& k : {Case{ScanCollectMode::AllButConstruction, {100, 200, 300, 400}, 0, 267, {100}},
                        Case{ScanCollectMode::KeepLowClasses, {100, 200, 300, 400}, 7, 267, {100}},
                        Case{ScanCollectMode::BaseLineTypes, {100, 200, 300, 400}, 7, 2, {100}},
                        Case{ScanCollectMode::SpecialContent, {200, 300}, 0, 0, {100}},
                        Case{ScanCollectMode::Everything, {100, 200, 300, 400}, 7, 267, {100, 200}}}) {
    ItemScan* scan = scanOf(c, nullptr, 0);
    ItemTreeNode* tree = nullptr;
    ASSERT_TRUE(collectScanItems(k.mode, &scan, &tree)) << int(k.mode);
    EXPECT_EQ(testing::directNumbers(tree), k.top) << int(k.mode);
    ItemTreeNode* seven = findSectionNode(tree, 100);
    // 0 stands both for a cleared class and for a missing section. The top entries compared above
    // tell the two apart, as 100 is listed there just when the section exists.
    EXPECT_EQ(seven ? seven->record->sectionClass : 0, k.classAfter) << int(k.mode);
    const Item* bend = seven ? findItem(seven, 100) : nullptr;
    EXPECT_EQ(bend ? bend->typeCode : 0, k.lineType) << int(k.mode);
    EXPECT_EQ(testing::directNumbers(findSectionNode(tree, 200)), k.inPart) << int(k.mode);
    freeItemTree(&tree);
  }
}

// Line type 41 cuts 10 and leaves a gap of 5 (a whole period closes each
// line): a line 40 long is cut at x 0-10, 15-25 and 30-40, one 30 long at
// 0-10 and 15-25. Line 5.00 (type 41, 0..40) and line 6.00 (type 1) at the
// top; section SUB (7.00) holds line 1.00 (type 41, 0..30 at y 1).
struct PatternedScanTree : TreeWorkspace {
  PatternedScanTree() {
    // The definition is filled in first, because loadLineTypeTable below has to find it complete.
    testkit::setLineTypeCount(&workspace, 1);
    for (auto [member, value] : {std::pair{"TCODE", 41.0f}, {"GENTP", 1.0f}, {"CUT", 10.0f}, {"GAP", 5.0f},
                                 {"LAND", 0.0f}, {"LANEND", 1.0f}, {"GAPTP", 0.0f}})
      EXPECT_TRUE(testkit::setLineTypeMember(&workspace, 1, member, value));
    EXPECT_TRUE(testkit::setLineTypeText(&workspace, 1, "NAME$", "Perf"));
    loadLineTypeTable(&workspace);
    // One period is 10 + 5 = 15, so cuts start at 0, 15 and 30. On a length of 40 the third cut
    // ends exactly at the line's end; on 30 the second gap does, which leaves two cuts.
    add(testkit::line({0, 0}, {40, 0}, {.type = 41, .number = 500}));
    add(testkit::line({0, 2}, {40, 2}, {.number = 600}));
    ItemTreeNode* sub = addSection("SUB", 700);
    add(testkit::line({0, 1}, {30, 1}, {.type = 41, .number = 100}), sub);
  }
  // "number:type:x0-x1" of each line directly in the section.
  static Trace lines(ItemTreeNode* section) {
    // Entries that are not lines, such as sections, are skipped. The ends are rounded to whole
    // units so that small computing errors do not change the text.
    Trace out;
    for (int n : testing::directNumbers(section)) {
      const LineItem* l = asLine(findItem(section, int16_t(n)));
      if (!l) continue;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d:%d:%g-%g", n, l->typeCode, std::round(l->geometry.start.x),
                    std::round(l->geometry.end.x));
      out.push_back(buf);
    }
    return out;
  }
};

TEST(ItemScan, LineTypesDrawnOutOrExpandedForOutput) {
  StatusGuard guard;
  struct Case {
    const char* what;
    ScanCollectMode mode;
    bool expandFlag;
    Trace top;      // lines directly in the root
    Trace exp500;   // lines of section EXP500 (none: no such section)
    Trace inSub;    // lines of SUB
    Trace exp100;   // lines of SUB's EXP100
  };
  const Case cases[] = {
      {"base codes only", ScanCollectMode::BaseLineTypes, false, {"500:1:0-40", "600:1:0-40"}, {}, {"100:1:0-30"},
       {}},
      {"drawn out, numbered after the entry before", ScanCollectMode::ExpandedLineTypes, false,
       {"1:1:0-10", "2:1:15-25", "3:1:30-40", "600:1:0-40"}, {}, {"1:1:0-10", "2:1:15-25"}, {}},
      {"drawn out without a context", ScanCollectMode::ExpandedInContext, false,
       {"1:1:0-10", "2:1:15-25", "3:1:30-40", "600:1:0-40"}, {}, {"1:1:0-10", "2:1:15-25"}, {}},
      {"output expansion", ScanCollectMode::OutputExpansion, false, {"600:1:0-40"},
       {"101:1:0-10", "102:1:15-25", "103:1:30-40"}, {}, {"101:1:0-10", "102:1:15-25"}},
      {"expand flag", ScanCollectMode::AllButConstruction, true, {"600:1:0-40"},
       {"101:1:0-10", "102:1:15-25", "103:1:30-40"}, {}, {"101:1:0-10", "102:1:15-25"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PatternedScanTree t;
    CurrentContextScope scope(&t.workspace, nullptr);
    SectionCursor c;
    setSectionCursor(&t.workspace, t.root(), &c);
    ItemScan* scan = scanOf(c, nullptr, 0);
    ItemTreeNode* tree = nullptr;
    ScanCollectOptions options;
    options.expandLineTypes = k.expandFlag;
    ASSERT_TRUE(collectScanItems(k.mode, &scan, &tree, options));
    EXPECT_EQ(PatternedScanTree::lines(tree), k.top);
    ItemTreeNode* exp500 = findSectionNode(tree, 500);
    EXPECT_EQ(exp500 ? PatternedScanTree::lines(exp500) : Trace{}, k.exp500);
    if (exp500) {
      // The name is compared by length, as a field filled up with blanks: six characters and four
      // blanks make the 10.
      EXPECT_EQ(std::string(exp500->record->name.data(), 10), "EXP500    ");
    }
    ItemTreeNode* sub = findSectionNode(tree, 700);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(PatternedScanTree::lines(sub), k.inSub);
    ItemTreeNode* exp100 = findSectionNode(sub, 100);
    EXPECT_EQ(exp100 ? PatternedScanTree::lines(exp100) : Trace{}, k.exp100);
    freeItemTree(&tree);
  }
}

// Section 2.00 places part 2 of the same workspace. It is never entered;
// asked to, the collection refers it to the part's own workspace
// "-PartNumber-2", made once and chained, one more use per tree.
TEST(ItemScan, PartPlacementsReferToThePartsOwnWorkspace) {
  StatusGuard guard;
  TreeWorkspace t;
  setWorkspaceFileName(&t.workspace, "CANVAS");
  CurrentContextScope scope(&t.workspace, nullptr);
  t.add(typedLine(100));
  SectionItem* placement = newNamedSectionItem("N1P2", 200);
  placement->external = 1;
  placement->partNumber = 2;
  placement->fileName[0] = 'P';
  placement->box = BoundingBox{0, 4, 0, 3};  // as stored for the placement
  t.add(placement);
  SectionCursor c;
  setSectionCursor(&t.workspace, t.root(), &c);
  auto collect = [&](bool make) {
    ItemScan* scan = scanOf(c, nullptr, 0);
    ItemTreeNode* tree = nullptr;
    ScanCollectOptions options;
    options.makePartWorkspaces = make;
    EXPECT_TRUE(collectScanItems(ScanCollectMode::AllButConstruction, &scan, &tree, options));
    return tree;
  };
  // Without the option the reference stays on the workspace itself with part number 2, and no
  // workspace is added to the chain.
  ItemTreeNode* plain = collect(false);
  ItemTreeNode* kept = findSectionNode(plain, 200);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->kind, kExternalNode);
  EXPECT_EQ(kept->record->ref->workspace, &t.workspace);
  EXPECT_EQ(kept->record->ref->partNumber, 2);
  EXPECT_EQ(t.workspace.nextWorkspace, nullptr);
  freeItemTree(&plain);

  // Both trees stay alive until the end: the use count of 2 is one use for each of them, so it has
  // to be read before they are freed.
  ItemTreeNode* first = collect(true);
  ItemTreeNode* second = collect(true);
  EngineContext* part = findWorkspaceByName(&t.workspace, "-PartNumber-2");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(t.workspace.nextWorkspace, part);
  EXPECT_EQ(part->nextWorkspace, nullptr);  // made once
  EXPECT_EQ(part->parentWorkspace, &t.workspace);
  EXPECT_EQ(part->useCount, 2);
  for (ItemTreeNode* tree : {first, second}) {
    ItemTreeNode* node = findSectionNode(tree, 200);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->kind, kExternalNode);
    EXPECT_EQ(node->record->ref->workspace, part);
    // The reference now leads to a workspace made for that part alone, so the part number is back
    // to 0.
    EXPECT_EQ(node->record->ref->partNumber, 0);
  }
  freeItemTree(&first);
  freeItemTree(&second);
}

TEST(ItemScan, ConstructionOutsideTheWindowIsDropped) {
  StatusGuard guard;
  TreeWorkspace t;
  t.add(numberedLine(100, 1.0f));
  // The two items differ just in number and height: y 5 lies in the window, which ends at 10, and
  // y 100 far outside it, so the position decides.
  for (auto [n, y] : {std::pair{200, 5.0f}, {300, 100.0f}}) {
    auto* con = newItemOf<ConItem>();
    con->number = int16_t(n);
    con->point = {0.0f, y};
    con->vector = {1.0f, 0.0f};
    t.add(con);
  }
  ItemFilter filter;
  initItemFilter(&filter);
  setAllFilterFlags(&filter);
  filter.windows = newRangeNode();
  filter.windows->category = 28;
  filter.windows->window = {0.0f, 10.0f, 0.0f, 10.0f};
  SectionCursor c;
  setSectionCursor(&t.workspace, t.root(), &c);
  ItemScan* scan = nullptr;
  // Here the filter brings a window, so mode 1 stays 1 instead of falling back to 0.
  startItemScan(c, &filter, nullptr, false, identityTransform(), 1, &scan);
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->mode, 1);
  EXPECT_EQ(traceScan(scan), (Trace{"S0", "100", "200", "E"}));
  resetItemFilter(&filter);
}

TEST(ItemScan, RulePathScansOfALayout) {
  StatusGuard guard;
  TreeWorkspace t;
  t.workspace.mode = 3;
  // Each section holds one line numbered one above it (101, 201, 301), so the trace shows which
  // sections were taken: L1 and DIE, but not X.
  for (auto [name, n] : {std::pair{"L1", 100}, {"X", 200}, {"DIE", 300}})
    t.add(typedLine(int16_t(n + 1)), t.addSection(name, int16_t(n)));
  ItemFilter filter;
  initItemFilter(&filter);
  ItemScan* scan = nullptr;
  startRulePathScan(&t.workspace, "1..9", &filter, &scan);
  EXPECT_EQ(scan->mode, 2);
  const Trace dieSections{"S0", "S100", "101", "E", "S300", "301", "E", "E"};
  EXPECT_EQ(traceScan(scan), dieSections);
  ItemTreeNode* rulePath = t.addSection("RULEPATH", 400);
  startRulePathScan(&t.workspace, "1..9", &filter, &scan);
  EXPECT_EQ(traceScan(scan), dieSections);  // an empty RULEPATH does not count
  t.add(typedLine(401), rulePath);
  t.add(typedLine(402, 20), rulePath);  // not a generic type of the text
  startRulePathScan(&t.workspace, "1..9", &filter, &scan);
  EXPECT_EQ(traceScan(scan), (Trace{"S400", "401", "E"}));
  resetItemFilter(&filter);
}

TEST(ItemLists, CopiesShareNoRecords) {
  ScanTree t;
  ItemListEntry* list = t.criteria({{100, 200}, {400, 400}});
  appendItemListEntry(newItemListEntryFor(t.cursor(t.sub), 701), &list);
  ItemListEntry* copy = duplicateItemList(list);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, list);
  EXPECT_NE(copy->ranges, list->ranges);
  EXPECT_EQ(copy->ranges->next->first, 400);
  ASSERT_NE(copy->next, nullptr);
  // Just the list records are duplicated: the cursor in the copy still points to the same section
  // of the tree.
  EXPECT_EQ(copy->next->cursor.section, t.sub);
  EXPECT_EQ(copy->next->ranges->first, 701);
  // Both lists are released in turn, which works only if they share no record; a shared one would
  // be released twice.
  releaseItemList(&list);
  releaseItemList(&copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(duplicateItemList(nullptr), nullptr);
  releaseItemList(&copy);
}

}  // namespace item_scan_test
}  // namespace
}  // namespace engine
