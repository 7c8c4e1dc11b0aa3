// Congruent replication of tooling over the placements of a layout.
#include "engine/diemaking/congruent_stage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/parser/parser_state.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionLoop = 159;
constexpr int kOptionRule = 222;
constexpr int kOptionGapNumber = 121;
// Child sections past the 300th are not loaded, so they take part neither as targets nor as
// obstacles.
constexpr size_t kMaxCandidates = 300;
// Unlike the limit on candidates, passing this one stops the run: runCongruentReplication sets a
// status and makes no copies.
constexpr size_t kMaxFound = 100;
constexpr float kCongruentTolerance = kPointTolerance;
constexpr float kRuleGrowth = 1.5875f;
constexpr float kRuleMatch = 0.254f;

// The stage's state between startCongruentStage and destroyCongruentStage, hung on the node's
// scanLink. It owns the items list; tail points at the last item of that list and has to be reset
// together with it. level counts the sections open at the moment.
struct CongruentStage {
  int16_t level = 0;
  Item* items = nullptr;
  Item* tail = nullptr;
  bool hasRectangle = false;
  BoundingBox rectangle;
};

CongruentStage* stateOf(ScanFilterNode* stage) { return static_cast<CongruentStage*>(stage->scanLink); }

// ---------------------------------------------------------------- crossing

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  // Boxes that are apart by no more than the margin still meet. With a.xmax = 10, b.xmin = 10.02
  // and a margin of 0.0254 the test compares 9.9946 with 10, so they count as meeting.
  return !(a.xmin - margin > b.xmax || b.xmin - margin > a.xmax || a.ymin - margin > b.ymax ||
           b.ymin - margin > a.ymax);
}

// Path items with their boxes and segments, for repeated crossing tests.
struct Shapes {
  // The three vectors run in parallel: index i is the same item in each. The item pointers are
  // borrowed, so the list they come from has to outlive the Shapes.
  std::vector<const Item*> items;
  std::vector<BoundingBox> boxes;
  std::vector<std::vector<SegmentGeom>> segments;
  BoundingBox box;

  void add(const Item* item) {
    // Other kinds are skipped before anything is pushed, which keeps the three vectors at the same
    // length.
    if (!isPathItem(item)) return;
    items.push_back(item);
    BoundingBox b;
    itemBox(item, &b);
    boxes.push_back(b);
    unionBox(b, &box);
    segments.push_back(segmentsOfPathItem(*item));
  }
  void addList(const Item* list) {
    for (const Item* item = list; item; item = item->next) add(item);
  }
};

// Two line or arc items cross within the gap; any pair with a Bezier within
// 0.005.
bool shapesCross(const Shapes& a, const Shapes& b, float gap) {
  // The boxes are tested from coarse to fine: whole against whole, item against whole, item
  // against item. Segments are intersected just for the pairs that remain. An empty side is turned
  // away first because its box encloses nothing.
  if (a.items.empty() || b.items.empty() || !boxesMeet(a.box, b.box, gap)) return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    if (!boxesMeet(a.boxes[i], b.box, gap)) continue;
    for (size_t j = 0; j < b.items.size(); ++j) {
      if (!boxesMeet(a.boxes[i], b.boxes[j], gap)) continue;
      const bool lines = a.items[i]->kind == ItemKind::Line && b.items[j]->kind == ItemKind::Line;
      const float tolerance = lines ? gap : kCongruentTolerance;
      for (const SegmentGeom& s : a.segments[i]) {
        for (const SegmentGeom& t : b.segments[j]) {
          Point2D hits[2];
          if (intersectSegmentsBounded(s, t, tolerance, hits) != 0) return true;
        }
      }
    }
  }
  return false;
}

