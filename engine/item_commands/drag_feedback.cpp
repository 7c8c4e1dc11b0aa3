/*
 * Builds the temporary pictures shown while items are dragged, and answers two questions by
 * walking a workspace: which directions lie under the cursor and which file windows exist.
 * setDragItems stores copies of the picked items in a drag; dragFeedback maps fresh copies of
 * those for a cursor position, so the stored items stay as picked and rounding does not build up
 * as the cursor moves. Texts are broken into pieces last, once they are in place. The functions
 * that scan, walk or measure clear the engine's shared status code at their end, so a failure met
 * while drawing feedback does not stay behind.
 */
#include "engine/item_commands/drag_feedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/fillets.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/text_outlines.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/transform_items.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kNear = kPointTolerance;
constexpr int16_t kOutlineLineType = 20;
constexpr int32_t kConnectedListKind = 20;

// fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -pi/2
// becomes 3 pi/2. A tiny negative remainder can round to exactly kTwoPi in that sum, and the last
// line turns it into 0 to keep the result below a full turn.
float wrapAngle(float a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0f) a += kTwoPi;
  return a >= kTwoPi ? a - kTwoPi : a;
}

Transform2D translation(float dx, float dy) {
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  return t;
}

// x' = o + L x with the linear part (a, b, c, d).
Transform2D linear(float a, float b, float c, float d, Point2D o) {
  // The offset comes first, then the matrix row by row: x' = o.x + a x + b y and y' = o.y + c x +
  // d y.
  return Transform2D{o.x, o.y, a, b, c, d};
}

// The fixed point is folded into the offset. For s = (1, 0) and a quarter turn the offset is (1,
// -1), and s itself maps to (1 - 0, -1 + 1) = (1, 0).
Transform2D rotationAbout(Point2D s, float angle) {
  const float c = std::cos(angle), n = std::sin(angle);
  // Turning about s: x' = s + R (x - s).
  return Transform2D{s.x - c * s.x + n * s.y, s.y - n * s.x - c * s.y, c, -n, n, c};
}

Item* transformed(const Item* items, const Transform2D& t) {
  Item* copy = copyItemList(items);
  transformItemList(t, copy);
  return copy;
}

// Moves the items of more to the end of the list, which then owns them. The next pointer is saved
// before the link is cut, or the rest of the chain would be lost.
void chain(Item** list, Item* more) {
  while (more) {
    Item* next = more->next;
    more->next = nullptr;
    appendItem(list, more);
    more = next;
  }
}

// The drag's copies mapped for a stretch: images as their outlines, arcs as
// pieces within 0.2.
Item* stretched(const Item* items, const Transform2D& t, float sx, float sy) {
  // The source items are only read; what is returned is built from copies, since the same drag is
  // mapped again for the next cursor position.
  Item* out = nullptr;
  for (const Item* item = items; item; item = item->next) {
    if (item->kind == ItemKind::Image) {
      Item* outline = nullptr;
      imageOutline(item, &outline);
      transformItemList(t, outline);
      chain(&out, outline);
      continue;
    }
    Item* copy = copyItem(item);
    copy->next = nullptr;
    const LineItem* line = asLine(copy);
    // A radius of 0 or more marks an arc, a negative one a straight line. Stretched by unequal
    // factors an arc is no longer circular and one radius cannot describe it, so pieces take its
    // place; straight lines and other items are mapped directly.
    if (line && line->geometry.radius >= 0.0f) {
      chain(&out, arcPieces(t, sx, sy, 0.2f, copy).release());
    } else {
      transformItemList(t, copy);
      appendItem(&out, copy);
    }
  }
  return out;
}

// Dimensions among the items measured again after a change of scale.
void remeasure(EngineContext* workspace, Item* list) {
  // Scaling changes the distance or radius a dimension stands for, so its text has to be worked
  // out again after the items are mapped. The four kinds tested are those for which the cast to
  // DimensionItem is made.
  for (Item* item = list; item; item = item->next)
    if (item->kind == ItemKind::Distance || item->kind == ItemKind::Angle || item->kind == ItemKind::Radius ||
        item->kind == ItemKind::Diameter)
      measureDimensionText(workspace, *static_cast<DimensionItem*>(item));
  engineStatus().statusCode.clear();
}

