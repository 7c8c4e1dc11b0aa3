/*
 * Compares the lines and arcs of a workspace with those of a gold file in the same folder, layer
 * by layer. The gold file is loaded into a temporary workspace, and each layer present in both is
 * flattened into a list of pieces. The lists are compared in both directions, as one pass only
 * finds pieces of its first list that lack a partner in the second. Status and difference count
 * are carried through the passes, and the status only rises within them.
 */
#include "frontend/gold_compare_entry.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/workspace/workspace_load.h"
#include "frontend/command_runner.h"
#include "frontend/load_entry.h"

namespace engine {

namespace {

constexpr float kExact = kPointTolerance;
// Stands for "no partner found" and must stay larger than any tolerance passed in.
constexpr float kNoMatch = 1e10f;
// Smallest cosine between two tangents that still count as parallel, an angle of about 18 degrees.
constexpr float kParallel = 0.95f;
// Both bounds are exclusive in the loop, which visits layers 100 to 28999.
constexpr int16_t kFirstLayerNumber = 99;
constexpr int16_t kLastLayerNumber = 29000;
constexpr int kDifferenceLimit = 20;
constexpr int kLayerLimit = 10;

// The point of the piece nearest to q.
Point2D nearestOnPiece(const SegmentGeom& s, Point2D q) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(q, s, foot, along, offset);
  // The foot may lie beyond the piece's ends, so it is clamped to the nearer end.
  if (along <= 0.0f) return s.start;
  if (along >= s.length) return s.end;
  return foot;
}

Point2D pieceMidpoint(const SegmentGeom& s) {
  Point2D middle;
  pointAtDistanceOnSegment(s, s.length / 2.0f, middle);
  return middle;
}

// The lines and arcs of the entry (an item, or a section with everything
// below it) in the section's outer coordinates.
std::vector<SegmentGeom> piecesOf(EngineContext* workspace, const SectionEntry& entry) {
  std::vector<SegmentGeom> pieces;
  if (entry.item != nullptr) {
    if (const LineItem* line = asLine(entry.item)) pieces.push_back(line->geometry);
    return pieces;
  }
  if (entry.section == nullptr) return pieces;
  SectionCursor cursor;
  setSectionCursor(workspace, entry.section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kExact, nullptr, false, identityTransform(), true, &walk);
  while (walk != nullptr) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    item->next = nullptr;
    // The geometry is copied out because the item is freed right after.
    if (item->kind == ItemKind::Line) pieces.push_back(static_cast<const LineItem*>(item)->geometry);
    freeItem(&item);
  }
  if (walk != nullptr) endItemWalk(&walk);
  return pieces;
}

// The gold file lies in the folder of the workspace's file and is named
// there by its bare name: a name that reaches another folder (a separator,
// a drive, "." or "..") names no gold file; empty then.
std::string goldPathFor(const EngineContext& workspace, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
    return {};
  const size_t slash = workspace.filePath.find_last_of("/\\");
  if (slash == std::string::npos) return name;
  // The slash is kept: "designs/box" with the name "gold" gives "designs/gold".
  return workspace.filePath.substr(0, slash + 1) + name;
}

}  // namespace

std::vector<SegmentGeom> compareLayerItems(const std::vector<SegmentGeom>& a, const std::vector<SegmentGeom>& b,
                                           float tolerance, int limit, int& status, int& differences) {
  std::vector<SegmentGeom> unmatched;
  int local = 1;
  for (const SegmentGeom& piece : a) {
    if (static_cast<int>(unmatched.size()) >= limit) break;
    // Written as a negation so that a NaN length is skipped along with pieces too short to have a
    // direction.
    if (!(piece.length > kExact)) continue;
    const Point2D middle = pieceMidpoint(piece);
    Point2D tangent;
    segmentTangentAt(piece, middle, tangent);
    float best = kNoMatch;
    for (const SegmentGeom& other : b) {
      if (!(other.length > kExact)) continue;
      const Point2D near = nearestOnPiece(other, middle);
      const float d = hypotLength(near - middle);
      if (d > tolerance) continue;
      Point2D otherTangent;
      segmentTangentAt(other, near, otherTangent);
      if (std::fabs(dot(tangent, otherTangent)) <= kParallel) continue;
      // A partner is as good as its worst distance: 0.01 at the middle, 0.02 at the starts and
      // 0.03 at the ends count as 0.03. The smallest such value among the candidates decides.
      best = std::min(
          best, std::max({d, hypotLength(piece.start - other.start), hypotLength(piece.end - other.end)}));
    }
    if (best > tolerance) {
      unmatched.push_back(piece);
      local = 4;
    } else if (best > kExact && unmatched.empty()) {
      // Found within the tolerance but not exactly: raises the status to 2, unless an unmatched
      // piece has already made it 4.
      local = std::max(local, 2);
    }
  }
  status = std::max(status, local);
  differences += static_cast<int>(unmatched.size());
  return unmatched;
}

int compareWithGoldFile(EngineContext* workspace, const std::string& goldName, float tolerance, int flag) {
  (void)flag;
  if (workspace == nullptr || workspace->root == nullptr || goldName.empty()) return kGoldOpenFailed;
  EngineContext gold{engine::engineServices()};
  constructWorkspace(&gold);
  initWorkspace(&gold);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  WorkspaceLoadRequest request;
  LoadEntryOutcome outcome;
  const std::string path = goldPathFor(*workspace, goldName);
  if (path.empty()) return kGoldOpenFailed;
  int result = kGoldOpenFailed;
  if (engineLoadWorkspaceFile(1, path, path, &gold, request, outcome) != 0 && gold.root != nullptr) {
    result = kGoldMatch;
    int differences = 0;
    int differingLayers = 0;
    for (int number = kFirstLayerNumber + 1; number < kLastLayerNumber; ++number) {
      const SectionEntry mine = findEntry(workspace->root, static_cast<int16_t>(number));
      const SectionEntry theirs = findEntry(gold.root, static_cast<int16_t>(number));
      if (!mine && !theirs) continue;
      // A layer on one side only settles the result, and no further layers are compared.
      if (!mine || !theirs) {
        result = kGoldLayersDiffer;
        break;
      }
      const std::vector<SegmentGeom> a = piecesOf(workspace, mine);
      const std::vector<SegmentGeom> b = piecesOf(&gold, theirs);
      const int before = differences;
      (void)compareLayerItems(a, b, tolerance, kDifferenceLimit, result, differences);
      (void)compareLayerItems(b, a, tolerance, kDifferenceLimit, result, differences);
      // Counts the layer once, even when both directions found differences.
      if (differences > before) ++differingLayers;
      if (result > kGoldMatchWithTolerance || differingLayers >= kLayerLimit || differences >= kDifferenceLimit)
        break;
    }
  }
  clearEngineLastError();
  view.reset();
  releaseWorkspace(&gold);
  return result;
}

}  // namespace engine
