#pragma once
// The colours of a workspace as merging and the colour parameters see them:
// colour n (1-based) is the variable group "TYPES.C<n>." with the percentages
// CYAN, MAGNTA, YELLOW, BLACK and an optional NAME$. A table holds at most
// 1000 colours.
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;

inline constexpr int kMaxColours = 1000;
inline constexpr int kColourNameLength = 20;

// One colour while colours are compared and merged.
struct MergeColourEntry {
  std::string name;  // at most 19 characters as read, 20 as given
  InkPercent inks;
};

// Colour n of the workspace: true with its percentages (and its name, up to
// 19 characters, when asked) when all four percentages exist. The reads
// report into the status word given, which is left blank; a code in it on
// entry makes every read fail.
bool getCmykColour(EngineContext* workspace, int n, InkPercent& inks, platform::StatusWord& status,
                   std::string* name = nullptr);
// Appends the workspace's colours 1, 2, ... to entries until one is missing
// or entries holds limit colours; answers how many were appended.
int readColourEntries(EngineContext* workspace, std::vector<MergeColourEntry>& entries, platform::StatusWord& status,
                      int limit = kMaxColours);
// Writes colour n: defines "TYPES.C<n>." and sets its four percentages; an
// empty name (first character NUL or blank) deletes NAME$, any other sets it
// (a name filling all 20 characters is cut after its last non-blank one).
// The writes report into the status word given.
void storeColourVariables(EngineContext* workspace, int n, const MergeColourEntry& entry,
                          platform::StatusWord& status);

}  // namespace engine
