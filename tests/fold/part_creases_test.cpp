// The lines of a design part sorted for folding: creases cut into their
// items with the cut lines snapped onto them, tear lines kept apart and
// bridges turned into bend pieces.
#include "fold/faces/part_creases.h"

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
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {

using engine::Point2D;

engine::LineItem* line(Point2D p, Point2D q, int16_t type) {
  engine::LineItem* l = engine::makeLine(p, q);
  l->typeCode = type;
  return l;
}

struct ChainView {
  std::vector<int16_t> types;
  std::vector<engine::SegmentGeom> lines;
};

std::vector<ChainView> view(const engine::Chain* chains) {
  std::vector<ChainView> out;
  for (const engine::Chain* c = chains; c; c = c->next) {
    ChainView v;
    for (const engine::Item* i = c->items; i; i = i->next) {
      v.types.push_back(i->typeCode);
      v.lines.push_back(engine::asLine(i)->geometry);
    }
    out.push_back(v);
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
  const std::vector<ChainView> chains = view(result);
  ASSERT_EQ(chains.size(), 4u);
  // In the order of the working list: the tear line, the bend piece of the
  // bridge (width 1 and 0.3 to spare); the crease items carrying cuts are
  // joined into one run at the end.
  EXPECT_EQ(chains[0].types, (std::vector<int16_t>{205}));
  EXPECT_EQ(chains[1].types, (std::vector<int16_t>{206}));
  EXPECT_NEAR(chains[1].lines[0].length, 1.3f, 0.005f);
  EXPECT_NEAR(chains[1].lines[0].start.x, 4.35f, 0.005f);
  // Each crease item followed by the cut snapped onto it.
  for (size_t k : {2u, 3u}) {
    SCOPED_TRACE(k);
    ASSERT_EQ(chains[k].types, (std::vector<int16_t>{2, 1}));
    EXPECT_NEAR(chains[k].lines[1].start.y, 0.0f, 1e-4f);
    EXPECT_NEAR(chains[k].lines[1].end.y, 0.0f, 1e-4f);
  }
  EXPECT_NEAR(chains[2].lines[1].start.x, 2.0f, 0.005f);
  EXPECT_NEAR(chains[3].lines[1].end.x, 18.0f, 0.005f);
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
  const std::vector<ChainView> chains = view(result);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].types, (std::vector<int16_t>{2}));
  engine::freeChainList(result);
}

// The sample carton: its cut lines are the part, its three creases (60,
// 100 and 160 along x, from y 40 to 120) the pending lines. Each crease
// becomes a chain of its own; no cut runs along one.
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
  const std::vector<ChainView> chains = view(result);
  ASSERT_EQ(chains.size(), 3u);
  float total = 0.0f;
  std::vector<float> xs;
  for (const ChainView& c : chains) {
    ASSERT_EQ(c.types, (std::vector<int16_t>{2}));
    total += c.lines[0].length;
    xs.push_back(c.lines[0].start.x);
    EXPECT_NEAR(std::fabs(c.lines[0].end.y - c.lines[0].start.y), 80.0f, 0.005f);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(total, 240.0f, 0.01f);
  EXPECT_NEAR(total, creaseLength, 0.01f);
  EXPECT_NEAR(xs[0], 60.0f, 0.005f);
  EXPECT_NEAR(xs[1], 100.0f, 0.005f);
  EXPECT_NEAR(xs[2], 160.0f, 0.005f);
  engine::freeChainList(result);
}

}  // namespace
}  // namespace fold
