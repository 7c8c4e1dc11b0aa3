/*
 * Works out where the front and back copies of a display vertex lie across the board's thickness.
 * edgeVertexOffsets turns the vertex number into a table entry and sends side entries to
 * sideOffsets, which derives the cut edge from caliper, length and line type. For the others it
 * finds the fold, picks a twelve-row profile and six base offsets, and reads or blends rows.
 * Results are built in a local and copied to out just before returning true, so a false return
 * leaves out untouched.
 */
#include "fold/solver/edge_vertex_offsets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "fold/board/board_look.h"
#include "fold/creases/bend_profiles.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kPresetLimit = 1e-5f;
constexpr int kEntryPoints = 6;

enum class EntryKind { Regular, Back, Side };

// Line types.
constexpr int16_t kCrease = 2;
constexpr int16_t kSpecialCreaseOwn = 3;
constexpr int16_t kBend = 4;
constexpr int16_t kReverseCrease = 8;
constexpr int16_t kBendOtherSide = 9;
constexpr int16_t kSpecialCrease = 101;
constexpr int16_t kCentredBend = 103;
constexpr int16_t kCutEdge105 = 105;
constexpr int16_t kCutEdge106 = 106;
constexpr int16_t kCutEdge107 = 107;
constexpr int16_t kSlit = 108;
constexpr int16_t kSlitOtherSide = 109;
constexpr int16_t kOneSidedCrease = 206;
constexpr int16_t kMadeByFaceFinder = 5;
constexpr int16_t kRestoredBend = 2;

bool presetFold(const Fold* fold) {
  return std::fabs(fold->presetAngle) > kPresetLimit;
}

Point2D along(Point2D p, Point2D n, float t) {
  return Point2D{p.x + t * n.x, p.y + t * n.y};
}

// Rows 0 to 5 are the entry's own point, its inner point and then the four further ones, so row 3
// reads morePointIndexes[1].
int32_t entryPointIndex(const EdgeEntry& e, int i) {
  if (i == 0) return e.pointIndex;
  if (i == 1) return e.innerPointIndex;
  return e.morePointIndexes[size_t(i - 2)];
}

Point2D tablePoint(const FaceEdgeTable& table, int32_t index) {
  indexCheck(index, table.pointCount, "edgevxk");
  return table.points[index];
}

// The vertex's row among the entry's six points; -1 when it is none of
// them.
int32_t rowOfVertex(const EdgeEntry& e, int32_t vertex) {
  for (int i = 0; i < kEntryPoints; ++i)
    if (entryPointIndex(e, i) == vertex) return i;
  return -1;
}

// The row of the entry's point nearest to the vertex (2D; the first on a
// tie); -1 when no point lies within 1e10.
int32_t nearestRow(const FaceEdgeTable& table, const EdgeEntry& e, Point2D p) {
  int32_t row = -1;
  float best = 1e10f;
  for (int i = 0; i < kEntryPoints; ++i) {
    const int32_t index = entryPointIndex(e, i);
    if (index < 0 || index >= table.pointCount) continue;
    const float d = engine::pointDistance(p, table.points[index]);
    if (d < best) {
      best = d;
      row = i;
    }
  }
  return row;
}

EdgeProfile fromBendProfile(const CreaseProfile& p) {
  EdgeProfile out;
  for (int i = 0; i < kEdgeProfileRows; ++i) {
    out.along[size_t(i)] = p.points[size_t(i)].x;
    out.across[size_t(i)] = p.points[size_t(i)].y;
    out.side[size_t(i)] = p.normals[size_t(i)].x;
  }
  return out;
}

Fold* tableFold(const FaceEdgeTable& table, int32_t index) {
  indexCheck(index, table.foldCount, "edgevxf");
  foldCheck(!table.folds, "edgevxf");
  return table.folds[index];
}

// The nearest line-type-107 item of the face's holes, by the distance across
// it plus three times the distance along it from its end; its end point.
bool nearestCutEnd(const Face* face, Point2D p, Point2D* end) {
  bool found = false;
  float best = 0.0f;
  for (const engine::Loop* loop = face->holes; loop; loop = loop->next) {
    for (const engine::Item* item = loop->items; item; item = item->next) {
      if (engine::itemLineType(item) != kCutEdge107) continue;
      Point2D s, e;
      if (!engine::itemEndPoints(item, &s, &e)) continue;
      const float dx = e.x - s.x, dy = e.y - s.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      float across = engine::pointDistance(p, e), alongEnd = 0.0f;
      if (length > 0.0f) {
        const float ux = dx / length, uy = dy / length;
        const float t = (p.x - e.x) * ux + (p.y - e.y) * uy;
        across = std::fabs((p.x - e.x) * -uy + (p.y - e.y) * ux);
        alongEnd = std::fabs(t);
      }
      // Distance past or short of the end weighs three times as much as distance sideways: for a
      // line from (0,0) to (10,0) and p at (12,1), across is 1 and alongEnd 2, so d is 7.
      const float d = across + 3.0f * alongEnd;
      if (!found || d < best) {
        found = true;
        best = d;
        *end = e;
      }
    }
  }
  return found;
}

