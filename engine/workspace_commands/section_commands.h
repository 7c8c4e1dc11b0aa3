#pragma once
// NEW, SECtion and OLD: the commands that move the view's current section,
// the place where new items go.
//
// NEW makes a section that follows the view's current section in its parent
// (at the root: at the view's next item number) and enters it; SECtion makes
// one inside the view's current section (with ITEMREF: a numbered section
// named by the prefix at the referenced place) and enters it; OLD enters an
// existing section named from the view's section or from the root. Entering
// a section restarts the view's numbering there and, unless CP is given,
// takes the pen position from the section's last item.
//
// Confirmation lines ("  Section :A created.", "  Top section entered.")
// go to the engine's text output only at the top level: NEW and SECtion when
// no program runs, OLD when the input comes from the terminal. A command that
// fails puts the view's cursor, next item number and adding flag back.
//
// Section names are one to ten upper-case letters or digits (the first
// character may be another printable one); a longer name answers "USNLNG",
// a name with other characters "UISNAM". An ITEMREF prefix has at most nine.
#include <cstdint>
#include <string_view>

#include "engine/dispatch/dispatcher.h"

namespace engine {

void newSectionCommand(const CommandCall& call);
void sectionCommand(const CommandCall& call);
void oldSectionCommand(const CommandCall& call);

// A new section of that (blank-padded) name at the view's next item number
// in the view's current section, with the class, stroke (paint code) and
// stroke width; the view enters it. "USNDEF" when the name exists there,
// "UILEXT" when the number is taken. The new section's number is noted for
// undo when NEW or SECtion runs. CP keeps the pen position.
[[nodiscard]] bool createSectionAtViewNext(std::string_view name, int16_t sectionClass, int16_t stroke,
                                           float strokeWidth);

// True when the workspace's NEWOLAY switch is on, the view is at the root,
// the root holds an empty section of that name and the name reads "O" and
// a number: NEW and SECtion then enter that layer section instead.
bool reuseEmptyLayerSection(std::string_view name);

// Adds NEW, SECtion and OLD to the command handlers.
void addSectionCommandHandlers(CommandHandlers& table);

}  // namespace engine
