// Image groups of a design.
#include "render/pictures/image_groups.h"

#include <cstdio>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/scene_design.h"

namespace render {

namespace {

// Takes the section out of its parent section's tree; the caller owns it.
engine::ItemTreeNode* detachFromParent(engine::ItemTreeNode* section) {
  // A section without a record or a parent already stands alone and comes back as it is; otherwise
  // the parent's tree gives it up by its first number.
  engine::ItemTreeNode* parent = section->record ? section->record->parentSection : nullptr;
  if (!parent) return section;
  return engine::detachSectionNode(parent, section->firstNumber);
}

}  // namespace

engine::ItemTreeNode* makeImageGroupSection(ImageGroupRecord* group, std::int32_t n, engine::ImageItem* image,
                                            const engine::Item* clipOutline, fold::SceneDesign* design) {
  if (!group || !image || !design || !design->section) return nullptr;
  char name[16];
  std::snprintf(name, sizeof name, "G%d", static_cast<int>(n));
  // Group 1 becomes number 100 and group 2 becomes 110, so neighbouring groups lie ten numbers
  // apart under the design's section.
  const auto number = static_cast<std::int16_t>(n * 10 + kImageGroupBase);
  engine::ItemTreeNode* section =
      engine::defineSection(engine::newNamedSectionNode(""), name, number, design->section);
  // The old section has to leave its present parent before it is defined under the new one, so
  // that it does not hang in two trees.
  if (group->section)
    if (engine::ItemTreeNode* original = detachFromParent(group->section))
      engine::defineSection(original, "ORIGINAL", kOriginalGroupNumber, section);
  image->number = kImageGroupPictureNumber;
  engine::addItemToSection(image, section, nullptr);
  engine::ItemListPtr clipItems = engine::copyItemListPtr(clipOutline);
  engine::ItemTreeNode* clip = nullptr;
  engine::buildItemTree(clipItems.head(), 0, &clip);
  // An outline that yields no tree leaves the group without a clip section: clipSection becomes
  // null and the box is not set here.
  if (clip) {
    engine::defineSection(clip, "CLIP", kImageGroupClipNumber, section);
    section->box = clip->box;
  }
  group->section = section;
  group->clipSection = clip;
  group->image = image;
  return section;
}

}  // namespace render
