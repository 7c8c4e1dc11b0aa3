/*
 * Divides a drawing over sheets and plots or previews it sheet by sheet. plotTiles drives it:
 * tileContentBoxes reduces the section to boxes, layOutTiles turns them into tiles by gridding,
 * splitting at gaps, growing and merging, and the tiles are then trimmed to what is really drawn,
 * put in order and handed to the caller's plot step. The steps edit one tile list in place, and an
 * empty box marks a dropped tile until removeVoid runs. Layout works in placed coordinates, where
 * the sheet sizes apply, while filter windows are brought back to section coordinates.
 */
#include "engine/design_plot/plot_tiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/design_plot/line_marks.h"
#include "engine/drivers/driver_calls.h"
#include "engine/filters/item_attributes.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/view_marks.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kFitAllowance = kPointTolerance;
// The share of a sheet's area that joining two tiles may leave uncovered; mergeTiles compares
// against it.
constexpr float kMergeWaste = 0.15f;
constexpr int32_t kOrderPasses = 10;
constexpr int32_t kClipGroupClass = 992;
constexpr int16_t kFirstColourClass = 1000;
constexpr int16_t kLastColourClass = 1999;
constexpr float kStrokeWidening = 1.7f;  // times the stroke width
constexpr int16_t kBlockLineType = 20;
constexpr int32_t kFramePen = 70;  // colour 7, solid

float widthOf(const BoundingBox& b) { return b.xmax - b.xmin; }
float heightOf(const BoundingBox& b) { return b.ymax - b.ymin; }

bool fitsSheet(const BoundingBox& b, const TileSettings& s) {
  // The allowance lets a box that exceeds the sheet only by rounding still count as fitting.
  return widthOf(b) <= s.sheetWidth + kFitAllowance && heightOf(b) <= s.sheetHeight + kFitAllowance;
}

BoundingBox unionOf(const BoundingBox& a, const BoundingBox& b) {
  BoundingBox u = a;
  unionBox(b, &u);
  return u;
}

BoundingBox intersection(const BoundingBox& a, const BoundingBox& b) {
  return BoundingBox{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                     std::min(a.ymax, b.ymax)};
}

// Overlap along one axis: strictly, or with touching counted.
bool spansOverlap(float lowA, float highA, float lowB, float highB, bool touching) {
  return touching ? lowA <= highB && lowB <= highA : lowA < highB && lowB < highA;
}

// Overlap of a box with an area that may have no extent (a cell edge or a
// part box of no width): strict on axes with extent.
bool meets(const BoundingBox& a, const BoundingBox& b) {
  if (boxIsVoid(a) || boxIsVoid(b)) return false;
  // On an axis where either box has no extent touching is enough, as a strict test could miss it.
  // A part at x 5 to 5 meets a window 0 to 5, but a part 5 to 8 does not, so a part with extent is
  // not claimed by a cell that it merely borders.
  const bool flatX = widthOf(a) <= 0.0f || widthOf(b) <= 0.0f;
  const bool flatY = heightOf(a) <= 0.0f || heightOf(b) <= 0.0f;
  return spansOverlap(a.xmin, a.xmax, b.xmin, b.xmax, flatX) && spansOverlap(a.ymin, a.ymax, b.ymin, b.ymax, flatY);
}

// Negative sides count as 0. Without that, the intersection of two boxes apart on both axes would
// have two negative sides and a positive area.
float area(const BoundingBox& b) { return std::max(0.0f, widthOf(b)) * std::max(0.0f, heightOf(b)); }

// The box holding only what is in the tile: content of the window, empty
// when nothing is there.
void shrinkToContent(const TileList& parts, BoundingBox& tile) { tile = contentBoxInWindow(parts, tile); }

void removeVoid(TileList& tiles) {
  tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const BoundingBox& b) { return boxIsVoid(b); }),
              tiles.end());
}