// The x (or y) positions where the items cross a ray.
bool rayCrossingsOverlap(const Shapes& shapes, const SegmentGeom& ray, bool alongX, float low, float high) {
  // The range starts inverted, so without a hit lo stays above hi and the result is false.
  // Otherwise the span of the hits must overlap low..high. For a box from 0 to 20, hits at -50 and
  // 80 overlap it, while a lone hit at 80 does not.
  float lo = 1e30f, hi = -1e30f;
  for (const auto& segments : shapes.segments) {
    for (const SegmentGeom& s : segments) {
      Point2D hits[2];
      const int n = intersectSegmentsBounded(ray, s, kCongruentTolerance, hits);
      for (int k = 0; k < n; ++k) {
        const float v = alongX ? hits[k].x : hits[k].y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  }
  return lo <= hi && lo <= high && hi >= low;
}

// --------------------------------------------------------------- placements

struct Placement {
  // One child section of the layout as the matching sees it. The node is borrowed; the items are
  // owned but freed by ~Work, not here, so moving a Placement into the vector releases nothing.
  ItemTreeNode* node = nullptr;
  Transform2D transform = identityTransform();
  // Used as an identity key. Two placements of one design share the workspace pointer and so can
  // replace each other, while a plain sub-section carries its own node and matches nothing but
  // itself.
  const void* design = nullptr;  // the placed design (the node itself when not placed)
  int16_t part = 0;
  BoundingBox box;
  Item* items = nullptr;  // placed copies of the generic line types
  Shapes shapes;
};

bool genericLineType(int16_t t) { return (t >= 1 && t <= 79) || t == 99; }

// Appends copies of the path items with a generic line type to out; the caller owns them. A null t
// leaves the copies where they are. A null node or an external node adds nothing.
void collectCopies(const ItemTreeNode* node, const Transform2D* t, Item** out) {
  if (!node || node->kind == kExternalNode) return;
  forEachItemBelow(node, [&](const Item* item) {
    if (isPathItem(item) && genericLineType(item->typeCode)) {
      Item* copy = copyItem(item);
      // The copy becomes a list of one before it is appended.
      copy->next = nullptr;
      if (t) transformItem(*t, copy);
      appendItem(out, copy);
    }
  });
}

// Needs p.node to be set. A section with a referenced workspace takes its lines from the root of
// that design, moved by the placement; another section gives its own lines and keeps the identity
// transform. The box comes from the layout node in both cases.
void loadPlacement(Placement& p) {
  const SectionRecord* record = p.node->record;
  if (record && record->ref && record->ref->workspace) {
    p.transform = record->ref->placement;
    p.design = record->ref->workspace;
    p.part = record->ref->partNumber;
    collectCopies(record->ref->workspace->root, &p.transform, &p.items);
  } else {
    p.design = p.node;
    collectCopies(p.node, nullptr, &p.items);
  }
  p.box = p.node->box;
  // Runs after the items are complete, because the Shapes keep pointers into that list.
  p.shapes.addList(p.items);
}

// The shift has its own tolerance, while the matrix terms are held to 1e-5: an error of that size
// already moves a point 1000 units from the origin by 0.01.
bool sameTransform(const Transform2D& a, const Transform2D& b, float translation) {
  return std::fabs(a.ox - b.ox) <= translation && std::fabs(a.oy - b.oy) <= translation &&
         std::fabs(a.a - b.a) <= 1e-5f && std::fabs(a.b - b.b) <= 1e-5f && std::fabs(a.c - b.c) <= 1e-5f;
}

// -------------------------------------------------------------------- run

struct Work {
  // Everything one run shares. The destructor frees the lists built during the run, so early
  // returns need no clean-up for them. input and result are the exceptions: the run frees input
  // itself, and result goes to the caller.
  EngineContext* workspace = nullptr;
  std::vector<Placement> candidates;
  // The order matters: the first entry is the reference that the relative transforms are measured
  // from.
  std::vector<int> found;  // candidate index, or -1 for the rectangle
  Item* input = nullptr;
  Item* inputLines = nullptr;
  Shapes lines;
  BoundingBox overall;
  BoundingBox linesBox;
  Item* rectangle = nullptr;  // the rectangle's four lines
  Shapes rectangleShapes;
  Item* rules = nullptr;
  int mode = 0;
  bool includeReference = false;
  float gap = kPointTolerance;
  Item* result = nullptr;
  // The Shapes at index i point into the list at index i of emittedItems, so both have to be kept
  // until the run ends.
  std::vector<Shapes> emitted;
  std::vector<Item*> emittedItems;

  ~Work() {
    for (Placement& p : candidates) freeItemList(&p.items);
    freeItemList(&inputLines);
    freeItemList(&rectangle);
    freeItemList(&rules);
    for (Item*& list : emittedItems) freeItemList(&list);
  }
};

// The candidate's placed items cross the input lines (mapped by r when
// given).
bool collides(const Work& w, const Placement& p, const Transform2D* r) {
  // Without a transform the prepared lines are used as they are. With one, the input lines are
  // copied and moved on each call, so callers do well to test boxes first.
  if (!r) return shapesCross(p.shapes, w.lines, w.gap);
  // Declared before the Shapes that point into it, so it is destroyed after them.
  ItemListPtr moved = copyItemListPtr(w.inputLines);
  transformItemList(*r, moved.get());
  Shapes shapes;
  shapes.addList(moved.get());
  const bool crossing = shapesCross(p.shapes, shapes, w.gap);
  return crossing;
}

// Catches a placement that surrounds the input without touching it. Crossings have to overlap the
// input's box along x and along y; a placement lying to one side fails in at least one direction.
// overall has already been grown by the gap here.
bool insideOf(const Work& w, const Placement& p) {
  const Point2D c{(w.overall.xmin + w.overall.xmax) * 0.5f, (w.overall.ymin + w.overall.ymax) * 0.5f};
  const SegmentGeom horizontal = straightSegment(c, Point2D{c.x + 100.0f, c.y});
  const SegmentGeom vertical = straightSegment(c, Point2D{c.x, c.y + 100.0f});
  return rayCrossingsOverlap(p.shapes, horizontal, true, w.overall.xmin, w.overall.xmax) &&
         rayCrossingsOverlap(p.shapes, vertical, false, w.overall.ymin, w.overall.ymax);
}

// Lines (and Beziers) of a section below the cursor's, as copies.
Item* sectionLines(EngineContext* workspace, ItemTreeNode* section, const char* path) {
  // A section that is not found gives null, the same as one without lines. The caller frees the
  // list.
  ItemTreeNode* found = lookupSection(workspace, section, path);
  Item* out = nullptr;
  if (found) collectCopies(found, nullptr, &out);
  return out;
}

// The direction does not matter: the ends may match straight or swapped.
bool itemsCoincide(const Item& a, const Item& b, float tolerance) {
  if (a.kind != b.kind) return false;
  const Point2D as = pathStart(a), ae = pathEnd(a), bs = pathStart(b), be = pathEnd(b);
  const bool same = pointsWithin(as, bs, tolerance) && pointsWithin(ae, be, tolerance);
  const bool reversed = pointsWithin(as, be, tolerance) && pointsWithin(ae, bs, tolerance);
  if (!same && !reversed) return false;
  // Equal ends are not enough for arcs. Two half circles between (0,0) and (10,0) that bulge to
  // opposite sides have midpoints (5,5) and (5,-5) and must not match.
  Point2D ma, mb;
  itemMidpoint(a, ma);
  itemMidpoint(b, mb);
  return pointsWithin(ma, mb, tolerance);
}

// Lines are clipped, so the part inside the box counts. Other path items count with their full
// length when their box lies wholly inside, and with nothing when it sticks out.
float lengthInBox(const Item* list, const BoundingBox& box) {
  float total = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    if (const LineItem* line = asLine(const_cast<Item*>(item))) {
      Item* pieces = clipLineToBox(*line, box);
      total += itemListLength(pieces);
      freeItemList(&pieces);
    } else if (isPathItem(item)) {
      BoundingBox b;
      itemBox(item, &b);
      if (b.xmin >= box.xmin && b.xmax <= box.xmax && b.ymin >= box.ymin && b.ymax <= box.ymax) {
        total += itemLength(item);
      }
    }
  }
  return total;
}

// Adds the input moved by r to the result unless it crosses a copy emitted before. The first one
// wins, so the order of the candidates decides which of two crossing copies survives.
void emitCopy(Work& w, const Transform2D& r) {
  Item* copies = nullptr;
  // A second set of copies without the section brackets. It stays in Work for the tests against
  // later copies, while the first set passes to the caller with the result.
  Item* tests = nullptr;
  for (const Item* item = w.input; item; item = item->next) {
    Item* copy = copyItem(item);
    copy->next = nullptr;
    transformItem(r, copy);
    if (copy->kind != ItemKind::Section && copy->kind != ItemKind::End) appendItem(&tests, copyItem(copy));
    appendItem(&copies, copy);
  }
  // An input of nothing but brackets yields no copy.
  if (!tests) {
    freeItemList(&copies);
    return;
  }
  Shapes shapes;
  shapes.addList(tests);
  for (const Shapes& earlier : w.emitted) {
    if (shapesCross(shapes, earlier, kCongruentTolerance)) {
      freeItemList(&copies);
      freeItemList(&tests);
      return;
    }
  }
  appendItemChain(copies, &w.result);
  w.emittedItems.push_back(tests);
  // The move keeps the pointers valid, since the items themselves lie in the list just stored in
  // emittedItems.
  w.emitted.push_back(std::move(shapes));
}

// Tries each candidate of the reference's design as a target and emits one copy for each that
// passes every check. found must not be empty.
void matchPlacements(Work& w, ItemTreeNode* section, bool rule) {
  // The rectangle is entered after the placements, so a negative first entry means that no
  // placement was found. The input is then copied once where it stands.
  if (w.found.front() < 0) {
    emitCopy(w, identityTransform());
    return;
  }
  const Placement& reference = w.candidates[w.found.front()];
  Transform2D inverse;
  invertTransform(reference.transform, inverse);
  // Looked up once for all targets. Without rules the rule loop below has nothing to check and
  // passes.
  Item* strip = rule && w.rules ? sectionLines(w.workspace, section, ":STRIP") : nullptr;
  for (const Placement& d : w.candidates) {
    if (d.design != reference.design) continue;
    // Also passes over another placement that lies on the same spot as the reference.
    if (sameTransform(d.transform, reference.transform, kPointTolerance) && !w.includeReference) continue;
    Transform2D r;
    // Undoes the reference and then applies the target. With the reference at (100,0) and the
    // target at (300,50), both unturned, r is a shift by (200,50).
    composeTransform(inverse, d.transform, r);
    // A half turn has a = d = -1 and fails in modes 1 and 2. A mirror with a = -1 and d = 1 fails
    // in mode 1 and passes in mode 2. Another mode value, such as the 3 set by runStage, restricts
    // nothing.
    if (w.mode == 1 && (r.a < 0.0f || r.d < 0.0f)) continue;
    if (w.mode == 2 && r.d < 0.0f) continue;
    bool ok = true;
    // Each rule around the reference has to land on a strip item after the move. One rule without
    // a partner rejects the target, as does a missing strip section.
    for (const Item* ruleItem = w.rules; ruleItem && ok; ruleItem = ruleItem->next) {
      Item* moved = copyItem(ruleItem);
      moved->next = nullptr;
      transformItem(r, moved);
      bool matched = false;
      for (const Item* s = strip; s && !matched; s = s->next) matched = itemsCoincide(*moved, *s, kRuleMatch);
      freeItem(&moved);
      ok = matched;
    }
    std::vector<const Placement*> matches;
    // Starts at 1 because the reference at index 0 is carried onto the target by the way r is
    // built.
    for (size_t k = 1; k < w.found.size() && ok; ++k) {
      if (w.found[k] < 0) {
        // The rectangle mapped back must cross the input lines.
        Transform2D back;
        // Moving the rectangle back is the same test as moving the input forward, and it lets the
        // prepared w.lines be used again.
        invertTransform(r, back);
        ItemListPtr moved = copyItemListPtr(w.rectangle);
        transformItemList(back, moved.get());
        Shapes shapes;
        shapes.addList(moved.get());
        ok = shapesCross(shapes, w.lines, w.gap);
        continue;
      }
      const Placement& f = w.candidates[w.found[k]];
      Transform2D wanted;
      // Where the neighbour would have to stand beside the target. With r a shift by (200,50), a
      // found placement at (100,80) calls for one of the same design at (300,130).
      composeTransform(f.transform, r, wanted);
      const Placement* match = nullptr;
      for (const Placement& c : w.candidates) {
        if (c.design == f.design && sameTransform(c.transform, wanted, 0.0254f)) {
          match = &c;
          break;
        }
      }
      if (!match) {
        ok = false;
        break;
      }
      matches.push_back(match);
      // Same design but another part number: the two may differ in their lines. The match's design
      // is laid at the place of the found placement, and the line lengths inside the input's box
      // have to agree.
      if (match->part != f.part) {
        BoundingBox box;
        growBox(w.linesBox, kCongruentTolerance, &box);
        Item* placed = nullptr;
        const EngineContext* design = static_cast<const EngineContext*>(match->design);
        if (match->node->record && match->node->record->ref && design) collectCopies(design->root, &f.transform, &placed);
        const float a = lengthInBox(f.items, box);
        const float b = lengthInBox(placed, box);
        freeItemList(&placed);
        if (std::fabs(a - b) > kCongruentTolerance) ok = false;
      }
    }
    // The moved input must not touch a placement that has no part in the match. The target, the
    // matched neighbours and the placements found around the original are exempt.
    if (ok && w.inputLines) {
      BoundingBox moved = w.linesBox;
      ItemListPtr probe = copyItemListPtr(w.inputLines);
      transformItemList(r, probe.get());
      itemListBox(probe.get(), &moved);
      probe.reset();
      growBox(moved, kCongruentTolerance, &moved);
      for (const Placement& c : w.candidates) {
        if (!ok) break;
        if (&c == &d || std::find(matches.begin(), matches.end(), &c) != matches.end()) continue;
        bool isFound = false;
        for (const int k : w.found) isFound = isFound || (k >= 0 && &w.candidates[k] == &c);
        // The box test comes first because collides copies and moves the input lines on each call.
        if (isFound || !boxesMeet(c.box, moved, 0.0f)) continue;
        if (collides(w, c, &r)) ok = false;
      }
    }
    if (ok) emitCopy(w, r);
  }
  freeItemList(&strip);
}

}  // namespace

