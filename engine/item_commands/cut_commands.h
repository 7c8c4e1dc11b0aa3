#pragma once
// Reshaping and rebridging cutting lines in place: CUT trims the lines that
// a cutting line or arc crosses back to it; REBRIdge gives the lines of a
// section the bridges of the workspace's automatic bridging again. The check
// of a workspace's automatic bridge settings serves the settings dialogue.
#include <cstdint>

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;
struct BridgeSettings;
struct Item;
struct Point2D;

// CUT: the item-number argument names the cutting line or arc; the selected
// LINE items of the current section that it crosses keep the part on one
// side of it (crossed once) or between the two hits (crossed twice). The
// side is chosen by the cutting item's direction: reversing it cuts away the
// other part. Other kinds and lines it does not touch stay as they are.
// Items of sub-sections are not cut yet.
void cutCommand(const CommandCall& call);
// REBRIdge: every LINE item selected in the target section (a writing
// target) gets the bridges of the automatic bridge rules; noted for undo.
void rebridgeCommand(const CommandCall& call);
// Whether the bridges the settings give fit the lengths they are given for:
// a length fits bridges whose total width is below length * 0.8 - 0.005.
bool bridgeSettingsValid(const BridgeSettings& settings);
bool bridgeSettingsValid(const EngineContext* workspace);

// Appends a cross to the list: two new LINE items of the line type, with the
// workspace's default pointage, from centre -+ s along x and along y.
void addCrossLines(const EngineContext* workspace, Point2D centre, float s, int16_t lineType, Item** list);

void addCutCommandHandlers(CommandHandlers& table);

}  // namespace engine
