/*
 * Sets up fonts and draws text on a CScreenPlot. setSurfaceTextFont looks up a listed font and
 * leaves it on the surface with its width factor, angle, baseline shift and spacing;
 * drawSurfaceText later reads these and fills in the size, so for TrueType text the setup must
 * come first. The view's textFontFlag links the two: setup sets it to 1 and a draw in any mode but
 * 2 clears it, so the choice lasts for one such text. drawSurfaceXorText uses the same stored font
 * but goes through a memory bitmap.
 */
#include "engine/plot/screen_text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/colour_model.h"
#include "engine/plot/plot_globals.h"
#include "pal/bidi_text.h"
#include "pal/fonts/system_fonts.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Radians in one degree; dividing by it turns radians into degrees.
constexpr double kDegree = 0.01745329;
constexpr double kEmPerHeight = 0.8696;  // the font height of a text of a given size

void setFace(pal::LOGFONTW& lf, const std::u16string& face) {
  lf.lfFaceName.fill(0);
  // One place is left for the terminating zero, at which faceOf stops reading.
  const size_t n = std::min(face.size(), static_cast<size_t>(pal::LF_FACESIZE - 1));
  std::copy_n(face.begin(), n, lf.lfFaceName.begin());
}

std::string faceOf(const pal::LOGFONTW& lf) {
  std::u16string face;
  for (char16_t c : lf.lfFaceName) {
    if (!c) break;
    face.push_back(c);
  }
  return platform::wstringToUtf8(face);
}

// Styles are 1 regular, 2 italic, 3 bold, 4 bold italic; styleOf reads them back, counting weights
// from 600 up as bold.
void applyTrueTypeStyle(pal::LOGFONTW& lf, int style) {
  lf.lfWeight = style == 3 || style == 4 ? 700 : 400;
  lf.lfItalic = style == 2 || style == 4 ? 1 : 0;
}

int styleOf(const pal::LOGFONTW& lf) {
  const bool bold = lf.lfWeight >= 600;
  const bool italic = lf.lfItalic != 0;
  return bold && italic ? 4 : bold ? 3 : italic ? 2 : 1;
}

int32_t slotColourNumber(int slot) {
  const int number = cubeEntryOfSubset(penSubsetIndex(slot));
  // A slot without a cube entry gives a negative number and falls back to black.
  return number < 0 ? kColourBlack : number;
}

// Advances of a spaced text in pixels: the pair advance of each character at
// the text's font height (the character extra of the spacing included).
std::vector<double> spacedAdvances(const CScreenPlot& s, const std::u16string& text, int height) {
  const int style = styleOf(s.font);
  const pal::fonts::FaceRef face = pal::fonts::faceFor(faceOf(s.font), style);
  // The height comes in thousandths of a pixel: 12000 gives 12 * 0.8696 = 10.44 pixels.
  const double em = height / 1000.0 * kEmPerHeight;
  std::vector<double> out;
  // The last character has no successor, so the result is one shorter than the text.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    double u = face ? pal::fonts::pairAdvance(face, style, text[i], text[i + 1], em) * s.widthFactor : 0.0;
    // Without a face or a usable advance, the full text height keeps characters from piling up on
    // one spot.
    if (u <= 0.0) u = height / 1000.0;
    // The extra spacing is cut to whole pixels: 10.44 * 0.5 * 0.5 = 2.61 adds 2.
    out.push_back(u + std::trunc(em * s.widthFactor * s.characterSpacing));
  }
  return out;
}

}  // namespace

int fontEnumProc(const pal::fonts::ListedFont& font, FontEnumChoice& choice) {
  const bool wanted = font.charSet == choice.wantedCharSet;
  if (choice.taken && !wanted) return 1;
  pal::LOGFONTW lf{};
  setFace(lf, platform::utf8ToWide(font.family.c_str()));
  lf.lfCharSet = static_cast<pal::BYTE>(font.charSet);
  lf.lfHeight = font.height;
  lf.lfWidth = font.averageWidth;
  lf.lfWeight = font.weight;
  lf.lfItalic = font.style == 2 || font.style == 4 ? 1 : 0;
  choice.font = lf;
  choice.taken = true;
  return wanted ? 0 : 1;
}