// The strip of `current` beyond `t`'s edge in the direction, as wide as t.
BoundingBox stripBeyond(const BoundingBox& current, const BoundingBox& t, int32_t direction) {
  // Directions are 1 left, 2 below, 3 right and 4 above. With current at x 0 to 10 and t at x 6 to
  // 15, direction 1 gives the strip 0 to 6. The result is only meaningful where current sticks out
  // beyond t on that side, which layOutTiles checks first.
  switch (direction) {
    case 1: return BoundingBox{current.xmin, t.xmin, t.ymin, t.ymax};
    case 2: return BoundingBox{t.xmin, t.xmax, current.ymin, t.ymin};
    case 3: return BoundingBox{t.xmax, current.xmax, t.ymin, t.ymax};
    default: return BoundingBox{t.xmin, t.xmax, t.ymax, current.ymax};
  }
}

bool alongX(int32_t direction) { return direction == 1 || direction == 3; }

}  // namespace

void setTileOrder(TileSettings& settings, int32_t arrangement) {
  // Codes outside 1 to 8 are pulled to the nearest end. Codes 1 to 4 go row by row and 5 to 8
  // column by column, odd codes run upwards, and the pairs 1-2 and 5-6 run left to right. Code 6
  // thus means columns, downwards, from left to right.
  const int32_t code = std::clamp(arrangement, 1, 8);
  settings.rowByRow = code - 1 < 4 ? 1 : 0;
  settings.bottomUp = code % 2 == 1 ? 1 : 0;
  settings.leftToRight = ((code - 1) / 2) % 2 == 0 ? 1 : 0;
}

BoundingBox contentBoxInWindow(const TileList& partBoxes, const BoundingBox& window) {
  BoundingBox found;
  for (const BoundingBox& part : partBoxes) {
    if (!meets(part, window)) continue;
    // Each part is cut to the window before it is added, so the result cannot reach outside the
    // window.
    unionBox(intersection(part, window), &found);
  }
  return found;
}

TileList tileContentBoxes(const SectionCursor& cursor, const ItemFilter* filter) {
  TileList boxes;
  if (!cursor.section) return boxes;
  ItemScan* scan = nullptr;
  startItemScan(cursor, filter, nullptr, false, identityTransform(), 1, &scan);
  // The block still open: a colour section with a fill, taken whole, with
  // the scan level of its contents; inside a "CHAR" section the levels of
  // the sections within are counted.
  bool pending = false;
  BoundingBox block;
  int16_t blockLevel = 0;
  int32_t charLevels = 0;
  const auto close = [&] {
    if (pending && !boxIsVoid(block)) boxes.push_back(block);
    pending = false;
    charLevels = 0;
  };
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    // nextScanItem receives the address of the scan and may clear it, so the pointer is tested
    // again before each use inside the loop.
    const int16_t level = scan ? scan->depth : 0;
    if (const SectionItem* section = asSection(item)) {
      // Inside a "CHAR" section every further section only deepens the count, whatever its class,
      // so that its END is matched and does not close the block early.
      if (charLevels > 0) {
        ++charLevels;
      } else if (section->typeCode < kFirstColourClass || section->typeCode > kLastColourClass ||
                 section->marginMode < 1) {
        if (section->typeCode == kClipGroupClass) {
          // A clip group counts by its own box and its contents are skipped, since parts of them
          // may lie outside that box.
          if (!boxIsVoid(section->box)) boxes.push_back(section->box);
          if (scan && scan->walk) walkSkipCurrent(scan->walk);
        }
      } else {
        // A new colour section ends the block before it, so at most one block is open at a time.
        close();
        pending = true;
        block = section->box;
        blockLevel = level;
        // The units digit of the margin mode decides: 11 leaves 1, so the box is grown for the
        // stroke and the contents are skipped, while 10 leaves 0 and the contents are scanned. A
        // margin of 2 grows the box by 3.4.
        if (section->marginMode % 10 >= 1) {
          growBox(block, kStrokeWidening * section->margin, &block);
          if (scan && scan->walk) walkSkipCurrent(scan->walk);
        }
        // The name is held padded with blanks to ten characters, so the comparison needs the
        // blanks too. The section's own box is thrown away here and the block is built from the
        // lines found inside.
        if (std::string_view(section->name.data(), section->name.size()) == "CHAR      ") {
          block = emptyBox();
          charLevels = 1;
        }
      }
    } else if (item->kind == ItemKind::End) {
      if (charLevels > 0) --charLevels;
      // The block closes once the scan has come back above the level where it opened and no "CHAR"
      // level is left open.
      if (pending && level < blockLevel && charLevels == 0) close();
    } else if (pending) {
      // While a block is open, only outlines of its own line type, or outlines inside "CHAR",
      // extend it; other items are taken as covered by the block.
      if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) &&
          (item->typeCode == kBlockLineType || charLevels > 0)) {
        BoundingBox box;
        itemBox(item, &box);
        unionBox(box, &block);
      }
    } else {
      BoundingBox box;
      itemBox(item, &box);
      if (!boxIsVoid(box)) {
        // Growing by 1 gives thin items an area: a horizontal line of no height becomes 2 high.
        // Images keep their exact box.
        if (item->kind != ItemKind::Image) growBox(box, 1.0f, &box);
        boxes.push_back(box);
      }
    }
    freeItem(&item);
  }
  endItemScan(&scan);
  // A block still open at the end of the scan would be lost without this call.
  close();
  clearStatus(engineStatus());
  return boxes;
}

