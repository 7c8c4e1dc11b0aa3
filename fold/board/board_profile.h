#pragma once
// The flute layers of a design's board: their periods, repeat length and
// pitches, and the layers a board without complete ones is given. The
// board's cross-section picture is flute_profile.h.
#include <vector>

#include "engine/geometry/item_list.h"

namespace fold {

struct SceneDesign;

// The flute layers of a design's board.
// The largest period of the design's flute layers, at least 0.
float maxFlutePeriod(const SceneDesign* design);
// The length after which every flute layer repeats best: k times the
// largest period for the k of 1 to 10 whose score 0.002 k + (the largest
// relative miss of a layer) is smallest (the first on ties); 0 without
// flute layers.
float fluteRepeatLength(const SceneDesign* design);
// The same rule on any set of periods (those not above 0 left out).
float repeatLengthOf(const std::vector<float>& periods);
// Whether the design's board has flutes (a flute name or flute layers).
bool boardHasFlutes(const SceneDesign* design);
// Makes the flute layers complete: when there are none or one of them is
// lower than 0.005, one layer as high as the caliper, or two of 0.4 and 0.6
// of it for a two-letter flute name or a board that had more than one
// layer, each with a pitch of 2.5 times its height; the base pitch becomes
// the first layer's pitch (three times it with two layers). Complete layers
// are left alone.
void ensureFluteLayers(SceneDesign* design);
// The flute period and the pitches of the first and last flute layers.
// With layers: the period is the largest layer period and each pitch
// divides the repeat length R (fluteRepeatLength) into a whole number of
// flutes, R / trunc(R / layer period + 0.5), so that the layers line up
// again after R. Without layers but with a flute name: the period is 2.5 x
// the caliper (x 0.6 for a two-letter name) and the pitches stay.
// Otherwise nothing changes. The period is kept in basePitch, the first and
// last layer's pitches in outsidePitch and insidePitch.
void computeFlutePitches(SceneDesign* design);

}  // namespace fold
