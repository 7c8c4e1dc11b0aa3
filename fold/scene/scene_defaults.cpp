/*
 * Fills in the starting values of a scene and of a design's two material records, and tells how
 * two designs hang together through mates. Both initialisers overwrite what they set and do
 * nothing on a null target. designRelation only reads, walking outwards from the first design over
 * the mate lists.
 */
#include "fold/scene/scene_defaults.h"

#include <vector>

#include "engine/base/colour_model.h"
#include "fold/board/board_look.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/model/mate.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr uint32_t kOutsideColour = 0xC8C8C8;
constexpr int16_t kFirstSolidMateKind = 4;

void setSide(uint32_t colour, MaterialColours* material) {
  material->baseColour = colour;
  material->shadedColour = engine::scaleColorref(colour, 0.3);
  // The highlight depends on the shininess already in the record, so that must be set before: 40
  // gives white at 0.4.
  material->highlightColour = engine::scaleColorref(0xFFFFFFu, material->shininess / 100.0);
  material->fourthColour = 0;
}

}  // namespace

void initScene3D(Scene3D* scene) {
  if (!scene) return;
  scene->displayMode = 0;
  scene->wireMode = 0;
  scene->thickMode = 1;
  scene->graphicsMode = 1;
  scene->textureQuality = 1;
  scene->outlineDetail = 1;
  scene->showInvisible = 1;
  scene->shadowOn = 0;
  scene->shadowIntensity = 40.0f;
  scene->shadowSize = 80.0f;
  scene->showConstrainedAreas = 0;
  scene->ambientColour = kOutsideColour;
  scene->lights = kDefaultSceneLights;
  scene->lightCount = 3;
  scene->tessellationResolution = -1.0f;
  scene->sceneBox = engine::Box3D{};
  scene->dimensionStyle = DimensionStyle3D{};
  scene->transparentDesign = nullptr;
  fillProfileTables();
}

void setDefaultMaterialColours(const char* fluteName, SceneDesign* design) {
  if (!design) return;
  setSide(kOutsideColour, &design->outsideMaterial);
  const engine::InkPercent inks = hasFluteName(fluteName) ? engine::InkPercent{0.0, 10.0, 30.0, 0.0}
                                                          : engine::InkPercent{0.0, 4.0, 8.0, 22.0};
  setSide(engine::cmykToColorref(inks), &design->insideMaterial);
}

int32_t designRelation(const SceneDesign* a, const SceneDesign* b) {
  if (!a || !b) return 0;
  // Breadth first from A through made mates; each design found keeps the
  // kind of the mate it was reached through.
  struct Reached {
    const SceneDesign* design;
    int16_t kind;
  };
  std::vector<Reached> reached{{a, 0}};
  // The list grows while it is walked, so it is indexed rather than iterated: push_back may move
  // its elements.
  for (size_t next = 0; next < reached.size(); ++next) {
    for (const Mate* mate = reached[next].design->mates; mate; mate = mate->nextInDesign) {
      if (mate->state <= 0 || !mate->partner || !mate->partner->design) continue;
      const SceneDesign* other = mate->partner->design;
      bool seen = false;
      // Skipping designs already listed ends the walk when mates form a ring.
      for (const Reached& r : reached) seen = seen || r.design == other;
      if (!seen) reached.push_back({other, mate->kind});
    }
  }
  bool below = false;
  bool above = false;
  // The flags gather the kinds of all designs found up to B, in breadth-first order, not just
  // those on B's path: with C found through kind 2 and then B through kind 5, the answer is 3. A
  // itself is left out, so asking about A and A gives 0.
  for (size_t i = 1; i < reached.size(); ++i) {
    (reached[i].kind < kFirstSolidMateKind ? below : above) = true;
    if (reached[i].design == b) return below && above ? 3 : above ? 2 : below ? 1 : 0;
  }
  return 0;
}

}  // namespace fold
