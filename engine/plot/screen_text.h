#pragma once
// Text on the drawing surface (CScreenPlot): a TrueType face chosen for the
// next text (setSurfaceTextFont), then drawn at a baseline point in device
// pixels (drawSurfaceText), either whole or character by character with the
// face's own advances when the text is spaced; texts without a TrueType
// font use a plain screen font.
//
// Faces come from the system's font list (pal/fonts), enumerated for the
// character set of the system's code page with a second pass for the ANSI
// set; a face that is not installed is replaced by the default face, so the
// surface never draws with an unset font. The surface's fields font, widthFactor, characterSpacing,
// textAngle, baselineShiftX/Y and keepTextColour hold the choice.
#include <cstdint>
#include <string_view>

#include "engine/plot/screen_plot.h"
#include "pal/fonts/system_fonts.h"

namespace engine {

// The values of a text's font record that the surface reads.
struct SurfaceTextFont {
  float height = 0.0f;      // millimetres
  float angle = 0.0f;       // radians
  float spacing = 0.0f;     // spacing factor
  float widthRatio = 1.0f;  // width expansion
};

// What the surface reads and sets of the view a text is drawn for.
struct SurfaceTextView {
  int16_t textFontFlag = 0;   // 1 after setSurfaceTextFont, back to 0 after each text
  uint8_t labelDrawing = 0;   // item labels are being drawn
  // The pen of a text item (line type 20) in the view's plot-style table;
  // -1 when the view has no table.
  int32_t textPen = -1;
};

// A text turned by no more than this (radians) stands upright: without a
// TrueType font it is drawn in the plain screen font, a turned one in the
// built-in stroke font.
inline constexpr float kUprightTextAngle = 0.00001f;

// The face of the plain screen font (an upright text without a TrueType
// font shows in it; the printer prints such a text in it too).
const char* plainScreenFace();

// The character set of the system's ANSI code page: 128 for 932, 177 for
// 1255, 178 for 1256, else 1.
int textCharacterSet(unsigned codePage);

// Chooses the face (UTF-8 name, at most 31 characters kept) and style
// (2 italic, 3 bold, 4 bold italic, other regular) of the next text;
// view is the current view (may be null).
void setSurfaceTextFont(CScreenPlot& surface, const SurfaceTextFont& record, std::string_view faceName, int style,
                        uint8_t keepColour, SurfaceTextView* view);

// Draws UTF-8 text with its baseline point at pixel (x, y); height in
// thousandths of a pixel (below 1000 nothing is drawn). Mode 2 draws plainly
// (no spacing, colour, background or alignment changes); 0 and 1 are the
// normal modes, 1 asking for an italic screen font.
void drawSurfaceText(CScreenPlot& surface, SurfaceTextView* view, int x, int y, int height, std::string_view text,
                     int mode);

// Draws UTF-8 text inverted over what the device shows (XOR), its bottom
// left corner at pixel (x, y), in the surface's font at the given pixel
// height and width (which stay in the surface's font) and the rubber-band
// colour. Drawing the same text twice at the same place removes it.
void drawSurfaceXorText(CScreenPlot& surface, int width, int height, std::string_view text, float x, float y);

// What the font enumeration of a text's face settles on.
struct FontEnumChoice {
  int wantedCharSet = 1;
  bool taken = false;
  pal::LOGFONTW font{};  // the face as installed, its set, weight, italics, height and average width
};

// The enumeration callback: the first font listed is taken; the enumeration
// goes on (answer 1) until a font of the wanted character set comes, which
// is taken and ends it (answer 0).
int fontEnumProc(const pal::fonts::ListedFont& font, FontEnumChoice& choice);

// Enumerates the fonts of a face (UTF-8, at most 31 characters) in a
// character set through fontEnumProc, wanting that set; when nothing is
// taken and the set is not the default one (1), again over every set,
// wanting the ANSI set (0). False when the face is not installed at all.
bool enumerateTextFont(std::string_view faceName, int charSet, FontEnumChoice& choice);

// The plain screen font of a kind (0..4), pixel size and italic switch.
pal::HFONT createScreenTextFont(int kind, int size, bool italic);

}  // namespace engine
