#pragma once
// Hardware mate sections: how a hardware fit is recorded in a design's own
// 2D workspace. A section "HWMATE" (class 907) holds, by item number:
//   1.00 "L65"      copies of the outline lines of the hole the hardware fills
//   2.00 "WFFFF"    empty
//   3.00 "NAME100"  the first HWFNAME text of the hardware design
//   4.00 "SIDE1" or "SIDE2", empty: the board side the hardware sits on
//   5.00 "TEXTA"    the third HWFNAME text
//   6.00 "HWFNAME"  the second HWFNAME text (the key that recognises a
//                   mate), the copy mask and a grip offset line
//   7.00 "HWPROXY"  the proxy design's name (empty without one)
// The section is built in the workspace's paste buffer and then pasted into
// the design by logged commands.
//
// The copy mask has one character per copy of the design in the 3D scene,
// '1' for the copies that carry the fit; every other character reads '0';
// a mask of fewer than two characters or all '1' is stored empty (every
// copy); at most 131 characters.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

inline constexpr int16_t kHardwareMateClass = 907;
inline constexpr size_t kMostMaskCharacters = 131;

// The mask as it is stored.
std::string storedCopyMask(std::string_view mask);

// Builds the HWMATE section numbered `number` into `parent` from the chain
// of mate lines (taken over; at least three lines) and returns it; null,
// with the chain freed, for a chain of fewer than three lines or no parent.
// name1 goes to "NAME100", name2 (the key) and the mask to "HWFNAME",
// name3 to "TEXTA"; side 0 gives "SIDE1", 1 "SIDE2".
engine::ItemTreeNode* makeHardwareMateSec1(engine::EngineContext* workspace, engine::ItemTreeNode* parent,
                                           int16_t number, const std::string& name1, const std::string& name3,
                                           const std::string& proxy, const std::string& name2,
                                           engine::Point2D gripOffset, int side, engine::Item* mateLines,
                                           std::string_view mask);

// The paste-buffer entry holding a HWMATE section for this hardware (name2,
// case-insensitive) and side: an existing one is reused, with *transform
// and *angle the turn and move that carry its first mate line onto the new
// chain's (the chain is then freed); else a new entry one above the buffer's
// top gets a new section with an empty mask. Returns the entry number.
int findOrAddHardwareMate(engine::EngineContext* workspace, const std::string& name1, const std::string& name3,
                          const std::string& proxy, const std::string& name2, engine::Point2D gripOffset, int side,
                          engine::Item* mateLines, engine::Transform2D* transform, float* angle);

// Splits an item reference "(" [":"] path "," n.nn ")": *path without the
// parenthesis and the colon, *position the index after the last comma;
// returns the integer part of n.nn + 0.01, or -1 when the text is no
// reference.
int parseItemReference(std::string_view text, size_t* position, std::string* path);

// One pasted HWMATE group met by forEachHardwareMate: its section, the
// hardware's file name (the first HWFNAME text), its copy mask, the
// hardware name (the NAME100 text), the canvas part it lies in (0 outside
// every part) and its layer.
struct HardwareMateVisit {
  engine::ItemTreeNode* section = nullptr;
  std::string fileName;
  std::string mask;
  std::string name;
  int part = 0;
  int layer = 0;
};
// Visits the HWMATE groups (class 907, with a file name) of the workspace,
// of the part when part is above 0, skipping those on a layer locked for
// their part unless includeLocked, in section order.
void forEachHardwareMate(engine::EngineContext* workspace, int part, bool includeLocked,
                         const std::function<void(const HardwareMateVisit&)>& visit);
// Whether layer `layer` is locked for the part (the workspace's own locks
// for part 0 or less).
bool isMateLayerLocked(engine::EngineContext* workspace, int layer, int part);

// For a reference "(path,n)" to a pasted group holding a HWMATE section:
// *text = "MIDPT(<path of its L65 section>,3)" (the midpoint of the third
// mate line) and *point the start of the first mate line. False, with an
// empty text and the point untouched, when a level is missing.
bool mateGroupMidpoint(engine::EngineContext* workspace, std::string_view reference, std::string* text,
                       engine::Point2D* point);

// The section's first item when it is a text: its text; "" otherwise.
std::string firstSectionText(engine::ItemTreeNode* section);

}  // namespace fold