Item* runCongruentReplication(EngineContext* workspace, Item** input, const BoundingBox* rectangle,
                              const SectionCursor& cursor, bool rule, int mode, bool includeReference, float gap) {
  // Loads the placements, finds those the input touches or lies in, and leaves the copying to
  // matchPlacements. The input is consumed on every path, also when null is returned.
  Work w;
  w.workspace = workspace;
  w.input = *input;
  *input = nullptr;
  w.mode = mode;
  w.includeReference = includeReference;
  w.gap = gap;
  ItemTreeNode* section = cursor.section;
  std::vector<ItemTreeNode*> nodes;
  namedChildSections(section, &nodes);
  for (ItemTreeNode* node : nodes) {
    if (w.candidates.size() >= kMaxCandidates) break;
    // The candidates keep the order of the sections, and with it the choice of the reference.
    Placement p;
    p.node = node;
    loadPlacement(p);
    w.candidates.push_back(std::move(p));
  }
  if (rectangle) {
    const BoundingBox& r = *rectangle;
    const Point2D corners[] = {{r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}};
    for (int k = 0; k < 4; ++k) {
      // The modulo closes the rectangle: side 3 runs from corner 3 back to corner 0. The sides are
      // numbered 100, 200, 300 and 400.
      LineItem* side = makeLine(corners[k], corners[(k + 1) % 4]);
      side->typeCode = 1;
      side->number = static_cast<int16_t>(100 * (k + 1));
      appendItem(&w.rectangle, side);
    }
    w.rectangleShapes.addList(w.rectangle);
  }
  // overall covers every item that is not a bracket, Con or Mask, while the lines used for
  // crossing tests are path items alone.
  for (const Item* item = w.input; item; item = item->next) {
    if (item->kind == ItemKind::End || item->kind == ItemKind::Section || item->kind == ItemKind::Con ||
        item->kind == ItemKind::Mask) {
      continue;
    }
    BoundingBox b;
    itemBox(item, &b);
    unionBox(b, &w.overall);
    if (isPathItem(item)) {
      Item* copy = copyItem(item);
      copy->next = nullptr;
      appendItem(&w.inputLines, copy);
    }
  }
  // Nothing with an extent, so there is nothing to place. The input is freed by hand since ~Work
  // leaves it alone.
  if (isBoxEmpty(w.overall) || boxIsVoid(w.overall)) {
    freeItemList(&w.input);
    return nullptr;
  }
  itemListBox(w.inputLines, &w.linesBox);
  w.lines.addList(w.inputLines);
  // Grown once here, so that the box test in the loop below can use a margin of 0.
  growBox(w.overall, gap, &w.overall);
  // The word has to be blank on entry: a status already set skips the matching, and the run
  // returns null.
  platform::StatusWord& status = engineStatus().statusCode;
  for (size_t k = 0; k < w.candidates.size(); ++k) {
    const Placement& p = w.candidates[k];
    if (!boxesMeet(p.box, w.overall, 0.0f)) continue;
    if (!collides(w, p, nullptr) && !insideOf(w, p)) continue;
    if (w.found.size() >= kMaxFound) {
      // The full list blocks the steps below through isBlank. The status is cleared before the
      // return, so the caller sees this as a null result.
      status.set(status::UFCFUL);
      break;
    }
    w.found.push_back(static_cast<int>(k));
  }
  if (status.isBlank() && rule) {
    Item* strip = sectionLines(workspace, section, "STRIP");
    ItemListPtr outline = copyItemListPtr(w.inputLines);
    // The sign of the offset is tied to the direction, so a clockwise outline, which has a
    // negative area, is turned round first.
    if (itemListSignedArea(outline.get()) < 0.0) reverseItemList(outline.head());
    // Grown outwards: to the right of a counterclockwise outline.
    offsetPath(-kRuleGrowth, false, outline.head());
    splitListByRegionSection(outline.get(), true, false, 0, false, 0.02f, &strip);
    outline.reset();
    w.rules = strip;
  }
  // Entered last, so that the rectangle becomes the reference just when no placement was found.
  if (status.isBlank() && rectangle && shapesCross(w.rectangleShapes, w.lines, gap)) w.found.push_back(-1);
  if (status.isBlank() && !w.found.empty()) matchPlacements(w, section, rule);
  status.clear();
  freeItemList(&w.input);
  return w.result;
}

