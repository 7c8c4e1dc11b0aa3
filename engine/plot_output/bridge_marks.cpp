/*
 * Builds the lines, symbol copies and texts that mark the bridges of one line and returns them as
 * one list the caller owns. makeBridgeMarks divides positions and widths by the plot scale, picks
 * a table entry by width, settles bridges that reach a line end, and has buildMark make the mark
 * around the origin. A transform then carries the mark to its bridge, turned along the tangent and
 * scaled back up. Symbols are loaded on first use and stay in the table, so these calls change the
 * table.
 */
#include "engine/plot_output/bridge_marks.h"

#include <cmath>
#include <string>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/chained_string.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/plot/font_metrics.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kPi = 3.14159265f;
constexpr float kUpsideDownLimit = -0.08726645f;  // the x of a tangent turned past 95 degrees
constexpr int16_t kMarkLineType = 17;
constexpr int16_t kKeptLineType = 99;
constexpr float kTickThroughOrigin = 0.02f;
constexpr int16_t kBottomCentre = 7;
constexpr int16_t kTopCentre = 1;

struct Bridge {
  float position = 0.0f;
  float width = 0.0f;
};

std::vector<Bridge> bridgesOf(const LineItem& line) {
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  // Read before makeBridgePositionsExplicit works on the layout, so the choice between single
  // widths and the common one rests on the line's own setting.
  const bool ownWidths = layout.perWidth != 0;
  makeBridgePositionsExplicit(line.geometry.length, layout);
  std::vector<Bridge> out;
  for (int i = 0; i < layout.bridgeCount && i < kMaxLayoutBridges; ++i) {
    const float width = ownWidths ? layout.bridgeWidths[static_cast<size_t>(i)] : layout.bridgeWidth;
    out.push_back({layout.bridgePositions[static_cast<size_t>(i)], width});
  }
  return out;
}

int sideOf(const LineItem& line) {
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  return layout.sideCode / 10;
}

// Entries must stand in ascending threshold order, as the first one that reaches the width is
// taken. With thresholds 3 and 6, a width of 4 gets the entry of 6, and so does 8, being past the
// last. Null only for an empty table.
BridgeMarkEntry* entryFor(BridgeMarkTable& table, float width) {
  for (BridgeMarkEntry& entry : table.entries)
    if (entry.threshold >= width - kTolerance) return &entry;
  return table.entries.empty() ? nullptr : &table.entries.back();
}

LineItem* markLine(Point2D a, Point2D b, int16_t type) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = type;
  line->geometry.radius = -1.0f;
  line->geometry.start = a;
  line->geometry.end = b;
  line->geometry.length = hypotLength(b - a);
  return line;
}

// item may be a whole list, which is linked on as it is, or null, which changes nothing.
void append(Item** list, Item* item) {
  Item** tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = item;
}

// The symbol's items of the mark line type that pass through the origin.
Item* symbolTicks(const Item* symbol) {
  Item* ticks = nullptr;
  for (const Item* item = symbol; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line || line->typeCode != kMarkLineType || line->geometry.radius >= 0.0f) continue;
    const Point2D a = line->geometry.start;
    const Point2D b = line->geometry.end;
    const float len = hypotLength(b - a);
    const float across = len > 0.0f ? std::fabs(cross(a, b)) / len : hypotLength(a);
    if (across <= kTickThroughOrigin) append(&ticks, copyItem(item));
  }
  return ticks;
}

const Item* loadedSymbol(EngineContext* workspace, BridgeMarkEntry& entry) {
  if (!entry.symbolLoaded) {
    // Set before the attempt, so a missing loader, an empty name or a failed load is not tried
    // again for this entry.
    entry.symbolLoaded = true;
    const BridgeMarkSymbolLoader load = servicesOf(workspace).bridgeMarkSymbols;
    if (load && !entry.symbolName.empty()) entry.symbol.reset(load(workspace, entry.symbolName));
    for (Item* item = entry.symbol.get(); item; item = item->next)
      if (item->typeCode != kKeptLineType) item->typeCode = kMarkLineType;
  }
  return entry.symbol.get();
}

std::string widthText(EngineContext* workspace, float width) {
  const float factor = workspace ? workspace->unitFactor : 1.0f;
  const float value = width / factor;
  const EngineDisplaySettings& s = engineDisplaySettings();
  const char letter = factor == 1.0f ? s.metricFormatLetter : s.inchFormatLetter;
  std::array<char, 64> buffer{};
  int16_t end = 0;
  formatNumber(value, letter, 0, static_cast<int16_t>(value < 0.1f ? 4 : 3), buffer, 0, end);
  return std::string(buffer.data(), static_cast<size_t>(end));
}