void joinOverlappingBoxes(TileList& boxes) {
  // A joined box is larger and may now reach one already passed over. With spans 0-2, 5-6 and 1-7,
  // the first skips the second, joins the third to become 0-7, and takes in the second in the next
  // round. Every join removes a box, so the rounds come to an end.
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size();) {
        if (boxesOverlap(boxes[i], boxes[j])) {
          unionBox(boxes[j], &boxes[i]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        } else {
          ++j;
        }
      }
    }
  }
}

TileList tileGrid(const BoundingBox& d, const TileSettings& s, const TileList& partBoxes) {
  TileList tiles;
  // Sheet sizes of zero or less are turned away here, ahead of the divisions below.
  if (boxIsVoid(d) || s.sheetWidth <= 0.0f || s.sheetHeight <= 0.0f) return tiles;
  // Taking off the allowance keeps an exact multiple from opening an extra column: a width of 1000
  // on sheets of 500 gives just under 2, cut to 1, plus 1 is 2 columns. A width of 1001 gives 3.
  const int32_t columns = static_cast<int32_t>((widthOf(d) - kFitAllowance) / s.sheetWidth) + 1;
  const int32_t rows = static_cast<int32_t>((heightOf(d) - kFitAllowance) / s.sheetHeight) + 1;
  auto cell = [&](int32_t column, int32_t row) {
    BoundingBox c;
    // The grid is anchored at the side where the order begins, so the part-filled sheet falls at
    // the far side. For a drawing 0 to 1200 on sheets of 500, left to right starts with 0-500 and
    // ends with 1000-1500; right to left starts with 700-1200 and ends with -300 to 200.
    if (s.leftToRight) {
      c.xmin = d.xmin + static_cast<float>(column - 1) * s.sheetWidth;
      c.xmax = d.xmin + static_cast<float>(column) * s.sheetWidth;
    } else {
      c.xmin = d.xmax - static_cast<float>(column) * s.sheetWidth;
      c.xmax = d.xmax - static_cast<float>(column - 1) * s.sheetWidth;
    }
    if (s.bottomUp) {
      c.ymin = d.ymin + static_cast<float>(row - 1) * s.sheetHeight;
      c.ymax = d.ymin + static_cast<float>(row) * s.sheetHeight;
    } else {
      c.ymin = d.ymax - static_cast<float>(row) * s.sheetHeight;
      c.ymax = d.ymax - static_cast<float>(row - 1) * s.sheetHeight;
    }
    // Cells are stored already shrunk to their content and empty ones are left out, so the list
    // can be shorter than rows times columns.
    const BoundingBox content = contentBoxInWindow(partBoxes, c);
    if (!boxIsVoid(content)) tiles.push_back(content);
  };
  const int32_t outer = s.rowByRow ? rows : columns;
  const int32_t inner = s.rowByRow ? columns : rows;
  for (int32_t a = 1; a <= outer; ++a) {
    for (int32_t b = 1; b <= inner; ++b) {
      if (s.rowByRow) cell(b, a);
      else cell(a, b);
    }
  }
  return tiles;
}

