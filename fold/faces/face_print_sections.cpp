#include "fold/faces/face_print_sections.h"

#include <string>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_items.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/solver/fold_check.h"

namespace fold {

namespace {

constexpr int16_t kFirstGraphicNumber = 100;
constexpr int16_t kBackgroundNumber = 90;
constexpr int16_t kClipLineType = 14;
constexpr int16_t kKeptLineType = 99;

}  // namespace

int16_t fileFaceGraphicSection(engine::ItemTreeNode* section, int16_t sectionClass, int16_t subClass, int side,
                               Face* face) {
  engine::ItemTreeNode** target = side == kBackPrintSide ? &face->backPrintSection : &face->printSection;
  int n = kFirstGraphicNumber;
  if (*target) n = engine::lastItemNumber(*target) + 1;
  std::string name = "BG";
  int16_t number = kBackgroundNumber;
  if (side != kNoPrintSide) {
    foldCheck(n > kLastFaceGraphicNumber, "facegrf1");
    name = "F" + std::to_string(n - 99);
    number = int16_t(n);
  }
  if (!*target) *target = engine::newItemNode();
  if (!section) return number;
  engine::ItemTreeNode* defined = engine::defineSection(section, name.c_str(), number, *target);
  engine::ItemTreeNode* node = defined ? defined : section;
  if (node->record) {
    node->record->sectionClass = sectionClass;
    node->record->marginMode = subClass;
  }
  return number;
}

void addClipEdge(engine::Point2D p, engine::Point2D q, engine::Item** outline) {
  engine::appendLineItem(kClipLineType, p, q, outline);
  for (engine::Item* item = *outline; item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    if (item->typeCode != kKeptLineType) item->typeCode = kClipLineType;
  }
}

}  // namespace fold
