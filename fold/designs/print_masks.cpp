// The print image masks of a design just loaded into the 3D scene.
#include "fold/designs/print_masks.h"

#include <array>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "fold/designs/face_sections.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"

namespace fold {

using engine::Point2D;

namespace {

constexpr float kWalkTolerance = engine::kPointTolerance;
constexpr float kUpright = 0.999f;
constexpr int16_t kPrintSection = 12;
constexpr int16_t kLoadedPrintSection = 8;
constexpr int16_t kBackPrintSection = 17;
constexpr int kBelowRoot = 2;

struct FoundImages {
  int count = 0;
  std::array<Point2D, 4> corners{};  // of the last image met
};

// The type of the root's section of that number.
int16_t rootSectionClass(engine::EngineContext* source, int16_t number) {
  const engine::ItemTreeNode* section = engine::findSectionNode(source->root, number);
  return section && section->record ? section->record->sectionClass : int16_t(0);
}

// The images under the root's sections of the type (and in the root itself).
FoundImages imagesUnder(engine::EngineContext* source, const engine::ItemFilter* filter,
                        const engine::Transform2D& placement, int16_t sectionType) {
  FoundImages found;
  if (!source || !source->root) return found;
  engine::SectionCursor start;
  engine::setSectionCursor(source, source->root, &start);
  engine::ItemWalk* walk = nullptr;
  int depth = 0;
  engine::startItemWalk(start, nullptr, kWalkTolerance, filter, false, placement, true, &walk);
  while (engine::Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    // The walk opens the root itself first; an END closes every section.
    if (item->kind == engine::ItemKind::Section) {
      ++depth;
      if (walk && depth == kBelowRoot && rootSectionClass(source, item->number) != sectionType)
        engine::walkSkipCurrent(walk);
    } else if (item->kind == engine::ItemKind::End) {
      --depth;
    } else if (const engine::ImageItem* image = engine::asImage(item)) {
      ++found.count;
      found.corners = image->corners;
    }
    engine::freeItem(&item);
  }
  if (walk) engine::endItemWalk(&walk);
  return found;
}

// A mask over the image when it stands upright (its P0 to P2 side along +y).
void addMask(engine::EngineContext* workspace, SceneDesign* design, const FoundImages& image, bool facingBack,
             int16_t number) {
  const auto& p = image.corners;
  Point2D up{}, across{};
  float height = 0.0f, width = 0.0f;
  engine::unitVectorBetween(p[0], p[2], up, height);
  engine::unitVectorBetween(p[0], p[1], across, width);
  if (up.y < kUpright) return;
  bindDesignSections(workspace);
  engine::ItemTreeNode* section = design->section;
  if (!section) return;
  auto* mask = engine::newItemOf<engine::MaskItem>();
  mask->number = number;
  mask->position = engine::midPoint(p[0], p[3]);
  mask->direction = facingBack ? Point2D{-across.x, -across.y} : across;
  mask->width = engine::pointDistance(p[0], p[2]);  // the stored order: height, then width
  mask->length = width;
  engine::ItemTreeNode* node = nullptr;
  engine::addItemToSection(mask, section, &node);
  Scene3D* scene = sceneOf(workspace);
  rebindCopiesFaceSections(workspace, scene ? scene->designs : design, design);
}

}  // namespace

void addPrintImageMasks(engine::EngineContext* workspace, engine::EngineContext* source,
                        const engine::ItemFilter* filter, const engine::Transform2D& placement, SceneDesign* design) {
  if (!workspace || !design) return;
  FoundImages front = imagesUnder(source, filter, placement, kPrintSection);
  if (front.count == 0) front = imagesUnder(source, filter, placement, kLoadedPrintSection);
  const FoundImages back = imagesUnder(source, filter, placement, kBackPrintSection);
  if (front.count == 1) addMask(workspace, design, front, false, kPrintMaskNumber);
  if (back.count == 1) addMask(workspace, design, back, true, kBackPrintMaskNumber);
}

}  // namespace fold
