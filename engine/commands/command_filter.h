#pragma once
// The command's item filter built from its parsed selection options: the
// options present in the parsed-command state (LINes, TYPes 1 5, SNAmes,
// WINdow ...) are gathered into the filter-option holders in option-number
// order and handed to the filter builder, which fills commandItemFilter().
// The user of the filter resets it with resetCommandFilterState().
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/filters/filter_options.h"
#include "engine/session/engine_globals.h"

namespace engine {

// The option number of the second TO (the target of CHAnge).
inline constexpr int kOptionSecondTo = 266;
// Longest name a SNAmes or INClude node holds (its area has 260 characters
// with the terminating NUL).
inline constexpr int kFilterNameLimit = 259;

// The number of the option spelt exactly so in the option table ("WINdow"),
// kNoOption for none.
int optionKeywordNumber(std::string_view spelling);

// The selection options of the parsed command with their values. NICKWIDTH
// is left out when the second TO is given; WINdow is left out for CHAnge when
// its numbers do not come before those of the second TO. A SNAmes or INClude
// name longer than 259 characters is refused with "UITBUF" (false).
[[nodiscard]] bool filterOptionsFromCommand(EngineGlobals& g, std::vector<FilterOption>& out);

// Fills commandItemFilter() from the command's options; lengths by the
// workspace's unit factor (1 without one). False with the status set.
[[nodiscard]] bool buildItemFilter(EngineGlobals& g, EngineContext* workspace);
// As buildItemFilter, then the level (LEVel's number by the count rule,
// "UIDVAL" or "UIDINT"; 0 with ALL; else defaultLevel) and the name nodes of
// SNAmes and INClude.
[[nodiscard]] bool buildItemFilterWithLevel(EngineGlobals& g, EngineContext* workspace, int16_t defaultLevel);

}  // namespace engine
