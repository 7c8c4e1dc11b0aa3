// Panel rows of a flat design: the rows of body panels between parallel
// folds, their widths and the roles of their panels.
#include "fold/closures/panel_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Point2D;

// Inputs shared by the steps of one analysis. The workspace is only tested for null: with one the
// boundary band grows by the caliper, without one slanted rows may be tried.
struct Analysis {
  engine::EngineContext* workspace = nullptr;
  SceneDesign* design = nullptr;
  float thickness = 0.0f;
  float flapLimit = 0.0f;
};

// Direction 0 is a row running along x, whose separating folds run along y; direction 1 is the
// reverse. Every function taking d follows this.
Point2D rowAxis(int d) { return d == 0 ? Point2D{1.0f, 0.0f} : Point2D{0.0f, 1.0f}; }
Point2D acrossAxis(int d) { return d == 0 ? Point2D{0.0f, 1.0f} : Point2D{1.0f, 0.0f}; }

engine::BoundingBox faceBox(const Face* face) {
  engine::BoundingBox box;
  if (face) engine::itemListBox(face->outline, &box);
  return box;
}

Point2D boxCentre(const engine::BoundingBox& b) { return {(b.xmin + b.xmax) * 0.5f, (b.ymin + b.ymax) * 0.5f}; }
float boxStart(const engine::BoundingBox& b, int d) { return d == 0 ? b.xmin : b.ymin; }
float boxEnd(const engine::BoundingBox& b, int d) { return d == 0 ? b.xmax : b.ymax; }
float boxArea(const engine::BoundingBox& b) { return (b.xmax - b.xmin) * (b.ymax - b.ymin); }

// The order of the two faces does not matter, since a fold's near and far side say nothing about
// the row's direction.
bool joins(const Fold* fold, const Face* a, const Face* b) {
  return (fold->nearFace == a && fold->farFace == b) || (fold->nearFace == b && fold->farFace == a);
}

// Null when the fold does not touch the face, which callers use as a filter.
Face* otherFace(const Fold* fold, const Face* face) {
  if (fold->nearFace == face) return fold->farFace;
  if (fold->farFace == face) return fold->nearFace;
  return nullptr;
}

int indexInRow(const PanelRow& row, const Face* face) {
  for (int k = 0; k < row.count; ++k)
    if (row.faces[static_cast<size_t>(k)] == face) return k;
  return -1;
}

float widthAt(const PanelRow& row, int k) { return row.widths[static_cast<size_t>(k)]; }

// The straight pieces of an outline (lines of negative radius) with their ends.
template <typename Visit>
void forEachStraight(const engine::Item* list, Visit visit) {
  for (const engine::Item* it = list; it; it = it->next) {
    const engine::LineItem* line = engine::asLine(it);
    if (!line || line->geometry.radius >= 0.0f) continue;
    visit(*line, line->geometry.start, line->geometry.end);
  }
}

// Roles are indices into the row's faces, with -1 for an unfilled one. Faces, widths and flags
// such as ambiguousSide are left alone.
void clearRoles(PanelRow& row) {
  row.main = row.opposite = row.sideBefore = row.sideAfter = -1;
  row.extraBefore = row.extraAfter = row.endBefore = row.endAfter = -1;
  row.reservedRole = -1;
}

// Adds the face when a fold across the row joins it to a member, and keeps the members sorted by
// the centre of their boxes. False means that nothing changed.
bool addFaceToRow(const Analysis& a, int d, Face* face, std::vector<Face*>& row) {
  if (std::find(row.begin(), row.end(), face) != row.end()) return false;
  if (static_cast<int>(row.size()) >= kPanelRowCandidateLimit) return false;
  bool joined = false;
  for (const Fold* f = a.design->folds; f && !joined; f = f->nextFold) {
    // A zero dot product means the fold runs at right angles to the row, as a fold between
    // neighbouring panels does.
    if (std::fabs(dot(f->direction, rowAxis(d))) >= engine::kPointTolerance) continue;
    for (const Face* member : row)
      if (joins(f, face, member)) {
        joined = true;
        break;
      }
  }
  if (!joined) return false;
  const float at = dot(boxCentre(faceBox(face)), rowAxis(d));
  size_t insertAt = row.size();
  for (size_t k = 0; k < row.size(); ++k) {
    const float there = dot(boxCentre(faceBox(row[k])), rowAxis(d));
    // A member centred at almost the same place means the face lies above or below it and not next
    // to it, so it cannot be a panel of its own.
    if (std::fabs(there - at) < 0.1f) return false;
    // Remembers the first member centred further along; if there is none the face goes to the end.
    if (insertAt == row.size() && there > at) insertAt = k;
  }
  row.insert(row.begin() + static_cast<std::ptrdiff_t>(insertAt), face);
  return true;
}

