#pragma once
// The standard sections of a manufacturing workspace.
//
// A manufacturing workspace keeps its sheet, its design layer and each kind
// of tooling in sections of fixed names under the root: "SHEET" 1.00, "L1"
// 2.00, "DIE" 3.00, "STRIP" 4.00, "FSTRIP" 5.00, "MSTRIP" 6.00, "GUILL"
// 7.00, "VARNISH" 8.00, "FINGERS" 9.00, "RUBBER" 10.00, "RLAYOUT" 11.00,
// "RCOVER" 12.00, "BLANK" 13.00, "USER1" .. "USER3" 14.00 .. 16.00,
// "RULEPATH" 17.00, then "BLKFRAME", "BLKLTOOL", "BLKUTOOL", "BLKPUSHER",
// "COUNTER" and "STATNUM" wherever they fall. Sections of a fixed number are
// moved back to it with their contents; others only have to exist, and a
// missing one is appended one whole number after the last entry below
// 290.00. The sections inside them follow the same two rules (the die set
// "RHOLE", "GEOM", "FIXED", "BAL", "HAN", "NAM" inside every die section).
//
// Making room for a fixed number: when the number is taken, every entry from
// it up to the last one below 290.00 moves up, one whole number apart in
// their old order (3.00, 3.50, 7.00 become 4.00, 5.00, 6.00); entries from
// 290.00 on stay.
//
// The layout counters are made sure too: "TYPES.NTYPE" 0, "LAY.CSHT" 1,
// "LAY.N1UPS" 0, "LAY.BLEEDL" 0, "LAY.NSHTS" 1, each only when undefined.
#include <cstdint>

#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The class a newly made "MSTRIP" "GEOM" section gets.
inline constexpr int16_t kStripGeometryClass = 800;

// Makes node the section `name` numbered `number` in parent, first moving
// the entries from that number on up when it is taken.
void insertSectionAt(ItemTreeNode* parent, ItemTreeNode* node, const char* name, int16_t number);

// The section `name` directly in parent; a new empty one appended when
// missing.
ItemTreeNode* ensureSubSection(EngineContext* workspace, ItemTreeNode* parent, const char* name);

// The die set inside a die section.
void ensureDieSections(EngineContext* workspace, ItemTreeNode* die);

// Every standard section and counter; nothing for a null workspace or one
// without a root section. Running it again changes nothing. The counters'
// variables report into the status word given.
void ensureManufacturingSections(EngineContext* workspace, platform::StatusWord& status);

// The section `name` in parent, emptied when it exists, else a new one
// numbered one whole number after the parent's last entry.
ItemTreeNode* resetNamedSection(EngineContext* workspace, ItemTreeNode* parent, const char* name);

struct Item;

// Files loose strip lines as chain sections: "STRIP" under the root with
// "GEOM" and "U1" in it (each appended one whole number after its parent's
// last entry when missing, nothing moved); lines of line type 1 become type
// 93; each chain of the items becomes a section "AS<k>" of "U1" numbered
// 0.10 after the one before (the first 0.10 after "U1"'s last entry, k its
// number in tenths), of class 1000 when it holds more than one item. The
// list is consumed: its items go into the sections.
void fileStripChains(EngineContext* workspace, Item* items);

}  // namespace engine