// A mirror in x (mirrorX) and/or y of the items, about the start point with
// a count, else moved to the origin and placed at the cursor.
Item* mirrored(const zdraginfo_tag& drag, Point2D p, bool mirrorX, bool mirrorY) {
  // With a count, the mirror line runs through the start point: for s.x = 10, a point at x = 12
  // goes to 20 - 12 = 8. Without one, the start point is first moved to the origin, so that with
  // p.x = 50 the same point goes to 2, then -2, then 48.
  const Point2D s = drag.startPoint;
  const float a = mirrorX ? -1.0f : 1.0f, d = mirrorY ? -1.0f : 1.0f;
  if (drag.count != 0)
    return transformed(drag.items, linear(a, 0, 0, d, {mirrorX ? 2.0f * s.x : 0.0f, mirrorY ? 2.0f * s.y : 0.0f}));
  Item* copy = transformed(drag.items, translation(-s.x, -s.y));
  transformItemList(linear(a, 0, 0, d, p), copy);
  return copy;
}

std::string clipped(std::string text) {
  if (text.size() > kAngleTextLength) text.resize(kAngleTextLength);
  return text;
}

// Keeps one entry per direction, taking angles closer than 1e-5 as equal. An odd kind replaces an
// even one, and a lower odd kind replaces a higher odd one; otherwise the present entry stays. So
// 3 replaces 2 and 1 replaces 3, but 2 never replaces 1. The table must have room for one more
// entry.
void mergeChoice(AngleChoice* table, int* count, const AngleChoice& entry) {
  for (int i = 0; i < *count; ++i) {
    float gap = std::fabs(table[i].angle - entry.angle);
    // Measures the short way round, so that an angle just above 0 and one just below a full turn
    // count as the same direction.
    gap = std::min(gap, kTwoPi - gap);
    if (gap >= 1e-5f) continue;
    const bool odd = entry.kind % 2 != 0, presentOdd = table[i].kind % 2 != 0;
    if ((odd && !presentOdd) || (odd && presentOdd && entry.kind < table[i].kind)) table[i] = entry;
    return;
  }
  table[(*count)++] = entry;
}

}  // namespace

zdraginfo_tag::~zdraginfo_tag() {
  freeItemList(&items);
}

// The count and the reference direction are left as they are, so they must be set anew for the
// kinds that read them.
void initDragInfo(zdraginfo_tag* drag) {
  if (!drag) return;
  freeItemList(&drag->items);
  drag->kind = kDragNone;
  drag->referencePoint = drag->startPoint = Point2D{};
  drag->scaleBase = 0.0f;
  drag->expandFlag = 1;
  drag->transform = identityTransform();
}

void resetDragInfo(zdraginfo_tag* drag) {
  if (!drag) return;
  freeItemList(&drag->items);
  drag->kind = kDragNone;
  drag->referencePoint = drag->startPoint = Point2D{};
  drag->scaleBase = 0.0f;
}

// Frees the items held before and starts a plain move from the point. Count, reference direction,
// expand flag and transform keep their values; the expand flag is read below, so it has to be set
// before the call.
void setDragItems(EngineContext* workspace, zdraginfo_tag* drag, const ItemList& list, Point2D point,
                  Point2D second) {
  if (!drag) return;
  freeItemList(&drag->items);
  drag->kind = kDragMove;
  drag->referencePoint = point;
  drag->startPoint = Point2D{};
  if (workspace && workspace->root && list.first) {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    ItemScan* scan = nullptr;
    startItemScan(root, nullptr, list.first, false, identityTransform(), 4, &scan);
    int depth = 0;
    // An item handed out by the scan belongs to this loop, which either appends it to the drag or
    // frees it.
    while (scan) {
      Item* item = nullptr;
      nextScanItem(&scan, &item);
      if (!item) break;
      item->next = nullptr;
      const bool bracket = item->kind == ItemKind::Section || item->kind == ItemKind::End;
      if (item->kind == ItemKind::Section) ++depth;
      // The SECTION and END items of each listed section's own bracket never
      // stay; those of sections inside it stay unless the items expand.
      const bool keep = !bracket || (!drag->expandFlag && depth > 1);
      // The depth rises before the test and falls after it, so an END is judged at the depth of
      // its SECTION. With the expand flag clear, a listed section A holding B gives SECTION A at 1
      // (dropped), SECTION B at 2 (kept), END B at 2 (kept) and END A at 1 (dropped).
      if (item->kind == ItemKind::End) --depth;
      if (keep)
        appendItem(&drag->items, item);
      else
        freeItem(&item);
    }
    engineStatus().statusCode.clear();
  }
  // This stands outside the workspace test, so the line is added even when there was nothing to
  // scan.
  if (list.kind == kConnectedListKind) appendItem(&drag->items, makeLine(point, second));
}