void cleanPanelRow(std::vector<Face*>& row, int d) {
  const auto extent = [d](const Face* f) {
    const engine::BoundingBox b = faceBox(f);
    return std::pair<float, float>{boxStart(b, d), boxEnd(b, d)};
  };
  // Faces lying within a longer face's extent go.
  std::vector<bool> dropped(row.size(), false);
  for (size_t b = 0; b < row.size(); ++b) {
    const auto [bs, be] = extent(row[b]);
    const float bl = be - bs;
    for (size_t a = 0; a < row.size(); ++a) {
      // A face already dropped can no longer cause another one to be dropped.
      if (a == b || dropped[a]) continue;
      const auto [as, ae] = extent(row[a]);
      const float al = ae - as;
      // A face 10 long inside one 100 long may stick out by less than 0.5 at either end. The 0.9
      // factor keeps two faces of nearly equal length from removing each other.
      if (bs > as - 0.05f * bl && be < ae + 0.05f * bl && bl < 0.9f * al) {
        dropped[b] = true;
        break;
      }
    }
  }
  std::vector<Face*> kept;
  for (size_t k = 0; k < row.size(); ++k)
    if (!dropped[k]) kept.push_back(row[k]);
  // Sorted by the start of their extents, by neighbour swaps.
  for (bool swapped = true; swapped;) {
    swapped = false;
    // The strict comparison leaves faces with equal starts in their earlier order and lets the
    // swapping come to an end.
    for (size_t k = 1; k < kept.size(); ++k)
      if (extent(kept[k]).first < extent(kept[k - 1]).first) {
        std::swap(kept[k], kept[k - 1]);
        swapped = true;
      }
  }
  // A face straddling its predecessor's end goes.
  for (size_t k = 1; k < kept.size();) {
    const auto [ps, pe] = extent(kept[k - 1]);
    const auto [s, e] = extent(kept[k]);
    const float margin = std::max(0.03f * (e - s), 0.03f * (pe - ps));
    // With a predecessor from 0 to 100 and a face from 90 to 140 the margin is 3; 90 is below 97
    // and 140 above 103, so the face goes. The index then stays put, because the next face moves
    // into this slot and meets the same predecessor.
    if (s < pe - margin && e > pe + margin)
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
    else
      ++k;
  }
  row = std::move(kept);
}

// The position of the row's outer edge on one end of the face: its box edge,
// or a straight piece just inside it that carries most of that edge.
float rowEndEdge(const Face* face, int d, bool atEnd, float thickness, uint8_t* inset) {
  // The inset flag is only ever raised here, so the caller has to zero it first.
  const engine::BoundingBox box = faceBox(face);
  const float edge = atEnd ? boxEnd(box, d) : boxStart(box, d);
  const float edgeLength = d == 0 ? box.ymax - box.ymin : box.xmax - box.xmin;
  float s0 = 0.0f, s1 = 0.0f, longest = 0.0f, longestAt = edge;
  forEachStraight(face->outline, [&](const engine::LineItem& line, Point2D s, Point2D e) {
    if (line.geometry.length <= 1.0f) return;
    const float ds = dot(s, rowAxis(d)) - edge, de = dot(e, rowAxis(d)) - edge;
    // Pieces whose two ends differ along the row are slanted or run along it, and cannot form the
    // end edge.
    if (std::fabs(ds - de) > engine::kPointTolerance) return;
    const float distance = std::fabs(ds);
    // With a thickness of 0.5, pieces up to 4 away from the box edge still count.
    if (distance > thickness + 3.5f) return;
    if (distance <= engine::kPointTolerance) {
      s0 += line.geometry.length;
    } else {
      s1 += line.geometry.length;
      if (line.geometry.length > longest) {
        longest = line.geometry.length;
        longestAt = dot(s, rowAxis(d));
      }
    }
  });
  // For an edge 100 long with 20 on the box edge and 70 just inside, 90 exceeds 60 and 70 exceeds
  // 18, so the edge moves to the longest inner piece. The 20 left outside also raises the inset
  // flag.
  if (s0 + s1 > 0.6f * edgeLength && s1 > 0.9f * s0) {
    if (s0 > 1.0f) *inset = 1;
    return longestAt;
  }
  return edge;
}

