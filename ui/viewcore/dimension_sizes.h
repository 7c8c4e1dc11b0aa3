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

// A number format of the dimension-format clauses: decimals with a dot
// flag, and a fraction letter with its value.
struct DimensionFormatRecord {
  int decimals = 0;
  bool dot = false;
  char fractionLetter = 'D';
  int fractionValue = 0;
};

// The value as "%d", then by the letter: 'D' a "." when the dot flag is
// set; 'F' the "." (when set) and "/"; 'Q' the "." (when set) and "//"; 'S'
// and the grave accent one grave accent; nothing for any other letter.
std::string BuildFractionText(char letter, int value, bool dot);
// The format clauses of a unit mode: with P the record's decimals (and "."
// when its dot flag is set) and Q its fraction text, mode 0 becomes 2 with
// the flag, else 1; a negative mode gives nothing; 1 and 5 (and above 8)
// give " FORMAT " Q; 2 and 6 " FORMAT " P; 3 and 7 " FORMAT2 " P " FORMAT "
// Q; 4 and 8 " FORMAT " P " FORMAT2 " Q.
std::string BuildFormatClause(int mode, const DimensionFormatRecord& record, bool flag);

// The format clauses of a dimension command for the settings' unit type:
// BuildFormatClause with the metric decimals as P, the inch format (the
// settings' format letter with their decimals) as Q, both with a dot when
// trailing zeros are shown, and metric as the flag.
std::string BuildDimensionFormatText(int unitType, bool metric, const DimensionSettings& settings);

}  // namespace views