void splitTilesAtGaps(const TileList& partBoxes, bool horizontal, float gap, TileList& tiles) {
  auto low = [&](const BoundingBox& b) { return horizontal ? b.xmin : b.ymin; };
  auto high = [&](const BoundingBox& b) { return horizontal ? b.xmax : b.ymax; };
  for (size_t i = 0; i < tiles.size(); ++i) {
    const BoundingBox tile = tiles[i];
    TileList inside;
    for (const BoundingBox& part : partBoxes)
      if (meets(part, tile)) inside.push_back(intersection(part, tile));
    // Reach is how far the parts run on from the low edge without a hole wider than the gap. With
    // parts 0-30, 35-60 and 80-100 and a gap of 10 it goes to 30 and then 60, and stops because 80
    // is beyond 70. The tile becomes 0-60 and 80-100.
    float reach = low(tile);
    // The parts are in no particular order, so the pass repeats until none of them moves the
    // reach.
    for (bool grew = true; grew;) {
      grew = false;
      for (const BoundingBox& part : inside) {
        if (low(part) <= reach + gap && high(part) > reach) {
          reach = high(part);
          grew = true;
        }
      }
    }
    float next = std::numeric_limits<float>::max();
    for (const BoundingBox& part : inside)
      if (low(part) > reach) next = std::min(next, low(part));
    if (next == std::numeric_limits<float>::max()) continue;
    BoundingBox first = tile, second = tile;
    (horizontal ? first.xmax : first.ymax) = reach;
    (horizontal ? second.xmin : second.ymin) = next;
    tiles[i] = contentBoxInWindow(partBoxes, first);
    // The second half goes in right behind the first, so the outer loop visits it next and can
    // split it again. Halves without content stay until the loop is over, which keeps the indexes
    // steady.
    tiles.insert(tiles.begin() + static_cast<std::ptrdiff_t>(i) + 1, contentBoxInWindow(partBoxes, second));
  }
  removeVoid(tiles);
}

bool growTile(const TileSettings& s, const TileList& partBoxes, TileList& tiles, int32_t direction, size_t current,
              size_t neighbour) {
  // Both tiles are copied because the list is overwritten further down. The neighbour takes over
  // what the current tile has beyond its edge. Every refusal comes before the first write, so an
  // answer of false leaves the list as it was.
  const BoundingBox c = tiles[current], t = tiles[neighbour];
  BoundingBox u = unionOf(c, t);
  if (!fitsSheet(u, s)) {
    // T's own extent across the direction with the union's along it.
    const BoundingBox along = alongX(direction) ? BoundingBox{u.xmin, u.xmax, t.ymin, t.ymax}
                                                : BoundingBox{t.xmin, t.xmax, u.ymin, u.ymax};
    if (!fitsSheet(along, s)) return false;
    // When the whole union is too large, the neighbour may still grow along the direction alone,
    // keeping its own extent across it.
    u = along;
  }
  BoundingBox strip = stripBeyond(c, t, direction);
  // The strip is widened across the direction to cover the tiles it meets, the current one
  // included, so that these are taken over at their full extent across instead of being cut
  // through.
  for (size_t k = 0; k < tiles.size(); ++k) {
    if (k == neighbour || !meets(tiles[k], strip)) continue;
    if (alongX(direction)) {
      strip.ymin = std::min(strip.ymin, tiles[k].ymin);
      strip.ymax = std::max(strip.ymax, tiles[k].ymax);
    } else {
      strip.xmin = std::min(strip.xmin, tiles[k].xmin);
      strip.xmax = std::max(strip.xmax, tiles[k].xmax);
    }
  }
  const BoundingBox content = contentBoxInWindow(partBoxes, strip);
  BoundingBox w = u;
  if (!boxIsVoid(content)) unionBox(content, &w);
  if (!fitsSheet(w, s)) return false;
  // This is the neighbour's band with the grown extent across it. Any third tile in the band would
  // end up overlapping the grown one, so the growth is refused.
  const BoundingBox test = alongX(direction) ? BoundingBox{t.xmin, t.xmax, w.ymin, w.ymax}
                                             : BoundingBox{w.xmin, w.xmax, t.ymin, t.ymax};
  for (size_t k = 0; k < tiles.size(); ++k)
    if (k != neighbour && k != current && boxesOverlap(tiles[k], test)) return false;
  const BoundingBox grown = contentBoxInWindow(partBoxes, w);
  // An unchanged result counts as a refusal; otherwise layOutTiles would take every round for one
  // with progress.
  if (boxIsVoid(grown) || boxesIdentical(grown, t)) return false;
  tiles[neighbour] = grown;
  for (size_t k = 0; k < tiles.size(); ++k) {
    if (k == neighbour || !meets(tiles[k], strip)) continue;
    BoundingBox& other = tiles[k];
    // The tiles that met the strip are cut back to its far edge. With current 0 to 10 and a strip
    // 0 to 6 in direction 1, current's xmax becomes 0, so its width is 0.
    switch (direction) {
      case 1: other.xmax = strip.xmin; break;
      case 2: other.ymax = strip.ymin; break;
      case 3: other.xmin = strip.xmax; break;
      default: other.ymin = strip.ymax; break;
    }
    // Tiles that still have an area shrink to their content and inverted ones are emptied. A tile
    // with exactly no width or height matches neither test and stays in the list as a flat box.
    if (widthOf(other) > 0.0f && heightOf(other) > 0.0f) shrinkToContent(partBoxes, other);
    else if (widthOf(other) < 0.0f || heightOf(other) < 0.0f) other = emptyBox();
  }
  return true;
}

