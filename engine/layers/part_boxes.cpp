#include "engine/layers/part_boxes.h"

#include <algorithm>
#include <string>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

void addBox(BoundingBox& to, const BoundingBox& box) {
  if (boxIsVoid(box)) return;
  to.xmin = std::min(to.xmin, box.xmin);
  to.xmax = std::max(to.xmax, box.xmax);
  to.ymin = std::min(to.ymin, box.ymin);
  to.ymax = std::max(to.ymax, box.ymax);
}

bool holds(const BoundingBox& box, const Point2D& p, float tolerance) {
  return p.x >= box.xmin - tolerance && p.x <= box.xmax + tolerance && p.y >= box.ymin - tolerance &&
         p.y <= box.ymax + tolerance;
}

bool lineOnPart(EngineContext* workspace, const LineItem& line, int part) {
  const BoundingBox box = partBox(workspace, part);
  if (boxIsVoid(box)) return false;
  return holds(box, line.geometry.start, workspace->tolerance) && holds(box, line.geometry.end, workspace->tolerance);
}

// The live part holding the line, -1 for none.
int partOfLine(EngineContext* workspace, const LineItem& line) {
  int current = 0;
  const int count = std::min(readPartCount(workspace, current), kMaxPartNumber);
  for (int part = 1; part <= count; ++part) {
    if (isPartLive(workspace, part) && lineOnPart(workspace, line, part)) return part;
  }
  return -1;
}

}  // namespace

BoundingBox partBox(EngineContext* workspace, int part) {
  BoundingBox box;
  if (!workspace || part < 1 || part > kMaxPartNumber) return box;
  const PartEntry& entry = workspace->parts[size_t(part)];
  if (!entry.boxStale && !boxIsVoid(entry.box)) return entry.box;
  const std::string name = ":P" + std::to_string(part);
  for (int layer = 0; layer <= layerCount(workspace); ++layer) {
    char path[16];
    layerPathName(layer, path);
    const ItemTreeNode* section = lookupSection(workspace, workspace->root, (path + name).c_str());
    if (section) addBox(box, section->box);
  }
  return box;
}

int partUnderItems(EngineContext* workspace, const Item* list) {
  if (!workspace) return -1;
  int found = -1;
  for (const Item* item = list; item; item = item->next) {
    if (item->kind != ItemKind::Line) continue;
    const auto& line = static_cast<const LineItem&>(*item);
    if (found > 0) {
      if (!lineOnPart(workspace, line, found)) return -1;
      continue;
    }
    found = partOfLine(workspace, line);
    if (found < 0) return -1;
  }
  return found;
}

}  // namespace engine

namespace engine {

void updatePartBoxes(EngineContext* workspace) {
  if (!workspace) return;
  const int count = std::min(workspace->partCount, kMaxParts);
  for (int part = 1; part <= count; ++part) {
    PartEntry& entry = workspace->parts[static_cast<size_t>(part)];
    entry.boxStale = 1;  // take the box from the tree, not the cache
    entry.box = partBox(workspace, part);
    entry.boxStale = 0;
  }
}

}  // namespace engine
