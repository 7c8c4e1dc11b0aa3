#pragma once
// What goes with rebuilding a design from its history: compacting the font
// table to the fonts the design's texts use, the "REBUILD" sections, the
// record of the standard a design was generated from, and limiting the
// undo steps at a canvas part regrouping.
//
// Font table: font i of a workspace is the variable group "TYPES.F<i>." with
// TCODE, NAME$ and WNAME$ (engine/drawing/font_table). Compacting gives the
// fonts that texts and dimensions use (codes 41..79) the codes 41, 42, ...
// in the order they are met, one code for fonts of equal NAME$ and WNAME$,
// and drops the others; "FTMP." is the working group.
#include <array>
#include <cstdint>
#include <string>

#include "engine/undo/history_walk.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int kMaxRemappedFonts = 272;
inline constexpr int16_t kRebuildSectionClass = 99;
inline constexpr int16_t kRebuildSectionNumber = 29000;

// The part of a rebuild's state that these operations use: the history
// walk and the font codes moved so far.
struct RebuildState {
  HistoryWalk walk;
  int32_t fontRemapCount = 0;
  std::array<int16_t, kMaxRemappedFonts> oldFontCodes{};
  std::array<int16_t, kMaxRemappedFonts> newFontCodes{};
  int32_t mode = 0;
};

// Where a standard design came from: stored under "CFN.STD." (or
// "CFN.DSTD.") as CFN$, STYPE, IFRM$, DIR$, RES$ and OLDMN.
struct StandardSource {
  std::string fileName;
  int32_t standardType = 0;
  std::string inputForm;
  std::string folder;
  std::string result;
  int32_t oldMenuMode = 0;  // 2 parameter menus, 1 "ZMN" above 0, 0 neither
};

// Compacts the font table through the state's codes: every text and
// dimension with a font code above 40 and below 80 gets its new code, the
// "TYPES.F<i>." groups become the used fonts in their new order, and the
// font list is built again. With dropColours the colour groups "TYPES.C<i>."
// go too, unless a section numbered 290.00 to 300.00 has a colour class
// (1001..1999; a section that refers to a file does not count).
void remapFontTable(EngineContext* workspace, RebuildState* state, bool dropColours);
// The same with a state of its own, keeping the colours.
void remapFontTableOnly(EngineContext* workspace);
// The new code of a font code (the code itself when no font has it).
int remapFontCode(EngineContext* workspace, int code, RebuildState* state);

// Deletes the root's "REBUILD" section when there is one and makes it anew
// (number 290.00, class 99); the new section, or null.
ItemTreeNode* makeRebuildSection(EngineContext* workspace);
// Deletes the root-level sections "REBUILD" and "PASTE".
void removeRebuildSections(EngineContext* workspace);

// Mode 1 reads the record (1 when every member but OLDMN exists, else 0 with
// the record partly filled); any other mode writes it (1).
int readWriteStandardSource(EngineContext* workspace, int mode, bool alternativePrefix, StandardSource* record);

// From the newest step: a step whose newest record is a MOVEPART that
// regroups (or names a reference that is no section path) ends the steps
// that undo may take back.
void limitUndoAtRegroup(EngineContext* workspace);

}  // namespace engine
