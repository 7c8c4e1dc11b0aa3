#include "engine/item_commands/command_selection.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/expressions/option_values.h"
#include "engine/filters/filter_options.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// A leading number as an item number: 0 stays 0 (below every item), 1e10
// and above is an open end (30001).
bool toItemNumber(EngineGlobals& g, int entry, int16_t& out) {
  return getItemNumberOrZero(g, entry, out);
}

}  // namespace

bool leadingReferences(EngineGlobals& g, std::vector<LeadingReference>& out) {
  out.clear();
  if (!optionPresent(g, option::kLeadingArgument)) return true;
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  const int pairs = slot.numberCount / 2;
  int extraTexts = slot.textCount - pairs;  // ranges carry one text more
  int text = slot.firstText;
  for (int i = 0; i < pairs; ++i) {
    LeadingReference ref;
    ref.pathText = text;
    const int entry = slot.firstNumber + 2 * i;
    if (!toItemNumber(g, entry, ref.first) || !toItemNumber(g, entry + 1, ref.last)) return false;
    ++text;
    const bool range = ref.first != ref.last && ref.last != kNoItemNumber;
    if (range && extraTexts > 0) {
      ++text;
      --extraTexts;
    }
    out.push_back(ref);
  }
  return true;
}

bool leadingItemList(EngineGlobals& g, const SectionCursor& base, ItemListEntry** out) {
  *out = nullptr;
  std::vector<LeadingReference> refs;
  if (!leadingReferences(g, refs)) return false;
  for (const LeadingReference& ref : refs) {
    SectionCursor cursor;
    const std::string path(textAt(g, ref.pathText));
    if (path.empty()) {
      copySectionCursor(base, &cursor);
    } else {
      resolveSectionPath(path.data(), static_cast<int>(path.size()), base, &cursor);
      if (!g.statusCode.isBlank()) {
        releaseItemList(out);
        return false;
      }
    }
    ItemListEntry* entry = *out;
    while (entry && !sameSectionCursor(entry->cursor, cursor)) entry = entry->next;
    NumberRange* range = newNumberRange();
    range->first = ref.first;
    range->last = ref.last;
    if (!entry) {
      entry = newItemListEntry();
      copySectionCursor(cursor, &entry->cursor);
      appendItemListEntry(entry, out);
    }
    NumberRange** tail = &entry->ranges;
    while (*tail) tail = &(*tail)->next;
    *tail = range;
  }
  return true;
}

SelectionDescription describeItemSelection(EngineGlobals& g) {
  SelectionDescription d;
  const ItemFilter& f = commandItemFilter();
  const uint8_t flags[] = {f.straightLines, f.arcs,  f.beziers, f.construction, f.texts,
                           f.dimensions,    f.arrows, f.fills,  f.strokes,      f.images,
                           f.masks,         f.graphics, f.fileWindows};
  for (uint8_t flag : flags)
    if (!flag) d.restricted = true;
  if (f.windows) d.restricted = true;
  for (const RangeNode* c = f.categories; c; c = c->nextCategory) {
    if (c->category != kCatItems) {
      d.restricted = true;
      continue;
    }
    for (const RangeNode* r = c; r; r = r->nextRange) ++d.references;
  }
  // A bad number is reported by the reader of the list, not here.
  const platform::StatusWord before = g.statusCode;
  std::vector<LeadingReference> refs;
  if (leadingReferences(g, refs)) d.references += static_cast<int>(refs.size());
  g.statusCode = before;
  return d;
}

}  // namespace engine