// Works in two stages: faces with folds on both sides become seeds, then a row is grown from each
// seed and the one with the largest extent is kept for each direction.
void findPanelRows(const Analysis& a, PanelRow rows[2]) {
  for (int d = 0; d < 2; ++d) rows[d] = PanelRow{};
  for (Face* face = a.design->faces; face; face = face->nextFace) {
    // A face without its outline section (made outside a design file) takes
    // the centre of its outline's box.
    Point2D p = boxCentre(faceBox(face));
    if (face->outlineSection) engine::interiorPointOfSection(face->outlineSection, &p);
    // The nearest folds on either side of the point, in x (folds along y)
    // and in y (folds along x).
    std::array<Fold*, 2> before{}, after{};
    std::array<float, 2> beforeAt{-1e30f, -1e30f}, afterAt{1e30f, 1e30f};
    for (Fold* f = a.design->folds; f; f = f->nextFold) {
      if ((f->nearFace != face && f->farFace != face) || f->kind > 1) continue;
      for (int d = 0; d < 2; ++d) {
        if (std::fabs(dot(f->direction, rowAxis(d))) >= engine::kPointTolerance) continue;
        const float at = dot(f->start, rowAxis(d)), mine = dot(p, rowAxis(d));
        // Keeps the closest fold on either side of the point; a fold exactly level with the point
        // belongs to neither side.
        if (at < mine && at > beforeAt[d]) {
          beforeAt[d] = at;
          before[d] = f;
        } else if (at > mine && at < afterAt[d]) {
          afterAt[d] = at;
          after[d] = f;
        }
      }
    }
    for (int d = 0; d < 2; ++d) {
      PanelRow& row = rows[d];
      // A face with a fold on one side only starts no row, though it can still join one as an end
      // panel. Seeds beyond the available slots are ignored.
      if (!before[d] || !after[d] || row.seedCount >= kPanelRowSlots) continue;
      row.seeds[static_cast<size_t>(row.seedCount++)] = PanelRowSeed{face, p, before[d], after[d]};
    }
  }
  for (int d = 0; d < 2; ++d) {
    PanelRow& row = rows[d];
    for (int s = 0; s < row.seedCount; ++s) {
      std::vector<Face*> candidate{row.seeds[static_cast<size_t>(s)].face};
      // One pass can miss a face whose neighbour joins later in the list, so the faces are gone
      // through again until nothing is added, five times at most.
      for (int pass = 0; pass < 5; ++pass) {
        const size_t had = candidate.size();
        for (Face* face = a.design->faces; face; face = face->nextFace) addFaceToRow(a, d, face, candidate);
        if (candidate.size() == had) break;
      }
      cleanPanelRow(candidate, d);
      engine::BoundingBox u = engine::emptyBox();
      for (const Face* f : candidate) {
        const engine::BoundingBox b = faceBox(f);
        u = {std::min(u.xmin, b.xmin), std::max(u.xmax, b.xmax), std::min(u.ymin, b.ymin), std::max(u.ymax, b.ymax)};
      }
      // Width plus height of the box around the whole candidate, which favours long rows.
      const float score = (u.xmax - u.xmin) + (u.ymax - u.ymin);
      // Two faces make no row, and on a tie the row of the earlier seed stays.
      if (candidate.size() > 2 && score > row.score) {
        row.score = score;
        row.count = static_cast<int32_t>(candidate.size());
        row.faces = {};
        std::copy(candidate.begin(), candidate.end(), row.faces.begin());
      }
    }
    if (row.count <= 2) continue;
    row.startInset = row.endInset = 0;
    // A row of n panels has n + 1 boundaries: the two outer ones are measured on the end faces,
    // the inner ones are the positions of the joining folds.
    row.positions[0] = rowEndEdge(row.faces[0], d, false, a.thickness, &row.startInset);
    const size_t last = static_cast<size_t>(row.count);
    row.positions[last] = rowEndEdge(row.faces[last - 1], d, true, a.thickness, &row.endInset);
    bool allJoined = true;
    for (size_t k = 0; k + 1 < last; ++k) {
      const Fold* joint = nullptr;
      for (const Fold* f = a.design->folds; f && !joint; f = f->nextFold)
        if (joins(f, row.faces[k], row.faces[k + 1])) joint = f;
      // Cleaning can leave neighbours that share no fold. Their boundary is unknown, and then no
      // width of the row is filled in.
      if (!joint) {
        allJoined = false;
        continue;
      }
      row.positions[k + 1] = dot(rowAxis(d), joint->start);
    }
    if (allJoined)
      for (size_t k = 0; k < last; ++k) row.widths[k] = row.positions[k + 1] - row.positions[k];
  }
}

// Line types whose pieces enter the covered length in panelBoundedBothSides.
bool isCreaseType(int16_t type) {
  switch (type) {
    case 2: case 5: case 6: case 15: case 223: case 224: case 253: case 254: case 255: return true;
    default: return false;
  }
}

// Whether the outline lies along both of the panel's row boundaries.
bool panelBoundedBothSides(const Analysis& a, const PanelRow& row, int d, int index) {
  // An index outside the row is answered with false, so callers may pass a neighbour's index
  // unchecked.
  if (index < 0 || index >= row.count) return false;
  const Face* face = row.faces[static_cast<size_t>(index)];
  const engine::BoundingBox box = faceBox(face);
  const float across0 = d == 0 ? box.ymin : box.xmin, across1 = d == 0 ? box.ymax : box.xmax;
  const float lineLength = across1 - across0;
  // How far a piece may lie from the boundary and still count as running along it.
  float band = 3.0f;
  if (a.workspace && a.design) band += a.design->caliper;
  const float first = row.positions[static_cast<size_t>(index)];
  // The second boundary is found from the width, so the widths have to be filled in before this
  // test can work.
  for (float at : {first, first + widthAt(row, index)}) {
    float sum = 0.0f;
    std::vector<std::pair<float, float>> covered;
    for (const engine::Item* it = face->outline; it; it = it->next) {
      Point2D s, e;
      if (!engine::itemEndPoints(it, &s, &e)) continue;
      // Lines by their ends, arcs also by their middle point.
      bool within = std::fabs(dot(s, rowAxis(d)) - at) <= band && std::fabs(dot(e, rowAxis(d)) - at) <= band;
      float length = engine::preciseDistance(s, e);
      const engine::LineItem* line = engine::asLine(it);
      if (line) {
        length = line->geometry.length;
        if (line->geometry.radius >= 0.0f) {
          Point2D mid;
          float along = 0.0f, distance = 0.0f;
          // An arc can have both ends on the boundary and still bulge away from it, so the point
          // of the arc nearest its chord's middle is tested as well.
          const Point2D chordMiddle = (s + e) * 0.5f;
          engine::nearestPointOnItem(chordMiddle, *it, &mid, &along, &distance);
          within = within && std::fabs(dot(mid, rowAxis(d)) - at) <= band;
        }
      }
      if (!within) continue;
      sum += length;
      if (isCreaseType(engine::itemLineType(it))) {
        float u = dot(s, acrossAxis(d)), v = dot(e, acrossAxis(d));
        // Ordered from low to high, because the merge below reads each pair as an interval.
        if (u > v) std::swap(u, v);
        covered.emplace_back(u, v);
      }
    }
    // Merges overlapping pieces so that doubled creases count once: 0 to 10, 5 to 20 and 30 to 40
    // cover 10 + 10 + 10 = 30. Sorting by start is what makes one sweep enough.
    std::sort(covered.begin(), covered.end());
    float cover = 0.0f, reach = -1e30f;
    for (const auto& [u, v] : covered) {
      const float from = std::max(u, reach);
      if (v > from) cover += v - from;
      reach = std::max(reach, v);
    }
    sum = std::max(sum, cover);
    // A panel 200 across needs more than 80 of outline along each boundary.
    if (!(sum > 0.4f * lineLength)) return false;
  }
  return true;
}

