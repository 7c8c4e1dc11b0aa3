#include "fold/mesh/face_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "fold/creases/bend_profiles.h"
#include "fold/mesh/strip_profiles.h"
#include "fold/model/display_node.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/placement/outline_fold_order.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kFoldReach = 3.0f;
constexpr int16_t kBendLineType = 206;
constexpr int16_t kSlitLineType = 99;
constexpr int16_t kBendLineLayer = 1;
constexpr int16_t kCornerPiece = 3;
constexpr int kProfileSegments = 5;

const engine::LineItem* lineOf(const Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
}

Point2D endOf(const Item* item) {
  const engine::LineItem* line = lineOf(item);
  return line ? line->geometry.end : engine::itemStartPointValue(item);
}

Point2D middleOf(const Item* item) {
  const engine::LineItem* line = lineOf(item);
  if (!line) return engine::itemStartPointValue(item);
  Point2D p = line->geometry.start;
  engine::pointAtDistanceOnSegment(line->geometry, line->geometry.length / 2.0f, p);
  return p;
}

bool isProfileSegment(const Item* item) {
  return item->pen == kProfileLayer;
}

int32_t vertexAt(const RecordVertexTable& table, Point2D p, const char* label) {
  int32_t first = -1, second = -1;
  findVertexPair(table, p, &first, &second);
  indexCheck(first, table.count, label);
  return first;
}

// The nearest point to p of the list, with the element it lies on and its
// distance; false for an empty list.
bool nearestOnList(const Item* list, Point2D p, const Item** element, Point2D* foot, float* distance) {
  Point2D nearest{};
  float along = 0.0f;
  const Item* found = engine::nearestItemInList(list, p, &nearest, &along);
  if (!found) return false;
  if (element) *element = found;
  if (foot) *foot = nearest;
  if (distance) *distance = engine::pointDistance(p, nearest);
  return true;
}

// The fold of the list whose line comes nearest the point (within reach);
// its index, or -1.
int32_t nearestFoldIndex(Fold* const* folds, int32_t foldCount, Point2D p, float reach, Point2D* foot) {
  int32_t best = -1;
  float nearest = reach;
  for (int32_t i = 0; i < foldCount; ++i) {
    if (!folds[i]) continue;
    Point2D q{};
    float d = 0.0f;
    if (nearestOnList(folds[i]->lineItems, p, nullptr, &q, &d) && d < nearest) {
      nearest = d;
      best = i;
      if (foot) *foot = q;
    }
  }
  return best;
}

// The unit normal on the left of the element at p.
Point2D leftNormal(const Item* item, Point2D p) {
  const engine::LineItem* line = lineOf(item);
  if (!line) return Point2D{0.0f, 0.0f};
  Point2D t{};
  engine::segmentTangentAt(line->geometry, p, t);
  const float length = engine::hypotLength(t);
  if (length <= 0.0f) return Point2D{0.0f, 0.0f};
  return Point2D{-t.y / length, t.x / length};
}

// The strip's two profiles as station points: `out` leaves the fold side
// (stations 0 .. 5), `back` returns to it (station 5 .. 0). False for a
// piece that is not a strip of five facets.
bool stripStations(const engine::Chain* piece, std::array<Point2D, 6>* out, std::array<Point2D, 6>* back,
                   const Item** foldSide) {
  if (piece->code < 2 || piece->code > 4) return false;
  std::vector<const Item*> elements;
  for (const Item* e = piece->items; e; e = e->next) elements.push_back(e);
  if (elements.size() != 11 && elements.size() != 12) return false;
  std::vector<const Item*> profile;
  for (const Item* e : elements)
    if (isProfileSegment(e)) profile.push_back(e);
  if (profile.size() != 2 * kProfileSegments || isProfileSegment(elements.front())) return false;
  // The strip starts with its fold side; the profiles follow round it.
  for (int j = 0; j < kProfileSegments; ++j) {
    (*out)[size_t(j)] = engine::itemStartPointValue(profile[size_t(j)]);
    (*back)[size_t(j)] = engine::itemStartPointValue(profile[size_t(kProfileSegments + j)]);
  }
  (*out)[5] = endOf(profile[kProfileSegments - 1]);
  (*back)[5] = endOf(profile.back());
  *foldSide = elements.front();
  return true;
}

}  // namespace

void findVertexPair(const RecordVertexTable& table, Point2D p, int32_t* first, int32_t* second) {
  *first = *second = -1;
  for (int32_t i = 0; i < table.count; ++i) {
    if (std::fabs(table.points[i].x - p.x) > kSamePoint || std::fabs(table.points[i].y - p.y) > kSamePoint)
      continue;
    if (*first < 0) {
      *first = i;
    } else {
      *second = i;
      return;
    }
  }
}

