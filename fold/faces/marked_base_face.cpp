/*
 * Finds the face on which a mark in the workspace's drawing places the principal panel.
 * findMarkedBaseFace searches the print areas for those whose text section carries the number 5
 * and that hold a layer group, and keeps the one whose group has the largest signed area. That
 * area's reference point is carried through the side transform and tested against the face
 * outlines. With no such area, or no face around the point, the answer is null; the face returned
 * still belongs to the design.
 */
#include "fold/faces/marked_base_face.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr const char* kMarkClasses = "0,24,908,1000";
constexpr const char* kMarkLineTypes = "262";
constexpr int16_t kPrintAreaClass = 908;
constexpr int16_t kTextEntry = 200;
constexpr int kPrincipalPanel = 5;
constexpr float kTolerance = engine::kPointTolerance;
constexpr int16_t kInside = 1;

std::string nameOf(const ItemTreeNode* node) {
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), node->record->name.size());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

// The number a text section's name "T<n>" carries; -1 for another name.
int textSectionNumber(const ItemTreeNode* node) {
  const std::string name = nameOf(node);
  int value = 0;
  char tail = 0;
  // The %c catches anything after the number: T5 converts one value and gives 5, T5a converts two
  // and is refused. nameOf has to strip the padding first, or a trailing blank would count as a
  // tail.
  if (name.size() < 2 || name[0] != 'T' || std::sscanf(name.c_str() + 1, "%d%c", &value, &tail) != 1)
    return -1;
  return value;
}

bool isLayerGroupName(const std::string& name) {
  return name == "L" || (name.size() == 2 && name[0] == 'L' && name[1] >= '1' && name[1] <= '5');
}

ItemTreeNode* layerGroupOf(const ItemTreeNode* area) {
  ItemTreeNode* found = nullptr;
  engine::forEachEntry(area, [&](const engine::SectionEntry& entry) {
    if (entry.section && isLayerGroupName(nameOf(entry.section))) found = entry.section;
    // Asks for further entries only while none has matched.
    return found == nullptr;
  });
  return found;
}

// Copies of the items below the section, as one list.
engine::ItemListPtr itemsBelow(const ItemTreeNode* section) {
  Item* list = nullptr;
  Item** tail = &list;
  engine::forEachItemBelow(section, [&](Item* item) {
    Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    *tail = copy;
    // tail holds the address of the last link, so copies are appended in walk order without
    // searching for the end.
    tail = &copy->next;
  });
  return engine::ItemListPtr(list);
}

// Where the print area's texts stand, else the middle of its layer group.
Point2D referencePoint(ItemTreeNode* texts, const Item* group) {
  std::vector<Point2D> at;
  engine::forEachItemBelow(texts, [&](Item* item) {
    // Only the first two texts count: texts at (0, 0) and (10, 4) give (5, 2), whatever follows
    // them.
    if (item->kind == engine::ItemKind::Text && at.size() < 2)
      at.push_back(static_cast<const engine::TextItem*>(item)->placement.position);
  });
  if (at.size() == 2) return {0.5f * (at[0].x + at[1].x), 0.5f * (at[0].y + at[1].y)};
  if (at.size() == 1) return at[0];
  engine::BoundingBox box;
  engine::itemListBox(group, &box);
  return {0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
}

bool boxHolds(const engine::BoundingBox& box, Point2D p) {
  return p.x >= box.xmin - kTolerance && p.x <= box.xmax + kTolerance && p.y >= box.ymin - kTolerance &&
         p.y <= box.ymax + kTolerance;
}

}  // namespace

Face* findMarkedBaseFace(engine::EngineContext* workspace, const SceneDesign* design) {
  if (!workspace || !workspace->root || !design) return nullptr;
  bool found = false;
  double bestArea = 0.0;
  Point2D mark;
  engine::ItemFilter filter;
  engine::initRangeFilter(kMarkClasses, kMarkLineTypes, &filter);
  {
    engine::SectionCursor start;
    engine::setSectionCursor(workspace, workspace->root, &start);
    engine::SectionClassSearch search;
    engine::startClassSearch(start, &filter, nullptr, kPrintAreaClass, &search);
    engine::SectionCursor at;
    while (engine::findNextSectionOfClass(&search, &at)) {
      ItemTreeNode* area = at.section;
      ItemTreeNode* texts = area ? engine::findEntry(area, kTextEntry).section : nullptr;
      if (!texts || textSectionNumber(texts) != kPrincipalPanel) continue;
      const ItemTreeNode* group = layerGroupOf(area);
      if (!group) continue;
      const engine::ItemListPtr items = itemsBelow(group);
      const double signedArea = engine::itemListSignedArea(items.get());
      // The first candidate is taken whatever its area, even a negative one; later ones must be
      // strictly larger, so of the areas -10, 40, 40 the second wins.
      if (found && !(signedArea > bestArea)) continue;
      found = true;
      bestArea = signedArea;
      mark = referencePoint(texts, items.get());
    }
  }
  // The search was given the filter's address; the block above ends the life of the search and its
  // cursors before the filter is reset.
  engine::resetItemFilter(&filter);
  if (!found) return nullptr;
  engine::Transform2D side;
  (void)getSideTransform(workspace, &side);
  Point2D p;
  engine::transformPoint(mark, side, p);
  Face* chosen = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (!face->outline) continue;
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    // The box test is a cheap first check, widened by the tolerance so that a point near the edge
    // still reaches the outline test. There is no break: when several faces hold the point, the
    // last in the list is returned.
    if (boxHolds(box, p) && engine::classifyPointInList(p, face->outline, kTolerance) == kInside)
      chosen = face;
  }
  return chosen;
}

}  // namespace fold
