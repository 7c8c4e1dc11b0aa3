#pragma once
// Unit change of a workspace's variables: when a design or canvas changes
// between millimetres and inches, or a part is evaluated in the units of
// another workspace, every size, board and standard-parameter value is
// converted in place by one call.
//
// factor is 25.4 from millimetres to inches and 0.03937008 back; lengths are
// divided by it. Weights and costs per area or weight use their own divisors
// in the direction the factor gives (to inches within 0.005 of 25.4).
//
// The formulas and checks of the standard parameters are converted by the
// command language's expression converter of the workspace's services
// (EngineServices::expressionUnits); without one those texts are kept as
// they stand.
#include <string>

namespace engine {

struct EngineContext;

inline constexpr float kMillimetresToInches = 25.4f;
inline constexpr float kInchesToMillimetres = 0.03937008f;

// Divisors of the values that are not lengths, by direction.
inline constexpr float kWeightPerAreaToInches = 4882.427734375f;
inline constexpr float kWeightPerAreaToMillimetres = 0.00020481613951179353f;
inline constexpr float kCostPerAreaToInches = 10.76391f;
inline constexpr float kCostPerAreaToMillimetres = 0.09290304f;
inline constexpr float kCostPerWeightToInches = 1.1023114f;
inline constexpr float kCostPerWeightToMillimetres = 0.90718466f;

// Converts the workspace's variables: the style size and built-in design
// variables of the workspace and of every canvas part, the board weight and
// cost values, and (unless the workspace is a canvas of laid-out designs,
// mode 3) the number parameters of the standard-design menus with their
// formula and check texts. The current part is the same afterwards.
void convertVariableUnits(EngineContext* ws, float factor);

}  // namespace engine