void mergeTiles(const TileSettings& s, TileList& tiles) {
  const float sheetArea = s.sheetWidth * s.sheetHeight;
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < tiles.size() && !joined; ++i) {
      for (size_t j = i + 1; j < tiles.size() && !joined; ++j) {
        const BoundingBox u = unionOf(tiles[i], tiles[j]);
        if (!fitsSheet(u, s)) continue;
        const float overlap = area(intersection(tiles[i], tiles[j]));
        // The overlap is added back because both tile areas include it. Tiles of 10 by 10 and 10
        // by 8 side by side have a union of 20 by 10, so the waste is 200 - 100 - 80 + 0 = 20. On
        // a sheet of 20 by 10 the limit is 30 and they are joined.
        const float waste = area(u) - area(tiles[i]) - area(tiles[j]) + overlap;
        if (waste > kMergeWaste * sheetArea) continue;
        bool blocked = false;
        // The union may cover ground that neither tile had, so a third tile overlapping it forbids
        // the join.
        for (size_t k = 0; k < tiles.size() && !blocked; ++k)
          blocked = k != i && k != j && boxesOverlap(tiles[k], u);
        if (blocked) continue;
        tiles[i] = u;
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(j));
        // Leaves both inner loops, and the search starts again from the first pair, since the
        // indexes have shifted and the larger tile changes what fits.
        joined = true;
      }
    }
  }
}

