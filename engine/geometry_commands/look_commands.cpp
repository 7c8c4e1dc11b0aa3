/*
 * Casts a ray from a point at an angle and stores what it meets first in the caller's variables.
 * lookCommand takes the nearest item that passes the command filter and gives its position and
 * reference text. lookRuleCommand works through lookRule, which casts with an offset and again
 * without one and chooses between the results; castRuleRay does each cast against the rules and a
 * limiting box. The searches walk copies of the section's items, and each visitor must free or
 * keep the copy it gets. Command lengths are scaled by unitFactor on the way in and divided by it
 * on the way out.
 */
#include "engine/geometry_commands/look_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/item_reference_text.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
// Starting distance of the search in lookCommand. It lies above kFarHit, so a best distance still
// at or beyond kFarHit means that nothing usable was hit.
constexpr float kNoHit = 1e11f;
constexpr float kFarHit = 1e10f;
constexpr float kProjectionLength = 100.0f;
constexpr float kRuleRadius = 0.254f;
// lookRule starts its casts this far ahead of the point, so that a rule running through the point
// is not met at once.
constexpr float kRayLead = 0.25f;
// The cosine of about 8 degrees, used when STRIP.GRID.BEND cannot be read.
constexpr float kDefaultBendCosine = 0.99f;
constexpr float kDegrees = 0.0174532905f;
constexpr int kReferenceLimit = 4095;


// These types decide both what stops a rule ray and what counts as the rule under a point, so a
// change here moves both tests.
bool isRuleBaseType(int16_t type) { return type == 1 || type == 19 || type == 93 || type == 94 || type == 96; }

ConItem* rayItem(Point2D start, Point2D direction) {
  ConItem* con = newItemOf<ConItem>();
  con->form = 0;
  con->point = start;
  con->vector = direction;
  return con;
}

void freeAny(Item* item) { freeItem(&item); }

// Copies of the lines, arcs and Beziers of the cursor's section near the
// window (any kind when all is set); visit gets each copy with the walk and
// owns it.
template <typename Visit>
void walkCopies(const SectionCursor& cursor, const Item* window, float tolerance, const ItemFilter* filter,
                Visit visit) {
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, window, tolerance, filter, false, identityTransform(), true, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    // A visitor may treat its copy as a list of one, as castRuleRay does with its pieces, so the
    // link to a next item must be cut first.
    item->next = nullptr;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      continue;
    }
    visit(walk, item);
  }
  endItemWalk(&walk);
}

bool readNumber(EngineContext* workspace, const char* name, float& value) {
  const bool found =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1 &&
      engineStatus().statusCode.isBlank();
  // Clearing the status keeps a missing setting from failing the command; it also wipes any status
  // that was set before the call.
  clearStatus(engineStatus());
  return found;
}

float stripSetting(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  // A setting that cannot be read counts as 0, so that side of the strip area stays where the
  // items put it.
  return readNumber(workspace, name, value) ? value * workspace->unitFactor : 0.0f;
}

bool inRanges(int16_t type, std::initializer_list<std::pair<int16_t, int16_t>> ranges) {
  for (const auto& [low, high] : ranges)
    if (type >= low && type <= high) return true;
  return false;
}

Point2D along(Point2D p, Point2D direction, float d) { return Point2D{p.x + direction.x * d, p.y + direction.y * d}; }

}  // namespace