Item* dragFeedback(EngineContext* workspace, const zdraginfo_tag& drag, Point2D p) {
  const Point2D s = drag.startPoint, r = drag.referencePoint;
  const float ps = pointDistance(p, s);
  Item* out = nullptr;
  switch (drag.kind) {
    case kDragMove: out = transformed(drag.items, translation(p.x - r.x, p.y - r.y)); break;
    case kDragTurn: {
      if (ps <= kNear) {
        out = copyItemList(drag.items);
        break;
      }
      // The turn runs from the reference direction to the direction of the cursor. With reference
      // (1, 0) and the cursor straight above the start point it is pi/2, and an item point (1, 0)
      // lands at s + (0, 1). The stored items are thus taken as relative to the start point,
      // unlike in rotationAbout.
      const float angle = std::atan2(p.y - s.y, p.x - s.x) -
                          std::atan2(drag.referenceDirection.y, drag.referenceDirection.x);
      const float c = std::cos(angle), n = std::sin(angle);
      out = transformed(drag.items, linear(c, -n, n, c, s));
      break;
    }
    case kDragScale: {
      const float rs = pointDistance(r, s);
      // The factor is the cursor's distance from the start point, measured along the direction to
      // the reference point. With s = (0, 0), r = (2, 0) and p = (3, 4) it is 6 / 2 = 3; without a
      // usable direction it is the plain distance, 5. Behind the start point it turns negative,
      // which shows the items turned by half a turn.
      const float g = rs > kNear ? ((p.x - s.x) * (r.x - s.x) + (p.y - s.y) * (r.y - s.y)) / rs : ps;
      out = transformed(drag.items, linear(g, 0, 0, g, s));
      remeasure(workspace, out);
      break;
    }
    case kDragStretchX:
    case kDragStretchY: {
      const bool inX = drag.kind == kDragStretchX;
      // With a scale base of 20 and the cursor 50 away along the axis the factor is 2.5. A base
      // near zero gives 1 instead of a division by it, and the absolute value keeps the stretch
      // from mirroring the items.
      const float k = drag.scaleBase <= kNear ? 1.0f : std::fabs(inX ? p.x - s.x : p.y - s.y) / drag.scaleBase;
      const float sx = inX ? k : 1.0f, sy = inX ? 1.0f : k;
      out = stretched(drag.items, linear(sx, 0, 0, sy, s), sx, sy);
      break;
    }
    // Counting starts at 1, so the items in their own place are not part of the picture. With a
    // count of 3 and the cursor 10 to the right, the copies stand at 10, 20 and 30.
    case kDragLinearCopies:
      for (int i = 1; i <= drag.count; ++i)
        chain(&out, transformed(drag.items, translation(i * (p.x - s.x), i * (p.y - s.y))));
      break;
    case kDragCircularCopies: {
      const float a0 = std::atan2(drag.referenceDirection.y, drag.referenceDirection.x);
      // On the start point the cursor has no direction, so the step is 0 and the copies lie on one
      // another. The difference may be off by a full turn; that does no harm, because i is a whole
      // number.
      const float step = ps > kNear ? std::atan2(p.y - s.y, p.x - s.x) - a0 : 0.0f;
      for (int i = 1; i <= drag.count; ++i) chain(&out, transformed(drag.items, rotationAbout(s, i * step)));
      break;
    }
    case kDragMirrorX:
    case kDragMirrorY:
      out = mirrored(drag, p, drag.kind == kDragMirrorX, drag.kind == kDragMirrorY);
      transformItemList(translation(p.x - s.x, p.y - s.y), out);
      break;
    case kDragMirrorBoth:
      chain(&out, mirrored(drag, p, false, true));
      chain(&out, mirrored(drag, p, true, false));
      chain(&out, mirrored(drag, p, true, true));
      transformItemList(translation(p.x - s.x, p.y - s.y), out);
      break;
    case kDragTransform:
      out = copyItemList(drag.items);
      if (!isIdentityTransform(drag.transform)) transformItemList(drag.transform, out);
      transformItemList(translation(p.x - r.x, p.y - r.y), out);
      break;
    case kDragCopy: out = transformed(drag.items, translation(p.x - s.x, p.y - s.y)); break;
    default: return nullptr;
  }
  // Texts are exploded after the mapping, so their pieces are laid out where the text finally
  // stands.
  return explodeTexts(workspace, out);
}

// Takes the list over and returns a new head with the order kept; the caller must go on with the
// returned pointer, since the links of the old list are cut here.
Item* explodeTexts(EngineContext* workspace, Item* list) {
  if (!workspace) return list;  // no fonts to lay texts out with
  Item* out = nullptr;
  while (list) {
    Item* item = list;
    list = list->next;
    item->next = nullptr;
    if (item->kind != ItemKind::Text) {
      appendItem(&out, item);
      continue;
    }
    Item* pieces = nullptr;
    explodeItem(workspace, currentView(), false, item, &pieces);
    chain(&out, pieces);
  }
  engineStatus().statusCode.clear();
  return out;
}