// Expects a row with at least one panel. Prefers the largest panel bounded on both sides, unless
// the panel shared with the crossing row is nearly as wide.
int chooseMainPanel(const Analysis& a, const PanelRow& row, int d, const PanelRow& other) {
  int crossing = -1;
  for (int k = 0; k < row.count; ++k)
    if (indexInRow(other, row.faces[static_cast<size_t>(k)]) >= 0) crossing = k;
  int best = -1, largest = -1;
  float bestArea = -1.0f, largestArea = -1.0f;
  for (int k = 0; k < row.count; ++k) {
    const float area = boxArea(faceBox(row.faces[static_cast<size_t>(k)]));
    if (area > largestArea) {
      largestArea = area;
      largest = k;
    }
    if (area > bestArea && panelBoundedBothSides(a, row, d, k)) {
      bestArea = area;
      best = k;
    }
  }
  // When no panel is bounded on both sides, the largest one by box area is taken.
  if (best < 0) best = largest;
  // With a best panel 100 wide, a shared panel of 92 is chosen in its place and one of 88 is not.
  if (crossing >= 0 && (crossing == best || widthAt(row, crossing) > 0.9f * widthAt(row, best))) return crossing;
  return best;
}

// The limit is a tenth of the sum, about a fifth of the mean: 90 and 108 differ by 18, under 19.8,
// and match; 90 and 112 differ by 22, over 20.2, and do not.
bool within10(float u, float v) { return std::fabs(u - v) < 0.1f * (u + v); }

void buildSlantedRow(const Analysis& a, PanelRow& row, int d);