// Swaps the ray for a finite probe line centred on the foot of the item's box centre, then
// intersects the two. The direction must have unit length for the probe to be long enough. The
// probe can reach behind start, so callers have to check the sign of the distance along the
// direction themselves.
int rayHitsItem(Point2D start, Point2D direction, const Item& item, Point2D out[8]) {
  BoundingBox box;
  itemBox(&item, &box);
  if (isBoxEmpty(box)) return 0;
  const Point2D centre{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  const SegmentGeom reach = straightSegment(start, along(start, direction, kProjectionLength));
  Point2D foot;
  float distance = 0.0f, offset = 0.0f;
  projectPointOnSegment(centre, reach, foot, distance, offset);
  // Half the width plus half the height is at least the distance from the centre to a corner, so
  // the probe spans the item: a box 6 by 2 gives 4 plus the tolerance, against a half diagonal of
  // 3.16.
  const float half = ((box.xmax - box.xmin) + (box.ymax - box.ymin)) / 2.0f + kTol;
  LineItem* probe = makeLine(along(foot, direction, -half), along(foot, direction, half));
  CurveHit hits[kMaxCurveHits];
  int16_t count = 0;
  intersectItems(*probe, item, count, hits);
  freeAny(probe);
  for (int k = 0; k < count; ++k) out[k] = hits[k].point;
  return count;
}

void lookCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  const StatementNames& names = g.interpreter.names;
  int textSlot = -1, numberSlot = -1;
  // The last text name wins, and so does the last pair of neighbouring number names: with three
  // numbers in slots 0, 1 and 2, x goes to slot 1 and y to slot 2. One number without a neighbour
  // is not used.
  for (int k = 0; k < names.nameSlotCount; ++k) {
    if (names.nameSlots[k].kind == kTextVariable) textSlot = k;
    if (k > 0 && names.nameSlots[k].kind == kNumberVariable && names.nameSlots[k - 1].kind == kNumberVariable)
      numberSlot = k - 1;
  }
  if (textSlot < 0 && numberSlot < 0) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unit = workspace->unitFactor;
  Point2D start = view ? view->currentPoint : Point2D{};
  if (optionGivenBySpelling(g, "FROm") && !getPointParam(g, optionKeywordNumber("FROm"), unit, start)) return;
  if (optionGivenBySpelling(g, "GAP")) {
    float gap = 0.0f;
    getGapParam(g, unit, gap);
    // The gap is written to the display settings and not put back here, so it outlasts this
    // command.
    engineDisplaySettings().tolerance = gap;
  }
  const float tolerance = engineDisplaySettings().tolerance;
  // Once the filter is built, each way out has to go through resetCommandFilterState.
  if (!buildItemFilterWithLevel(g, workspace, 0)) return;
  if (!optionGivenBySpelling(g, "AT")) {
    g.statusCode.set(status::UIDMIS);
    resetCommandFilterState();
    return;
  }
  float angle = 0.0f;
  if (!getAngleParam(g, optionKeywordNumber("AT"), 1.0f, angle)) {
    resetCommandFilterState();
    return;
  }
  const Point2D direction{std::cos(angle), std::sin(angle)};

  ConItem* ray = rayItem(start, direction);
  float best = kNoHit;
  Point2D hitPoint = start;
  std::string reference;
  walkCopies(workspace->currentSection, ray, tolerance, &commandItemFilter(), [&](ItemWalk* walk, Item* item) {
    Point2D hits[kMaxCurveHits];
    int count = 0;
    if (const auto* con = item->kind == ItemKind::Con ? static_cast<ConItem*>(item) : nullptr) {
      SegmentIntersection record;
      conToSegment(*ray, &record.segA);
      conToSegment(*con, &record.segB);
      record.unboundedA = 1;
      // The ray counts as endless, and so does a Con item of form 0; the other forms are met only
      // within their segment.
      record.unboundedB = con->form == 0 ? 1 : 0;
      computeSegmentIntersection(record);
      if (record.count > 0 && record.count <= 2) {
        hits[count++] = record.hitA1;
        if (record.count == 2) hits[count++] = record.hitA2;
      }
    } else {
      count = rayHitsItem(start, direction, *item, hits);
    }
    for (int k = 0; k < count; ++k) {
      const float w = dotProduct(hits[k] - start, direction);
      // Hits behind the start or within the tolerance of it are dropped, so an item through the
      // start does not hide the next one: distances 0, 5 and 3 give 3.
      if (!(w > tolerance && w < best)) continue;
      best = w;
      hitPoint = hits[k];
      std::string path;
      // The path is taken while the walk stands on this item, so the text is built anew for each
      // nearer hit.
      walkPathText(walk, &path);
      char text[kReferenceLimit + 1];
      int16_t length = 0;
      platform::StatusWord status;
      appendItemRefText(text, length, path, item->number, true, status);
      reference.assign(text, static_cast<size_t>(length));
    }
    freeAny(item);
  });
  freeAny(ray);
  resetCommandFilterState();
  if (!g.statusCode.isBlank()) return;
  // With nothing hit the variables still get values: the start point and an empty text.
  if (best >= kFarHit) {
    hitPoint = start;
    reference.clear();
  }
  clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
  if (textSlot >= 0)
    setStringVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[textSlot],
                          1, reference.data(), static_cast<int>(reference.size()));
  if (numberSlot >= 0) {
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[numberSlot],
                          1, hitPoint.x / unit);
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode,
                          names.nameSlots[numberSlot + 1], 1, hitPoint.y / unit);
  }
}

