#pragma once
// Loose geometry gathered into canvas parts: the units of the layers (the
// "U<k>" groups and the loose named sections directly in a layer) are
// collected into a tree "R" with one sub-section "L<i>" per layer, and the
// units of such a tree are placed into a part's groups "U<k>", layer by
// layer. The regroup of MOVEPART runs both; the end of a design rebuild
// marks the parts it flagged as deleted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// A unit taken: its layer, its unit number ("U<k>": k; 0 for a loose
// section), its item number in the layer and the item number of the element
// inside it (0 for a loose section).
struct UnitRecord {
  int16_t layer = 0;
  int16_t unit = 0;
  int16_t unitNumber = 0;
  int16_t elementNumber = 0;
  bool operator==(const UnitRecord&) const = default;
};
inline constexpr size_t kMaxUnitRecords = 300;

// Moves every unit of the container's "L<i>" sub-sections into part n's
// current group "U<k>" of layer i (a copy named as the unit, made unique in
// the group, numbered 0.10 above the group's last entry). With findPart a
// unit whose lines meet a part's lines goes to that part (and so do the later
// ones). With prepareUndo the item-reference lists of the current undo
// group's commands are cleared once the first unit is placed.
void placeUnitsInPart(EngineContext* workspace, ItemTreeNode* container, int part, bool findPart,
                      bool prepareUndo, int documentPlot);

// Gathers the units of the layers (classFilter 1: class-11 layers only, 2:
// class-13 only, else all; part > 0: the units above 500 of that part's
// sections) into the roots: layers of class 13 into *secondRoot, the others
// into *firstRoot (each made on first use); a unit whose root is not given is
// only recorded in taken. Units in alreadyTaken are left alone; at most 300
// are taken. The name of the first class-13 layer whose units were taken
// ("O<n>N$") is returned.
std::string collectLayerUnits(EngineContext* workspace, EngineView* view, const std::vector<UnitRecord>* alreadyTaken,
                              std::vector<UnitRecord>& taken, ItemTreeNode** firstRoot, ItemTreeNode** secondRoot,
                              bool noteAdded, int classFilter, int part);

// The regroup of MOVEPART: the loose units of the layers go into the first
// part from firstPart of type 2, 3 or 6 whose document-plot kind is
// documentPlot, or into new parts (type 2 for the ordinary layers, 3 for the
// class-13 layers, 6 named "Doc Plot" with documentPlot 1). start > 0 takes
// the units above 500 of that part. Nothing changes when the parts would
// exceed 250.
void regroupPartUnits(EngineContext* workspace, EngineView* view, int start, int firstPart, int documentPlot);

struct ItemListEntry;
// Turns the repeated groups of a step-and-repeat section (the first entry's,
// the second entry's repetitions added) into parts: for each of the first
// min(lines, groups per repetition) groups, "MOVEPART <its items> TIMES
// <repetitions> ITEMREF (:S:U:P<part + i>:U1,1)" runs with the pending
// replay flag cleared. part is the part the ITEMREF names (-1 for none). A
// group whose item text is not plain reference syntax is refused ("UIDINV")
// without running. Every line runs; the status of the first that failed is
// left in status (blank when all ran).
void splitRepeatedPart(EngineContext* workspace, const ItemListEntry* list, int lines, int part,
                       platform::StatusWord& status);

struct CommandCall;
// The handler of MOVEPART: REGROUP without items, or with a first item in the
// root numbered 1.00 or more, regroups the loose units (TEXt, REGROUP the
// first part looked at, DN the document-plot kind: 1 when given without a
// number); SN with a value above 0 splits the repeated section of the first
// item list into parts from the part the ITEMREF names; every other form is
// the move of engine/item_commands/part_moves.
void movePartFormsCommand(const CommandCall& call);

// "STDR.P<i>.DEL" = 1 and the cached flag for each part 1..part count with a
// non-zero flag (flags indexed by part number).
void markPartsDeleted(EngineContext* workspace, const uint8_t* flags, int count);

// True when no undeleted part is of type 1; false without parts.
bool hasNoLiveTypeOnePart(EngineContext* workspace);

}  // namespace engine