void appendOutlineLine(float x1, float y1, float x2, float y2, float length, Item** list) {
  LineItem* line = makeLineXY(x1, y1, x2, y2);
  line->typeCode = kOutlineLineType;
  // The negative radius marks the line as straight for the code that tells lines from arcs by the
  // radius.
  line->geometry.radius = -1.0f;
  line->geometry.length = length > 0.0f ? length : std::hypot(x2 - x1, y2 - y1);
  appendItem(list, line);
}

// Goes round the rectangle from start corner to start corner, so the outline closes. The length 0
// leaves the measuring to appendOutlineLine.
void fileWindowOutline(const Item* item, Item** list) {
  const FileWinItem* fw = item ? asFileWin(item) : nullptr;
  if (!fw) return;
  const Point2D a = fw->start, c = fw->end;
  appendOutlineLine(a.x, a.y, c.x, a.y, 0.0f, list);
  appendOutlineLine(c.x, a.y, c.x, c.y, 0.0f, list);
  appendOutlineLine(c.x, c.y, a.x, c.y, 0.0f, list);
  appendOutlineLine(a.x, c.y, a.x, a.y, 0.0f, list);
}

void imageOutline(const Item* item, Item** list) {
  if (!item || item->kind != ItemKind::Image) return;
  const auto& p = static_cast<const ImageItem*>(item)->corners;
  // The index wraps with % 4, so the fourth side leads back to the first corner. The corners need
  // not form an upright rectangle.
  for (size_t i = 0; i < 4; ++i) appendOutlineLine(p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y, 0.0f, list);
}

Item* rubberRectangle(Point2D c, Point2D o, float radius) {
  const Point2D corners[4] = {c, {c.x, o.y}, o, {o.x, c.y}};
  SegmentGeom sides[4];
  for (int i = 0; i < 4; ++i) sides[i] = straightSegment(corners[i], corners[(i + 1) % 4]);
  const float w = std::fabs(o.x - c.x), h = std::fabs(o.y - c.y);
  // The radius must fit twice into both sides; the tolerance lets a radius of exactly half a side
  // pass in spite of rounding.
  const bool round = radius >= kNear && 2.0f * radius <= w + kNear && 2.0f * radius <= h + kNear;
  SegmentGeom arcs[4];
  bool rounded[4] = {false, false, false, false};
  if (round) {
    // The corners are worked out before any line is made, because side 0 takes part in both the
    // first and the last corner. The status is fresh for each corner, so one that fails goes
    // without its arc and does not stop the others.
    for (int i = 0; i < 4; ++i) {
      platform::StatusWord status;
      filletLines(radius, sides[i], sides[(i + 1) % 4], arcs[i], status);
      rounded[i] = status.isBlank();
    }
  }
  Item* list = nullptr;
  for (int i = 0; i < 4; ++i) {
    LineItem* line = newItemOf<LineItem>();
    line->typeCode = 1;
    line->number = static_cast<int16_t>((i + 1) * 100);
    line->geometry = sides[i];
    appendItem(&list, line);
    if (rounded[i]) {
      LineItem* arc = newItemOf<LineItem>();
      arc->typeCode = 1;
      arc->geometry = arcs[i];
      appendItem(&list, arc);
    }
  }
  return list;
}

