#include "fold/hardware/hardware_handback.h"

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/list_building.h"
#include "engine/layers/part_handles.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_mates.h"
#include "fold/hardware/logged_commands.h"

namespace fold {

namespace {

constexpr int16_t kGripRectangleType = 211;
constexpr float kDegreesPerRadian = 1.0f / 0.01745329f;

// The copy mask of the HWMATE group of paste entry n set to the stored mask.
void setEntryMask(engine::EngineContext* workspace, int n, const std::string& mask) {
  engine::ItemTreeNode* mate = engine::findSectionNode(engine::getPasteEntry(workspace, int16_t(n)), 100);
  engine::Item* item = engine::findItem(engine::findSectionNode(mate, 600), 200);
  if (item && item->kind == engine::ItemKind::Text)
    engine::replaceStringStd(&static_cast<engine::TextItem*>(item)->text, storedCopyMask(mask));
}

}  // namespace

bool pasteHardwareFit(engine::EngineContext* workspace, engine::EngineView* view, int part,
                      const HardwareFitNames& names, const engine::Transform2D& fitTransform, bool mirrored,
                      const std::string& mask) {
  if (!workspace || !view) return false;
  for (const std::string* text : {&names.label, &names.fileName, &names.description, &names.proxy})
    if (!isLoggableText(*text)) return false;
  const int layer = getMateLayer(workspace, view, part, kMateLayerClass, false);
  if (layer < 1) return false;
  engine::ItemListPtr rectangle = engine::boxToItemList(names.gripBox, kGripRectangleType);
  for (engine::Item* item = rectangle.get(); item; item = item->next)
    engine::transformSegment(fitTransform, static_cast<engine::LineItem*>(item)->geometry);
  engine::Transform2D turn = engine::identityTransform();
  float angle = 0.0f;
  const int entry = findOrAddHardwareMate(workspace, names.label, names.description, names.proxy, names.fileName,
                                          names.gripOffset, mirrored ? 1 : 0, rectangle.release(), &turn, &angle);
  std::string reference;
  if (!engine::formatItemReference(workspace, view, layer, part, false, &reference)) return false;
  LoggedCommand paste;
  paste.syntax("PASTEH")
      .number(entry)
      .syntax("BY")
      .syntax(engine::formatCommandLength(workspace, turn.ox, false))
      .syntax(engine::formatCommandLength(workspace, turn.oy, false))
      .syntax("ROTATE")
      .number(double(angle * kDegreesPerRadian), "%7.5f")
      .syntax("ITEMREF")
      .reference(reference);
  // The group goes in with this fit's mask: an entry is shared by the fits
  // of one hardware and side, and this edition's CHANGE does not rewrite
  // the texts of items, so the mask is set in the paste entry first.
  if (!isLoggableText(mask)) return false;
  setEntryMask(workspace, entry, mask);
  return runLoggedCommand(workspace, view, paste);
}

}  // namespace fold