Item* replicateToCongruentParts(EngineContext* workspace, const BoundingBox* rectangle, int mode,
                                bool includeReference, Item** list) {
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = workspace ? lookupSection(workspace, workspace->root, "L1") : nullptr;
  if (!cursor.section) {
    // The list is consumed here as well, so the caller must not use it after either outcome.
    freeItemList(list);
    return nullptr;
  }
  return runCongruentReplication(workspace, list, rectangle, cursor, false, mode, includeReference, 0.0254f);
}

namespace {

// The run when the outermost section closes (or the input ends outside any
// section): the copies given out in a blank-named section, "WILNON" when
// there are none.
void runStage(EngineContext* workspace, ScanFilterNode* stage, CongruentStage* state) {
  EngineGlobals& g = engineGlobals();
  const bool rule = g.parsed.present.test(static_cast<size_t>(kOptionRule));
  int mode = 0;
  if (g.parsed.present.test(static_cast<size_t>(kOptionLoop))) {
    const ParameterSlot& slot = g.parsed.slots[kOptionLoop];
    // Rounds to the nearest whole number, 1.6 to 2. The option without a number gives 3, which
    // matchPlacements treats like 0, as no restriction.
    mode = slot.numberCount > 0 ? static_cast<int>(std::floor(g.parsed.numbers[slot.firstNumber] + 0.5f)) : 3;
  }
  float gap = kCongruentTolerance;
  if (g.parsed.present.test(static_cast<size_t>(kOptionGapNumber))) {
    const ParameterSlot& slot = g.parsed.slots[kOptionGapNumber];
    if (slot.numberCount > 0) {
      const float unit = workspace ? workspace->unitFactor : 1.0f;
      // The number is converted with the workspace's unit factor and can widen the gap, but not
      // bring it below the point tolerance.
      gap = std::max(kCongruentTolerance, g.parsed.numbers[slot.firstNumber] * unit);
    }
  }
  // The list is taken off the state before the run. The next outermost section then starts empty,
  // and destroyCongruentStage does not free these items a second time.
  Item* input = state->items;
  state->items = nullptr;
  state->tail = nullptr;
  if (!workspace) {
    freeItemList(&input);
    engineStatus().statusCode.set(status::WILNON);
    return;
  }
  Item* result = runCongruentReplication(workspace, &input, state->hasRectangle ? &state->rectangle : nullptr,
                                         workspace->currentSection, rule, mode, false, gap);
  if (!result) {
    engineStatus().statusCode.set(status::WILNON);
    return;
  }
  // Reached with a result in hand, so no empty section is given out. The three calls below must
  // keep their order: opening bracket, copies, closing bracket.
  std::array<char, kSectionNameLength> blank;
  blank.fill(' ');
  appendSectionItem(stage, blank);
  appendChainToList(stage, ItemListPtr(result));
  appendEndItem(stage);
}

}  // namespace

