/*
 * Links a folded design back to its 2D drawing by naming the 2D items that lie under the longest
 * cuts of its first face. collectLongItems copies those cuts, rankLongest keeps the longest in a
 * table, and each entry's middle is carried into the design workspace. findNearestItems then walks
 * the fold sections once and updates the entries together, building the section path on the way.
 * The table stays sorted from long to short, and the last loop relies on that when two entries
 * settle on the same 2D item.
 */
#include "fold/faces/long_items.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "fold/creases/fold_parts.h"
#include "fold/creases/fold_section_choice.h"
#include "fold/faces/design_parts.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/faceted_arcs.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kCoincide = 0.02f;
constexpr float kWindowMargin = 0.1f;
constexpr float kNearEnough = 0.2f;
constexpr float kFar = 1e10f;
constexpr float kFacetTolerance = 0.03f;
constexpr float kLongestFacet = 15.0f;

// One ranked cut and the best 2D match found for it so far. item points into the copied list of
// cuts, so that list must outlive its use; chosen stays -1 and best stays at kFar while nothing
// has matched.
struct LongEntry {
  const Item* item = nullptr;
  float length = 0.0f;
  Point2D point;  // the item's middle in the design workspace
  float best = kFar;
  std::string reference;
  int64_t chosen = -1;  // walk index of the nearest 2D item
};

bool isOutlineCut(const Item* item) {
  return engine::isPathItem(item) && engine::baseLineType(item->typeCode) == 1;
}

bool itemsCoincide(const Item& a, const Item& b) {
  const Point2D a0 = engine::pathStart(a), a1 = engine::pathEnd(a);
  const Point2D b0 = engine::pathStart(b), b1 = engine::pathEnd(b);
  const bool ends =
      (engine::pointDistance(a0, b0) <= kCoincide && engine::pointDistance(a1, b1) <= kCoincide) ||
      (engine::pointDistance(a0, b1) <= kCoincide && engine::pointDistance(a1, b0) <= kCoincide);
  // Equal ends are not enough: a half circle and its chord share both ends, yet their middles lie
  // a radius apart.
  if (!ends) return false;
  Point2D ma, mb;
  engine::itemMidpoint(a, ma);
  engine::itemMidpoint(b, mb);
  return engine::pointDistance(ma, mb) <= kCoincide;
}

// Whether the item lies over an outline item of another design of the scene
// that is its own source and has another design number.
bool overOtherDesign(const Scene3D* scene, const SceneDesign* design, const Item& item) {
  if (!scene) return false;
  for (const SceneDesign* other = scene->designs; other; other = other->nextDesign) {
    if (other == design || other->sourceDesign != other || other->designNumber == design->designNumber)
      continue;
    for (const Face* face = other->faces; face; face = face->nextFace)
      for (const Item* o = face->outline; o; o = o->next)
        if (engine::isPathItem(o) && itemsCoincide(item, *o)) return true;
  }
  return false;
}

std::vector<LongEntry> rankLongest(const Scene3D* scene, const SceneDesign* design, const Item* cuts,
                                   bool avoidOthers) {
  std::vector<LongEntry> table;
  for (const Item* item = cuts; item; item = item->next) {
    if (avoidOthers && overOtherDesign(scene, design, *item)) continue;
    LongEntry entry;
    entry.item = item;
    entry.length = engine::itemLength(item);
    // Equal lengths go after those already there, so the earlier outline item ranks higher: 40 put
    // into 50, 40, 30 lands third. An entry that would come sixth is left out.
    size_t at = 0;
    while (at < table.size() && !(entry.length > table[at].length)) ++at;
    if (at >= static_cast<size_t>(kMaxLongItems)) continue;
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), entry);
    if (table.size() > static_cast<size_t>(kMaxLongItems)) table.pop_back();
  }
  return table;
}

