#pragma once
// The size of a design: the larger side of the box of its outline lines,
// arcs and curves, of the whole design or of one canvas part.
namespace engine {

struct EngineContext;

// In internal units; 0 for an empty design or no workspace. Part 0 or below
// measures the whole design; a part above 0 is made current for the
// measure (the measure keeps to it unless the workspace has an active part
// set holding it) and the current part is -1 afterwards.
float designSize(EngineContext* workspace, int part);

}  // namespace engine
