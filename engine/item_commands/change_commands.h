#pragma once
// CHAnge changes attributes of the items a selection picks in a section:
// line types, subtypes and pointages, the bridges, bridge widths, tacks,
// sides and nicks of cutting lines, the type codes of Beziers and images;
// CHANGETEXt puts a new text in place of every text item that reads exactly
// the old one. Both report how many items they examined and changed.
//
// Not changed here yet: the text, dimension, arrow, construction, mask and
// file-window attributes that their drawing commands' change routines read
// (each such item is reported as one that could not be changed, with
// "UICSYS" kept for a program), section attributes and include files, and
// the text of dimensions.
#include <array>
#include <cstdint>

#include "engine/dispatch/dispatcher.h"

namespace engine {

struct LineItem;

// What a CHAnge asks, read from its options.
struct ChangeRequest {
  // Groups.
  bool bridges = false, bridgeWidth = false, tackType = false, bridgeSide = false, nickSide = false;
  bool lineType = false, subtype = false, pointage = false, corners = false, nickWidth = false;
  bool keep = false;
  bool otherKinds = false;  // an option only the other kinds' change routines read
  // Values.
  int16_t newLineType = 0, newSubtype = 0, newPointage = 0, tack = 0, side = 0, nick = 0;
  float width = 0.0f, nickWidthValue = 0.0f;
  bool defaultWidth = false;  // BWIDDEF without values
  int16_t layoutKind = 1;     // 0 none, 1 a count, 2 an inset, 3 positions, 4 corners; 252.. end bridges
  int16_t count = 0;
  float inset = 0.0f;
  std::array<float, 300> positions{};
  int16_t positionCount = 0;
  int tableMode = 0;  // 0 none, 1 the workspace's rules, 2 the given table, -1 one default bridge
  // Counters.
  int examined = 0, changed = 0, locked = 0;
};

void changeCommand(const CommandCall& call);
void changeTextCommand(const CommandCall& call);

// Reads the request from the command's options: "UIDMIS" for BRIINSET with
// 2 to 5 values or BNUMDEF with a count other than 0 or 10, "UIKCON" for
// corners with bridges or a bridge width.
[[nodiscard]] bool parseChangeRequest(ChangeRequest& request);
// Changes one line as the request asks; changed is set on any change.
void changeLineItem(EngineContext* workspace, LineItem& line, bool& changed, const ChangeRequest& request);

void addChangeCommandHandlers(CommandHandlers& table);

}  // namespace engine
