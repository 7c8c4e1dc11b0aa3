#pragma once
// Lengths converted between millimetres and inches and rounded to what a
// workshop would use: sixteenths of an inch (finer below a quarter inch),
// whole or half millimetres (tenths below 0.35 mm). Single precision, as the
// engine's numbers are; the sign of the length is kept.
namespace engine {

// Millimetres to inches: sixteenths above 0.25 in, thirty-seconds above
// 0.125 in, else sixty-fourths.
float roundToWorkshopInches(float millimetres);
// Inches to millimetres: whole millimetres above 10 mm, halves above 0.35 mm,
// else tenths.
float roundToWorkshopMillimetres(float inches);

}  // namespace engine
