/*
 * Groups the corners that neighbouring face meshes have in common and pulls them together in the
 * design's space. Building works on the flat points of the edge tables and records each member as
 * a face and an index; moving works on the float arrays of the display nodes, through each face's
 * frame. Both stages share one group list in which vertex groups stand before hinge pairs, and the
 * stored count of vertex groups is what tells the two kinds apart. Since members are bare indices,
 * the groups must be built before welding and again after the edge tables change.
 */
#include "fold/mesh/mesh_welding.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/weld_groups.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

constexpr int16_t kBridgeFold = 101;
constexpr int16_t kBridgeSide = 102;
constexpr int16_t kBridgeMark = 103;
constexpr int16_t kOutOfWalk = 1;

int16_t firstLineType(const Fold* fold) { return engine::itemLineType(fold->lineItems); }

// Room for the design's groups, counted from its folds.
size_t weldCapacity(const SceneDesign* design) {
  // Ten folds, one of them a bridge, and two marks give 40 + 70 + 8 + 12 = 130. The result is a
  // bound for the "weldgrp" checks, not an allocation size: the design's array is sized by the
  // groups really found.
  size_t folds = 0;
  size_t bridges = 0;
  size_t marks = 0;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    ++folds;
    if (firstLineType(f) == kBridgeFold) ++bridges;
    for (const engine::Item* item = f->lineItems; item; item = item->next)
      if (engine::itemLineType(item) == kBridgeMark) ++marks;
  }
  // The design counts its groups in 16 bits.
  return std::min<size_t>(4 * folds + 70 * bridges + 4 * marks + 12, 32767);
}

Point2D entryPoint(const FaceEdgeTable& table, const EdgeEntry& entry) {
  indexCheck(entry.pointIndex, table.pointCount, "weldpnt");
  return table.points[entry.pointIndex];
}

// An index outside the table, such as -1, or an empty slot counts as not out of the walk, so it
// does not rule a point out.
bool foldOutOfWalk(const FaceEdgeTable& table, int16_t index) {
  return index >= 0 && index < table.foldCount && table.folds[index] && table.folds[index]->broken == kOutOfWalk;
}

bool listHolds(const std::vector<Point2D>& points, Point2D p) {
  return std::any_of(points.begin(), points.end(), [&](Point2D q) { return engine::pointsCoincide(p, q); });
}

// The points of the vertex groups: corners of two folds, each point once.
std::vector<Point2D> vertexGroupPoints(const SceneDesign* design, size_t capacity) {
  std::vector<Point2D> groups;
  std::vector<Point2D> remembered;
  for (const Face* face = design->faces; face; face = face->nextFace) {
    const FaceEdgeTable* table = face->edgeTable;
    if (!table) continue;
    for (int32_t i = 0; i < table->entryCount; ++i) {
      const EdgeEntry& entry = table->entries[i];
      if (entry.secondFoldIndex < 0) continue;
      const Point2D p = entryPoint(*table, entry);
      // The first entry with two folds settles a point. Once it is in either list, later entries
      // there are passed over, so another face can neither add it twice nor bring back a point
      // that was ruled out.
      if (listHolds(groups, p) || listHolds(remembered, p)) continue;
      if (foldOutOfWalk(*table, entry.foldIndex) || foldOutOfWalk(*table, entry.secondFoldIndex)) {
        remembered.push_back(p);
        continue;
      }
      foldCheck(groups.size() >= capacity, "weldgrp");
      groups.push_back(p);
    }
  }
  return groups;
}

// Every entry of every face at the group's point.
void fillVertexGroup(const SceneDesign* design, WeldGroup* group) {
  // The index stored here is that of the edge entry, not of a vertex; memberVertex looks up the
  // vertex when the group is welded.
  std::vector<WeldMember> members;
  for (Face* face = design->faces; face; face = face->nextFace) {
    const FaceEdgeTable* table = face->edgeTable;
    for (int32_t i = 0; table && i < table->entryCount; ++i)
      if (engine::pointsCoincide(entryPoint(*table, table->entries[i]), group->point))
        members.push_back(WeldMember{face, i});
  }
  group->capacity = static_cast<int32_t>(members.size());
  group->memberCount = group->capacity;
  group->members = newArray<WeldMember>(members.size());
  std::copy(members.begin(), members.end(), group->members);
}

// Width is the x extent of the flat outline. A void box gives 0, which makes that face the
// narrower one beside a face of real width.
float boxWidth(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return engine::boxIsVoid(box) ? 0.0f : box.xmax - box.xmin;
}