bool enumerateTextFont(std::string_view faceName, int charSet, FontEnumChoice& choice) {
  // The face name as a LOGFONT holds it.
  std::u16string wide = platform::utf8ToWide(std::string(faceName).c_str());
  if (wide.size() > static_cast<size_t>(pal::LF_FACESIZE - 1)) wide.resize(pal::LF_FACESIZE - 1);
  const std::string face = platform::wstringToUtf8(wide);
  choice.taken = false;
  choice.wantedCharSet = charSet;
  for (const pal::fonts::ListedFont& font : pal::fonts::listFamilyFonts(face, charSet))
    if (fontEnumProc(font, choice) == 0) break;
  // Nothing was listed for the character set, so the family is listed again for any set, now
  // preferring the ANSI one.
  if (!choice.taken && charSet != pal::fonts::kDefaultCharSet) {
    choice.wantedCharSet = pal::fonts::kAnsiCharSet;
    for (const pal::fonts::ListedFont& font : pal::fonts::listFamilyFonts(face, pal::fonts::kDefaultCharSet))
      if (fontEnumProc(font, choice) == 0) break;
  }
  return choice.taken;
}

// Maps the Japanese, Hebrew and Arabic code pages to their GDI character sets; the rest get the
// default set, 1.
int textCharacterSet(unsigned codePage) {
  switch (codePage) {
    case 932: return 128;
    case 1255: return 177;
    case 1256: return 178;
    default: return 1;
  }
}

void setSurfaceTextFont(CScreenPlot& s, const SurfaceTextFont& record, std::string_view faceName, int style,
                        uint8_t keepColour, SurfaceTextView* view) {
  s.keepTextColour = keepColour;
  if (view) view->textFontFlag = 1;
  const int charSet = textCharacterSet(platform::ansiCodePage());
  FontEnumChoice choice;
  pal::LOGFONTW lf{};
  // The default face is tried only when the requested one has no listed font.
  if (enumerateTextFont(faceName, charSet, choice) ||
      enumerateTextFont(pal::fonts::kDefaultFace, pal::fonts::kDefaultCharSet, choice)) {
    lf = choice.font;
  } else {
    // Not even the default face is listed: whatever the lookup stands in
    // with, so that a font is always set.
    const pal::fonts::FaceRef face = pal::fonts::faceFor(faceName, style);
    lf.lfCharSet = static_cast<pal::BYTE>(charSet);
    setFace(lf, platform::utf8ToWide(face ? face->file().family.c_str() : std::string(faceName).c_str()));
    if (face) {
      lf.lfHeight = face->ascender() - face->descender();
      lf.lfWidth = face->averageWidth();
    }
  }
  applyTrueTypeStyle(lf, style);
  // Character width per unit of height: a font 8 wide and 16 high with a ratio of 1.2 gives 0.6.
  // This must be taken before drawSurfaceText overwrites the stored height and width.
  s.widthFactor = (lf.lfHeight > 0 ? static_cast<float>(lf.lfWidth) / static_cast<float>(lf.lfHeight) : 0.5f) *
                  record.widthRatio;
  const double h = record.height;
  const double t = record.angle;
  s.textAngle = record.angle;
  // The offset (-0.118 h, -0.03 h) turned by the text angle.
  double dx = h * (-0.118 * std::cos(t) + 0.03 * std::sin(t));
  double dy = h * (-0.03 * std::cos(t) - 0.118 * std::sin(t));
  // Below kPlotDeviceJpeg the height is in millimetres: at height 10 and angle 0, dx is -1.18 /
  // 0.29 = -4.07, stored as -4.
  if (plotGlobals().plotDevice < kPlotDeviceJpeg) {
    dx /= kScreenPixelMm;
    dy /= kScreenPixelMm;
  }
  s.baselineShiftX = static_cast<int32_t>(std::trunc(dx));
  s.baselineShiftY = static_cast<int32_t>(std::trunc(dy));
  s.characterSpacing = record.spacing;
  // GDI wants tenths of a degree, so 1.5708 radians becomes 900.
  lf.lfEscapement = lf.lfOrientation = static_cast<pal::LONG>(std::trunc(t * 10.0 / kDegree));
  s.font = lf;
}