TextItem* markText(EngineContext* workspace, const std::string& text, float height) {
  TextItem* item = newItemOf<TextItem>();
  const int16_t font = workspace && workspace->textDefaults.font ? workspace->textDefaults.font : kFallbackFont;
  item->typeCode = font;
  item->justification = kBottomCentre;
  item->placement.size = height;
  packStdString(text, &item->text);
  return item;
}

// Everything of a mark but its texts in local coordinates (x along the
// line, y across, the bridge centre at the origin).
struct LocalMark {
  // These pointers free nothing by themselves; makeBridgeMarks hands both on to its result list.
  // The text is kept apart because it is placed by point, size and angle, not by transformItem.
  Item* items = nullptr;  // lines and symbol items
  TextItem* text = nullptr;
  Point2D textAt;
};

void addTick(LocalMark* mark, float x, float from, float to) {
  append(&mark->items, markLine({x, from}, {x, to}, kMarkLineType));
}

void buildMark(EngineContext* workspace, BridgeMarkEntry& entry, int kind, float w, bool plainTick, LocalMark* mark) {
  // The size that grows with the bridge: base 2 and 0.5 per unit give 4 at w 4. Kind 5 then gets a
  // tick from -2 to 2 and a text of height 2 at y 2.
  const float v = entry.sizeBase + w * entry.sizePerWidth;
  if (kind == 7) {
    append(&mark->items, markLine({-w / 2.0f, 0.0f}, {w / 2.0f, 0.0f}, kMarkLineType));
    return;
  }
  if (kind == 3 && !plainTick) {
    const Item* symbol = loadedSymbol(workspace, entry);
    if (!symbol) {
      addTick(mark, 0.0f, entry.tickFrom, entry.tickTo);
      return;
    }
    for (const Item* item = symbol; item; item = item->next) append(&mark->items, copyItem(item));
    return;
  }
  if ((kind == 4 || kind == 5) && !plainTick) {
    const std::string text = widthText(workspace, w);
    if (kind == 4) {
      mark->text = markText(workspace, text, entry.textHeight);
      mark->textAt = {0.0f, entry.textOffset};
    } else {
      mark->text = markText(workspace, text, v / 2.0f);
      mark->textAt = {0.0f, v / 2.0f};
    }
  }
  const bool sized = kind == 5 || kind == 6;
  const float from = sized ? -v / 2.0f : entry.tickFrom;
  const float to = sized ? v / 2.0f : entry.tickTo;
  if (kind == 3) {
    if (const Item* symbol = loadedSymbol(workspace, entry)) {
      if (Item* ticks = symbolTicks(symbol)) {
        append(&mark->items, ticks);
        return;
      }
    }
  }
  if (kind == 2) {
    addTick(mark, -w / 2.0f, from, to);
    addTick(mark, w / 2.0f, from, to);
  } else {
    addTick(mark, 0.0f, from, to);
  }
}

}  // namespace

// Compares the bridge at one end of the line (1 the start, otherwise the end) with the neighbour's
// bridge at the same join. 0 means they are not one bridge, 1 that this line marks it, 2 that the
// neighbour does.
int bridgeAtChainJoin(ItemScan* scan, const Item* listStart, float scale, int end, const LineItem& line) {
  const LineItem* neighbour = nullptr;
  if (scan && scan->walk && scan->walk->cursor.section) {
    ItemTreeNode* section = scan->walk->cursor.section;
    const int n = end == 1 ? entryNumberAtOrBefore(section, line.number - 1)
                           : entryNumberAtOrAfter(section, line.number + 1);
    // A number outside 1 to 30000 counts as no neighbour, which also keeps the cast to int16_t
    // exact.
    if (n >= 1 && n <= 30000) neighbour = asLine(findItem(section, static_cast<int16_t>(n)));
  } else if (end == 1) {
    for (const Item* item = listStart; item && item != &line; item = item->next)
      if (item->next == &line) neighbour = asLine(item);
  } else {
    neighbour = asLine(line.next);
  }
  if (!neighbour || (!neighbour->bridges && neighbour->bridgeMode == 0)) return 0;
  const std::vector<Bridge> own = bridgesOf(line);
  const std::vector<Bridge> other = bridgesOf(*neighbour);
  if (own.empty() || other.empty()) return 0;
  const Bridge mine = end == 1 ? own.front() : own.back();
  const Bridge theirs = end == 1 ? other.back() : other.front();
  // b and c tell how far each bridge's centre lies inside its own line, counted from the join and
  // negative beyond it, so one bridge stored on both lines has b + c = 0. With b 1 and c -1 the
  // centre is on this line and the result is 1; with b -1 and c 1 it is 2. Only this line's values
  // are divided by scale; the neighbour's are taken as stored.
  const float b = (end == 1 ? mine.position : line.geometry.length - mine.position) / scale;
  const float w = mine.width / scale;
  const float c = end == 1 ? neighbour->geometry.length - theirs.position : theirs.position;
  if (std::fabs(w - theirs.width) > kTolerance || std::fabs(b + c) > kTolerance) return 0;
  return b > c - kTolerance ? 1 : 2;
}

