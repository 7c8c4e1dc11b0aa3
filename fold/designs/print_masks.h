#pragma once
// The print image masks of a design just loaded into the 3D scene: when the
// print sections of the source workspace hold a single image, standing
// upright, a mask item of its extent is added to the design's section for
// the renderer (item 30000, facing along the image's lower edge); likewise
// for a single image of the back-print sections (item 29999, facing the
// other way).
//
// The source is walked from its root with the given filter and placement:
// a section directly below the root counts as a print section by its type
// (12, else, when those hold no image, 8), as a back-print section by type
// 17; deeper sections are always entered.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct ItemFilter;
}  // namespace engine

namespace fold {

struct SceneDesign;

inline constexpr int16_t kPrintMaskNumber = 30000;
inline constexpr int16_t kBackPrintMaskNumber = 29999;

// Adds up to two mask items to the design's section (binding the design
// sections first and the faces of the design and its copies after).
void addPrintImageMasks(engine::EngineContext* workspace, engine::EngineContext* source,
                        const engine::ItemFilter* filter, const engine::Transform2D& placement, SceneDesign* design);

}  // namespace fold