int32_t buildFaceQuads(const engine::Chain* pieces, const RecordVertexTable& table, Fold* const* folds,
                       int32_t foldCount, int32_t capacity, FaceRecord* records, int32_t* vertexMap) {
  int32_t count = 0;
  for (const engine::Chain* piece = pieces; piece; piece = piece->next) {
    std::array<Point2D, 6> out{}, back{};
    const Item* foldSide = nullptr;
    if (!stripStations(piece, &out, &back, &foldSide)) continue;
    const Point2D middle = middleOf(foldSide);
    Point2D foot = middle;
    const int32_t foldIndex = nearestFoldIndex(folds, foldCount, middle, kFoldReach, &foot);
    const Point2D normal = leftNormal(foldSide, middle);
    for (int k = 0; k < kProfileSegments; ++k) {
      foldCheck(count >= capacity, "facequadn");
      const int32_t a = vertexAt(table, out[size_t(k)], "facequadv");
      const int32_t b = vertexAt(table, out[size_t(k + 1)], "facequadv");
      const int32_t c = vertexAt(table, back[size_t(4 - k)], "facequadv");
      const int32_t d = vertexAt(table, back[size_t(5 - k)], "facequadv");
      FaceRecord& r = records[count];
      r = FaceRecord{};
      const int32_t corners[6] = {a, b, c, a, c, d};
      std::copy(corners, corners + 6, r.vertices);
      r.vertex = -1;
      r.foldIndex = int16_t(foldIndex);
      r.secondFoldIndex = -1;
      r.lineType = foldSide->typeCode;
      r.foot = foot;
      r.normal = normal;
      r.profilePosition = float(k);
      for (int32_t v : {a, b, c, d})
        if (vertexMap[v] < 0) vertexMap[v] = count;
      ++count;
    }
  }
  return count;
}