Item* makeBridgeMarks(EngineContext* workspace, ItemScan* scan, const Item* listStart, const LineItem& line,
                      BridgeMarkTable& table, const Transform2D* plotTransform, bool mirror) {
  if (table.entries.empty()) return nullptr;
  // The root of the determinant is the length scale: a transform that doubles both axes has
  // determinant 4 and d 2. Its sign is dropped, as mirroring comes in through mirror.
  const float d = plotTransform ? std::sqrt(std::fabs(transformDeterminant(*plotTransform))) : 1.0f;
  // Written this way round so that NaN is turned away along with zero.
  if (!(d > 0.0f)) return nullptr;
  const std::vector<Bridge> bridges = bridgesOf(line);
  const float length = line.geometry.length / d;
  const bool reserved = isReservedLineType(line.typeCode);
  // Bridge side 1 and the mirror each swap the mark across the line, so both together cancel out.
  const float flip = (sideOf(line) == 1 ? -1.0f : 1.0f) * (mirror ? -1.0f : 1.0f);
  Item* out = nullptr;
  for (size_t i = 0; i < bridges.size(); ++i) {
    float w = bridges[i].width / d;
    // A symbol or text too close behind the bridge before shows a tick.
    const bool crowded =
        i > 0 && bridges[i].position - bridges[i - 1].position <= d * w + kTolerance;
    float p = bridges[i].position / d;
    // Chosen by the full width; clipping at a line end changes w further down but not the entry.
    BridgeMarkEntry* entry = entryFor(table, w);
    int kind = entry->kind;
    const bool atStart = p < w / 2.0f + kTolerance;
    const bool atEnd = p > length - w / 2.0f - kTolerance;
    if (atStart || atEnd) {
      if (reserved) continue;
      // Kinds above 5 are clipped to the line without asking about the neighbour. For the others a
      // join of 2 drops the mark here, 0 clips it, and 1 keeps the full width and position.
      bool visiblePart = kind > 5;
      if (!visiblePart) {
        const int join = bridgeAtChainJoin(scan, listStart, d, atStart ? 1 : 2, line);
        if (join == 2) continue;
        visiblePart = join == 0;
      }
      if (visiblePart) {
        // With p 1, w 4 and length 20 the bridge spans -1 to 3, of which 0 to 3 is on the line, so
        // p becomes 1.5 and w 3.
        const float low = std::fmax(p - w / 2.0f, 0.0f);
        const float high = std::fmin(p + w / 2.0f, length);
        if (high <= low) continue;
        p = (low + high) / 2.0f;
        w = high - low;
      }
    }
    const bool plainTick = crowded && (kind == 3 || kind == 4 || kind == 5);
    LocalMark mark;
    if (plainTick) kind = 1;
    buildMark(workspace, *entry, kind, w, plainTick, &mark);
    // Place it: along the line's tangent at the bridge, scaled by d, flipped
    // for the bridge side and the mirror, moved to the bridge.
    Point2D at;
    Point2D tangent;
    pointAtDistanceOnSegment(line.geometry, p * d, at);
    tangentAtDistance(line.geometry, p * d, tangent);
    const float tl = hypotLength(tangent);
    if (tl > 0.0f) tangent = {tangent.x / tl, tangent.y / tl};
    const Point2D normal{-tangent.y, tangent.x};
    Transform2D place;
    // The columns are the unit tangent and the flipped normal, so local x runs along the line and
    // local y across it. The factor d undoes the division by d that put the mark in table units.
    place.a = d * tangent.x;
    place.b = d * flip * normal.x;
    place.c = d * tangent.y;
    place.d = d * flip * normal.y;
    place.ox = at.x;
    place.oy = at.y;
    for (Item* item = mark.items; item; item = item->next) transformItem(place, item);
    append(&out, mark.items);
    mark.items = nullptr;
    if (TextItem* text = mark.text) {
      mark.text = nullptr;
      Point2D position;
      // Only the anchor point goes through place, so a flip moves the text to the other side of
      // the line without mirroring its letters.
      transformPoint(mark.textAt, place, position);
      text->placement.position = position;
      text->placement.size *= d;
      text->placement.angle = std::atan2(tangent.y, tangent.x);
      // A vertical line has a tangent x near 0 and keeps its angle. Past the limit the text is
      // turned by half a turn, and the anchor changes from bottom to top so that the block still
      // covers the same spot.
      if (tangent.x < kUpsideDownLimit) {
        text->placement.angle += kPi;
        text->justification = kTopCentre;
      }
      if (workspace) measureTextAttributes(workspace, *text);
      append(&out, text);
    }
  }
  return out;
}

}  // namespace engine
