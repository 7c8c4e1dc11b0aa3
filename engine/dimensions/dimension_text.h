#pragma once
// The value text of dimensions and small text services their callers share.
//
// A dimension's text may hold a value field "{V}" that stands for the
// measured value; an empty text shows the value alone. The value text is the
// value in the dimension's number format, with its unit mark, kind symbol,
// second unit and tolerance as the dimension asks:
//   format        number format of the value (packed code)
//   settings[0]   number format of the second value
//   settings[1]   dual-unit mode 0..8: 3..8 show a second value, value * 25.4
//                 for odd modes and value / 25.4 for even ones; 5 and 7 mark
//                 the value with the inch mark, 6 and 8 with "mm"; 3, 4, 7
//                 and 8 put the second value on a line of its own
//   settings[2]   text placement mode 0, 1 or 2 (see textReadDirection)
//   words[0]      rounding denominator n: values rounded to multiples of 1/n
//   words[1]      symbol position of radius and diameter marks (1 or 2)
//   toleranceCount, toleranceTwoSided, toleranceUpper, toleranceLower
// Texts longer than a dimension's 132 characters set "UITBUF".
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/geometry/dimension_direction.h"

namespace engine {

struct EngineContext;

// The dimension's text with its first "{V}" replaced by the value text. A
// text without the field is returned as it is; an empty text gives the value
// text alone. When the value would make the text longer than 132 characters
// the status is "UITBUF" and the value is left out.
void expandValueField(const EngineContext* workspace, const DimensionItem& dim, std::string& out);
// The same without a workspace (so without a tolerance).
void expandOwnValueField(const DimensionItem& dim, std::string& out);
// The value text. A format width above 128 sets "UITBUF" and gives nothing.
void formatDimensionValue(const EngineContext* workspace, const DimensionItem& dim, std::string& out);
// The tolerance text (empty without a workspace, for angles and without a
// tolerance); returns its length.
int formatToleranceText(const EngineContext* workspace, const DimensionItem& dim, std::string& out);
// Adds the kind's mark: radius "R" (symbol position 1 after, 2 in front) or
// built-in name 2; angle built-in name 3; diameter built-in name 21 in front
// (position 1) or built-in name 4 after; nothing for a distance.
void appendKindSymbol(const DimensionItem& dim, std::string& text);
// Resolves the letter "U" (the workspace's default format, then "D" below unit
// factor 10 and "Q" from it) and automatic decimals 99, and stores the packed
// format (width 0) in the dimension.
void resolveDimensionFormat(const EngineContext* workspace, char& letter, int16_t& decimals,
                            DimensionItem& dim);


// Fits the dimension's two extension lines to the geometry of the
// workspace's current section: each side's movable end (points 3 and 4)
// goes the dimension gap short of the first geometry met beyond it
// (extensionLineGap), but never nearer than half the text size to its
// measured point (points 1 and 2). gap: the gap to keep, 0.005 or less for
// the workspace's (a negative one looks only once); flip is handed to the
// search; a kept side is left as it is; maximumLength is the longest an
// extension line may grow (negative: the workspace's extension length).
// Returns the common room found, or -0.000001 when the two sides differ by
// more than a tenth of the text size (+ 0.005).
float fitExtensionLines(EngineContext* workspace, DimensionItem& dim, float gap, int flip,
                        bool keepFirst, bool keepSecond, float maximumLength = -1.0f);

// The 16-bit format code of a width, decimals and letter (the same layout as
// packNumberFormat; a letter not known packs as kind 7).
int16_t packFormatCode(int width, int decimals, char letter);
// The value rounded to a multiple of 1/n (in double precision).
void roundToFraction(int n, double& value);
// A width scaled by a font width class: 1 0.46, 2 0.58, 3 0.71, 4 0.85,
// 6 1.15; 0 and 5 unchanged; any other class 1.3.
float textWidthFactor(float width, int widthClass);
// The base letter of an accented letter of the Roman-8 set (161..241); every
// other character is returned as it is.
int foldRoman8Letter(int c);
// The text added at the end of the buffer, or in front of it.
void appendText(std::string_view text, std::string& buffer);
void insertTextAtFront(std::string_view text, std::string& buffer);

}  // namespace engine