// Fills the roles in order: main panel, its two sides, the opposite panel, then extras and ends.
// Each step reads the roles before it, and a later check may take back an earlier role.
void chooseRowRoles(const Analysis& a, PanelRow& row, int d, const PanelRow& other) {
  clearRoles(row);
  // Slanted rows are only a fallback for a direction in which no straight row was found.
  if (row.count == 0 && !a.workspace) buildSlantedRow(a, row, d);
  const int count = row.count;
  if (count <= 2) return;
  const auto W = [&row](int k) { return widthAt(row, k); };
  // A slanted row has widths but no boundary positions, so the outline test cannot be applied and
  // its panels count as bounded.
  const auto bounded = [&](int k) { return row.slanted || panelBoundedBothSides(a, row, d, k); };
  // A side has to be wider than two thicknesses, which keeps narrow strips from being taken for
  // panels.
  const float g = 2.0f * a.thickness;
  const int main = row.main = chooseMainPanel(a, row, d, other);

  // Relative mismatch of the main panel's neighbours. For positive widths it stays below 2, so 2
  // stands for having no pair.
  float m = 2.0f;
  if (main > 0 && main < count - 1 && W(main - 1) > g && within10(W(main - 1), W(main + 1))) {
    row.sideBefore = main - 1;
    row.sideAfter = main + 1;
    m = 2.0f * std::fabs(W(main - 1) - W(main + 1)) / (W(main - 1) + W(main + 1));
  }

  if (count >= 4) {
    // In a row of main, side, opposite, side the opposite panel lies two places from the main one,
    // on either hand.
    const std::array<int, 2> candidate{main - 2, main + 2};
    std::array<bool, 2> kept{};
    std::array<float, 2> mismatch{2.0f, 2.0f};
    for (size_t i = 0; i < 2; ++i) {
      const int c = candidate[i];
      kept[i] = c >= 0 && c < count && bounded(c);
      if (!kept[i]) continue;
      // A candidate at the end of the row has no two neighbours to compare, so its own width
      // difference counts double. Against a main width of 100, an end candidate of 95 scores 0.10;
      // an inner one of 95 with neighbours 50 and 52 scores about 0.089.
      if (c == 0 || c == count - 1)
        mismatch[i] = 2.0f * std::fabs(W(c) - W(main)) / W(main);
      else
        mismatch[i] = std::fabs(W(c) - W(main)) / W(main) +
                      2.0f * std::fabs(W(c - 1) - W(c + 1)) / (W(c - 1) + W(c + 1));
    }
    if (kept[0] && kept[1] && within10(W(candidate[0]), W(candidate[1])) && within10(W(candidate[0]), W(main)))
      row.symmetricOpposite = 1;
    int opposite = -1;
    // The smaller mismatch wins, and on a tie the candidate before the main panel.
    if (kept[0] && (!kept[1] || mismatch[0] <= mismatch[1]))
      opposite = candidate[0];
    else if (kept[1])
      opposite = candidate[1];
    // The best candidate may still be too different in width to face the main panel.
    if (opposite >= 0 && std::fabs(W(opposite) - W(main)) > 0.1f * (W(opposite) + W(main))) opposite = -1;
    if (opposite >= 0) {
      const float smaller = std::min(mismatch[0], mismatch[1]);
      const bool neighbours = opposite > 0 && opposite < count - 1 && W(opposite - 1) > g &&
                              within10(W(opposite - 1), W(opposite + 1));
      // Lets the opposite panel's neighbours become the sides when the main panel has a worse pair
      // or none. For widths 100, 50, 100, 50 with the main panel at 0, the opposite is 2, m is
      // still 2, and the sides become 1 and 3.
      if (neighbours && m - 0.001f > smaller) {
        row.sideBefore = opposite - 1;
        row.sideAfter = opposite + 1;
      } else if (!neighbours && row.sideBefore < 0) {
        // An opposite panel means nothing without a pair of sides between it and the main panel.
        opposite = -1;
      }
    }
    row.opposite = opposite;
  }

  // The three roles stand or fall together: one side without its boundaries clears the opposite
  // panel as well.
  if (row.sideBefore >= 0 && !(bounded(row.sideBefore) && bounded(row.sideAfter)))
    row.sideBefore = row.sideAfter = row.opposite = -1;

  // Extras beyond the sides.
  const float S = 3.5f * a.thickness + 1.0f;
  if (!row.slanted && row.sideBefore >= 0) {
    const int sb = row.sideBefore, sa = row.sideAfter;
    bool extrasDone = false;
    // Without an opposite panel the sides have to sit symmetrically in the row. With five panels,
    // sides 1 and 3 pass since 5 - 3 = 1 + 1; sides 0 and 2 fail since 3 is not 1.
    if (row.opposite < 0 && count - sa != sb + 1) {
      row.sideBefore = row.sideAfter = -1;
      extrasDone = true;
    }
    if (!extrasDone && sb > 0 && sa < count - 1) {
      const float v = W(sb), w = W(sa), E = W(sb - 1), F = W(sa + 1);
      bool final = false;
      if (row.opposite < 0) {
        // The panels just outside the sides have to match each other; widths 40 and 50 give 0.11
        // and the sides are given up.
        if (std::fabs(E - F) / (E + F) > 0.08f) {
          row.sideBefore = row.sideAfter = -1;
          extrasDone = true;
        } else if (std::fabs(E - v) / v < 0.2f && std::fabs(F - w) / w < 0.2f) {
          row.extraBefore = sb - 1;
          row.extraAfter = sa + 1;
          const bool outerPair = sb - 2 >= 0 && sa + 2 < count &&
                                 std::fabs(W(sb - 2) - W(sa + 2)) / (W(sb - 2) + W(sa + 2)) < 0.1f &&
                                 W(sb - 2) < a.flapLimit && W(sa + 2) < a.flapLimit;
          // The direct neighbours stay as extras only if equal narrow flaps follow on both hands,
          // or if they end the row with both outer edges inset. Otherwise the strip test below
          // sets both extras anew.
          final = outerPair || (sb == 1 && sa == count - 2 && row.startInset && row.endInset);
        }
      }
      if (!extrasDone && !final) {
        // Looks across a strip narrower than S, 2.75 for a thickness of 0.5, to a panel within a
        // quarter of the side's width. The index test comes first, so the panel beyond the strip
        // exists when its width is read.
        const bool before = sb > 1 && E < S && std::fabs(W(sb - 2) - v) / v < 0.25f;
        const bool after = sa < count - 2 && F < S && std::fabs(W(sa + 2) - w) / w < 0.25f;
        row.extraBefore = before ? sb - 2 : -1;
        row.extraAfter = after ? sa + 2 : -1;
      }
    }
    if (row.opposite >= 0 && row.sideBefore >= 0 && row.extraAfter < 0) {
      const int beforeFar = row.sideBefore - 2, afterFar = row.sideAfter + 2;
      const float reach = 0.8f * W(row.sideBefore);
      // Another panel at least 0.8 times as wide as the side, two places further out, leaves it
      // open which one is the real side.
      if ((beforeFar >= 0 && W(beforeFar) >= reach) || (afterFar < count && W(afterFar) >= reach))
        row.ambiguousSide = 1;
    }
  }

  if (row.opposite < 0 && row.sideBefore >= 0) {
    // Holds when exactly one panel lies outside the side; the side then also fills the end role on
    // that hand.
    if (row.sideBefore == 1) row.endBefore = row.sideBefore;
    if (row.sideAfter == count - 2) row.endAfter = row.sideAfter;
  }
}

// A face between two folds that close in on each other: its folds ordered
// across the row, their midpoint, the row normal and the pair's score.
struct SlantedFace {
  Face* face = nullptr;
  Fold* before = nullptr;
  Fold* after = nullptr;
  Point2D middle;
  Point2D normal;
  // Distance between the two folds times the length of one, a rough area of the face; the highest
  // score starts the chain.
  float score = 0.0f;
};

float foldLength(const Fold* f) { return engine::preciseDistance(f->start, f->end); }

// A negative radius marks the segment as straight, as it does for outline pieces.
engine::SegmentGeom foldSegment(const Fold* f) {
  engine::SegmentGeom g;
  g.start = f->start;
  g.end = f->end;
  g.length = foldLength(f);
  g.radius = -1.0f;
  return g;
}

bool lineCrossing(const Fold* a, const Fold* b, Point2D* at) {
  Point2D hit1, hit2;
  // The fold lines meet beyond their ends: the pieces are taken as lines.
  constexpr float kWholeLine = 1.0e7f;
  if (engine::intersectSegmentsEx(foldSegment(a), foldSegment(b), engine::kPointTolerance, kWholeLine, false, hit1,
                                  hit2) < 1)
    return false;
  *at = hit1;
  return true;
}

