#pragma once
// The menus of the engine's text window: the menu tables of the command
// language (the pull-down registry, engine/session/pull_down_menus.h; menu 0
// is the menu bar) turned into system menus, a chosen menu command mapped
// back to its entry, the exit entry enabled or greyed, and the bar replaced
// by an empty one when the window is cleared.
//
// Entry i (from 0) of menu k has the command number 1000 + 100 k + i. The
// menu bar shows entry 0 first and then the others from the last one back.
// Kinds 1 and 6 are commands, 2 a command shown with "...", 3 and 4 open a
// submenu, 5 an empty disabled gap. A command whose text starts with "#" or
// "*" is a mark entry, marked when its second character is "1". Texts are
// cut at 50 characters.
#include <cstdint>
#include <string_view>

#include "engine/session/pull_down_menus.h"
#include "frontend/engine_window_layer.h"

namespace engine {

inline constexpr uint32_t kFirstMenuCommand = 1000;
inline constexpr size_t kMenuTextLimit = 50;
// Input events of a chosen menu entry.
inline constexpr int32_t kMenuChoiceEvent = 1002;

SystemMenuHandle buildMenu(const EngineWindowLayer& layer, const PullDownRegistry& menus, int k);
void installMenuBar(EngineWindowLayer& layer, const PullDownRegistry& menus);
void clearMenuBar(EngineWindowLayer& layer);
void setMenuEntryState(EngineWindowLayer& layer, PullDownRegistry& menus, std::string_view text, SystemMenu* menu,
                       int32_t enabled);
// exitWord: the interpreter's exit word (cut at 10 characters, trailing
// blanks dropped here).
void enableExitEntry(EngineWindowLayer& layer, PullDownRegistry& menus, std::string_view exitWord, int32_t enabled);
// The entry a menu command names becomes the chosen one (event 1002, exit
// set when its text is the exit word); event 0 for a number naming none.
void menuCommandToEntry(PullDownRegistry& menus, pal::WPARAM wParam, std::string_view exitWord, int32_t& event,
                        int32_t& exit);
void setPromptColumn(EngineWindowLayer& layer, int32_t column);

}  // namespace engine
