#pragma once
// The cross profiles of bend strips: the short sides of a strip cut at the
// stations of its fold's profile (k0 .. k5, k5 the strip's width), so that
// the strip is drawn bending over the fold in five facets.
//
// fitFoldProfile replaces a strip end (merged where its elements continue
// one another; L its length, S its start, e = L / k5) by five straight
// profile segments (line type 1 on layer 2, copied from its first element)
// from S through the points at e k1 .. e k5 along it, or, measured from
// its far end, at L - e k4 .. L - e k0. With an outline whose points
// nearest the new profile's two ends coincide with them, the outline's
// stretch between those points is replaced by a copy of the profile,
// turned to run the outline's way.
//
// placeFoldProfiles fits each run's start profile from its start and its
// end profile from the end of the next run's profile, or of its own where
// the two runs are one fold (join flag) of the same kind: both partial or
// one a bend with equal line types, or neither partial with both or
// neither curved.
#include <array>
#include <vector>

#include "engine/base/item.h"

namespace fold {

struct EdgeFoldRun;

inline constexpr int kProfileFromStart = 0;
inline constexpr int kProfileFromEnd = 1;
inline constexpr int16_t kProfileLayer = 2;

void fitFoldProfile(const std::array<float, 6>& profile, int end, engine::Item** outline,
                    engine::Item** list);

void placeFoldProfiles(std::vector<EdgeFoldRun>& runs, engine::Item** outline);

}  // namespace fold
