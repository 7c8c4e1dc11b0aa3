#pragma once
// Nicks spread along a path of lines and arcs: groups of nicks placed evenly
// between the path's corners (kept a clearance away from them), optionally
// kept off the joints between its items, with the pitch widened until no
// single line holds more nicks than a line can carry.
#include <vector>

#include "engine/base/item.h"

namespace engine {

struct NickSpreadRequest {
  float startOffset = 0.0f;      // kept free at the start of an open path
  float endOffset = 0.0f;        // kept free at its end
  float cornerClearance = 0.0f;  // below 0.005: corners are not looked at
  float cornerRadius = 0.0f;     // arcs of a smaller radius count as corners
  int perGroup = 1;              // nicks in one group
  float width = 0.0f;            // nick width
  bool avoidJoints = false;      // groups moved off the joints between items
  float spacing = 0.0f;          // between the nicks of a group
  float pitch = 0.0f;            // requested pitch of the groups, 0 for none
  int groups = 0;                // requested number of groups, 0 for none
};

struct NickSpread {
  float pathLength = 0.0f;
  int groupsPlaced = 0;
  bool widened = false;  // the pitch had to grow for a line holding too many
  float pitchUsed = 0.0f;
  std::vector<float> positions;  // ascending distances from the path's start
};

// At most this many positions are spread over one path.
constexpr int kMaxSpreadNicks = 1000;

// Fills out from the path and the request; returns whether the pitch had to
// be widened.
bool spreadNicksAlongPath(const Item* path, const NickSpreadRequest& request, NickSpread& out);

// An interval along a path.
struct PathZone {
  float start = 0.0f;
  float end = 0.0f;
};
// Puts start - margin .. end + margin into the ordered zones, merged with
// every zone it overlaps or touches within 0.005; with no overlap and the
// list full (1000 zones) nothing is added. Returns the zone's index (-1 when
// nothing was added).
int addCornerZone(float start, float end, float margin, std::vector<PathZone>& zones);

}  // namespace engine