std::string trimmedName(const std::array<char, engine::kSectionNameLength>& name) {
  // The name is a fixed-length array that may be filled to its end, so the text is built from its
  // size and the padding is stripped afterwards.
  std::string text(name.data(), name.size());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// The distance the entry's point has from a 2D item: a straight line by its
// middle, arcs and Beziers by their nearest point.
float distanceFrom(Point2D point, const Item& item) {
  const engine::LineItem* line = engine::asLine(&item);
  // A straight line is measured to its middle, so one that merely passes through the point does
  // not match: if its middle is 30 away, the distance is 30.
  if (line && line->geometry.radius <= 0.0f) {
    Point2D middle;
    engine::itemMidpoint(item, middle);
    return engine::pointDistance(point, middle);
  }
  return engine::distanceToItem(point, item);
}

// Walks the items of the design's fold sections in the window of the
// entries' points.
void findNearestItems(engine::EngineContext* designWorkspace, const engine::EngineView* designOutput,
                      std::vector<LongEntry>* table) {
  // Starts inside out so that the first point sets all four sides.
  engine::BoundingBox window{kFar, -kFar, kFar, -kFar};
  for (const LongEntry& e : *table) {
    window.xmin = std::fmin(window.xmin, e.point.x - kWindowMargin);
    window.xmax = std::fmax(window.xmax, e.point.x + kWindowMargin);
    window.ymin = std::fmin(window.ymin, e.point.y - kWindowMargin);
    window.ymax = std::fmax(window.ymax, e.point.y + kWindowMargin);
  }
  engine::ItemFilterPtr sections = engine::newItemFilter();
  selectFoldSections(designWorkspace, designOutput, getSolidKind(designWorkspace) != 0, false,
                     sections.get());
  engine::SectionCursor cursor;
  engine::setSectionCursor(designWorkspace, designWorkspace->root, &cursor);
  engine::ItemScan* scan = nullptr;
  engine::startItemScan(cursor, sections.get(), nullptr, true, engine::identityTransform(), 0, &scan);
  std::vector<std::string> open;
  bool first = true;
  int64_t index = 0;
  while (scan) {
    Item* copy = nullptr;
    engine::nextScanItem(&scan, &copy);
    if (!copy) break;
    copy->next = nullptr;
    // The scanned copy is freed at the end of its turn, so entries keep an index and a text
    // instead of a pointer to it.
    engine::ItemListPtr owned(copy);
    // The scan's first item can be the walked section itself, whose name must stay out of the
    // path; an End that closes it finds open empty and pops nothing.
    const bool walkedSection = first && copy->kind == engine::ItemKind::Section;
    first = false;
    if (walkedSection) continue;
    if (copy->kind == engine::ItemKind::Section) {
      open.push_back(trimmedName(engine::asSection(copy)->name));
      continue;
    }
    if (copy->kind == engine::ItemKind::End) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    // Counted before the kind and window tests, so the number identifies the item within this walk
    // for all entries alike.
    ++index;
    if (!engine::isPathItem(copy)) continue;
    engine::BoundingBox box;
    engine::itemBox(copy, &box);
    if (box.xmax < window.xmin || box.xmin > window.xmax || box.ymax < window.ymin || box.ymin > window.ymax)
      continue;
    for (LongEntry& e : *table) {
      const float d = distanceFrom(e.point, *copy);
      // On equal distances the item walked first stays.
      if (!(d < e.best)) continue;
      std::string path;
      // An item in section B, itself inside section A, gets the path :A:B.
      for (const std::string& name : open) path += ":" + name;
      e.best = d;
      e.chosen = index;
      e.reference = creaseIdentity(path, copy->number);
    }
  }
  engine::endItemScan(&scan);
}

}  // namespace

void collectLongItems(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                      const engine::EngineView* designOutput, const engine::Transform2D& designTransform,
                      SceneDesign* design) {
  if (!design || !design->faces || !designWorkspace || !designWorkspace->root) return;
  const Scene3D* scene = sceneWorkspace ? sceneOf(sceneWorkspace) : nullptr;
  // Copies of the first face's outline cuts, an arc faceted into short
  // pieces counted as the one arc it was.
  Item* cuts = nullptr;
  for (const Item* item = design->faces->outline; item; item = item->next) {
    if (!isOutlineCut(item)) continue;
    Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    engine::appendItem(&cuts, copy);
  }
  refitFacetedArcs(&cuts, kFacetTolerance, kLongestFacet);
  // Ownership is taken after refitFacetedArcs, which is handed the head's address and may replace
  // it. The table's item pointers lead into this list.
  const engine::ItemListPtr ownedCuts(cuts);
  std::vector<LongEntry> table = rankLongest(scene, design, cuts, true);
  // An empty table here means that every cut lay over another design or that there were none; the
  // second ranking admits the overlapping ones.
  if (table.empty()) table = rankLongest(scene, design, cuts, false);
  if (table.empty()) return;
  for (LongEntry& e : table) {
    Point2D middle;
    engine::itemMidpoint(*e.item, middle);
    engine::untransformPoint(middle, designTransform, e.point);
  }
  findNearestItems(designWorkspace, designOutput, &table);
  std::vector<int64_t> taken;
  for (const LongEntry& e : table) {
    // An entry without a match still has best at kFar and fails here too.
    if (!(e.best < kNearEnough)) continue;
    bool already = false;
    for (int64_t t : taken) already = already || t == e.chosen;
    if (already) continue;
    // If entries of length 120 and 80 both chose item 7, the one of 120 comes first and the other
    // adds no text.
    taken.push_back(e.chosen);
    auto* text = engine::newItemOf<engine::TextItem>();
    engine::packStdString(e.reference, &text->text);
    engine::appendItem(&design->longItems, text);
  }
}

}  // namespace fold