void orderTiles(const TileSettings& s, TileList& tiles) {
  // The choice is made pair by pair and need not add up to one consistent order, so the number of
  // passes is limited. A pass without an exchange ends the work sooner.
  for (int32_t pass = 0; pass < kOrderPasses; ++pass) {
    bool exchanged = false;
    for (size_t a = 0; a < tiles.size(); ++a) {
      for (size_t b = a + 1; b < tiles.size(); ++b) {
        const BoundingBox& A = tiles[a];
        const BoundingBox& B = tiles[b];
        // B is stretched towards the side the order runs to, by its margin or up to a full pitch,
        // whichever reaches further. Only pairs that touch after that are compared; tiles farther
        // apart keep their places relative to each other in this step.
        BoundingBox w = B;
        if (s.leftToRight) w.xmax = std::max(B.xmax + s.marginX, B.xmin + s.pitchX);
        else w.xmin = std::min(B.xmin - s.marginX, B.xmax - s.pitchX);
        if (s.bottomUp) w.ymax = std::max(B.ymax + s.marginY, B.ymin + s.pitchY);
        else w.ymin = std::min(B.ymin - s.marginY, B.ymax - s.pitchY);
        const bool touchX = spansOverlap(A.xmin, A.xmax, w.xmin, w.xmax, true);
        const bool touchY = spansOverlap(A.ymin, A.ymax, w.ymin, w.ymax, true);
        if (!touchX || !touchY) continue;
        const bool ox = spansOverlap(A.xmin, A.xmax, w.xmin, w.xmax, false);
        const bool oy = spansOverlap(A.ymin, A.ymax, w.ymin, w.ymax, false);
        bool compareX;
        // Tiles that share width but only touch in height lie one above the other, so height
        // decides, and the other way round. If both or neither overlap strictly, the unstretched
        // boxes are asked, and the row or column setting settles what is left.
        if (ox && !oy) {
          compareX = false;
        } else if (oy && !ox) {
          compareX = true;
        } else {
          const bool deepX = std::min(A.xmax, B.xmax) - std::max(A.xmin, B.xmin) > kFitAllowance;
          const bool deepY = std::min(A.ymax, B.ymax) - std::max(A.ymin, B.ymin) > kFitAllowance;
          if (deepX != deepY) compareX = deepY;
          else compareX = s.rowByRow != 0;
        }
        const bool notAbove = compareX ? B.xmax <= A.xmax : B.ymax <= A.ymax;
        const bool forward = compareX ? s.leftToRight != 0 : s.bottomUp != 0;
        // Running left to right, B goes first when its right edge is not beyond A's: A ending at
        // 900 and B at 400 are exchanged. Running right to left, they are exchanged when B's edge
        // is the greater.
        if (notAbove == forward) {
          std::swap(tiles[a], tiles[b]);
          exchanged = true;
        }
      }
    }
    if (!exchanged) break;
  }
}

TileList layOutTiles(const TileList& partBoxes, const BoundingBox& drawingBox, const TileSettings& s) {
  TileList tiles = tileGrid(drawingBox, s, partBoxes);
  splitTilesAtGaps(partBoxes, true, s.gapX, tiles);
  splitTilesAtGaps(partBoxes, false, s.gapY, tiles);
  // Grow and absorb: rounds over the list until a round changes nothing.
  const size_t limit = tiles.size() + 3;
  bool roundChanged = false;
  size_t index = 0;
  // The number of visits is fixed from the list's length before any growth, so 5 tiles allow 8
  // visits even if growth keeps changing the list. Each visit handles one current tile against all
  // others.
  for (size_t visits = 0; visits < limit && !tiles.empty(); ++visits) {
    const size_t current = index;
    for (size_t other = 0; other < tiles.size() && current < tiles.size(); ++other) {
      if (other == current || boxIsVoid(tiles[other]) || !boxesOverlap(tiles[current], tiles[other])) continue;
      const BoundingBox& c = tiles[current];
      const BoundingBox& t = tiles[other];
      // The four tests are in direction order and tell on which sides the current tile sticks out
      // past the other: left, below, right, above. The first growth that succeeds ends the tries
      // for this pair, as both boxes may have changed.
      const bool tries[4] = {t.xmin > c.xmin, t.ymin > c.ymin, c.xmax > t.xmax, c.ymax > t.ymax};
      for (int32_t d = 1; d <= 4; ++d) {
        if (tries[d - 1] && growTile(s, partBoxes, tiles, d, current, other)) {
          roundChanged = true;
          break;
        }
      }
      if (boxIsVoid(tiles[current])) break;
    }
    removeVoid(tiles);
    // At the end of the list a new round starts only if the last one changed something.
    if (++index >= tiles.size()) {
      if (!roundChanged) break;
      roundChanged = false;
      index = 0;
    }
  }
  mergeTiles(s, tiles);
  return tiles;
}

