#pragma once
// Bringing a solid design's labels onto its lofted model.
//
// Each label's artwork section is copied into the scene workspace, set on
// the body at its height with its centre line on the axis, merged with the
// labels it overlaps, given its place (top, bottom, front, back, round the
// body or as a sleeve), filed as a group section "G<n>" of the scene
// design's section (the artwork as "ORIGINAL", its outline as "CLIP" and its
// picture as entry 2.00) and mapped onto the model's mesh. The loft data is
// released afterwards.
//
// The labels' pictures are rendered by the renderer, which this library
// sits below: the scene's display services give its maker
// (fold/model/display_services.h: makeLabelImage). Without one a label gets
// no picture (its textured mesh is drawn without an image).
#include <cstdint>

#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct ImageItem;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct SolidLabel;
struct SolidModel;

// Entry numbers of a label's group section.
inline constexpr int16_t kLabelOriginalEntry = 90;
inline constexpr int16_t kLabelClipEntry = 100;
inline constexpr int16_t kLabelImageEntry = 200;
inline int16_t labelGroupEntry(int32_t ordinal) {
  return static_cast<int16_t>(ordinal * 10 + 90);
}

// Files the label's group "G<ordinal>" in the design's section: the label's
// section (taken over) as "ORIGINAL", the outline (taken over) as section
// "CLIP" and the image (taken over, may be null) at 2.00; the label then
// names the group, its clip section and the image. False (nothing taken
// over) when the design has no section.
bool makeLabelGroup(SolidLabel* label, int32_t ordinal, engine::ImageItem* image, engine::ItemListPtr&& outline,
                    SceneDesign* design);
// Numbers the labels of the design's model from its "G%d" sections in list
// order and links each to its group, "CLIP" section and picture; labels
// left without a group are dropped. Textured meshes take their label's
// picture again.
void relinkSolidLabels(SceneDesign* design);
// relinkSolidLabels for every design of the workspace's scene.
void relinkAllSolidLabels(engine::EngineContext* sceneWorkspace);

void attachSolidLabels(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                       SceneDesign* design, const engine::Transform2D& labelTransform, float base);

}  // namespace fold
