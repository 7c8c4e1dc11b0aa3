/*
 * Covers a box with copies of a pattern item and hangs them in a "BOARD" section below the given
 * section. tileBoardPattern first obtains that section, then works out a grid, either one
 * stretched tile or a repeating tiling, and lays the copies row by row into numbered sub-sections.
 * Torn edges, when asked for and found, are added last as a "REBOARD" section, because its number
 * depends on how the copies were numbered.
 */
#include "fold/board/board_pattern.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "fold/board/reboard_section.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

// Slightly above 1, so neighbouring copies overlap instead of merely touching: a tile 100 wide
// covers 100.01 while the step stays 100.
constexpr float kTileScale = 1.0001f;

// The grid of tiles over the box.
struct Grid {
  float columnStep = 0.0f;
  float rowStep = 0.0f;
  float rowScale = 1.0f;
  float x0 = 0.0f;
  float y0 = 0.0f;
  std::int64_t rows = 0;
  std::int64_t columns = 0;
};

bool backSide(int side) {
  return side != 0;
}

// Only y is stretched: a box up to 400 high with a pattern 200 high gives a row scale of 2. The
// box is taken to start at 0, as its maxima serve as the steps.
Grid stretchedGrid(const SceneDesign& design, int side, const engine::BoundingBox& box, float h) {
  Grid g;
  g.columnStep = box.xmax;
  g.rowStep = box.ymax;
  g.rowScale = box.ymax / h;
  g.rows = g.columns = 1;
  const float m = design.patternShiftDivisor;
  // The back side is shifted by half a step over the divisor, and a second tile follows to cover
  // what the shift uncovers. With ymax 400 and divisor 2, the rows start at -100 and 300.
  if (backSide(side)) {
    if (design.patternShiftAlongX == 1) {
      g.columns = 2;
      if (m > 0.0f) g.x0 = -0.5f * box.xmax / m;
    } else {
      g.rows = 2;
      if (m > 0.0f) g.y0 = -0.5f * box.ymax / m;
    }
  }
  return g;
}

// Both t and h must be above 0, as they are divisors and step sizes. The start is a multiple of
// the tile size, so on the unshifted side the pattern keeps its place when the box moves.
Grid tiledGrid(const SceneDesign& design, int side, const engine::BoundingBox& box, float t, float h) {
  Grid g;
  g.columnStep = t;
  g.rowStep = h;
  g.x0 = std::trunc(box.xmin / t) * t;
  g.y0 = std::trunc(box.ymin / h) * h;
  const float m = design.patternShiftDivisor;
  // The shift can push the start past the box edge, and truncation rounds a negative edge up; the
  // loops below step back. With t 100, divisor 2 and xmin 210, the start goes 200, 225, then 125.
  if (backSide(side) && m > 0.0f) {
    if (design.patternShiftAlongX == 1) g.x0 += 0.5f * t / m;
    else g.y0 += 0.5f * h / m;
  }
  while (g.x0 > box.xmin) g.x0 -= t;
  while (g.y0 > box.ymin) g.y0 -= h;
  // With ymin 200, ymax 560 and h 100 this is trunc(3.6) + 1 = 4 rows. An edge falling exactly on
  // a tile border adds one more row.
  const double rows = std::trunc((double(box.ymax) - g.y0) / h) + 1.0;
  const double columns = std::trunc((double(box.xmax) - g.x0) / t) + 1.0;
  // The bounds are checked while still in double, since casting NaN or a huge value to an integer
  // is undefined. Such a count becomes 0 and no tile is laid.
  g.rows = rows > 0.0 && rows < 1e12 ? static_cast<std::int64_t>(rows) : 0;
  g.columns = columns > 0.0 && columns < 1e12 ? static_cast<std::int64_t>(columns) : 0;
  return g;
}