// The cut edges of the board (side entries): rows 1 to 4 of the entry.
bool sideOffsets(const SceneDesign* design, const Face* face, const FaceEdgeTable& table,
                 const EdgeEntry& entry, int16_t e, int32_t r, Point2D vertex, VertexOffsets* out) {
  // Offsets are measured from the middle of the board, so h is its front surface and -h its back.
  const float t = design->caliper, h = 0.5f * t;
  foldCheck(r < 0, "edgevxr");
  // Folds rows 3, 4 and 5 onto 2, 1 and 0, so x is 0 for the end rows 0 and 5, which need no
  // offsets.
  const int32_t x = r < 3 ? r : 5 - r;
  if (x == 0 || e == kOneSidedCrease) return false;
  VertexOffsets o;
  o.profileRow = r;
  o.front.point = o.back.point = vertex;
  if (e == kCutEdge107) {
    o.front.offset = h;
    o.back.offset = -h;
    Point2D end;
    // Only row 2 moves, and without a type-107 line in the holes its back point stays at the
    // vertex.
    if (r == 2 && nearestCutEnd(face, vertex, &end)) o.back.point = end;
    *out = o;
    return true;
  }
  const bool crease = e == kCrease || e == kReverseCrease;
  // For types 105 and 106 the length is measured between rows 0 and 2; the other types that get
  // here read it from depthRatio.
  const float length = e == kCutEdge105 || e == kCutEdge106
                           ? engine::pointDistance(tablePoint(table, entryPointIndex(entry, 0)),
                                                   tablePoint(table, entryPointIndex(entry, 2)))
                           : entry.depthRatio;
  float g = crease ? 0.2f * t : std::min(0.16f * t, 0.32f);
  // On caliper 3 with length 10, a type-4 edge has g = min(0.48, 0.32) = 0.32, well under the cap
  // of 1.5 set here, and z becomes 4 * 0.32 / 10 = 0.128.
  g = std::min(g, 0.15f * length);
  // A cut edge of no length has no slope.
  float z = length > 0.0f ? 4.0f * g / length : 0.0f;
  if (crease && z < 0.5f) z = 0.5f;
  const bool middle = r == 2 || r == 3;
  const Point2D n = entry.foldNormal;
  const float q = kCutDepth105, c = 1.0f;
  float side = 0.0f;
  if (e == kCutEdge105) {
    if (middle) {
      o.back.offset = (0.88f * q - 1.0f) * h;
      side = z;
      o.front.point = o.back.point = along(vertex, n, q * c);
    } else {
      o.back.offset = -h;
      o.front.point = o.back.point = along(vertex, n, 0.4f * length + 0.15f * q * c);
    }
  } else if (e == kCutEdge106) {
    o.back.offset = -h;
    if (middle) o.front.point = o.back.point = along(vertex, n, 0.15f * q * c);
  } else if (middle) {
    // With caliper 3 and g 0.32, h is 1.5, so the back offset is -1.18 here and -1.42 in rows 1
    // and 4.
    o.back.offset = g - h;
    side = crease ? 0.0f : z;
  } else {
    o.back.offset = (crease ? 0.75f : 0.25f) * g - h;
    side = 0.5f * z;
  }
  if (r == 3 || r == 4) side = -side;
  o.front.offset = -o.back.offset;
  o.front.side = o.back.side = -side;
  if (crease || e == kCutEdge105 || e == kCutEdge106) {
    *out = o;
    return true;
  }
  // The board's outside edge.
  int32_t kind = kBoardSolid;
  const bool thickBoard = getBoardKind(design, &kind);
  const bool thinUnfluted = kind != kBoardFluted && !thickBoard;
  const bool bendType = e == kBend || e == kBendOtherSide;
  const float s = bendType ? (thinUnfluted ? 0.35f : 0.2f) : (thinUnfluted ? 0.58f : 0.52f);
  // Type 9 swaps which copy is altered. The altered copy is pushed out past the surface by half of
  // what the other is drawn in: with a front offset of 1.18 and h 1.5, the back goes to -1.66. Its
  // tilt changes sign and is scaled by s.
  if ((design->boardSide < 1) != (e == kBendOtherSide)) {
    o.back.offset = -h - (h - o.front.offset) / 2.0f;
    o.back.side = -s * o.front.side;
  } else {
    o.front.offset = h - (h + o.back.offset) / 2.0f;
    o.front.side = -s * o.back.side;
  }
  *out = o;
  return true;
}