Face* faceBeyond(const Fold* fold, const Face* face) { return otherFace(fold, face); }

// Rows of tapered trays and cones: five faces around three faces whose
// folds are not parallel, measured along the circle about the folds' apex.
void buildSlantedRow(const Analysis& a, PanelRow& row, int d) {
  // The folds have to close in by more than about 1.4 degrees, below which they count as parallel,
  // and by less than about 30.1 degrees.
  constexpr float kSmallest = 0.024434606f, kLargest = 0.5253441f;
  const float cosSmall = std::cos(kSmallest), cosLarge = std::cos(kLargest);
  std::vector<SlantedFace> recorded;
  for (Face* face = a.design->faces; face && recorded.size() < kPanelRowSlots; face = face->nextFace) {
    std::vector<Fold*> own;
    for (Fold* f = a.design->folds; f; f = f->nextFold)
      if (f->nearFace == face || f->farFace == face) own.push_back(f);
    SlantedFace best;
    float bestSpan = -1.0f;
    for (size_t i = 0; i < own.size(); ++i)
      for (size_t j = i + 1; j < own.size(); ++j) {
        const float c = std::fabs(dot(own[i]->direction, own[j]->direction));
        if (!(c > cosLarge && c < cosSmall)) continue;
        Point2D second = own[j]->direction;
        // Turns the second direction to agree with the first, since opposed directions would
        // nearly cancel in the sum that gives the bisector.
        if (dot(own[i]->direction, second) < 0.0f) second = second * -1.0f;
        Point2D n = normalized(perpendicular(own[i]->direction + second), 0.0f);
        if (dot(n, rowAxis(d)) < 0.0f) n = n * -1.0f;
        const float along = dot(n, own[j]->start - own[i]->start);
        const float span = std::fabs(along);
        // Of all fold pairs on a face the one furthest apart is kept, which picks the outer folds
        // when others lie between them.
        if (span <= bestSpan) continue;
        bestSpan = span;
        best.face = face;
        // The sign of the distance along the normal orders the folds, whichever of them came first
        // in the list.
        best.before = along >= 0.0f ? own[i] : own[j];
        best.after = along >= 0.0f ? own[j] : own[i];
        best.middle = (own[i]->start + own[j]->start) * 0.5f;
        best.normal = n;
        best.score = span * foldLength(own[i]);
      }
    if (best.face) recorded.push_back(best);
  }
  if (recorded.size() < 3 || recorded.size() > 5) return;
  size_t start = 0;
  for (size_t k = 1; k < recorded.size(); ++k)
    if (recorded[k].score > recorded[start].score) start = k;
  std::vector<SlantedFace> chain{recorded[start]};
  std::vector<bool> used(recorded.size(), false);
  used[start] = true;
  for (bool linked = true; linked;) {
    linked = false;
    for (size_t k = 0; k < recorded.size() && !linked; ++k) {
      if (used[k]) continue;
      SlantedFace c = recorded[k];
      if (c.before == chain.back().after || c.after == chain.back().after) {
        // Sharing the after fold on both means the face was recorded the other way round; swapping
        // restores the rule that each face's after fold is the next one's before fold.
        if (c.after == chain.back().after) std::swap(c.before, c.after);
        chain.push_back(c);
        used[k] = linked = true;
      } else if (c.after == chain.front().before || c.before == chain.front().before) {
        if (c.before == chain.front().before) std::swap(c.before, c.after);
        chain.insert(chain.begin(), c);
        used[k] = linked = true;
      }
    }
  }
  // Only three linked faces go on, because with the face beyond either end they fill the fixed
  // five places.
  if (chain.size() != 3) return;
  Face* first = faceBeyond(chain.front().before, chain.front().face);
  Face* last = faceBeyond(chain.back().after, chain.back().face);
  if (!first || !last) return;
  // The faces are written before the remaining checks, but count stays 0 until the end, so a
  // return on the way leaves a row that still reads as empty.
  row.faces = {};
  row.faces[0] = first;
  for (size_t k = 0; k < 3; ++k) row.faces[k + 1] = chain[k].face;
  row.faces[4] = last;
  const std::array<const Fold*, 4> folds{chain[0].before, chain[0].after, chain[2].before, chain[2].after};
  // The fold lines must nearly meet in one point.
  const Point2D across = normalized(folds[3]->start - folds[0]->start, 0.0f);
  float lo = 1e30f, hi = -1e30f, longest = 0.0f;
  for (size_t k = 0; k < 4; ++k) longest = std::max(longest, foldLength(folds[k]));
  for (size_t k = 0; k + 1 < 4; ++k) {
    Point2D meet;
    if (!lineCrossing(folds[k], folds[k + 1], &meet)) return;
    lo = std::min(lo, dot(meet, across));
    hi = std::max(hi, dot(meet, across));
  }
  // The crossings of neighbouring folds, measured along the line between the outer folds, may
  // spread by less than the longest fold.
  if (!(hi - lo < longest)) return;
  Point2D apex;
  if (!lineCrossing(folds[0], folds[3], &apex)) return;
  float nearest = -1e30f, farthest = 1e30f;
  for (const Fold* f : folds) {
    const float ds = engine::preciseDistance(apex, f->start), de = engine::preciseDistance(apex, f->end);
    // Narrows the range of distances that every fold spans. Near ends at 100 and 102 with far ends
    // at 200 and 198 leave 102 to 198, and so a radius of 150.
    nearest = std::max(nearest, std::min(ds, de));
    farthest = std::min(farthest, std::max(ds, de));
  }
  const float radius = 0.5f * (nearest + farthest);
  std::array<Point2D, 6> points{};
  for (size_t k = 0; k < 4; ++k) {
    const Fold* f = folds[k];
    const float ds = engine::preciseDistance(apex, f->start), de = engine::preciseDistance(apex, f->end);
    // Interpolates by distance from the apex, which is exact only for a fold pointing straight at
    // it. A fold whose ends are equally far keeps its start point.
    const float t = std::fabs(de - ds) > 0.0f ? (radius - ds) / (de - ds) : 0.0f;
    points[k + 1] = lerp(f->start, f->end, t);
  }
  engine::LineItem* circle = engine::makeCircle(apex, 2.0f * radius, 14);
  // Owns the circle, so it is released on the early return below as well.
  const engine::ItemListPtr circleHolder(circle);
  // Finds the outermost point where the circle cuts the outline of an end face, lowest along the
  // row for the first face and highest for the last.
  const auto crossing = [&](const Face* face, bool smallest, Point2D* out) {
    float bestAt = smallest ? 5e9f : -5e9f;
    bool found = false;
    for (const engine::Item* it = face->outline; it; it = it->next) {
      const engine::LineItem* line = engine::asLine(it);
      if (!line) continue;
      Point2D h[2];
      const int hits = engine::intersectSegments(circle->geometry, line->geometry, h[0], h[1]);
      for (int k = 0; k < hits && k < 2; ++k) {
        const float at = dot(h[k], rowAxis(d));
        if (smallest ? at < bestAt : at > bestAt) {
          bestAt = at;
          *out = h[k];
          found = true;
        }
      }
    }
    return found;
  };
  const bool ends = crossing(first, true, &points[0]) && crossing(last, false, &points[5]);
  if (!ends) return;
  // Widths are straight distances between neighbouring points on the circle, not arc lengths.
  for (size_t k = 0; k < 5; ++k) row.widths[k] = engine::preciseDistance(points[k], points[k + 1]);
  row.apex = apex;
  row.slanted = 1;
  row.count = 5;
}

