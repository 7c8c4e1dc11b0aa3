#pragma once
// The upgrade of older die-making settings after a workspace restore: user
// line types that kept their tack (bevel) geometry in the type itself become
// ordinary user line types plus bridge layouts on the lines that used them,
// the old tack variables move into the "TACK." groups, and every user line
// type gets a unique name. All of it works on the workspace's variables and
// items once they have been read.
//
// User line types are "TYPES.NTYPE" and the groups "TYPES.TP<k>." (k from 1)
// with TCODE 41..79; one with TACKBR, GENTP and WIDTH is a tack line type.
// A workspace has at most 39 user line types; a larger "TYPES.NTYPE" counts
// as 39.
#include <cstdint>

#include "platform/status_word.h"

namespace engine {

struct EngineContext;

inline constexpr int kMaxUserLineTypes = 39;

struct TackBevel {
  int bevelClass = 0;  // 0..3
  int sideFlag = 0;    // 1 when the shorter offset is more than half the longer
};

// Bevel class of a tack from its top width a, bottom width b and its left
// and right offsets, by the angle atan2((b - |a|) / 2, longer offset): 1
// below 15 degrees, 2 below 38, else 3; class 0 (flag 0) when the longer
// offset is below 0.005.
TackBevel tackBevelClass(float a, float b, float left, float right);

// Converts tack line types (and with them the tack settings): 1 when there
// were any, else 0 and nothing changes.
int applyUserLineTypes(EngineContext* workspace);

// Writes the "TACK." settings from the old tack variables and deletes
// those; nothing in mode 4 or when "TACK." is already defined.
void convertTackSettings(EngineContext* workspace);

// Keeps only the user line types that line and curve items use (sections of
// classes 1001..1999 not counted), renumbered from 41 in the order of their
// old codes: the items, the "TYPES.TP<k>." groups and "TYPES.NTYPE" are
// rewritten. Nothing changes when no code moves and every type is used. The
// variable work reports into the status word given, which is left blank.
void compactUserLineTypes(EngineContext* workspace, platform::StatusWord& status);

// Renames user line types that share a name with a later one to
// "Copy<n> of <name>". With dropUnused, when the design has a section "L1"
// or the workspace is in mode 3, unused types are dropped first
// (compactUserLineTypes). The status word given is left blank.
void nameUserLineTypes(EngineContext* workspace, bool dropUnused, platform::StatusWord& status);

}  // namespace engine
