#pragma once
// The engine's fixed tolerances, in drawing units and radians. The 2D kernel,
// the fold engine and the renderer compare with these names; a routine that
// takes a tolerance as a parameter is passed one of them.

namespace engine {

// Two points coincide when every coordinate differs by less than this; a
// vector shorter than it has no direction.
inline constexpr float kPointTolerance = 0.005f;
// The point tolerance where a comparison is made in double precision.
inline constexpr double kPointToleranceD = 0.005;
// Two angles in radians (or two frames, entry by entry) are equal within this.
inline constexpr float kAngleTolerance = 1e-5f;
// Two angles in degrees are equal within this.
inline constexpr float kDegreeTolerance = 0.1f;

}  // namespace engine
