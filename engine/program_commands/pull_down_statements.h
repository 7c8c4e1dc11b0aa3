#pragma once
// The statements that build the pull-down menus of programs, their fast keys
// and the key maps:
// - PULldown and MPULLDOWN define and switch the pull-down slots of the text
//   screen (named commands with an EXEcute text, a GOSUB text and a
//   selection condition, on or off per form level); MPULLDOWN also
//   registers its slot's name as a named menu;
// - PDBUTTON, PDSUBMENU and PDCASCADE add items to the current menu of the
//   pull-down registry (engine/session/pull_down_menus.h), PDDIVIDER marks
//   the last one, PDBEGIN enters its sub-menu, ENDPULL completes the menu,
//   PDUPDATE rebuilds or refreshes a named menu and FASTKEY gives a named
//   menu a key;
// - MAP loads a key-map file into one of the eight key-map lists.
// Selection conditions are compiled once when the statement runs and kept
// as code. The menus are shown by the front end, not here.
#include <string_view>

#include "engine/dispatch/dispatcher.h"
#include "engine/session/text_screen.h"

namespace engine {

void pulldownCommand(const CommandCall& call);  // PULldown and MPULLDOWN
void pdItemCommand(const CommandCall& call);    // PDBUTTON, PDCASCADE, PDSUBMENU
void pdDividerCommand(const CommandCall& call);
void pdBeginCommand(const CommandCall& call);
void endPullCommand(const CommandCall& call);
void pdUpdateCommand(const CommandCall& call);
void fastKeyCommand(const CommandCall& call);
void mapCommand(const CommandCall& call);

// The key-map list of MAP n (0..7): the units digit picks a pair (0, 1, 2,
// or 3 and above), n below 10 its second list, else its first.
int keyMapListIndex(int n);
// Whether a key-map line (its first 60 characters) is a valid chain of
// length-prefixed fields: a length character 33..127 followed by that many
// less 32 characters, ended by a blank in a length position or position 60.
bool keyMapLineValid(std::string_view line);

void addPullDownCommandHandlers(CommandHandlers& table);

}  // namespace engine