bool onBridgeLines(const Face* face, Point2D p) {
  for (const engine::Item* item = face->outline; item; item = item->next) {
    const int16_t type = engine::itemLineType(item);
    if ((type == kBridgeFold || type == kBridgeSide) &&
        engine::distanceToItem(p, *item) < engine::kPointTolerance)
      return true;
  }
  return false;
}

int32_t tablePointIndex(const FaceEdgeTable* table, Point2D p) {
  for (int32_t i = 0; table && i < table->pointCount; ++i)
    if (engine::pointsCoincide(table->points[i], p)) return i;
  return -1;
}

// The pairs that snap the narrower face of each bridge fold onto the other.
void addHingePairs(const SceneDesign* design, size_t capacity, std::vector<WeldGroup>* groups) {
  for (const Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder) {
    if (firstLineType(fold) != kBridgeFold || !fold->face1 || !fold->face2) continue;
    // The comparison is strict, so with equal widths face2 is the one that moves.
    Face* narrow = boxWidth(fold->face1) < boxWidth(fold->face2) ? fold->face1 : fold->face2;
    Face* other = narrow == fold->face1 ? fold->face2 : fold->face1;
    const FaceEdgeTable* table = narrow->edgeTable;
    for (int32_t i = 0; table && i < table->pointCount; ++i) {
      const Point2D p = table->points[i];
      if (!onBridgeLines(narrow, p)) continue;
      // The two tables number their points independently, so the partner is found by position. A
      // point the other face does not have makes no pair.
      const int32_t j = tablePointIndex(other->edgeTable, p);
      if (j < 0) continue;
      foldCheck(groups->size() >= capacity, "weldgrp");
      WeldGroup pair{2, 2, newArray<WeldMember>(2), p};
      // The order carries meaning: weldGroup takes member 0 as the target and moves member 1.
      pair.members[0] = WeldMember{other, j};
      pair.members[1] = WeldMember{narrow, i};
      groups->push_back(pair);
    }
  }
}

// --- welding ---

struct WeldScene {
  SceneDesign* designs = nullptr;
  FaceNodeOptions options;
  bool twoSided = false;
  float limit = 0.0f;
};

FaceDisplayNode* nodeOf(const WeldScene& scene, SceneDesign* design, Face* face) {
  if (!face->displayNode) getFaceDisplayNode(scene.designs, design, face, scene.options);
  return face->displayNode;
}

// The member's front vertex index: a vertex group's member names an edge
// entry, whose point is the vertex; a pair's member names the vertex.
int32_t memberVertex(const WeldMember& member, bool vertexGroup) {
  if (!vertexGroup) return member.index;
  const FaceEdgeTable* table = member.face->edgeTable;
  foldCheck(!table, "weldvert");
  indexCheck(member.index, table->entryCount, "weldvert");
  return table->entries[member.index].pointIndex;
}

// Back vertices follow the front ones in the same order, three floats each: with 12 front
// vertices, index 5 is vertex 17 on the back and starts at float 51. The second range check
// catches a back vertex asked of a node that holds too few vertices for it.
float* vertexAt(FaceDisplayNode* node, int32_t index, bool back) {
  foldCheck(!node || !node->vertices, "weldvert");
  const int32_t front = surfaceVertexCount(*node);
  indexCheck(index, front, "weldvert");
  const int32_t at = back ? index + front : index;
  indexCheck(at, nodeVertexCount(*node), "weldvert");
  return node->vertices + 3 * at;
}

Point3D worldOf(const float* v, const engine::Frame3D& frame) {
  Point3D p{v[0], v[1], v[2]};
  engine::transformPoint3D(p, frame, &p);
  return p;
}

// Moves the vertex by the world delta (turned into the face's space), unless
// the delta is beyond the limit.
void moveVertex(float* v, const engine::Frame3D& frame, Point3D delta, float limit) {
  // The length is tested on the world delta, and a rotation would not change it. The delta is a
  // difference of two positions, so the frame's origin plays no part; the dot product with row i
  // gives its share along the face's axis i.
  if (std::sqrt(engine::dotProduct3D(delta, delta)) > limit) return;
  const auto& r = frame.rotation;
  for (int i = 0; i < 3; ++i)
    v[i] += delta.x * r[size_t(i)][0] + delta.y * r[size_t(i)][1] + delta.z * r[size_t(i)][2];
}

