// The lines of a design part sorted for folding: creases cut into their
// items with the cut lines snapped onto them, tear lines kept apart and
// bridges turned into bend pieces.
#include "fold/creases/part_creases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/workspace/design_file.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace part_creases_test {

using engine::Point2D;

using testkit::line;

struct ChainView {
  std::vector<int16_t> types;
  std::vector<engine::SegmentGeom> lines;
};

// The chains of the result; the chains of the lines merged against the cut
// chains (line type 0) go to *merged when given, else are kept.
std::vector<ChainView> view(const engine::Chain* chains, std::vector<ChainView>* merged = nullptr) {
  std::vector<ChainView> out;
  for (const engine::Chain* c = chains; c; c = c->next) {
    ChainView v;
    for (const engine::Item* i = c->items; i; i = i->next) {
      v.types.push_back(i->typeCode);
      v.lines.push_back(engine::asLine(i)->geometry);
    }
    if (merged && !v.types.empty() && v.types[0] == 0) merged->push_back(v);
    else out.push_back(v);
  }
  return out;
}

TEST(PartCreases, CreasesCarryTheCutsAlongThemTearsAndBridgesApart) {
  // The part: two cuts running 0.004 beside a crease along y = 0, and one far
  // away; the pending lines: the crease in two items and a tear line.
  engine::testing::TreeWorkspace part;
  part.add(line({2, 0.004f}, {6, 0.004f}, 1));
  part.add(line({12, 0.004f}, {18, 0.004f}, 1));
  part.add(line({0, 30}, {20, 30}, 1));
  PartLines lines;
  lines.pending = line({0, 0}, {10, 0}, 2);
  lines.pending->next = line({10, 0}, {20, 0}, 2);
  lines.pending->next->next = line({0, 5}, {20, 5}, 205);
  // A bridged cut chain: one bridge of width 1 in the middle of (0, -10)..(10, -10).
  engine::Chain* bridged = engine::newChain();
  bridged->items = line({0, -10}, {10, -10}, 1);
  engine::setLineCountedBridges(1, 1.0f, bridged->items);

  engine::Chain* result = preparePartCreases(&part.workspace, &part.workspace, part.root(), bridged, &lines, {});
  std::vector<ChainView> merged;
  const std::vector<ChainView> chains = view(result, &merged);
  ASSERT_EQ(chains.size(), 4u);
  // The working lines merged against the cut chains, as lines of type 0:
  // the tear line, the crease run and the bend piece.
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[1].types, (std::vector<int16_t>{0, 0}));
  // In the order of the working list: the tear line, the bend piece of the
  // bridge (width 1 and 0.3 to spare); the crease items carrying cuts are
  // joined into one run at the end.
  EXPECT_EQ(chains[0].types, (std::vector<int16_t>{205}));
  EXPECT_EQ(chains[1].types, (std::vector<int16_t>{206}));
  EXPECT_NEAR(chains[1].lines[0].length, 1.3f, engine::kPointTolerance);
  EXPECT_NEAR(chains[1].lines[0].start.x, 4.35f, engine::kPointTolerance);
  // Each crease item followed by the cut snapped onto it.
  for (size_t k : {2u, 3u}) {
    SCOPED_TRACE(k);
    ASSERT_EQ(chains[k].types, (std::vector<int16_t>{2, 1}));
    EXPECT_NEAR(chains[k].lines[1].start.y, 0.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(chains[k].lines[1].end.y, 0.0f, testkit::kComputedTolerance);
  }
  EXPECT_NEAR(chains[2].lines[1].start.x, 2.0f, engine::kPointTolerance);
  EXPECT_NEAR(chains[3].lines[1].end.x, 18.0f, engine::kPointTolerance);
  EXPECT_EQ(lines.pending, nullptr);
  EXPECT_EQ(lines.extraCount, 0);
  engine::freeChainList(result);
  engine::freeChainList(bridged);
}

TEST(PartCreases, ALoneCutAlongACreaseIsNotFiled) {
  engine::testing::TreeWorkspace part;
  part.add(line({2, 0.004f}, {6, 0.004f}, 1));
  PartLines lines;
  lines.pending = line({0, 0}, {10, 0}, 2);
  engine::Chain* result = preparePartCreases(&part.workspace, &part.workspace, part.root(), nullptr, &lines, {});
  std::vector<ChainView> merged;
  const std::vector<ChainView> chains = view(result, &merged);
  ASSERT_EQ(chains.size(), 1u);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(chains[0].types, (std::vector<int16_t>{2}));
  engine::freeChainList(result);
}

// The sample carton: its cut lines are the part, its three creases (60,
// 100 and 160 along x, from y 40 to 120) the pending lines. Each crease
// becomes a chain of its own; the crease at x = 60 runs on straight into
// the cut between the two flaps below it (0 to 40), which continues it
// (the merge against the cut chains), and that piece is a crease chain of
// its own, as a cut ends within 4 of the joint. The merged lines follow as
// chains of line type 0.
TEST(PartCreases, TheSampleCarton) {
  const std::filesystem::path folder = testkit::testScratchFolder("carton-");
  const std::string path = (folder / "carton.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeSampleCarton()));
  engine::Item* items = engine::openDesignFile(path.c_str(), engine::kDesignLinesAndArcs);
  std::filesystem::remove_all(folder);
  ASSERT_NE(items, nullptr);
  engine::testing::TreeWorkspace part;
  PartLines lines;
  float creaseLength = 0.0f;
  int creaseCount = 0;
  while (engine::Item* item = items) {
    items = item->next;
    item->next = nullptr;
    if (item->typeCode == 2) {
      creaseLength += engine::asLine(item)->geometry.length;
      ++creaseCount;
      engine::appendItem(&lines.pending, item);
    } else {
      part.add(item);
    }
  }
  ASSERT_EQ(creaseCount, 3);
  engine::Chain* result = preparePartCreases(&part.workspace, &part.workspace, part.root(), nullptr, &lines, {});
  std::vector<ChainView> merged;
  const std::vector<ChainView> chains = view(result, &merged);
  ASSERT_EQ(chains.size(), 4u);
  float total = 0.0f;
  std::vector<std::pair<float, float>> spans;
  for (const ChainView& c : chains) {
    ASSERT_EQ(c.types, (std::vector<int16_t>{2}));
    total += c.lines[0].length;
    EXPECT_NEAR(c.lines[0].start.x, c.lines[0].end.x, engine::kPointTolerance);
    spans.push_back({c.lines[0].start.x, std::min(c.lines[0].start.y, c.lines[0].end.y)});
  }
  std::sort(spans.begin(), spans.end());
  EXPECT_NEAR(creaseLength, 240.0f, 0.01f);
  EXPECT_NEAR(total, 280.0f, 0.01f);
  const std::vector<std::pair<float, float>> expected = {{60, 0}, {60, 40}, {100, 40}, {160, 40}};
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(spans[k].first, expected[k].first, engine::kPointTolerance);
    EXPECT_NEAR(spans[k].second, expected[k].second, engine::kPointTolerance);
  }
  float mergedTotal = 0.0f;
  for (const ChainView& c : merged)
    for (const engine::SegmentGeom& g : c.lines) mergedTotal += g.length;
  // One merged chain a crease; those at 60 and 100 take in the flap cuts
  // that continue them (0 to 40).
  EXPECT_EQ(merged.size(), 3u);
  EXPECT_NEAR(mergedTotal, 320.0f, 0.01f);
  engine::freeChainList(result);
}

}  // namespace part_creases_test
}  // namespace
}  // namespace fold