void startCongruentStage(EngineContext* workspace, ScanFilterNode* stage) {
  if (!workspace) {
    engineStatus().statusCode.set(status::UWSCUR);
    return;
  }
  // Owned by the node through scanLink until destroyCongruentStage deletes it.
  auto* state = new CongruentStage;
  VariableWorkspace* vars = &workspace->variables.store;
  float values[4] = {};
  bool all = true;
  const char* names[4] = {"&X1E   ", "&Y1E   ", "&X2E   ", "&Y2E   "};
  for (int k = 0; k < 4; ++k) {
    platform::StatusWord& status = engineStatus().statusCode;
    // Cleared before each read so that a failure belongs to this name, and again afterwards so
    // that a missing variable does not remain as an error of the scan.
    status.clear();
    getFixedNameNumber(vars, engineStatus().statusCode, parserState(), names[k], values[k]);
    if (!status.isBlank()) all = false;
    status.clear();
  }
  if (all) {
    const float unit = workspace->unitFactor;
    state->hasRectangle = true;
    // The box is filled as xmin, xmax, ymin, ymax, while the values were read as x1, y1, x2, y2.
    // Values 1, 2, 5, 6 with a unit factor of 1 give x from 1 to 5 and y from 2 to 6.
    state->rectangle = BoundingBox{values[0] * unit, values[2] * unit, values[1] * unit, values[3] * unit};
  }
  stage->scanLink = state;
  stage->selector = 2;
}

