/*
 * Copies the bend references that stand for folds, turns Beziers among the copies into arcs and
 * then joins the copies into chains added to the caller's list, leaving the references untouched.
 */
#include "fold/creases/reference_chains.h"

#include <cstdint>

#include "engine/base/item.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"

namespace fold {

namespace {

constexpr uint8_t kFoldingMarkers = 8;  // references below this stand for their bends' folds

// Lines and Beziers keep the marker in different classes. Other kinds give 0, which would pass the
// limit, so addReferenceChains has to sort them out by kind before it asks.
uint8_t markerOf(const engine::Item* item) {
  if (const engine::LineItem* line = engine::asLine(item)) return line->marker;
  if (item->kind == engine::ItemKind::Bezier) return static_cast<const engine::BezierItem*>(item)->marker;
  return 0;
}

}  // namespace

void addReferenceChains(const engine::Item* references, float limitAngle, float gap, engine::Chain** chains) {
  engine::Item* copies = nullptr;
  engine::Item** tail = &copies;
  for (const engine::Item* r = references; r; r = r->next) {
    if (r->kind != engine::ItemKind::Line && r->kind != engine::ItemKind::Bezier) continue;
    if (markerOf(r) >= kFoldingMarkers) continue;
    engine::Item* copy = engine::copyItem(r);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  }
  engine::approximateBeziers(nullptr, &copies);
  engine::appendChainList(
      engine::collectSectionChains(nullptr, copies, engine::kChainAnyNeighbour, limitAngle, gap), chains);
}

}  // namespace fold