const char* plainScreenFace() { return pal::fonts::kDefaultFace; }

pal::HFONT createScreenTextFont(int kind, int size, bool italic) {
  pal::LOGFONTW lf{};
  setFace(lf, platform::utf8ToWide(plainScreenFace()));
  const bool image = plotGlobals().plotDevice >= kPlotDeviceJpeg;
  int height = size;
  // Small sizes of kinds 0 and 4 are raised on the screen: size 7 becomes 11 for kind 0 and 8 for
  // kind 4. Images keep the size, at least 1.
  if ((kind == 0 || kind == 4) && size <= 11) height = image ? std::max(size, 1) : kind == 4 ? std::max(size, 8) : 11;
  lf.lfHeight = height;
  lf.lfWeight = image || kind == 2 ? 400 : kind == 3 ? 600 : 500;
  lf.lfItalic = italic ? 1 : 0;
  // On the Japanese code page a fixed size replaces the one worked out above, and the empty face
  // name leaves the choice of face to the font mapper.
  if (platform::ansiCodePage() == 932) {
    lf.lfHeight = -12;
    lf.lfWidth = 8;
    lf.lfWeight = 400;
    lf.lfCharSet = 1;
    lf.lfFaceName.fill(0);
  }
  return pal::CreateFontIndirectW(&lf);
}

// The height is in thousandths of a pixel, and below 1000 nothing is drawn. Mode 2 leaves the
// context's text colour, alignment and background mode and the view's flag alone; mode 1 makes the
// screen font italic.
void drawSurfaceText(CScreenPlot& s, SurfaceTextView* view, int x, int y, int height, std::string_view text,
                     int mode) {
  pal::Dc* dc = s.deviceContext;
  const int h = height / 1000;
  if (!dc || h == 0 || text.empty()) return;
  std::u16string wide = platform::utf8ToWide(std::string(text).c_str());
  if (wide.empty()) return;
  const bool plain = mode == 2;
  pal::UINT previousAlign = 0;
  if (!plain) {
    dc->SetBkMode(pal::TRANSPARENT);
    previousAlign = dc->SetTextAlign(pal::TA_BASELINE);
  }
  const bool trueType = !view || view->textFontFlag == 1;
  // Once the engine is up, the screen font serves views without a TrueType choice, and also label
  // text of 11 pixels or less.
  const bool screenFont =
      engineInitialised() && view && (view->textFontFlag != 1 || (h <= 11 && view->labelDrawing));
  pal::HFONT font;
  bool spaced = false;
  if (screenFont) {
    const int kind = view->textFontFlag == 1 ? 4 : view->textFontFlag;
    font = createScreenTextFont(kind, h, mode == 1);
  } else if (trueType) {
    const double e = height * kEmPerHeight / 1000.0;
    // Kept at 1 or more, because GDI reads a zero height or width as a request for a default.
    s.font.lfHeight = std::max<pal::LONG>(1, static_cast<pal::LONG>(std::trunc(e)));
    s.font.lfWidth = std::max<pal::LONG>(1, static_cast<pal::LONG>(std::trunc(e * s.widthFactor)));
    x += s.baselineShiftX;
    // Subtracted because device y grows downwards.
    y -= s.baselineShiftY;
    spaced = !plain && wide.size() >= 2;
    // Placed one character at a time, the text goes in visual order.
    if (spaced) wide = pal::toUnicodeText(wide);
    font = pal::CreateFontIndirectW(&s.font);
  } else {
    pal::LOGFONTW lf = s.font;
    lf.lfHeight = h;
    lf.lfWidth = height / 2000;
    font = pal::CreateFontIndirectW(&lf);
  }
  // Measured after the reordering above, so that each advance belongs to the pair as drawn.
  const std::vector<double> advances = spaced ? spacedAdvances(s, wide, height) : std::vector<double>{};
  dc->SelectObject(font);  // the displaced font is let go
  if (!view || view->textFontFlag == 1) {
    if (!s.keepTextColour && !plotGlobals().lockedDraw) {
      int32_t number = slotColourNumber(3);
      // Pens from 100 up carry a colour number directly (107 is colour 7), lower ones name a slot,
      // and a negative pen or no view means slot 3.
      if (view && view->textPen >= 0)
        number = view->textPen >= 100 ? view->textPen - 100 : slotColourNumber(view->textPen);
      s.colourNumber = number;
      s.brushColour = colourCubeEntry(number);
    }
  }
  if (!plain) {
    // A locked draw overrides the colour chosen above with slot 7.
    if (plotGlobals().lockedDraw) {
      s.colourNumber = slotColourNumber(7);
      s.brushColour = colourCubeEntry(s.colourNumber);
    }
    dc->SetTextColor(s.brushColour);
  }
  if (spaced) {
    // The position stays fractional and is rounded per character, so rounding errors don't add up
    // along the text.
    double px = x;
    double py = y;
    const double cx = std::cos(s.textAngle);
    const double sy = -std::sin(s.textAngle);
    for (size_t i = 0; i < wide.size(); ++i) {
      dc->TextOutW(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), &wide[i], 1);
      if (i < advances.size()) {
        px += advances[i] * cx;
        py += advances[i] * sy;
      }
    }
  } else if (wide == u"\u00D8") {
    // The diameter sign alone is drawn from the ANSI variant of the font.
    pal::LOGFONTW lf = s.font;
    lf.lfCharSet = 0;
    dc->SelectObject(pal::CreateFontIndirectW(&lf));
    dc->TextOutW(x, y, wide.data(), 1);
    dc->SelectObject(font);
  } else {
    dc->TextOutW(x, y, wide.data(), static_cast<int>(wide.size()));
  }
  if (!plain) {
    dc->SetBkMode(pal::OPAQUE);
    dc->SetTextAlign(previousAlign);
    if (view) view->textFontFlag = 0;
  }
}

