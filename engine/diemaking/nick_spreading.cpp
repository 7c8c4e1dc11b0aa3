/*
 * Turns a path into running distances and spreads groups of nicks over it in repeated passes.
 * Small arcs and sharp turns first become ordered zones, and the stretches left between them are
 * filled evenly. After a pass the nicks on the items are counted: a crowded item widens the pitch
 * and a missed group count corrects it, and the stretches are filled again. Distances on a closed
 * path may run past its length while the work goes on and are wrapped when stored.
 */
#include "engine/diemaking/nick_spreading.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"

namespace engine {
namespace {

constexpr float kCornerCosine = 0.99026807f;  // cos 8 degrees
constexpr int kMaxZones = 1000;
constexpr int kLastWideningPass = 12;
constexpr int kLastCorrectionPass = 9;
constexpr int kLineNickLimit = 119;

struct PathEntry {
  const Item* item = nullptr;
  float start = 0.0f;
  float end = 0.0f;
};

bool isSmallArc(const Item* item, float radius) {
  const LineItem* line = item && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
  return line && line->geometry.radius >= 0.0f && line->geometry.radius < radius + kPointTolerance;
}

float shiftGroupOffJoint(const std::vector<PathEntry>& path, bool closed, int n, float w, float s, float centre) {
  size_t at = path.size() - 1;
  for (size_t i = 0; i < path.size(); ++i)
    if (centre < path[i].end) {
      at = i;
      break;
    }
  const bool hasStart = at > 0 || closed;
  const bool hasEnd = at + 1 < path.size() || closed;
  if (!hasStart && !hasEnd) return centre;
  const float toStart = hasStart ? centre - path[at].start : 1e30f;
  const float toEnd = hasEnd ? path[at].end - centre : 1e30f;
  const float joint = toEnd <= toStart ? path[at].end : path[at].start;
  if ((float(n - 1) * s + w) / 2 <= std::fabs(centre - joint)) return centre;
  for (int l = 0; l < n; ++l) {
    const float x = centre - float(n - 1) / 2 * s + float(l) * s;
    if (x - w / 2 < joint && x + w / 2 > joint) {
      const float left = joint - (x + w / 2);
      const float right = joint - (x - w / 2);
      return centre + (std::fabs(left) <= std::fabs(right) ? left : right);
    }
  }
  return centre;
}

}  // namespace

// The zones are ordered, so those the new one meets are neighbours and one erase from first to
// last replaces them. With 0..10 and 20..30 in the list, a new 8..22 leaves 0..30 at index 0.
int addCornerZone(float start, float end, float margin, std::vector<PathZone>& zones) {
  PathZone zone{start - margin, end + margin};
  size_t first = zones.size(), last = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    if (zones[i].start <= zone.end + kPointTolerance && zones[i].end >= zone.start - kPointTolerance) {
      first = std::min(first, i);
      last = i;
    }
  }
  if (first == zones.size()) {
    if (int(zones.size()) >= kMaxZones) return -1;
    const auto at = std::find_if(zones.begin(), zones.end(), [&](const PathZone& z) { return z.start > zone.start; });
    const auto index = at - zones.begin();
    zones.insert(at, zone);
    return int(index);
  }
  zone.start = std::min(zone.start, zones[first].start);
  zone.end = std::max(zone.end, zones[last].end);
  zones.erase(zones.begin() + std::ptrdiff_t(first), zones.begin() + std::ptrdiff_t(last) + 1);
  zones.insert(zones.begin() + std::ptrdiff_t(first), zone);
  return int(first);
}

