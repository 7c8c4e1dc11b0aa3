/*
 * Sums up a command's selection from two sources, the item filter already built for the command
 * and the leading references in its text, and puts the status code back as it found it.
 */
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
SelectionDescription describeItemSelection(EngineGlobals& g) {
  SelectionDescription d;
  const ItemFilter& f = commandItemFilter();
  const uint8_t flags[] = {f.straightLines, f.arcs,  f.beziers, f.construction, f.texts,
                           f.dimensions,    f.arrows, f.fills,  f.strokes,      f.images,
                           f.masks,         f.graphics, f.fileWindows};
  // One kind switched off is enough to restrict the selection.
  for (uint8_t flag : flags)
    if (!flag) d.restricted = true;
  if (f.windows) d.restricted = true;
  for (const RangeNode* c = f.categories; c; c = c->nextCategory) {
    if (c->category != kCatItems) {
      d.restricted = true;
      continue;
    }
    // Categories are chained by nextCategory and their ranges by nextRange, so two item ranges in
    // the filter and one leading reference give 3.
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