int32_t buildHoleRecords(const HoleRecordMesh& mesh, const engine::Chain* pieces,
                         const RecordVertexTable& table, int32_t capacity, int32_t loopCount,
                         const Item* outline, FaceRecord* records) {
  std::vector<const Item*> bendLines;
  int32_t outlineElements = 0, slits = 0;
  for (const Item* e = outline; e; e = e->next) {
    ++outlineElements;
    if (e->typeCode == kSlitLineType) ++slits;
    if (e->typeCode == kBendLineType && e->pen == kBendLineLayer) bendLines.push_back(e);
  }
  int32_t cornerElements = 0;
  for (const engine::Chain* piece = pieces; piece; piece = piece->next)
    if (piece->code == kCornerPiece)
      for (const Item* e = piece->items; e; e = e->next) ++cornerElements;
  if (!pieces || cornerElements == 0) return 0;
  const size_t room = size_t(std::max({outlineElements, cornerElements + 2 * loopCount + 10, 4 * slits}));

  struct Entry {
    int32_t vertex;
    Point2D point;
  };
  std::vector<Entry> entries;
  auto addEntries = [&](int32_t first, int32_t second, Point2D p) {
    foldCheck(entries.size() >= room, "holerecn");
    entries.push_back({first, p});
    if (second < 0) return;
    foldCheck(entries.size() >= room, "holerecn");
    entries.push_back({second, p});
  };
  const int32_t faceCount = mesh.faceRecordCount;
  int32_t made = 0;

  for (const engine::Chain* piece = pieces; piece; piece = piece->next) {
    entries.clear();
    int32_t chosen = -1;
    size_t unplaced = 0;
    if (piece->code == kCornerPiece) {
      int32_t lastSingle = -1, lastDouble = -1;
      for (const Item* e = piece->items; e; e = e->next) {
        const Point2D p = engine::itemStartPointValue(e);
        int32_t first = -1, second = -1;
        findVertexPair(table, p, &first, &second);
        if (first < 0) continue;
        addEntries(first, second, p);
        const int32_t r = mesh.vertexMap[first];
        if (r < 0) ++unplaced;
        if (r >= 0 && r < faceCount) (mesh.faceRecords[r].secondFoldIndex < 0 ? lastSingle : lastDouble) = r;
      }
      chosen = lastSingle >= 0 ? lastSingle : lastDouble;
    } else if (!piece->next) {
      Point2D lastPoint{};
      bool any = false;
      for (const Item* e = outline; e && e->next; e = e->next) {
        if (e->typeCode != kSlitLineType && e->next->typeCode != kSlitLineType) continue;
        const Point2D p = endOf(e);
        int32_t first = -1, second = -1;
        findVertexPair(table, p, &first, &second);
        indexCheck(first, table.count, "holerecv");
        if (mesh.vertexMap[first] < 0) addEntries(first, second, p);
        lastPoint = p;
        any = true;
      }
      if (any && mesh.foldCount > 0 && faceCount > 0) {
        float nearest = 0.0f;
        for (int32_t r = 0; r < faceCount; ++r) {
          const int16_t f = mesh.faceRecords[r].foldIndex;
          if (f < 0 || f >= mesh.foldCount || !mesh.folds[f]) continue;
          float d = 0.0f;
          if (!nearestOnList(mesh.folds[f]->lineItems, lastPoint, nullptr, nullptr, &d)) continue;
          if (chosen < 0 || d < nearest) {
            chosen = r;
            nearest = d;
          }
        }
      }
      unplaced = entries.size();
    }
    if (unplaced == 0 || chosen < 0 || entries.empty()) continue;

    for (const Entry& entry : entries) {
      if (mesh.vertexMap[entry.vertex] >= 0 || mesh.foldCount <= 0) continue;
      const int16_t foldIndex = mesh.faceRecords[chosen].foldIndex;
      indexCheck(foldIndex, mesh.foldCount, "holerecf");
      const Fold* fold = mesh.folds[foldIndex];
      if (!fold || !fold->lineItems) continue;
      const int16_t t0 = fold->lineItems->typeCode;
      const Item* m = nullptr;
      Point2D foot{};
      float d = 0.0f;
      if (!nearestOnList(fold->splitItems, entry.point, &m, &foot, &d))
        nearestOnList(fold->lineItems, entry.point, &m, &foot, &d);
      const engine::LineItem* line = lineOf(m);
      if (!line) continue;
      Point2D normal{};
      engine::segmentNormalAt(line->geometry, foot, normal);
      int16_t lineType = m->typeCode;
      for (const Item* b : bendLines) {
        Point2D q{};
        float along = 0.0f, gap = 0.0f;
        engine::nearestPointOnItem(entry.point, *b, &q, &along, &gap);
        if (engine::pointDistance(q, foot) <= kSamePoint) lineType = kBendLineType;
      }

      std::array<float, 6> w = mesh.creaseProfile;
      if (t0 == 4 || t0 == 9) {
        w = mesh.partialCutProfile;
      } else if (t0 == 108 || t0 == 109) {
        if (mesh.foldProfile) w = mesh.foldProfile(t0, fold);
      } else if (mesh.curvedFold) {
        if (mesh.curvedFold(fold) && mesh.foldProfile) w = mesh.foldProfile(t0, fold);
      } else if ((fold->kind == 5 || (fold->kind == 2 && t0 == kBendLineType)) && mesh.foldProfile) {
        w = mesh.foldProfile(t0, fold);
      }
      if (!(d < w[5] - kSamePoint) || !liesInsideFoldEdge(outline, fold, entry.point)) continue;
      int k = 4;
      for (int s = 3; s >= 0; --s)
        if (d > w[size_t(s)]) {
          k = s;
          break;
        }
      const float span = w[size_t(k + 1)] - w[size_t(k)];
      foldCheck(made >= capacity, "holerecn");
      FaceRecord& r = records[made];
      r = FaceRecord{};
      std::fill(r.vertices, r.vertices + 6, -1);
      r.vertex = entry.vertex;
      r.foldIndex = foldIndex;
      r.secondFoldIndex = -1;
      r.lineType = lineType;
      r.foot = foot;
      r.normal = normal;
      r.profilePosition = float(k) + (span != 0.0f ? (d - w[size_t(k)]) / span : 0.0f);
      mesh.vertexMap[entry.vertex] = faceCount + made;
      ++made;
    }
  }
  return made;
}

std::array<float, 6> foldProfileStations(engine::EngineContext* workspace, const SceneDesign* design,
                                         int16_t lineType, const Fold* fold) {
  std::array<float, 6> w{};
  EdgeOffsets offsets{};
  if (foldEdgeOffsets(workspace, design, lineType, fold, &offsets)) {
    for (size_t i = 0; i < 6; ++i) w[i] = std::fabs(offsets[i]);
    std::sort(w.begin(), w.end());
    if (w[5] > kSamePoint) return w;
  }
  const float width = getFoldStripWidth(design, lineType);
  for (size_t i = 0; i < 6; ++i) w[i] = width * float(i) / 5.0f;
  return w;
}

bool liesInsideFoldEdge(const Item* outline, const Fold* fold, Point2D p) {
  Point2D foot = p;
  if (fold) nearestOnList(fold->lineItems, p, nullptr, &foot, nullptr);
  const Item* edge = nullptr;
  Point2D q{};
  if (!nearestOnList(outline, foot, &edge, &q, nullptr)) return false;
  const Point2D n = leftNormal(edge, q);
  return n.x * (p.x - q.x) + n.y * (p.y - q.y) >= -kSamePoint;
}

}  // namespace fold