// Draws the text by XOR, so an identical second call removes it, provided the surface's font and
// rubberBandColour haven't changed. The height and width given stay in the surface's font.
void drawSurfaceXorText(CScreenPlot& s, int width, int height, std::string_view text, float x, float y) {
  pal::Dc* dc = s.deviceContext;
  const std::u16string wide = platform::utf8ToWide(std::string(text).c_str());
  if (!dc || wide.empty()) return;
  s.font.lfHeight = height;
  s.font.lfWidth = width;
  // The text's extent in the face at that height, widened by the width asked for.
  const int style = styleOf(s.font);
  const pal::fonts::FaceRef face = pal::fonts::faceFor(faceOf(s.font), style);
  double extentX = face ? pal::fonts::textWidth(face, style, wide, height * kEmPerHeight, 0.0) : 0.0;
  if (face && width > 0 && face->averageWidth() > 0 && face->ascender() > face->descender()) {
    // The average character width the face has at this height: 1000 over 2000 units at height 20
    // gives 10, so a requested width of 15 stretches the extent by 1.5.
    const double natural = height * static_cast<double>(face->averageWidth()) / (face->ascender() - face->descender());
    extentX *= width / natural;
  }
  const int w = std::max(1, static_cast<int>(std::ceil(extentX)));
  const int h = std::max(1, height);
  std::unique_ptr<pal::Dc> memory = dc->CreateCompatibleDc(w, h);
  if (!memory) return;
  memory->SetROP2(pal::R2_COPYPEN);
  memory->SetTextColor(s.rubberBandColour);
  // A black background is zero, which XOR leaves unchanged on the screen, so only the glyphs show.
  memory->SetBkColor(0);
  memory->SetBkMode(pal::OPAQUE);
  memory->SetTextAlign(pal::TA_LEFT | pal::TA_TOP);
  memory->SelectObject(pal::CreateFontIndirectW(&s.font));
  memory->TextOutW(0, 0, wide.data(), static_cast<int>(wide.size()));
  // y is the bottom edge of the text box, hence the shift up by h.
  dc->BitBlt(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)) - h, w, h, *memory, 0, 0,
             pal::SRCINVERT);
  dc->GdiFlush();
}

}  // namespace engine
