#pragma once
// The vertical distance from one set of lines and arcs up to another.
namespace engine {

struct Item;

inline constexpr float kNoClearance = 1e11f;

// The smallest vertical distance from the lower list's lines and arcs up to
// the upper's over the x range both cover (1e11 when nothing is measured
// there); when their x ranges do not meet, the smaller of (upper ymax -
// lower ymax) and (upper ymin - lower ymin). Arcs are measured along chords
// within 0.001 of them. Other item kinds are passed over; 1e11 when either
// list holds no line or arc.
float verticalClearance(const Item* lower, const Item* upper);

}  // namespace engine
