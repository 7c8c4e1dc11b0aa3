#pragma once
// Number texts of the filters (range bounds typed in the filter dialog and
// the measure ranges) evaluated as expressions of the command language.

namespace engine {

// Installs the evaluator into the filters' range readers
// (engine/filters/range_lists.h). Called at engine start.
void installNumberTextEvaluation();

}  // namespace engine
