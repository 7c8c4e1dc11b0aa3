#pragma once
// BLEED: the bleed outline of a printed design, the area past the cut over
// which the artwork runs. The design's outer outline, united with the panels
// around the given points, is offset outwards by the bleed distance and
// stored as a section "BL" and the item number, class 1000, of line type 11
// (outside bleed) or 212 (inside bleed, when the layer's class is 16).
// Panels made only of coating lines stay coating outlines: one crossing the
// bleed outline is united with it, one well inside it is kept as a loop of
// its own.
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;

inline constexpr int16_t kOutsideBleedType = 11;
inline constexpr int16_t kInsideBleedType = 212;
inline constexpr int16_t kInsideBleedLayerClass = 16;
// The line type the outline carries while it is worked on.
inline constexpr int16_t kWorkOutlineType = 14;

struct BleedRequest {
  EngineContext* workspace = nullptr;
  ItemTreeNode* section = nullptr;  // where panels are traced (the view's section)
  const ItemFilter* filter = nullptr;
  int part = -1;                // canvas part, -1 for the whole design
  std::vector<Point2D> points;  // one point inside each panel to add
  // Panel outlines found beforehand (the overlap groups of LOOp), used in
  // place of the points; the caller's.
  std::vector<const Item*> givenLoops;
  // Three distances: the panels' edges go to their own class distances
  // (cut edges b, other edges c, coating edges e); four: with coatings.
  bool threeDistances = false;
  bool fourDistances = false;
  float bleed = 0.0f;           // x
  float cutEdges = 0.0f;        // b
  float otherEdges = 0.0f;      // c
  float coating = 0.0f;         // e
  float joinLength = 0.0f;
  int16_t layerClass = 0;
};

// Return codes of makeBleed.
inline constexpr int kBleedNothing = 0;
inline constexpr int kBleedMade = 1;
inline constexpr int kBleedNoOutline = 2;

// Builds the bleed outline into *result (the caller's). The traced panel
// outlines go to *outlines (the caller's, to free). The panels are traced
// in the design's panel-boundary copy (engine/geometry_commands/
// panel_finder) unless loops are given. With three distances the panels'
// items are marked and, once the outline is grown by the bleed, moved on to
// the distances of their edge classes.
int makeBleed(const BleedRequest& request, std::vector<Item*>* outlines, Item** result);

// Coating outlines merged into the result: one that leaves the result is
// united with it, one inside it is appended as a loop of its own. The
// coating outlines are consumed.
void mergeCoatingOutlines(std::vector<Item*>& coatings, float joinLength, Item** result);

// The command handler.
void bleedCommand(const CommandCall& call);

}  // namespace engine
