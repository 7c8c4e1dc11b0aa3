#pragma once
// What a dimension command needs of a view's dimension settings: the four
// sizes in effect on the view's workspace (text size, extension length,
// extension gap, line width), and the number-format tail of a dimension
// command. Both are used by the design view's command that gives a design's
// dimensions the property defaults. User-interface thread only.
#include <string>

#include "ui/app/cad_app.h"

class CCadView;

namespace views {

// The sizes in effect, in millimetres.
struct DimensionSizes {
  float textSize = 0, extensionLength = 0, extensionGap = 0, lineWidth = 0;
};

// The application's dimension settings of the view's workspace give the four
// sizes (a line width below 0.00005 is taken as 0.508). With the settings'
// scale-with-model switch on and "#MSIZE" evaluating in the view to a value
// above 0, they are multiples of the model size: the text size the view's
// value of "ROUNDUP(<size / 1000>*#MSIZE, 0.01*#I)", the others of
// "<size / 1000>*#MSIZE", each times the unit factor. Otherwise the text
// size is the engine variable "DSIZE" times the unit factor when the
// workspace has it. Without an application the sizes stay 0.
DimensionSizes ComputeDimensionSizes(CCadView& view);

// The " FORMAT " tail of a dimension command for a unit type (0 is taken as
// 1 for inches or 2 for millimetres): the format of the dimension's first
// unit, and " FORMAT2 " with the second for the dual-unit types 3, 4, 7 and
// 8. A format is written as the command reads it: the decimals, then "."
// for decimals with trailing zeros, "/" for fractions (format letter F),
// "//" for small fractions (Q) or the grave accent for sixteenths; inch
// values take the settings' format letter and decimals, millimetres decimal
// notation with the metric decimals.
std::string BuildDimensionFormatText(int unitType, bool metric, const DimensionSettings& settings);

}  // namespace views
