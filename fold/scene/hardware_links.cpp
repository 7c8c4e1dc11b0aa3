/*
 * Gathers the designs tied to one design by hardware in two passes over the scene list, first for
 * its host and then for the designs fitted to it, through one shared filter that drops repeats.
 */
#include "fold/scene/hardware_links.h"

#include <algorithm>

#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int16_t kLinkState = 2;  // connected to another design, no partner mate

Mate* newLink(SceneDesign* design, SceneDesign* linked) {
  Mate* m = newMate();
  m->kind = kTemporaryMateKind;
  m->state = kLinkState;
  m->design = design;
  m->partnerDesign = linked;
  return m;
}

}  // namespace

int32_t hardwareAttachedDesigns(engine::EngineContext* workspace, SceneDesign* design,
                                std::span<SceneDesign*> designs, std::span<Mate*> mates) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return 0;
  size_t count = 0;
  auto add = [&](SceneDesign* linked) {
    if (!linked || linked == design || count >= designs.size()) return;
    if (std::find(designs.begin(), designs.begin() + count, linked) != designs.begin() + count) return;
    // Tested before the design is stored, so that the two lists stay parallel and no link record
    // is made that the caller could not reach to release.
    if (!mates.empty() && count >= mates.size()) return;
    designs[count] = linked;
    if (!mates.empty()) mates[count] = newLink(design, linked);
    ++count;
  };
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d == design->hostDesign) add(d);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d->hostDesign == design) add(d);
  return static_cast<int32_t>(count);
}

}  // namespace fold