int angleChoices(EngineContext* workspace, EngineView* view, Point2D cursor, AngleChoice* table, int capacity,
                 const std::string& angleText) {
  int count = 0;
  if (!workspace || !workspace->root || !table) return 0;
  CurrentContextScope current(workspace, view);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemWalk* walk = nullptr;
  startItemWalk(root, nullptr, kNear, view ? &view->filter : nullptr, false, identityTransform(), true, &walk);
  if (walk) setWalkWindowAround(cursor, 2.0f * kNear, walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    SegmentGeom seg{};
    // Lines and arcs have ends, so the foot of the cursor must lie between them; construction
    // items are accepted at any distance along.
    bool candidate = false, bounded = false;
    if (const LineItem* line = asLine(item)) {
      seg = line->geometry;
      candidate = bounded = true;
    } else if (const ConItem* con = asCon(item)) {
      conToSegment(*con, &seg);
      candidate = true;
    }
    Point2D foot{};
    float along = 0.0f, offset = 0.0f;
    if (candidate) projectPointOnSegment(cursor, seg, foot, along, offset);
    // One item can add four entries, so it is taken only while four places are free. A table
    // smaller than four therefore stays empty, though the walk still runs to its end.
    if (candidate && std::fabs(offset) < kNear && count <= capacity - 4 &&
        (!bounded || (along >= -kNear && along <= seg.length + kNear)) && walk) {
      std::string path;
      cursorPathText(walk->cursor, &path);
      char reference[400];
      // Item numbers are held in hundredths: 1250 is written as 12.50.
      std::snprintf(reference, sizeof reference, "%s,%.2f", path.c_str(), item->number / 100.0);
      const bool arc = seg.radius >= 0.0f;
      float angle = 0.0f;
      std::string text;
      bool across = false;
      // On a straight item, or at either end of an arc, the tangent gives the direction; inside an
      // arc it is the direction from the centre to the cursor. On an arc of length 10, 0 along
      // gives "AT(", 10 gives "FIN(" and 4 gives "ANGLE(CEN(".
      if (along < kNear || !arc || along > seg.length - kNear) {
        Point2D tangent{};
        segmentTangentAt(seg, foot, tangent);
        angle = std::atan2(tangent.y, tangent.x);
        text = (along < kNear || !arc ? "AT(" : "FIN(") + std::string(reference) + ")";
      } else {
        angle = std::atan2(foot.y - seg.centre.y, foot.x - seg.centre.x);
        text = "ANGLE(CEN(" + std::string(reference) + ")," + (angleText.empty() ? "(#X,#Y)" : angleText) + ")";
        across = true;
      }
      angle = wrapAngle(angle);
      static constexpr const char* kSuffixes[4] = {"", "+90", "+180", "-90"};
      // Inside an arc the base direction points across it, so the kinds shift by one place: "+90"
      // gets 3 and "-90" gets 1, which keeps the odd kinds along the item in both tables.
      static constexpr int16_t kAlong[4] = {1, 2, 3, 4}, kAcross[4] = {2, 3, 4, 1};
      for (int i = 0; i < 4; ++i) {
        AngleChoice entry;
        entry.angle = wrapAngle(angle + i * kHalfPi);
        entry.position = clipped(text + kSuffixes[i]);
        entry.kind = across ? kAcross[i] : kAlong[i];
        mergeChoice(table, &count, entry);
      }
    }
    freeItem(&item);
    if (!walk) break;
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  return count;
}

std::vector<FileWindowGroup> collectFileWindows(EngineContext* workspace, int request) {
  std::vector<FileWindowGroup> groups;
  if (!workspace || !workspace->root) return groups;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemWalk* walk = nullptr;
  startItemWalk(root, nullptr, kNear, nullptr, false, identityTransform(), true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    const FileWinItem* fw = asFileWin(item);
    const int32_t type = fw ? fw->fileType : -1;
    // The -1 given to other items is also below 5, so the test of fw must come first. A request
    // other than 1 or 2 matches nothing.
    const bool wanted = fw && (request == 1 ? (type < 5 || type == 7) : request == 2 ? type == 6 : false);
    if (!wanted) {
      freeItem(&item);
      continue;
    }
    item->next = nullptr;
    auto same = std::find_if(groups.begin(), groups.end(), [&](const FileWindowGroup& g) {
      return g.fileNumber == fw->fileNumber && g.fileType == type;
    });
    if (same != groups.end()) {
      // A window of file type 7 in mode 0 or 9 goes first.
      const int32_t mode = fw->values[0];
      if (type == 7 && (mode == 0 || mode == 9)) {
        // The old list is released before the reset, which would otherwise free it; it now hangs
        // behind the new item.
        item->next = same->items.release();
        same->items.reset(item);
      } else {
        Item* list = same->items.release();
        appendItem(&list, item);
        same->items.reset(list);
      }
      continue;
    }
    // File numbers ascend. Within a file, type 4 goes to the front, 2 before 1 and 3, and 1 before
    // 3; other types go behind the groups of their file. Types arriving as 3, 1, 2, 4 end up as 4,
    // 2, 1, 3.
    auto before = std::find_if(groups.begin(), groups.end(), [&](const FileWindowGroup& g) {
      if (g.fileNumber > fw->fileNumber) return true;
      if (g.fileNumber != fw->fileNumber) return false;
      return type == 4 || (type == 2 && (g.fileType == 1 || g.fileType == 3)) || (type == 1 && g.fileType == 3);
    });
    FileWindowGroup group;
    group.fileNumber = fw->fileNumber;
    group.fileType = type;
    group.items.reset(item);
    groups.insert(before, std::move(group));
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  return groups;
}

}  // namespace engine
