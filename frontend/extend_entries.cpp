#include "frontend/extend_entries.h"

#include "engine/base/item.h"
#include "engine/context/hint_record.h"
#include "engine/context/view.h"
#include "frontend/entry_forms.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_cursor.h"

namespace engine {

bool engineRecordPickedItem(EngineContext* workspace, EngineView* view, HintRecord* hint, const Item* item,
                            const SectionCursor& section) {
  if (!view || !item) return false;
  EntryFrame frame(kContext, workspace, view);
  PickedItemRecord record;
  record.item.reset(copyItem(item));
  if (!record.item) return false;
  record.item->next = nullptr;
  record.number = item->number;
  record.section = section;
  if (section.section) cursorPathText(section, &record.sectionPath);
  view->extendedItems.push_back(std::move(record));
  if (hint) {
    Item* shown = copyItem(item);
    if (shown) {
      shown->next = nullptr;
      appendItem(&hint->items, shown);
    }
  }
  return true;
}

}  // namespace engine
