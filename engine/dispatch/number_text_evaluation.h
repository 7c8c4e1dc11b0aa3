#pragma once
// Number texts of the filters (range bounds typed in the filter dialog and
// the measure ranges) evaluated as expressions of the command language.

namespace engine {

struct EngineServices;

// Adds the evaluator of number texts (for the filters' range readers,
// engine/filters/range_lists.h) and the check of expression texts (for the
// plot's menu-word substitution) to the services.
void addNumberTextEvaluation(EngineServices& services);

}  // namespace engine