// The faces joined above and below the face by folds along the first axis;
// null for a side whose folds do not lie on one line.
void flapsAboveBelow(const Analysis& a, Point2D first, Point2D second, const Face* face, const Face** above,
                     const Face** below) {
  *above = *below = nullptr;
  const Fold* sideFold[2] = {nullptr, nullptr};
  bool ambiguous[2] = {false, false};
  const Point2D centre = boxCentre(faceBox(face));
  for (const Fold* f = a.design->folds; f; f = f->nextFold) {
    const Face* other = otherFace(f, face);
    // The fold has to run within about 8 degrees of the first axis, as one carrying a flap above
    // or below a panel does.
    if (!other || other == face || std::fabs(dot(f->direction, first)) <= 0.99f) continue;
    const Point2D to = boxCentre(faceBox(other)) - centre;
    if (hypotLength(to) <= engine::kPointTolerance) continue;
    const Point2D u = normalized(to, 0.0f);
    // The other face's centre has to lie mainly along the second axis, within about 37 degrees of
    // it.
    if (std::fabs(dot(u, second)) <= 0.8f) continue;
    const int side = dot(u, second) > 0.0f ? 0 : 1;
    if (!sideFold[side]) {
      sideFold[side] = f;
      (side == 0 ? *above : *below) = other;
      continue;
    }
    const Fold* g = sideFold[side];
    // Several folds on one side are accepted only as pieces of one line, such as an interrupted
    // crease. A fold on another line leaves the side unclear, and it is then answered with null.
    const bool sameLine = std::fabs(dot(g->direction, f->direction)) >= 0.998f &&
                          std::fabs(cross(g->direction, f->start - g->start)) < 0.01f;
    if (!sameLine) ambiguous[side] = true;
  }
  if (ambiguous[0]) *above = nullptr;
  if (ambiguous[1]) *below = nullptr;
}

// Each panel adds 0 to 2, so the count tells how well a row is furnished with flaps above and
// below.
int countFlaps(const Analysis& a, const PanelRow& row, Point2D first, Point2D second) {
  int n = 0;
  for (int k = 0; k < row.count; ++k) {
    const Face *above = nullptr, *below = nullptr;
    flapsAboveBelow(a, first, second, row.faces[static_cast<size_t>(k)], &above, &below);
    n += (above ? 1 : 0) + (below ? 1 : 0);
  }
  return n;
}

