#pragma once
// The widths of the tapered counter tools, from the workspace's tool
// variables: tool n (1..10) has a base width "BASn", a depth "DEPn" and a
// taper angle "TAPn" in degrees, each name blank-padded to seven characters.
namespace engine {

struct EngineContext;

// The width at the top of tapered tool n: BAS + 2 * DEP * tan(TAP degrees),
// also written to *out when given. A missing variable reads as 0 and leaves
// no status behind; a tool number outside 1..10 or no workspace gives 0.
float toolTopWidth(EngineContext* workspace, int n, float* out);

}  // namespace engine
