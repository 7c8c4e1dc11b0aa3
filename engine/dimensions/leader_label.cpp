// Leader labels built into their section, piece by piece.
#include "engine/dimensions/leader_label.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr int16_t kFrameLineType = 20;
constexpr int16_t kFillLineType = 14;
constexpr int16_t kColourClassBase = 1000;

Point2D along(Point2D p, Point2D d, float length) { return Point2D{p.x + d.x * length, p.y + d.y * length}; }

LineItem* straightLine(Point2D a, Point2D b, int16_t lineType, int16_t number) {
  auto* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->number = number;
  line->geometry = straightSegment(a, b);
  return line;
}

// A sub-section of the label holding the items, numbered and classed; its
// margin mode and margin only when the mode is not zero.
bool addSubsection(EngineContext* workspace, ItemTreeNode* label, const char* name, int16_t number,
                   int16_t sectionClass, int16_t marginMode, float margin, Item*& items) {
  ItemTreeNode* node = defineSection(newNamedSectionNode(""), name, number, label);
  node->record->sectionClass = sectionClass;
  node->record->marginMode = marginMode;
  node->record->margin = margin;
  while (items) {
    Item* item = items;
    items = item->next;
    item->next = nullptr;
    insertItemInSection(workspace, item, node, nullptr);
    if (!engineStatus().statusCode.isBlank()) return false;
  }
  return true;
}

}  // namespace

Item* makeBoxItems(Point2D centre, float width, float height, float angle, int16_t lineType) {
  const Point2D d{std::cos(angle), std::sin(angle)};
  const Point2D n{-d.y, d.x};
  const Point2D k0 = along(along(centre, n, -height / 2), d, -width / 2);
  const Point2D k1 = along(k0, d, width);
  const Point2D k2 = along(k1, n, height);
  const Point2D k3 = along(k2, d, -width);
  Item* list = nullptr;
  appendItem(&list, straightLine(k0, k1, lineType, 100));
  appendItem(&list, straightLine(k1, k2, lineType, 200));
  appendItem(&list, straightLine(k2, k3, lineType, 300));
  appendItem(&list, straightLine(k3, k0, lineType, 400));
  return list;
}

bool buildLeaderLabel(EngineContext* workspace, ItemTreeNode* label, TextItem* text, Point2D position, Point2D tip,
                      int16_t anchor, const LeaderLabelSettings& settings) {
  text->justification = anchor;
  text->placement.position = position;
  BoundingBox box;
  itemBox(text, &box);
  const Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  const float w = text->placement.width;
  const float h = text->placement.height;
  const float a = text->placement.angle;
  const Point2D d{std::cos(a), std::sin(a)};

  Item* frame = settings.border == 1 ? makeBoxItems(centre, w, h, a, kFrameLineType) : nullptr;
  Item* fill = settings.fill ? makeBoxItems(centre, w, h, a, kFillLineType) : nullptr;
  Item* extension = nullptr;
  Point2D start = position;
  const float x = settings.extensionLength;
  if (settings.longFlag == 1 && x > 0.0f) {
    switch (anchor) {
      case 5: start = along(position, d, x); break;
      case 3: start = along(position, d, -x); break;
      case 1: start = Point2D{position.x - x * d.x, position.y + x * d.y}; break;
      case 7: start = Point2D{position.x + x * d.x, position.y - x * d.y}; break;
      default: break;
    }
    extension = straightLine(position, start, kFrameLineType, 100);
  }
  auto* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = kFrameLineType;
  arrow->number = 100;
  arrow->start = start;
  arrow->end = tip;
  arrow->size = textWidthFactor(text->placement.size, settings.headSizeCode);
  arrow->width = settings.shaftWidth > 0.0f ? settings.shaftWidth : 0.0f;
  arrow->head = settings.headType >= 0 ? settings.headType : int16_t(0);
  Item* arrowList = arrow;
  Item* textList = text;
  text->number = 100;

  const auto classOf = [](int16_t colour) { return static_cast<int16_t>(colour + kColourClassBase); };
  const float shaft = settings.shaftWidth > 0.0f ? settings.shaftWidth : 0.0f;
  int16_t number = 100;
  bool ok = engineStatus().statusCode.isBlank();
  if (ok && fill) {
    ok = addSubsection(workspace, label, "FILL", number, classOf(settings.fillColour), 10, 0.0f, fill);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok && frame) {
    ok = addSubsection(workspace, label, "R", number, classOf(settings.colour), shaft > 0.0f ? 7 : 0, shaft, frame);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok && extension) {
    ok = addSubsection(workspace, label, "L", number, classOf(settings.colour), shaft > 0.0f ? 4 : 0, shaft,
                       extension);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok) {
    ok = addSubsection(workspace, label, "A", number, classOf(settings.colour), 0, 0.0f, arrowList);
    number = static_cast<int16_t>(number + 100);
  }
  if (ok) ok = addSubsection(workspace, label, "T", number, classOf(settings.colour), 0, 0.0f, textList);
  // What was not placed is freed: on a status the build stops where it is.
  freeItemList(&fill);
  freeItemList(&frame);
  freeItemList(&extension);
  freeItemList(&arrowList);
  freeItemList(&textList);
  return ok;
}

LabelArrowSettings workspaceLabelArrow(const EngineContext* workspace) {
  LabelArrowSettings arrow;
  if (!workspace) return arrow;
  const PdefLineLabel& label = workspace->drawingDefaults.lineLabel;
  arrow.headSizeCode = static_cast<int16_t>(label.arrowSize);
  arrow.shaftWidth = label.arrowThickness;
  arrow.headType = static_cast<int16_t>(label.arrowType);
  return arrow;
}

bool buildLabel(EngineContext* workspace, ItemTreeNode* label, TextItem* text, Point2D position, Point2D anchorPoint,
                int frameFlags, float offset, int16_t justification, const LabelArrowSettings& arrow,
                int16_t styleCode) {
  LeaderLabelSettings settings;
  const bool framed = (frameFlags & 1) != 0;
  settings.border = framed ? 1 : 0;
  settings.longFlag = framed ? 1 : 0;
  settings.extensionLength = framed ? offset : 0.0f;
  settings.headSizeCode = arrow.headSizeCode;
  settings.shaftWidth = arrow.shaftWidth;
  settings.headType = styleCode != 0 ? styleCode : arrow.headType;
  return buildLeaderLabel(workspace, label, text, position, anchorPoint, justification, settings);
}

}  // namespace engine