void pairEndFlaps(const Analysis& a, PanelRow rows[2]) {
  int r = -1;
  // Applies only when one row has an opposite panel and the other lacks sides; the flaps found on
  // the first row's panels are then appended to the other row.
  if (rows[0].opposite >= 0 && rows[1].sideBefore < 0)
    r = 0;
  else if (rows[1].opposite >= 0 && rows[0].sideBefore < 0)
    r = 1;
  if (r < 0) return;
  PanelRow& R = rows[r];
  PanelRow& S = rows[1 - r];
  const int s = 1 - r;
  const float reach = 1.5f * a.thickness + 3.0f;
  for (int panelIndex : {R.main, R.opposite}) {
    if (panelIndex < 0) continue;
    const Face* panel = R.faces[static_cast<size_t>(panelIndex)];
    const engine::BoundingBox pb = faceBox(panel);
    const float panelSize = boxEnd(pb, r) - boxStart(pb, r);
    std::vector<Face*> side[2];
    for (Face* face = a.design->faces; face; face = face->nextFace) {
      if (face == panel || indexInRow(S, face) >= 0) continue;
      bool joined = false;
      for (const Fold* f = a.design->folds; f && !joined; f = f->nextFold)
        joined = joins(f, panel, face) && std::fabs(dot(f->direction, rowAxis(s))) < engine::kPointTolerance;
      if (!joined) continue;
      const engine::BoundingBox fb = faceBox(face);
      const Point2D u = normalized(boxCentre(fb) - boxCentre(pb), 0.0f);
      const float along = dot(u, rowAxis(s));
      if (std::fabs(along) <= 0.9f) continue;
      // The flap has to match the panel's size along the row to within a tenth: for a panel of
      // 100, more than 90 and less than 110.
      if (!(std::fabs((boxEnd(fb, r) - boxStart(fb, r)) - panelSize) < 0.1f * panelSize)) continue;
      side[along > 0.0f ? 1 : 0].push_back(face);
    }
    for (auto& candidates : side) {
      // Two flaps on the same side leave no clear choice, so neither is taken.
      if (candidates.size() != 1) continue;
      Face* face = candidates.front();
      const engine::BoundingBox fb = faceBox(face);
      const float middle = dot(boxCentre(fb), rowAxis(r));
      // The middles of the flap's two outer box edges. Both need outline within reach, 3.75 for a
      // thickness of 0.5, which turns away flaps whose box is much larger than their shape at the
      // ends.
      const Point2D ends[2] = {rowAxis(r) * middle + rowAxis(s) * boxStart(fb, s),
                               rowAxis(r) * middle + rowAxis(s) * boxEnd(fb, s)};
      Point2D foot[2];
      bool near = true;
      for (int k = 0; k < 2 && near; ++k) {
        float along = 0.0f;
        near = engine::nearestItemInList(face->outline, ends[k], &foot[k], &along) &&
               engine::preciseDistance(foot[k], ends[k]) <= reach;
      }
      // The new flap is written at index count, so this keeps that index at 11 or less.
      if (!near || S.count > 11) continue;
      const size_t at = static_cast<size_t>(S.count);
      S.faces[at] = face;
      if (S.endBefore < 0)
        S.endBefore = S.count;
      else
        S.endAfter = S.count;
      // An appended flap stores its own start here. In a row that already had panels this replaces
      // the outer end position, so positions no longer run as consecutive boundaries past that
      // point.
      S.positions[at] = dot(foot[0], rowAxis(s));
      S.widths[at] = dot(foot[1], rowAxis(s)) - dot(foot[0], rowAxis(s));
      ++S.count;
    }
  }
}

void choosePanelRoles(const Analysis& a, PanelRow rows[2]) {
  for (int d = 0; d < 2; ++d) chooseRowRoles(a, rows[d], d, rows[1 - d]);
  // The flap steps below rely on straight folds along the two axes, which a slanted row does not
  // have.
  if (rows[0].slanted || rows[1].slanted) return;
  if (rows[0].opposite >= 0 && rows[1].opposite >= 0) {
    const int first = countFlaps(a, rows[0], {1.0f, 0.0f}, {0.0f, 1.0f});
    const int second = countFlaps(a, rows[1], {0.0f, 1.0f}, {-1.0f, 0.0f});
    // Only one direction can wrap the body, so the row with fewer flaps gives up its roles; on a
    // tie it is the second row.
    PanelRow& loser = first < second ? rows[0] : rows[1];
    const int32_t ambiguous = loser.ambiguousSide;
    const int32_t extraBefore = loser.extraBefore, extraAfter = loser.extraAfter;
    clearRoles(loser);
    loser.ambiguousSide = static_cast<uint8_t>(ambiguous);
    // The extras found earlier outlive the reset of the other roles.
    loser.extraBefore = extraBefore;
    loser.extraAfter = extraAfter;
  }
  // Has to come last: it looks for a single row with an opposite panel, which the step above has
  // just settled.
  pairEndFlaps(a, rows);
}

}  // namespace

// Eight thicknesses within fixed bounds: 0.5 gives 4 and is raised to 12.7, 3 gives 24, and 10
// gives 80 and is cut to 50.
float panelFlapLimit(float thickness) { return std::clamp(8.0f * thickness, 12.7f, 50.0f); }

// The rows pointer has to lead to two rows. Both are reset first, so a null design leaves them
// empty and not stale.
void analysePanelRows(engine::EngineContext* workspace, int32_t designNumber, const engine::ItemFilter* filter,
                      float thickness, float flapLimit, SceneDesign* design, PanelRow rows[2]) {
  (void)designNumber;
  (void)filter;
  if (!rows) return;
  rows[0] = PanelRow{};
  rows[1] = PanelRow{};
  if (!design) return;
  const Analysis a{workspace, design, thickness, flapLimit};
  findPanelRows(a, rows);
  choosePanelRoles(a, rows);
}

int32_t rowEndIndex(const PanelRow& row) {
  // The minimum is 0 only when all four roles are filled and one of them is the first panel. Roles
  // 1, 3, 0 and 2 give 4; a single unfilled role makes the minimum -1 and the answer 0.
  return std::min({row.main, row.opposite, row.sideBefore, row.sideAfter}) == 0 ? 4 : 0;
}

}  // namespace fold