void stripAreaBox(EngineContext* workspace, BoundingBox* box) {
  *box = BoundingBox{};
  if (!workspace || !workspace->root) return;
  float base = 0.0f;
  readNumber(workspace, "STRIP.BASE", base);
  // The setting is cut to a whole number. Mode 3 reads the same section as the default, :DIE, but
  // turns the margins inward further down.
  const int mode = static_cast<int>(base);
  const char* path = mode == 1 ? ":SHEET" : mode == 2 ? ":L1" : ":DIE";
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  SectionCursor found;
  platform::StatusWord status;
  resolveSectionPathTo(path, static_cast<int>(std::char_traits<char>::length(path)), root, &found, &status);
  if (status.isBlank() && found.section) {
    walkCopies(found, nullptr, kTol, nullptr, [&](ItemWalk*, Item* item) {
      // Mode 1 keeps every line kind; the other modes narrow the lines further by type code.
      bool keep = isLineKind(item->kind);
      if (keep && mode == 2)
        keep = inRanges(item->typeCode, {{1, 9}, {13, 13}, {15, 16}, {223, 224}, {251, 256}, {261, 261}, {267, 270}});
      else if (keep && mode != 1)
        keep = inRanges(item->typeCode, {{1, 9}, {12, 13}, {170, 179}, {223, 224}, {251, 256}});
      if (keep) {
        BoundingBox b;
        itemBox(item, &b);
        unionBox(b, box);
      }
      freeAny(item);
    });
  }
  clearStatus(engineStatus());
  // Margins go only onto a box that holds something, so the caller can still recognise an empty
  // area.
  if (isBoxEmpty(*box)) return;
  // With xmin 10 and a left margin of 5 the edge moves out to 5, but in mode 3 it moves in to 15.
  const float sign = mode == 3 ? -1.0f : 1.0f;
  box->xmin -= sign * stripSetting(workspace, "STRIP.LEFT");
  box->xmax += sign * stripSetting(workspace, "STRIP.RIGHT");
  box->ymin -= sign * stripSetting(workspace, "STRIP.BOT");
  box->ymax += sign * stripSetting(workspace, "STRIP.TOP");
}

// Picks the nearest rule closer than radius, then asks whether the foot of the point lies clear of
// both its ends. On a rule of length 10 a foot at 4 passes and one at 0 fails, even if another
// rule slightly farther away would pass. The output may be written although the result is false.
bool nearestRuleThrough(EngineContext* workspace, Point2D point, float radius, SegmentGeom* out) {
  if (!workspace) return false;
  float best = radius;
  bool inside = false;
  bool found = false;
  walkCopies(workspace->currentSection, nullptr, radius, nullptr, [&](ItemWalk*, Item* item) {
    const LineItem* line = asLine(item);
    if (line && isRuleBaseType(itemBaseLineType(workspace, item))) {
      Point2D foot;
      float distanceAlong = 0.0f, distance = 0.0f;
      nearestPointOnPath(*item, point, foot, distanceAlong, distance);
      if (distance < best) {
        best = distance;
        found = true;
        *out = line->geometry;
        inside = distanceAlong > kTol && distanceAlong < line->geometry.length - kTol;
      }
    }
    freeAny(item);
  });
  return found && inside;
}