void congruentStageItem(EngineContext* workspace, ScanFilterNode* stage, const Item* item) {
  CongruentStage* state = stateOf(stage);
  if (!state) return;
  // Sections that are still open at the end of the input do not run; their items wait for
  // destroyCongruentStage.
  if (!item) {
    // The end of the input: items read outside any section run now.
    if (state->level == 0 && state->items) runStage(workspace, stage, state);
    return;
  }
  auto collect = [&] {
    Item* copy = copyItem(item);
    copy->next = nullptr;
    appendWithTail(copy, &state->items, &state->tail);
  };
  if (item->kind == ItemKind::Section) {
    // The outermost bracket is counted but not kept, since runStage puts its own bracket around
    // the result. For SECTION, line, SECTION, line, END, END the list holds line, SECTION, line,
    // END.
    ++state->level;
    if (state->level > 1) collect();
    return;
  }
  if (item->kind != ItemKind::End) {
    collect();
    return;
  }
  --state->level;
  if (state->level > 0) {
    collect();
    return;
  }
  // A stray END would leave the level at -1. The reset keeps the next section counted from 1.
  state->level = 0;
  runStage(workspace, stage, state);
}

void destroyCongruentStage(ScanFilterNode* stage) {
  CongruentStage* state = stateOf(stage);
  stage->scanLink = nullptr;
  if (!state) return;
  // Frees what was collected but not run, such as the items of a section that was left open.
  freeItemList(&state->items);
  delete state;
}

}  // namespace engine
