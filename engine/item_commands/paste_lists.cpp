#include "engine/item_commands/paste_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/item_list.h"
#include "engine/item_commands/list_copy.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

constexpr int kFirstNumber = 100;
constexpr int kLastNumber = 29900;

// Unlinks and frees the items the test picks (sections and ENDs are kept).
template <typename Drop>
void dropItems(Item** list, Drop drop) {
  Item** link = list;
  while (*link != nullptr) {
    Item* item = *link;
    if (item->kind != ItemKind::Section && item->kind != ItemKind::End && drop(item)) {
      *link = item->next;
      item->next = nullptr;
      freeItem(&item);
      continue;
    }
    link = &item->next;
  }
}

}  // namespace

void tidyPasteList(EngineContext* workspace, const EngineView* view, Item** list) {
  if (view != nullptr)
    dropItems(list, [&](const Item* item) { return !itemPassesFilter(workspace, &view->filter, item); });
  const int count = countTopLevelItems(*list);
  const int wanted = view != nullptr ? view->viewNumberStep : 100;
  EngineGlobals& g = engineGlobals();
  const platform::StatusWord kept = g.statusCode;
  int16_t step = chooseItemNumberStep(kFirstNumber, kLastNumber, count, wanted);
  g.statusCode = kept;
  if (step <= 0) step = 1;
  int number = kFirstNumber;
  int nesting = 0;
  int sections = 0;
  for (Item* item = *list; item != nullptr; item = item->next) {
    if (nesting == 0 && item->kind != ItemKind::End) {
      item->number = static_cast<int16_t>(std::min(number, int(kLastItemNumber)));
      number += step;
      if (SectionItem* section = asSection(item)) {
        char name[kSectionNameLength + 1];
        std::snprintf(name, sizeof name, "S%d", ++sections);
        section->name.fill(' ');
        std::memcpy(section->name.data(), name, std::strlen(name));
        if (section->typeCode <= 99) section->typeCode = 0;
      }
    }
    if (item->kind == ItemKind::Section) ++nesting;
    if (item->kind == ItemKind::End && nesting > 0) --nesting;
  }
}

void dropConstructionItems(Item** list) {
  dropItems(list, [](const Item* item) { return item->kind == ItemKind::Con; });
}

bool insertListsIntoSection(EngineContext* workspace, EngineView* view, ItemTreeNode* section,
                            std::vector<ItemListSelection>& lists, bool tidy, bool withoutConstruction) {
  SectionCursor inside;
  setSectionCursor(workspace, section, &inside);
  copySectionCursor(inside, &view->targetCursor);
  int16_t step = 0;
  if (lists.size() > 1) {
    step = chooseItemNumberStep(kFirstNumber, kLastNumber, static_cast<int>(lists.size()), view->viewNumberStep);
    if (!engineGlobals().statusCode.isBlank()) return false;
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    Item* list = lists[i].copies.release();
    if (tidy) tidyPasteList(workspace, view, &list);
    if (withoutConstruction) dropConstructionItems(&list);
    if (lists.size() > 1) wrapInSection('I', static_cast<int>(i + 1), static_cast<int16_t>((i + 1) * step), &list);
    insertItemList(inside, &list);
  }
  return true;
}

}  // namespace engine
