#pragma once
// Which option keywords each command accepts, as data. Every option keyword
// belongs to some of 67 option groups (0..66) and every command accepts a set
// of groups; a word that the option lookup finds counts as an option of the
// command only when the two sets meet. Otherwise the following entries of the
// option table that the same word also matches are tried in order, which is
// how two options can be written the same (the second TO, the second
// INClude, a singular option after its plural).
//
// The tables are built once at engine start (buildOptionGroupSets, also done
// on first use) and only read afterwards.
#include <bitset>
#include <string_view>

#include "engine/session/engine_globals.h"

namespace engine {

inline constexpr int kOptionGroupCount = 67;
// A set of option groups; the set layout allows members up to 95.
using OptionGroupSet = std::bitset<96>;

// The second TO, whose acceptance changes the working set.
inline constexpr int kSecondToOption = 266;

// Fills both tables: one set per option number 0..295 (295 and EXCept are
// empty) and one per command code 0..392 (392 is empty).
void buildOptionGroupSets();

// The groups of an option (empty outside 0..295) and the groups a command
// accepts (empty outside 0..392).
const OptionGroupSet& optionGroupSet(int option);
const OptionGroupSet& commandGroupSet(CommandCode command);

// Whether the option's groups meet the working set.
bool optionAccepted(const OptionGroupSet& working, int option);
// The first option from `found` on that the working set accepts, stepping to
// the next entry while it still accepts the upper-cased word by the
// abbreviation rule; kNoOption when none does.
int acceptOptionWord(const OptionGroupSet& working, std::string_view word, int found);
// What accepting an option does to the working set: after the second TO it
// loses groups 7 and 42 and gains group 9.
void noteAcceptedOption(OptionGroupSet& working, int option);

}  // namespace engine
