#pragma once
// The commands on the order and numbering of a section's items, which is the
// drawing order and the order machines cut in:
//   ITEm n [step] [INItial] [CP]   where the next new item is numbered
//   LASt [CP]                      the next number after the last item
//   REOrder a [b] ['sec'] ITEm n [step] | LAYOUT
//                                  renumbers a range (LAYOUT: renames the
//                                  sub-sections N1, N2 ... at 1.00, 2.00 ...)
//   REVerse a [b] ['sec']          turns a range round, lines reversed
//   SEQUENCE items FROm p          copies chained end to end into a "SEQ" group
//   SCRoll n                       lines of the engine's text window
//   WORk ['sec']                   sets and reports the working section
// and the section services they share: the position report and the
// renumbering of named sections.
#include <cstdint>
#include <array>

#include "engine/base/item.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;
struct EngineView;
struct ItemTreeNode;

void setItemNumberCommand(const CommandCall& call);
void reorderCommand(const CommandCall& call);
void reverseCommand(const CommandCall& call);
void sequenceCommand(const CommandCall& call);
void scrollCommand(const CommandCall& call);
void workCommand(const CommandCall& call);

// The running record of renumberSections: the last number given (hundredths),
// how many sections were named, and the name buffer whose first character is
// the prefix.
struct SectionRenumbering {
  int16_t number = 0;
  int16_t count = 0;
  std::array<char, 10> name{'N', '0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};
// Numbers the direct sub-sections of the section number + 100, + 200 ... in
// their order and names them the prefix and the running count ("N1", "N2"
// ...). The section's item entries keep their numbers; "UILEXT" and nothing
// changed when a new number is held by one of them.
void renumberSections(ItemTreeNode* section, SectionRenumbering* run);

// The view's current position and direction from the item before the number
// (the line or arc entry below it); unchanged when there is none.
void refreshCurrentPosition(EngineView* view, int16_t number);

// Every corner of the chain (closed when its first start meets its last end)
// filleted with radius r: the arc, a copy of the first item of the corner
// carrying the fillet, goes between the two trimmed items. Nothing for r
// below 0.005.
void filletItemChain(float radius, Item** list);

void addOrderCommandHandlers(CommandHandlers& table);

}  // namespace engine