// Finds the nearest stop ahead of rayStart among the rules and the edges of the box. The result
// says whether a rule lay ahead: if a box edge is nearer, hit is on that edge, rulePoint is the
// point of the rule closest to it, and the result is still true. Without a rule both points are
// the box hit, or rayStart if there is none.
bool castRuleRay(EngineContext* workspace, const BoundingBox* box, int mode, Point2D rayStart, Point2D direction,
                 float offset, Point2D* hit, Point2D* rulePoint) {
  *hit = rayStart;
  *rulePoint = rayStart;
  if (!workspace || !workspace->root) return false;
  SectionCursor cursor = workspace->currentSection;
  if (mode == 1) {
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    platform::StatusWord status;
    resolveSectionPathTo(":L1", 3, root, &cursor, &status);
    // An unresolved :L1 leaves no section to search, so only the box edges can stop the ray.
    if (!status.isBlank()) cursor = SectionCursor{};
  }
  float best = kFarHit;
  Item* rule = nullptr;
  const float width = offset + kTol;
  if (cursor.section) {
    ConItem* ray = rayItem(rayStart, direction);
    walkCopies(cursor, ray, width, nullptr, [&](ItemWalk*, Item* item) {
      if (!isLineKind(item->kind) || !isRuleBaseType(itemBaseLineType(workspace, item))) {
        freeAny(item);
        return;
      }
      Item* pieces = item;
      approximateBeziers(workspace, &pieces);
      bool taken = false;
      const float sides[2] = {offset, -offset};
      const int tries = offset > kTol ? 2 : 1;
      for (int side = 0; side < tries; ++side) {
        ItemListPtr shifted = copyItemListPtr(pieces);
        // A side that cannot be offset is left out, and the other side is still tried.
        if (offset > kTol && offsetOpenList(sides[side], 0, 1, shifted.head()) != kOffsetDone) shifted.reset();
        for (const Item* piece = shifted.get(); piece; piece = piece->next) {
          Point2D hits[kMaxCurveHits];
          const int n = rayHitsItem(rayStart, direction, *piece, hits);
          for (int k = 0; k < n; ++k) {
            if (pointDistance(hits[k], rayStart) < width) continue;
            const float f = dotProduct(hits[k] - rayStart, direction);
            if (offset > kTol) {
              Point2D foot;
              nearestPointOnList(pieces, hits[k], &foot, nullptr, nullptr);
              // Only the copy on the near side of the rule may stop the ray. Looking along +x from
              // 0 at an upright rule at 10 with offset 2, the copies stand at 8 and 12; from 8 the
              // rule is 2 ahead and the hit stays, from 12 it is behind and the hit goes.
              if (dotProduct(foot - hits[k], direction) < kTol) continue;
            }
            if (f > kTol && f < best) {
              best = f;
              *hit = hits[k];
              taken = true;
            }
          }
        }
        shifted.reset();
      }
      // The unshifted pieces of the best rule so far are kept, because rulePoint is measured on
      // them after the walk; the ones they replace are freed here.
      if (taken) {
        freeItemList(&rule);
        rule = pieces;
      } else {
        freeItemList(&pieces);
      }
    });
    freeAny(ray);
  }
  clearStatus(engineStatus());

  BoundingBox area;
  if (box)
    area = *box;
  else
    stripAreaBox(workspace, &area);
  bool boxWon = false;
  if (!isBoxEmpty(area)) {
    const Point2D corners[4] = {{area.xmin, area.ymin}, {area.xmax, area.ymin}, {area.xmax, area.ymax},
                                {area.xmin, area.ymax}};
    for (int k = 0; k < 4; ++k) {
      LineItem* side = makeLine(corners[k], corners[(k + 1) % 4]);
      Point2D hits[kMaxCurveHits];
      const int n = rayHitsItem(rayStart, direction, *side, hits);
      freeAny(side);
      for (int j = 0; j < n; ++j) {
        const float f = dotProduct(hits[j] - rayStart, direction);
        if (f > kTol && f < best) {
          best = f;
          *hit = hits[j];
          boxWon = true;
          break;
        }
      }
      if (boxWon) break;
    }
  }
  if (!rule) {
    *rulePoint = *hit;
    return false;
  }
  nearestPointOnList(rule, *hit, rulePoint, nullptr, nullptr);
  freeItemList(&rule);
  const Point2D away = *rulePoint - rayStart;
  // When the rule's closest point lies straight ahead, the hit moves onto the rule itself, from 8
  // to 10 in the example above. A box hit stays where it is.
  if (!boxWon && std::fabs(crossProduct(direction, away)) < kTol) *hit = *rulePoint;
  return true;
}

