/*
 * Gathers the selection options of the parsed command into filter options and passes them to the
 * filter builder. Options are recognised by their exact spelling in the option table, and their
 * values are copied out of the command's shared number and text lists through each option's slot.
 * Both build functions start with the same gathering step and stop if it refuses a name; the one
 * with a level also normalises LEVel before building.
 */
#include "engine/commands/command_filter.h"

#include <string>
#include <string_view>

#include "engine/commands/parsed_command.h"
#include "engine/parser/keywords.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The option table's spelling of an option, blanks cut.
std::string optionSpelling(int option) {
  const auto table = optionKeywords();
  if (option < 0 || static_cast<size_t>(option) >= table.size()) return {};
  // The table's text is read as a fixed field of ten characters, so shorter spellings carry
  // trailing blanks that must go before any comparison.
  std::string_view text(table[static_cast<size_t>(option)].text, 10);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool isNameOption(const std::string& keyword) { return keyword == "SNAmes" || keyword == "INClude"; }

CommandCode changeCommand() {
  // The verb is looked up on the first call and kept for later ones.
  static const CommandCode code = lookupCommandVerb("CHA");
  return code;
}

// Whether an option given to this command is left out of the filter.
bool leftOut(const EngineGlobals& g, const std::string& keyword) {
  if (!optionPresent(g, kOptionSecondTo)) return false;
  if (keyword == "NICKWIDTH") return true;
  if (keyword == "WINdow" && g.commandCode == changeCommand()) {
    const int window = optionKeywordNumber("WINdow");
    // Positions in the shared number list show which option's numbers come first. With WINdow at
    // entry 0 and the second TO at 4 the window stays; with WINdow at 4 and TO at 2 it is left
    // out.
    return parameterSlot(g, window).firstNumber >= parameterSlot(g, kOptionSecondTo).firstNumber;
  }
  return false;
}

}  // namespace

bool filterOptionsFromCommand(EngineGlobals& g, std::vector<FilterOption>& out) {
  out.clear();
  for (int option = 0; option < kLeadingArgument; ++option) {
    if (!optionPresent(g, option)) continue;
    std::string keyword = optionSpelling(option);
    if (!isFilterOptionKeyword(keyword) || leftOut(g, keyword)) continue;
    const ParameterSlot& slot = parameterSlot(g, option);
    FilterOption o;
    o.keyword = std::move(keyword);
    for (int i = 0; i < slot.numberCount; ++i) o.numbers.push_back(numberAt(g, slot.firstNumber + i));
    for (int i = 0; i < slot.textCount; ++i) {
      const std::string_view text = textAt(g, slot.firstText + i);
      if (isNameOption(o.keyword) && text.size() > static_cast<size_t>(kFilterNameLimit)) {
        g.statusCode.set(status::UITBUF);
        // Options gathered so far are discarded, so a refusal never hands back a partial list.
        out.clear();
        return false;
      }
      o.texts.emplace_back(text);
    }
    out.push_back(std::move(o));
  }
  return true;
}

bool buildItemFilter(EngineGlobals& g, EngineContext* workspace) {
  std::vector<FilterOption> options;
  if (!filterOptionsFromCommand(g, options)) return false;
  buildItemFilterFromOptions(workspace, options);
  // Any status counts as failure, including one that was set before the call.
  return g.statusCode.isBlank();
}

bool buildItemFilterWithLevel(EngineGlobals& g, EngineContext* workspace, int16_t defaultLevel) {
  std::vector<FilterOption> options;
  if (!filterOptionsFromCommand(g, options)) return false;
  // LEVel by the count rule of the parameter getters; the builder then takes
  // the whole number it gives.
  for (FilterOption& o : options) {
    if (o.keyword != "LEVel" || o.numbers.empty()) continue;
    int16_t level = 0;
    // The number is read again from the command's slot, not from the gathered copy, and the result
    // then replaces all of LEVel's gathered numbers with one.
    if (!numberToCount(g, parameterSlot(g, optionKeywordNumber("LEVel")).firstNumber, level)) return false;
    o.numbers.assign(1, static_cast<float>(level));
  }
  return buildItemFilterWithLevel(workspace, options, defaultLevel, &g.statusCode);
}

// The number of the option spelt exactly so in the option table.
int optionKeywordNumber(std::string_view spelling) {
  const auto table = optionKeywords();
  // The comparison is case-sensitive and the first match wins, so callers must write the capitals
  // as the table does.
  for (size_t i = 0; i < table.size(); ++i)
    if (optionSpelling(static_cast<int>(i)) == spelling) return static_cast<int>(i);
  return kNoOption;
}

}  // namespace engine
