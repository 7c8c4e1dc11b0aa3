#pragma once
// Lengths converted between millimetres and inches and rounded to what a
// workshop would use: sixteenths of an inch (finer below a quarter inch),
// whole or half millimetres (tenths below 0.35 mm). Single precision, as the
// engine's numbers are; the sign of the length is kept.
#include <string>

namespace engine {

// Millimetres to inches: sixteenths above 0.25 in, thirty-seconds above
// 0.125 in, else sixty-fourths.
float roundToWorkshopInches(float millimetres);
// Inches to millimetres: whole millimetres above 10 mm, halves above 0.35 mm,
// else tenths.
float roundToWorkshopMillimetres(float inches);

// A length (internal units) as a short expression text. With a design size
// d > 0 (user units; 0 when the caller wants no relative text):
// "%7.5f*#MSIZE" of x / (scale * d); otherwise "%6.4f*#I" of x / scale when
// the unit scale is not 1, else "%4.2f*#M" of x.
std::string lengthExpressionText(float length, float designSize, float unitScale);

}  // namespace engine