bool lookRule(EngineContext* workspace, int mode, const BoundingBox* box, Point2D start, float angle, float offset,
              Point2D* outStart, Point2D* hit, Point2D* rulePoint) {
  float bendCos = kDefaultBendCosine;
  float bend = 0.0f;
  if (workspace && readNumber(workspace, "STRIP.GRID.BEND", bend)) bendCos = std::cos(bend * kDegrees);
  const Point2D direction{std::cos(angle), std::sin(angle)};
  // Whether a rule through p crosses the look steeply enough; n its normal
  // facing the look.
  auto crossingRule = [&](Point2D p, Point2D* n) {
    SegmentGeom rule;
    if (!nearestRuleThrough(workspace, p, kRuleRadius, &rule)) return false;
    Point2D normal;
    segmentNormalAt(rule, p, normal);
    const float c = std::fabs(dotProduct(normal, direction));
    // c is 1 when the look meets the rule square on and 0 when it runs along it, and both extremes
    // are refused. With the default limit a rule at 45 degrees gives 0.71 and passes, while a
    // square crossing fails.
    if (!(c > 0.05f && c < bendCos)) return false;
    if (dotProduct(normal, direction) < 0.0f) normal = Point2D{-normal.x, -normal.y};
    if (n) *n = normal;
    return true;
  };
  Point2D from = start;
  bool moved = false;
  if (offset > kTol) {
    Point2D n;
    if (crossingRule(start, &n)) {
      // The normal faces the look, so the start moves off its rule towards the side being looked
      // at.
      from = along(start, n, offset);
      moved = true;
    }
  }
  const bool met = castRuleRay(workspace, box, mode, along(from, direction, kRayLead), direction, offset, hit,
                               rulePoint);
  *outStart = from;
  if (offset <= kTol) return met;
  Point2D secondHit, secondRule;
  const bool secondMet =
      castRuleRay(workspace, box, mode, along(start, direction, kRayLead), direction, 0.0f, &secondHit, &secondRule);
  const float g = pointDistance(start, secondHit);
  const float h = pointDistance(start, *hit);
  // The offset result holds only if it lies near the plain one, both measured from the unmoved
  // start. With offset 2 and a plain distance of 20, the offset distance must be between 11 and
  // 23. A plain distance under 1.5 offsets rules it out.
  const bool firstFits = !(1.5f * offset > g) && 1.5f * offset + g > h && h > g - 4.5f * offset;
  if (firstFits && (moved || crossingRule(*hit, nullptr))) return met;
  *hit = secondHit;
  *rulePoint = secondHit;
  if (!moved) *outStart = start;
  return secondMet;
}

void lookRuleCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (!optionGivenBySpelling(g, "FROm") || !optionGivenBySpelling(g, "AT")) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const float unit = workspace->unitFactor;
  Point2D start;
  float angle = 0.0f;
  float offset = 0.0f;
  if (!getPointParam(g, optionKeywordNumber("FROm"), unit, start) || !getAngleParam(g, optionKeywordNumber("AT"), 1.0f, angle)) return;
  if (optionGivenBySpelling(g, "OFFset") && !getLengthParam(g, optionKeywordNumber("OFFset"), unit, offset)) return;
  Point2D from, hit, rulePoint;
  // Mode 0 searches the current section, and the null box makes the strip area the limit.
  lookRule(workspace, 0, nullptr, start, angle, offset, &from, &hit, &rulePoint);
  if (!g.statusCode.isBlank() || !optionGivenBySpelling(g, "VARiable")) return;
  const StatementNames& names = g.interpreter.names;
  clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
  const float values[6] = {from.x, from.y, hit.x, hit.y, rulePoint.x, rulePoint.y};
  // Values are handed out in order, so two names receive only the start point and four also the
  // hit.
  for (int k = 0; k < std::min<int>(names.nameSlotCount, 6); ++k)
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[k], 1,
                          values[k] / unit);
}

}  // namespace engine