namespace {

// The line "Tile n of count" after the control sequence the text window
// expects before it.
void writeTileLine(int32_t n, int32_t count) {
  TextOutput& out = textOutput();
  moveTextCursor(out, 1, 8);
  writeChar(out, static_cast<char>(kClearToEndOfLineCode));
  writeText(out, "Tile");
  writeNumber(out, n, 4, 0);
  writeText(out, " of");
  writeNumber(out, count, 4, 0);
  writeNewLine(out);
}

void writeClosingSequence() {
  TextOutput& out = textOutput();
  moveTextCursor(out, 1, 8);
  writeChar(out, static_cast<char>(kClearToEndOfLineCode));
}

// The filter's window node (category 28) set to the box, made when missing.
void setFilterWindow(ItemFilter* filter, const BoundingBox& box) {
  if (!filter) return;
  // Only the first window node is used, so later calls overwrite the same node instead of adding
  // to the list. The box has to be in section coordinates; plotTiles brings each tile back through
  // the placement first.
  if (!filter->windows) {
    RangeNode* node = newRangeNode();
    node->category = kCatWindow;
    node->nextCategory = node->nextRange = nullptr;
    filter->windows = node;
  }
  filter->windows->window = {box.xmin, box.xmax, box.ymin, box.ymax};
}

// What is drawn inside the tile: lines, arcs and Beziers by their boxes,
// clip groups by their box, images by their corners, all cut to the tile.
BoundingBox drawnContent(const SectionCursor& cursor, const ItemFilter* filter, const Transform2D& placement,
                         const BoundingBox& tile) {
  BoundingBox found;
  ItemWalk* walk = nullptr;
  // The walk runs without the placement, and each box is transformed afterwards, just before it is
  // compared with the tile.
  startItemWalk(cursor, nullptr, kFitAllowance, filter, false, identityTransform(), true, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    BoundingBox box;
    if (const SectionItem* section = asSection(item)) {
      if (section->typeCode == kClipGroupClass) {
        box = section->box;
        walkSkipCurrent(walk);
      }
    } else if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier || item->kind == ItemKind::Image) {
      itemBox(item, &box);
    }
    freeItem(&item);
    if (boxIsVoid(box)) continue;
    transformBox(placement, box, &box);
    if (meets(box, tile)) unionBox(intersection(box, tile), &found);
  }
  endItemWalk(&walk);
  return found;
}

void drawTileFrame(EngineView* view, PlotContext* plot, bool showNumber, int32_t number, const BoundingBox* previous,
                   const BoundingBox& tile) {
  const Point2D centre{(tile.xmin + tile.xmax) / 2, (tile.ymin + tile.ymax) / 2};
  const float s = plotSymbolSize(*plot);
  if (showNumber) {
    const std::string text = std::to_string(number);
    // The offset is worked out from the number of digits. Two digits at a symbol size of 10 start
    // (2 * 0.5 + 0.2) * 10 = 12 to the left of the centre and 7 below it.
    const Point2D at{centre.x - (static_cast<float>(text.size()) * 0.5f + 0.2f) * s, centre.y - 0.7f * s};
    PlotTextStyle style;
    style.size = s;
    // The view's label switch is on only while the number is drawn and then goes back to its
    // earlier value.
    const uint8_t savedSwitch = view ? view->surfaceText.labelDrawing : 0;
    if (view) view->surfaceText.labelDrawing = 1;
    drawPlotTextBuffered(view, plot, text, at, style, kFramePen);
    // The line from the previous tile's centre is drawn only when no number is shown, and the
    // first tile has no previous one, so it gets just the frame.
    if (view) view->surfaceText.labelDrawing = savedSwitch;
  } else if (previous) {
    const Point2D from{(previous->xmin + previous->xmax) / 2, (previous->ymin + previous->ymax) / 2};
    drawLineBetween(view, plot, kFramePen, from, centre);
    SegmentGeom segment;
    segment.start = from;
    segment.end = centre;
    segment.radius = -1.0f;
    segment.length = hypotLength(centre - from);
    drawDirectionArrow(view, plot, segment, true, kFramePen);
  }
  drawLineBetween(view, plot, kFramePen, Point2D{tile.xmin, tile.ymin}, Point2D{tile.xmax, tile.ymin});
  drawLineBetween(view, plot, kFramePen, Point2D{tile.xmax, tile.ymin}, Point2D{tile.xmax, tile.ymax});
  drawLineBetween(view, plot, kFramePen, Point2D{tile.xmax, tile.ymax}, Point2D{tile.xmin, tile.ymax});
  drawLineBetween(view, plot, kFramePen, Point2D{tile.xmin, tile.ymax}, Point2D{tile.xmin, tile.ymin});
}

}  // namespace

