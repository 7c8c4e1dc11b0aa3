#pragma once
// Item filters from selection options: the kind, attribute-range, name,
// window, layer, level and graphics options that commands select items with
// (LINes, TYPes 1 5, TYPes 0.., LENgths 0 10, SNAmes, WINdow ...), read from
// an option text and turned into the command filter.
//
// A command's own options come from the parsed-command state
// (engine/command_params/command_filter); readFilterOptions reads the option words
// of a selection text by the option table, where option values must be plain
// numbers or ranges of them ("a..b", "a..", "..b": two bounds, the open ones
// 0 and 1e10), or texts for SNAmes, INClude and LAYERs, bare or in double
// quotes.
#include <string>
#include <vector>

#include "engine/base/item_filter.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;

// One option of the text with its numbers and texts.
struct FilterOption {
  std::string keyword;  // the option table's spelling, e.g. "TYPes"
  std::vector<float> numbers;
  std::vector<std::string> texts;
};

// The options of the text, in text order. Only selection options are
// accepted: any other word, a character that is neither part of a number, a
// word or a quoted text, a range of no bound ("UIDINV"), a value where no
// option takes it ("UIDSUR") or a text longer than 259 characters ("UIDVAL")
// leaves a status and returns false.
bool readFilterOptions(const char* text, std::vector<FilterOption>* options, platform::StatusWord* status);
// Whether the keyword is one of the selection options.
bool isFilterOptionKeyword(const std::string& keyword);

// The filter kept for the current command: rebuilt by every build, reset by
// its user after use.
ItemFilter& commandItemFilter();
// Fills the command filter from the options: kind flags (all when no kind
// option is given), the category ranges in their fixed order, the window,
// the layers' section numbers and the graphics mode; lengths by the
// workspace's unit factor (1 without one).
void buildItemFilterFromOptions(EngineContext* workspace, const std::vector<FilterOption>& options);
// As buildItemFilterFromOptions, then the level (LEVel's number, 0 with ALL,
// else the default; a bad number leaves "UIDINT" or "UIDVAL") and the name
// categories of SNAmes and INClude. Returns false on a status.
bool buildItemFilterWithLevel(EngineContext* workspace, const std::vector<FilterOption>& options,
                              int16_t defaultLevel, platform::StatusWord* status);
// All thirteen flags set, lists freed, level and classMode cleared.
void resetCommandFilterState();
// Resets the command's filter state when it goes out of scope: a handler
// holds one so that every way out of it resets the filter.
class CommandFilterReset {
 public:
  CommandFilterReset() = default;
  CommandFilterReset(const CommandFilterReset&) = delete;
  CommandFilterReset& operator=(const CommandFilterReset&) = delete;
  ~CommandFilterReset() { resetCommandFilterState(); }
};

// A filter from a selection text: a text that starts with "TYP " or "TYPE "
// (any case, at least five characters) selects generic line types
// ("GENTYPE" and the rest of the text), any other text is read as selection
// options. The text can only supply filter options: nothing in it is run as a
// command. Returns 1 with the out filter holding its own copy of the filter
// (its old lists freed), 0 with the status word set.
int filterFromSelectionText(EngineContext* workspace, const char* text, ItemFilter* out);

}  // namespace engine