void weldGroup(const WeldScene& scene, SceneDesign* design, const WeldGroup& group, bool vertexGroup) {
  if (group.memberCount <= 0 || !group.members) return;
  // For a pair the mean is taken over one member, so the target is exactly the first member's
  // position.
  const int32_t used = vertexGroup ? group.memberCount : 1;
  const int sides = scene.twoSided ? 2 : 1;
  // Front and back are averaged apart; one common mean would pull the two sides of the board into
  // each other.
  for (int side = 0; side < sides; ++side) {
    const bool back = side == 1;
    Point3D sum;
    // The sum is complete before anything moves, otherwise vertices already moved would shift the
    // target. A vertex beyond the limit still counts in the mean although it stays where it is.
    for (int32_t m = 0; m < used; ++m) {
      const WeldMember& member = group.members[m];
      const Point3D p = worldOf(vertexAt(nodeOf(scene, design, member.face), memberVertex(member, vertexGroup), back),
                                member.face->frame);
      sum = sum + p;
    }
    const Point3D target{sum.x / float(used), sum.y / float(used), sum.z / float(used)};
    const int32_t firstMoved = vertexGroup ? 0 : 1;
    const int32_t lastMoved = vertexGroup ? group.memberCount : std::min<int32_t>(2, group.memberCount);
    // Two entries of one face can name one vertex (and copies share a
    // node): each vertex moves once.
    std::vector<const float*> moved;
    for (int32_t m = firstMoved; m < lastMoved; ++m) {
      const WeldMember& member = group.members[m];
      float* v = vertexAt(nodeOf(scene, design, member.face), memberVertex(member, vertexGroup), back);
      if (std::find(moved.begin(), moved.end(), v) != moved.end()) continue;
      moved.push_back(v);
      const Point3D p = worldOf(v, member.face->frame);
      moveVertex(v, member.face->frame, target - p, scene.limit);
    }
  }
}

}  // namespace

void buildWeldGroups(SceneDesign* design) {
  if (!design) return;
  // The old groups go before the test for folds, so a design that has lost its folds does not keep
  // stale ones.
  freeWeldGroups(design);
  if (!design->folds) return;
  const size_t capacity = weldCapacity(design);
  std::vector<WeldGroup> groups;
  for (Point2D p : vertexGroupPoints(design, capacity)) groups.push_back(WeldGroup{0, 0, nullptr, p});
  // From here on every group's members belong to the list, which the design
  // takes over below or frees on a fault.
  struct Guard {
    std::vector<WeldGroup>* groups;
    ~Guard() {
      if (!groups) return;
      for (WeldGroup& g : *groups) freeBuffer(&g.members);
    }
  } guard{&groups};
  for (WeldGroup& g : groups) fillVertexGroup(design, &g);
  // Taken before the pairs are appended: this is the border by which weldFaceVertices tells vertex
  // groups from pairs.
  const size_t vertexGroups = groups.size();
  addHingePairs(design, capacity, &groups);
  design->weldGroups = newArray<WeldGroup>(groups.size());
  std::copy(groups.begin(), groups.end(), design->weldGroups);
  // The copy above is shallow, so the design now points to the same member arrays. The guard has
  // to let go here, or its destructor would free them under the design.
  guard.groups = nullptr;
  // Both counts fit 16 bits because the capacity, checked before each group is added, is at most
  // 32767.
  design->weldGroupCount = static_cast<int16_t>(groups.size());
  design->vertexWeldCount = static_cast<int16_t>(vertexGroups);
  design->weldState = kWeldGroupsBuilt;
}

void weldFaceVertices(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design || !design->weldGroups || !design->built) return;
  const Scene3D* scene = sceneOf(workspace);
  WeldScene weld;
  // Without a scene the design itself heads the list given to the node builder, and thickness
  // counts as not shown.
  weld.designs = scene ? scene->designs : design;
  weld.options.showThickness = scene && scene->thickMode != 0;
  weld.options.display = &displayServicesOf(scene);
  weld.twoSided = weld.options.showThickness && design->caliper > 0.1f;
  // A caliper of 0.1 gives a limit of 0.5, a caliper of 3 gives 7.5.
  weld.limit = 2.5f * std::max(0.2f, design->caliper);
  for (int32_t i = 0; i < design->weldGroupCount; ++i)
    weldGroup(weld, design, design->weldGroups[i], i < design->vertexWeldCount);
}

}  // namespace fold
