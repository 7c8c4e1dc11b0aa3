#pragma once
// The system values of opcode 130 that a layout gives: the sheet size
// (#SHTSIZEX, #SHTSIZEY), the ups on its main layer (#NUP) and, from the
// cost record being evaluated, the run with its make-ready and running time
// (#RUN, #MKRT, #MKRTA, #RUNTIME); the net and bridged-hole areas of the
// design's loops (#AREAN, #AREANH).
namespace engine {

struct EngineContext;

// The value of the selector in the workspace (lengths divided by its unit
// scale); false for a selector that is not one of these or a value this
// edition does not give.
bool layoutSystemValue(EngineContext* workspace, int selector, float* value);

}  // namespace engine
