/*
 * Gives each "CLIP" sub-section of a face's print or back-print section a fresh, retagged copy of
 * that face's outline. The targets are gathered in a first walk and only then emptied and
 * refilled, so the tree does not change while it is being walked. The face's own outline is only
 * read.
 */
#include "fold/faces/clip_sections.h"

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

constexpr int16_t kClipLineType = 14;
constexpr int kItemNumberLimit = 29900;

// A copy of the outline drawn as a clip outline.
engine::ItemListPtr clipOutline(const engine::Item* outline) {
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  for (engine::Item* item = copy.get(); item; item = item->next) {
    item->typeCode = kClipLineType;
    item->subtype = 0;
    // The marker belongs to the line and Bezier types, not to the common item, so each is cleared
    // through its own cast.
    if (engine::LineItem* line = engine::asLine(item)) line->marker = 0;
    if (engine::BezierItem* curve = engine::asBezier(item)) curve->marker = 0;
  }
  return copy;
}

}  // namespace

void fillClipSections(engine::EngineContext* workspace, Face* face, int side) {
  if (!face || !face->outline) return;
  engine::ItemTreeNode* section = side == 0 ? face->printSection : face->backPrintSection;
  if (!section) return;
  std::vector<engine::ItemTreeNode*> clips;
  engine::forEachSectionEntry(section, [&](engine::ItemTreeNode* sub) {
    if (engine::ItemTreeNode* clip = childNamed(sub, "CLIP")) clips.push_back(clip);
  });
  for (engine::ItemTreeNode* clip : clips) {
    engine::clearItemNode(clip);
    engine::insertNumberedItems(workspace, clipOutline(face->outline), clip, kItemNumberLimit);
  }
}

}  // namespace fold