bool spreadNicksAlongPath(const Item* path, const NickSpreadRequest& request, NickSpread& out) {
  out = NickSpread{};
  const float a = request.startOffset, b = request.endOffset;
  const float c = request.cornerClearance, r = request.cornerRadius;
  const int n = std::max(request.perGroup, 1);
  const float w = request.width, s = request.spacing;
  const int g = request.groups;

  std::vector<PathEntry> entries;
  float running = 0.0f;
  for (const Item* item = path; item; item = item->next) {
    const float l = itemLength(item);
    entries.push_back({item, running, running + l});
    running += l;
  }
  const float L = running;
  out.pathLength = L;
  if (entries.empty()) return false;
  // The least pitch, a group and the gap after it: three nicks 10 apart and 2 wide cover 22 and
  // get a span of 32.
  const float span = n > 1 ? float(n) * s + w : 0.5f;
  const float basePitch = std::max({0.5f, request.pitch, span});
  const bool closed = length(curveItemStart(*entries.front().item) - curveItemEnd(*entries.back().item)) < kPointTolerance;

  // Corner zones.
  std::vector<PathZone> zones;
  if (c >= kPointTolerance) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const PathEntry& e = entries[i];
      const bool lastItem = i + 1 == entries.size();
      const PathEntry* next = !lastItem ? &entries[i + 1] : closed ? &entries.front() : nullptr;
      if (isSmallArc(e.item, r)) {
        addCornerZone(e.start, e.end, c, zones);
      } else if (next) {
        const float nextLength = next->end - next->start;
        if (isSmallArc(next->item, r)) {
          addCornerZone(e.end, e.end + nextLength, c, zones);
        } else if (e.end - e.start > kPointTolerance && nextLength > kPointTolerance) {
          Point2D endTangent, startTangent;
          itemTangentAt(*e.item, 1.0f, endTangent);
          itemTangentAt(*next->item, 0.0f, startTangent);
          if (dot(endTangent, startTangent) < kCornerCosine) {
            addCornerZone(e.end, e.end, c, zones);
            // The joint of a closed path lies at L and at 0, so its corner is entered at both; the
            // copy made one lap on below then merges with the one at L.
            if (lastItem) addCornerZone(0.0f, 0.0f, c, zones);
          }
        }
      }
    }
  }

  // Stretches between the zones.
  struct Stretch {
    float from, to;
    bool firstOpen, lastOpen;
  };
  std::vector<Stretch> stretches;
  const bool freeLoop = closed && zones.empty();
  if (!closed) {
    for (size_t j = 0; j <= zones.size(); ++j)
      stretches.push_back({j == 0 ? a : zones[j - 1].end, j < zones.size() ? zones[j].start : L - b, j == 0,
                           j == zones.size()});
  } else if (!zones.empty()) {
    const PathZone firstZone = zones.front();
    // Repeating the first zone one lap on bounds the stretch that crosses the path's start. With L
    // 100 and the single zone 10..14 that stretch is 14..110.
    addCornerZone(firstZone.start + L, firstZone.end + L, 0.0f, zones);
    if (zones.size() == 1) {
      stretches.push_back({zones.front().end, zones.front().start + L, false, false});
    } else {
      for (size_t j = 0; j + 1 < zones.size(); ++j) stretches.push_back({zones[j].end, zones[j + 1].start, false, false});
    }
  }

  // An open path has a group at both ends, hence one more than its pitches: 100 at pitch 30 gives
  // 4 groups open and 3 closed.
  int targetGroups = g > 0 ? g : !closed ? int(std::floor((L - a - b) / basePitch + 1.5f)) : int(std::floor(L / basePitch + 0.5f));
  targetGroups = std::min(targetGroups, kMaxSpreadNicks);
  float J = g > 0 ? L / float(g) : basePitch;
  bool correction = false;
  float smallest = 1e30f, largest = -1.0f;
  bool result = false;

  for (int pass = 1;; ++pass) {
    if (g > 0 && correction) {
      // Six tenths of the error is corrected per pass, which damps swings: 12 groups placed for 10
      // requested widen J by a factor of 1.12.
      J = float(targetGroups) * J / float(g) * 0.6f + J * 0.4f;
    } else if (pass >= 2 && !closed && targetGroups > 1) {
      J = (L - a - b) / float(targetGroups - 1);
    }
    correction = false;
    const float N = std::max(J, span);
    std::vector<float> positions, wrapped;
    int placed = 0;
    smallest = 1e30f;
    largest = -1.0f;
    std::vector<Stretch> passStretches = stretches;
    // Half a pitch is left on both sides of the joint, so the gap across it matches the others: L
    // 100 and N 25 give 12.5, 37.5, 62.5 and 87.5.
    if (freeLoop) passStretches.push_back({N / 2, L - N / 2, false, false});
    for (const Stretch& st : passStretches) {
      const float C = st.from, F = st.to;
      if (F - C <= -kPointTolerance) continue;
      int k = std::max(1, int(std::floor((F - C) / N + 1.5f)));
      float R = k == 1 ? N : (F - C) / float(k - 1);
      if (k > 1 && R < span) {
        --k;
        if (k > 1) R = (F - C) / float(k - 1);
      }
      smallest = std::min(smallest, R);
      largest = std::max(largest, R);
      // Centres are spread over C to F, but single nicks may use the clearance up to the corner
      // itself, or the offset at an open end.
      const float lower = !closed && st.firstOpen ? 0.0f : C - c;
      const float upper = !closed && st.lastOpen ? L : F + c;
      for (int i = 0; i < k; ++i) {
        float centre = k == 1 ? (C + F) / 2 : C + float(i) * R;
        if (request.avoidJoints) centre = shiftGroupOffJoint(entries, closed, n, w, s, centre);
        bool any = false;
        for (int l = 0; l < n; ++l) {
          float x = centre - float(n - 1) / 2 * s + float(l) * s;
          // Nicks past the limits are dropped singly; the group still counts as placed if one of
          // its nicks is kept.
          if (!freeLoop && !(x > lower + (w / 2 - kPointTolerance) && x < upper - (w / 2 - kPointTolerance))) continue;
          if (int(positions.size() + wrapped.size()) >= kMaxSpreadNicks) continue;
          if (closed && x > L) wrapped.push_back(x - L);
          else positions.push_back(x);
          any = true;
        }
        if (any) ++placed;
      }
    }
    positions.insert(positions.begin(), wrapped.begin(), wrapped.end());
    out.positions = positions;
    out.groupsPlaced = placed;

    // No line may hold too many nicks.
    float factor = 1e30f;
    bool overflow = false;
    for (const PathEntry& e : entries) {
      int count = 0;
      for (float x : positions)
        if (x > e.start - w / 2 + kPointTolerance && x < e.end + w / 2 - kPointTolerance) ++count;
      if (count >= kLineNickLimit) {
        overflow = true;
        factor = std::min(factor, 118.5f / float(count));
      }
    }
    if (overflow) {
      out.widened = true;
      result = true;
      if (pass >= kLastWideningPass) break;
      // At least one group goes per pass, even where rounding would keep the count. A line with
      // 237 nicks gives factor 0.5, which halves the groups and doubles J; an open path derives J
      // again from the new count.
      const int scaled = int(std::floor(float(targetGroups) * factor + 0.5f));
      targetGroups = scaled < targetGroups ? scaled : targetGroups - 1;
      J = N / factor;
      continue;
    }
    if (g > 0 && placed != g && pass <= kLastCorrectionPass) {
      // Once crowding has widened the pitch the requested count is no longer pursued, as that
      // could tighten the pitch again.
      if (out.widened) break;
      targetGroups = placed;
      correction = true;
      continue;
    }
    break;
  }
  // Reports J held between the smallest and largest pitch of the last pass; largest is still
  // negative when every stretch was skipped.
  if (largest < 0.0f) out.pitchUsed = basePitch;
  else if (smallest > J) out.pitchUsed = smallest;
  else out.pitchUsed = std::min(largest, J);
  return result;
}

}  // namespace engine
