#pragma once
// The user interface's quantities that are 0.005 without being the engine's
// point tolerance (engine::kPointTolerance, engine/base/tolerances.h): slacks
// of unit factors, ratios, sweeps and pixels, each named for what it compares.

// Two unit factors (1 for millimetres, 25.4 for inches) are the same within
// this: a view whose factor is 1 within it draws in millimetres.
inline constexpr float kUnitFactorTolerance = 0.005f;
// The same where the factor is compared in double precision.
inline constexpr double kUnitFactorToleranceD = 0.005;
// The hundredfold of a value below this is no size at all (raised to the
// default after a fill); a count of hundredths, not a length.
inline constexpr float kTinyHundredfold = 0.005f;
// A run this much longer than a millionth of the rise (and rise the other
// way) is taken as vertical or horizontal: a relative slack, not a distance.
inline constexpr double kAxisDirectionSlack = 0.005;
// A direction's cosine or sine below this counts as zero: the line runs
// along an axis (a unit vector's component, not a distance).
inline constexpr double kAxisComponent = 0.005;
// Device coordinates (pixels) this close lie on one row or column.
inline constexpr float kSameDeviceLine = 0.005f;
// Sweeps (radians) this close to none or to a full turn are taken as such;
// coarser than the angle tolerance, as a drawn arc needs no more.
inline constexpr double kSweepSlack = 0.005;
// Two image ratios (large to small toolbar size) are the same within this.
inline constexpr double kSameImageRatio = 0.005;
// Two roundings are the same choice when their reciprocals (steps per unit)
// differ by at most this.
inline constexpr double kSameRounding = 0.005;
// A text rotation within this (degrees) of 999 is the "not given" mark.
inline constexpr float kUnsetRotationSlack = 0.005f;
// A zoom factor within this of -1 is the "no factor given" mark.
inline constexpr float kUnsetFactorSlack = 0.005f;
// Zoom steps closer to 1 than this are skipped: they change nothing worth
// drawing.
inline constexpr double kZoomSkip = 0.005;
// A fold angle limit this close to the integer toward zero counts as that
// integer.
inline constexpr float kIntegerSlack = 0.005f;
// Two cameras are the same history entry when every compared value differs
// by at most this.
inline constexpr float kSameCameraTolerance = 0.005f;
// A number typed into a setting's editor changes the setting only when it
// differs from the stored value by more than this (after the unit scale).
inline constexpr float kSettingChangeSlack = 0.005f;