// The section "BOARD" the tiles go into.
engine::ItemTreeNode* boardNode(engine::ItemTreeNode* section, int kind) {
  // This kind makes a new section under its own number; the other kinds empty and reuse an
  // existing one.
  if (kind == kNewBoardPatternKind)
    return engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD", kNewBoardPatternSection, section);
  if (engine::ItemTreeNode* board = engine::findSectionNode(section, kBoardPatternSection)) {
    clearBoardPattern(board);
    return board;
  }
  // The number is taken by an entry that is not a section, so the caller gets null and adds
  // nothing.
  if (engine::hasEntry(section, kBoardPatternSection)) return nullptr;
  return engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD", kBoardPatternSection, section);
}

// Lays the grid's copies into "B1", "B2", ...; returns the number the last
// copy got (0 for none) and the count of sub-sections made.
std::int16_t layTiles(engine::EngineContext* workspace, engine::ItemTreeNode* board, const engine::Item& pattern,
                      const Grid& g, std::int16_t* subsections) {
  std::int16_t last = 0;
  *subsections = 0;
  engine::ItemTreeNode* current = nullptr;
  std::int32_t inSection = 0;
  for (std::int64_t row = 0; row < g.rows; ++row)
    for (std::int64_t column = 0; column < g.columns; ++column) {
      // Numbering restarts in each sub-section. With a limit of 100, for example, 250 tiles fill
      // B1 and B2, leave 50 in B3, and 50 is returned.
      if (!current || inSection == kBoardPatternTilesPerSection) {
        ++*subsections;
        const std::string name = "B" + std::to_string(*subsections);
        current = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(), *subsections, board);
        inSection = 0;
      }
      engine::Item* copy = engine::copyItem(&pattern);
      copy->next = nullptr;
      const engine::Transform2D place{g.x0 + static_cast<float>(column) * g.columnStep,
                                      g.y0 + static_cast<float>(row) * g.rowStep,
                                      kTileScale,
                                      0.0f,
                                      0.0f,
                                      kTileScale * g.rowScale};
      engine::transformItem(place, copy);
      copy->number = static_cast<std::int16_t>(++inSection);
      engine::insertItemInSection(workspace, copy, current, nullptr);
      last = copy->number;
    }
  return last;
}

}  // namespace

engine::ItemTreeNode* tileBoardPattern(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                       SceneDesign* design, int side, int kind, const engine::BoundingBox& box,
                                       const engine::Item* pattern, bool reboard) {
  if (!section || !design) return nullptr;
  engine::ItemTreeNode* board = boardNode(section, kind);
  if (!board) return nullptr;
  const bool torn = reboard && hasTornEdgeFold(workspace, design, nullptr, side, &box);
  // With nothing to lay, the section is still returned, and a reused one has already been emptied.
  if (!pattern && !torn) return board;

  std::int16_t last = 0, subsections = 0;
  if (pattern) {
    engine::BoundingBox tile;
    engine::itemBox(pattern, &tile);
    // The maxima serve as width and height, so the pattern is expected to start at the origin.
    const float t = tile.xmax, h = tile.ymax;
    if (t > 0.0f && h > 0.0f && box.xmax >= box.xmin && box.ymax >= box.ymin) {
      const Grid g = kind == kStretchedBoardPatternKind ? stretchedGrid(*design, side, box, h)
                                                        : tiledGrid(*design, side, box, t, h);
      if (g.rows * g.columns <= kMostBoardPatternTiles) last = layTiles(workspace, board, *pattern, g, &subsections);
    }
  }
  if (torn) {
    if (engine::ItemTreeNode* edges = makeReboardSection(workspace, design, side, box)) {
      // After the last copy's number, and past the sub-sections' numbers.
      const int number = std::max<int>(last, subsections) + 1;
      // Last copy 50 in 3 sub-sections gives 51, last copy 2 in 5 gives 6, and no tiles gives 1.
      engine::defineSection(edges, "REBOARD", static_cast<std::int16_t>(number), board);
    }
  }
  // Records the requested box, not the extent of the tiles, which may reach beyond it.
  board->box = box;
  return board;
}

void clearBoardPattern(engine::ItemTreeNode* board) {
  if (!board) return;
  engine::clearItemNode(board);
  board->box = engine::BoundingBox{};
}

}  // namespace fold