// How a fold is classed by line type, preset angle and kind. The flags can overlap: a type-4 fold
// with a preset angle sets both bend and preset, so the order in which they are tested decides.
struct FoldKind {
  bool specialCrease = false;
  bool slit = false;
  bool bend = false;
  bool preset = false;
  bool negativePreset = false;
  bool sideless = false;
};

}  // namespace

bool edgeVertexOffsets(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                       const FaceDisplayNode* node, int32_t vertexIndex, VertexOffsets* out,
                       const EdgeProfileSources& from) {
  if (!design || !face || !face->edgeTable || !out) return false;
  const FaceEdgeTable& table = *face->edgeTable;
  // 1. The entry: the back vertices follow the front ones one for one, the
  // side vertices follow those.
  const int32_t k = vertexIndex;
  // With 8 entries, vertices 0 to 7 are front ones, 8 to 15 back ones and 16 onwards side ones, so
  // vertex 18 is side entry 2.
  const int32_t front = table.entryCount;
  EntryKind entryKind = EntryKind::Regular;
  const EdgeEntry* entry = nullptr;
  foldCheck(k < 0, "edgevxk");
  if (k < front) {
    entry = &table.entries[k];
  } else if (k < 2 * front) {
    if (!table.backEntries || table.backEntryCount <= 0) return false;
    entryKind = EntryKind::Back;
    indexCheck(k - front, table.backEntryCount, "edgevxk");
    entry = &table.backEntries[k - front];
  } else {
    entryKind = EntryKind::Side;
    foldCheck(!table.sideEntries, "edgevxk");
    indexCheck(k - 2 * front, table.sideEntryCount, "edgevxk");
    entry = &table.sideEntries[k - 2 * front];
  }
  // A regular entry whose fold lies beyond the table is answered with false, while a back entry in
  // the same state raises the fault in tableFold.
  if (entryKind == EntryKind::Regular && entry->foldIndex >= int32_t(table.foldCount)) return false;
  if (entryKind != EntryKind::Side && entry->foldIndex < 0) return false;
  const int16_t e = entry->lineType;
  const Point2D n = entry->foldNormal;
  // depthRatio is read by entry kind: for a regular entry it scales the shift along the normal,
  // for a back entry it is a position among the rows, and for a side entry it can be a length.
  const float c = entryKind == EntryKind::Regular ? entry->depthRatio : 1.0f;
  // A front vertex is the table's point of its number; the others stand at
  // their entry's point.
  const Point2D vertex = tablePoint(table, entryKind == EntryKind::Regular ? k : entry->pointIndex);
  if (entryKind == EntryKind::Side)
    return sideOffsets(design, face, table, *entry, e, rowOfVertex(*entry, k), vertex, out);

  // 2. The fold and its profile.
  int32_t foldIndex = entry->foldIndex;
  const Fold* fold = tableFold(table, foldIndex);
  if (design->hasPresetFolds && std::fabs(fold->presetAngle) < kPresetLimit && entry->secondFoldIndex >= 0) {
    const Fold* second = tableFold(table, entry->secondFoldIndex);
    if (presetFold(second)) {
      fold = second;
      // The index has to move with the fold, since the stored profile is looked up by it further
      // down.
      foldIndex = entry->secondFoldIndex;
    }
  }
  const int16_t te = e == kOneSidedCrease ? e : engine::itemLineType(fold->lineItems);
  FoldKind f;
  f.specialCrease = te == kOneSidedCrease || te == kSpecialCrease;
  f.slit = te == kSlit || te == kSlitOtherSide;
  f.bend = te == kBend || te == kBendOtherSide;
  f.preset = presetFold(fold);
  f.negativePreset = fold->presetAngle < -kPresetLimit;
  f.sideless = fold->kind == kMadeByFaceFinder || (fold->kind == kRestoredBend && te == kOneSidedCrease);

  const bool ownProfile = from.carriesOwnProfile && from.carriesOwnProfile(design, fold);
  EdgeProfile profile;
  // The tests run from the particular to the general, and a source that is null or fails gives
  // false instead of falling through to the stored profile.
  if (f.specialCrease || (ownProfile && e == kSpecialCreaseOwn)) {
    if (!from.specialCreaseGeometry ||
        !from.specialCreaseGeometry(design, fold, fold->angle, design->caliper, &profile))
      return false;
  } else if (f.slit) {
    if (!from.slitProfile || !from.slitProfile(design, fold, &profile)) return false;
  } else if (ownProfile && e == kCentredBend) {
    if (!from.lineType103Profile || !from.lineType103Profile(design, fold, &profile)) return false;
  } else {
    foldCheck(!node || !node->foldProfiles, "edgevxp");
    indexCheck(foldIndex, node->profileCapacity, "edgevxp");
    profile = fromBendProfile(node->foldProfiles[foldIndex]);
  }
  // The six base offsets.
  EdgeOffsets base{};
  // Bend is tested first, so a type-4 or type-9 fold takes the table's shared bend offsets even
  // when it is preset. The next group has offsets worked out for the single fold.
  if (f.bend) {
    base = table.bendOffsets;
  } else if (f.preset || f.slit || f.specialCrease || f.sideless) {
    if (!foldEdgeOffsets(workspace, design, engine::itemLineType(fold->lineItems), fold, &base)) return false;
  } else {
    base = table.edgeOffsets;
  }
  const auto& a = profile.along;
  const auto& b = profile.across;
  const auto& s = profile.side;

  // 3 and 5. The row and the two copies.
  VertexOffsets o;
  if (entryKind == EntryKind::Back) {
    const float v = std::max(entry->depthRatio, 0.0f);
    // A depth of 3.25 gives row 3 with weights 0.75 and 0.25: the back copy blends rows 3 and 4,
    // the front copy their mirrors 8 and 7.
    int32_t row = int32_t(std::floor(v));
    float w0 = float(row + 1) - v, w1 = v - float(row);
    if ((f.preset || f.bend) && row < 2) {
      row = 2;
      w0 = 1.0f;
      w1 = 0.0f;
    }
    indexCheck(row + 1, kEdgeOffsetCount, "edgevxr");
    const size_t r0 = size_t(row), r1 = size_t(row + 1), m0 = size_t(11 - row), m1 = size_t(10 - row);
    const float d = w1 * base[r1] + w0 * base[r0];
    o.profileRow = -1;
    o.back.point = along(vertex, n, w1 * a[r1] + w0 * a[r0] + d);
    o.back.offset = -w0 * b[r0] - w1 * b[r1];
    o.back.side = w0 * s[r0] + w1 * s[r1];
    o.front.point = along(vertex, n, w0 * a[m0] + w1 * a[m1] + d);
    o.front.offset = -(w0 * b[m0] + w1 * b[m1]);
    o.front.side = w0 * s[m0] + w1 * s[m1];
  } else {
    int32_t r = rowOfVertex(*entry, vertexIndex);
    // Only preset and bend folds may fall back on the nearest point; for other folds a vertex that
    // is none of the six is a fault.
    if (r < 0 && (f.preset || f.bend)) r = nearestRow(table, *entry, vertex);
    foldCheck(r < 0, "edgevxr");
    float d = base[size_t(r)];
    Point2D from2d = vertex;
    // At row 2 a bend without a preset angle is measured from the inner point with base offset 1,
    // instead of from the vertex itself.
    if (f.bend && !f.preset && r == 2) {
      d = base[1];
      from2d = tablePoint(table, entry->innerPointIndex);
    }
    // Back rows 0 to 5 pair with front rows 11 to 6, so row 2 pairs with 9.
    const size_t row = size_t(r), mirror = size_t(11 - r);
    o.profileRow = r;
    o.back.point = along(from2d, n, (d + a[row]) * c);
    o.back.offset = -b[row];
    o.back.side = s[row];
    o.front.point = along(from2d, n, (a[mirror] + d) * c);
    o.front.offset = -b[mirror];
    o.front.side = s[mirror];
  }
  // A fold preset the other way on a design seen from its front: the copies
  // change places.
  if (f.negativePreset && design->boardSide == 0) {
    // Both copies are saved first because each assignment needs the other's old value. The offsets
    // also change sign, which keeps the front in front: offsets of 1.2 front and -1.5 back become
    // 1.5 front and -1.2 back.
    const VertexCopy front = o.front, back = o.back;
    o.front = VertexCopy{back.point, -back.offset, back.side};
    o.back = VertexCopy{front.point, -front.offset, front.side};
  }
  *out = o;
  return true;
}

}  // namespace fold
