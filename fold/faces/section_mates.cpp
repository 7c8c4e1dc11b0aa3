/*
 * Gathers mate definitions from a design's section tree and turns them into a linked list of
 * mates. The search hands over one item at a time; for a mate section the position is noted, the
 * walk is moved past it, and its record and lines are read to build the mate. Owning pointers hold
 * the copied lines until the checks have passed, and only then do the lines go to the mate. A
 * section that fails a check adds nothing to the list, and the search goes on.
 */
#include "fold/faces/section_mates.h"

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/walks/item_walk.h"
#include "fold/creases/fold_parts.h"
#include "fold/model/hardware_record.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/placement/mate_geometry.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr const char* kMateClasses = "0..2,6..17,22,23,907,1000";
constexpr const char* kMateLineTypes = "84,211";
constexpr int16_t kMateSectionClass = 907;
constexpr int16_t kMateLinesEntry = 100;
constexpr int16_t kFirstEdgeKind = 4;
// The same value as kMateLinesEntry, but compared with the mate's kind and not with an entry
// number.
constexpr int16_t kOwnLabelKind = 100;
constexpr float kMateChordStep = 0.5f;

// The mate lines of the section's entry 1.00, copied and carried by the
// placement; null when the entry holds none.
engine::ItemListPtr mateLines(ItemTreeNode* section, const engine::Transform2D& placement) {
  ItemTreeNode* entry = engine::findSectionNode(section, kMateLinesEntry);
  if (!entry) return nullptr;
  engine::ItemListPtr lines;
  Item** tail = lines.head();
  // Only copies are transformed, so the section's own lines stay where they are. The tail pointer
  // keeps them in walk order. An entry without path items leaves the list empty, which the caller
  // treats like a missing entry.
  engine::forEachItemBelow(entry, [&](Item* item) {
    if (!engine::isPathItem(item)) return;
    Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  });
  engine::transformItemList(placement, lines.get());
  return lines;
}

// The path of the section holding the mate section: the mate section's own
// path without its last name.
std::string holderPath(const engine::SectionCursor& at) {
  std::string path;
  engine::cursorPathText(at, &path);
  // A path "a:b:c" gives "a:b"; a path without a colon has no holder to name and gives an empty
  // string.
  const size_t colon = path.rfind(':');
  return colon == std::string::npos ? std::string() : path.substr(0, colon);
}

char* ownText(const std::string& text) {
  // An empty text is stored as null, so a mate's text field holds either null or a copy with
  // content.
  return text.empty() ? nullptr : copyText(text.c_str());
}

// The mate of one mate section, or null when it is left out.
Mate* mateOfSection(engine::EngineContext* workspace, const engine::SectionCursor& at, int16_t number,
                    const engine::Transform2D& placement) {
  HardwareRecord record;
  // The grounds for leaving the section out are all tested before newMate, so an early return
  // leaves no half-made mate behind, and the owning pointers free the copied lines.
  if (!readHardwareRecord(at.section, &record)) return nullptr;
  if (!record.fileName.empty() && workspace->partCount <= 0) return nullptr;
  engine::ItemListPtr lines = mateLines(at.section, placement);
  // Open mate lines are closed by a band as wide as the mate.
  engine::ItemListPtr outline = lines ? mateOutline(workspace, record.lineValue, lines.get()) : nullptr;
  if (!outline) return nullptr;
  Point2D anchor;
  if (!mateInteriorPoint(lines.get(), outline.get(), &anchor)) return nullptr;
  Point2D edgePoint = anchor, tangent, normal;
  // Kinds below 4 skip the call and keep the anchor as their edge point. When the call fails, the
  // three values are set back, so nothing it may have written reaches the mate.
  if (record.nameNumber >= kFirstEdgeKind &&
      !mateEdgeFrame(record.nameNumber, lines.get(), &edgePoint, &tangent, &normal)) {
    edgePoint = anchor;
    tangent = normal = Point2D{};
  }

  Mate* mate = newMate();
  mate->kind = record.nameNumber;
  mate->sideFlag = record.sideNumber;
  mate->width = record.lineValue;
  mate->itemFlags = static_cast<int16_t>(record.widthNumber);
  mate->itemValue = record.outlineNumber;
  setMateName(mate, record.name.c_str());
  mate->anchor = anchor;
  mate->anchor1 = edgePoint;
  mate->anchor2 = edgePoint;
  mate->secondDirection = tangent;
  mate->anchor3 = normal;
  // Arcs are split only now, after the outline, the interior point and the edge frame have been
  // worked out from the unsplit lines. The head is passed by address, so the mate takes the
  // pointer as tessellateArcs leaves it.
  Item* items = lines.release();
  tessellateArcs(&items, kMateChordStep);
  mate->items = items;
  Item* closed = outline.release();
  tessellateArcs(&closed, kMateChordStep);
  mate->closedChain = closed;
  mate->hardwareFile = ownText(record.fileName);
  mate->hardwarePart = ownText(record.secondText);
  // For other kinds the proxy and label texts are not passed on, even if the record has them.
  if (record.nameNumber == kOwnLabelKind) {
    mate->hardwareProxy = ownText(record.proxyName);
    mate->hardwareText = ownText(record.labelText);
  }
  mate->paramText = ownText(record.paramText);
  mate->mateNumber = record.paramNumber;
  auto* reference = engine::newItemOf<engine::TextItem>();
  engine::packStdString(creaseIdentity(holderPath(at), number), &reference->text);
  mate->targetItems = reference;
  return mate;
}

}  // namespace

Mate* findSectionMates(engine::EngineContext* designWorkspace, const engine::Transform2D& designTransform) {
  if (!designWorkspace || !designWorkspace->root) return nullptr;
  Mate* first = nullptr;
  Mate** tail = &first;
  engine::ItemFilter filter;
  engine::initRangeFilter(kMateClasses, kMateLineTypes, &filter);
  {
    engine::SectionCursor start;
    engine::setSectionCursor(designWorkspace, designWorkspace->root, &start);
    engine::SectionClassSearch search;
    engine::startClassSearch(start, &filter, nullptr, kMateSectionClass, &search);
    while (search.scan) {
      Item* item = nullptr;
      engine::nextScanItem(&search.scan, &item);
      if (!item) break;
      // The scanned item belongs to this pass: it is detached from any successor and freed when
      // the pass ends, also on continue.
      engine::ItemListPtr walked(item);
      item->next = nullptr;
      // The scan pointer was handed over by address and may have been cleared, so it is tested
      // again before its walk is used.
      engine::ItemWalk* walk = search.scan ? search.scan->walk : nullptr;
      const engine::SectionItem* section = engine::asSection(item);
      if (!section || section->typeCode != kMateSectionClass || !walk || walk->top <= 1) continue;
      // Cursor, section and number are taken before walkSkipCurrent moves the walk on; read
      // afterwards, the walk would no longer stand at this mate section.
      engine::SectionCursor at = walk->cursor;
      at.section = engine::walkCurrentSection(walk);
      const int16_t number = section->number;
      engine::walkSkipCurrent(walk);
      if (!at.section) continue;
      if (Mate* mate = mateOfSection(designWorkspace, at, number, designTransform)) {
        *tail = mate;
        tail = &mate->nextInDesign;
      }
    }
  }
  // The search was started with a pointer to this filter, so the block above ends the search
  // before the filter is reset.
  engine::resetItemFilter(&filter);
  return first;
}

}  // namespace fold