void plotTiles(EngineView* view, PlotContext* plot, bool preview, const SectionCursor& cursor,
               const ItemFilter* filter, const Transform2D& placement, int32_t arrangement, TileSettings settings,
               const TilePlotStep& plotTile) {
  EngineStatus& status = engineStatus();
  // The settings came in by value, so the order flags are set on this method's own copy.
  setTileOrder(settings, arrangement);
  TileList parts = tileContentBoxes(cursor, filter);
  if (parts.empty()) {
    status.statusCode.set(status::WILNON);
    return;
  }
  // Boxes are joined in section coordinates first. Each is then replaced by its placed box, and
  // everything from the layout on relies on that.
  joinOverlappingBoxes(parts);
  BoundingBox drawing;
  for (BoundingBox& part : parts) {
    transformBox(placement, part, &part);
    unionBox(part, &drawing);
  }
  TileList tiles = layOutTiles(parts, drawing, settings);
  const bool screen = plotGlobals().plotDevice == kPlotDeviceScreen;
  ItemFilter copy;
  initItemFilter(&copy);
  // The window is set on a copy for every tile, so the caller's filter is not changed.
  if (filter) copyItemFilter(filter, &copy);
  // Fit to content: tiles with no extent or nothing drawn in them go.
  const int32_t fitted = static_cast<int32_t>(tiles.size());
  int32_t n = 0;
  for (BoundingBox& tile : tiles) {
    ++n;
    if (widthOf(tile) <= 0.0f || heightOf(tile) <= 0.0f) {
      tile = emptyBox();
      continue;
    }
    BoundingBox window;
    inverseTransformBox(placement, tile, &window);
    setFilterWindow(&copy, window);
    if (screen) writeTileLine(n, fitted);
    // Layout worked with part boxes that may be grown or stand for whole blocks, so the tile is
    // now cut to the items really found in it.
    const BoundingBox content = drawnContent(cursor, &copy, placement, tile);
    tile = boxIsVoid(content) ? emptyBox() : intersection(tile, content);
  }
  removeVoid(tiles);
  // Ordering waits until the empty tiles are gone and the rest have their final size, because it
  // compares edges. The numbers shown from here on can therefore differ from those of the fitting
  // pass.
  orderTiles(settings, tiles);
  const int32_t count = static_cast<int32_t>(tiles.size());
  // Points into the tile list, which must not be resized while this loop runs.
  const BoundingBox* previous = nullptr;
  for (int32_t k = 0; k < count; ++k) {
    const BoundingBox& tile = tiles[static_cast<size_t>(k)];
    writeTileLine(k + 1, count);
    BoundingBox window;
    inverseTransformBox(placement, tile, &window);
    setFilterWindow(&copy, window);
    // A preview only draws numbered frames; the plot step is not called and no key is awaited.
    if (preview) {
      drawTileFrame(view, plot, true, k + 1, previous, tile);
    } else if (screen) {
      drawTileFrame(view, plot, false, k + 1, previous, tile);
      Transform2D t = placement;
      if (plotTile) plotTile(plot, &copy, t);
      drawTileFrame(view, plot, false, k + 1, previous, tile);
    } else {
      // For other devices the tile becomes the copy box, clip box and view box before the step
      // runs. The plot context still holds the last tile's boxes when the loop ends.
      if (plot->driver) setDriverCopyBox(*plot->driver, tile);
      plot->clipBox = tile;
      plot->viewBox = tile;
      Transform2D t = placement;
      if (plotTile) plotTile(plot, &copy, t);
    }
    previous = &tile;
    // On the screen a key is awaited between tiles, but not after the last one. E, e or q leaves
    // the loop, and the closing sequence and the filter's reset still run.
    if (screen && !preview && k + 1 < count) {
      TextOutput& out = textOutput();
      writeChar(out, '>');
      uint8_t key = 0;
      waitForKey(out, key);
      if (key == 'E' || key == 'e' || key == 'q') break;
    }
  }
  writeClosingSequence();
  resetItemFilter(&copy);
}

}  // namespace engine
