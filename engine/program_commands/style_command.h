#pragma once
// STYle: the plotting styles, named lists of pen assignments (each an item
// filter with the pen, pen kind, line width and tool it gives), kept as the
// engine's output style sets (engine/plot_output/style_sets.h). STYle name
// with PEN, RULE or CLAsses defines or extends a style, STYle name alone
// makes it the view's default, STYle alone lists them all; DELete STYle and
// LISt STYle (sent here by the dispatcher) delete and list one.
#include <string>
#include <string_view>

#include "engine/dispatch/dispatcher.h"

namespace engine {

struct ItemFilter;
struct StyleSet;

void styleCommand(const CommandCall& call);

// The pen of PEN p: negative 0, 100 and above ((p - 100) mod 99) + 1.
int16_t stylePen(int32_t p);
// The filter as selection option words, each after a blank (the capital
// letters of each keyword), lengths divided by the unit factor.
std::string filterWords(const ItemFilter& filter, float unitFactor);
// One line per entry of the style ("STYLE name" first with toChannel).
void listStyle(const StyleSet& style, std::string_view name, bool toChannel, float unitFactor);

void addStyleCommandHandlers(CommandHandlers& table);

}  // namespace engine
