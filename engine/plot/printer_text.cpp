/*
 * Turns a text request into a logical font and draws the text with it on the device context. The
 * drawing call gets its font from printerTextFont, then shifts the anchor by an offset that turns
 * with the text. Without extra spacing the string goes out in one call, otherwise character by
 * character.
 */
#include "engine/plot/printer_text.h"

#include <cmath>
#include <string>

#include "engine/plot/screen_text.h"
#include "pal/fonts/system_fonts.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Radians in one degree, so dividing by it gives degrees.
constexpr double kDegree = 0.01745329;

// The copy stops one short of the array, so a longer name is cut and the zero fill leaves a
// terminator.
void setFace(pal::LOGFONTW& lf, std::string_view face) {
  const std::u16string wide = platform::utf8ToWide(std::string(face).c_str());
  lf.lfFaceName.fill(0);
  for (size_t i = 0; i < wide.size() && i + 1 < lf.lfFaceName.size(); ++i) lf.lfFaceName[i] = wide[i];
}

}  // namespace

pal::LOGFONTW printerTextFont(const PrinterTextRequest& r) {
  const int style = r.style >= 2 && r.style <= 4 ? r.style : 1;
  // The face as the screen surface finds it: enumerated in the code page's
  // character set, then in the ANSI set, else the default face.
  FontEnumChoice choice;
  pal::LOGFONTW lf{};
  // Width to height of a character; this half stands when no face gives usable measures.
  double proportion = 0.5;
  if (enumerateTextFont(r.faceName, textCharacterSet(platform::ansiCodePage()), choice) ||
      enumerateTextFont(pal::fonts::kDefaultFace, pal::fonts::kDefaultCharSet, choice)) {
    lf = choice.font;
    // Taken now, because the enumerated height and width are both overwritten below.
    if (lf.lfHeight > 0) proportion = static_cast<double>(lf.lfWidth) / lf.lfHeight;
  } else {
    const pal::fonts::FaceRef face = pal::fonts::faceFor(r.faceName, style);
    setFace(lf, face ? face->file().family : r.faceName);
    if (face && face->ascender() - face->descender() > 0)
      proportion = static_cast<double>(face->averageWidth()) / (face->ascender() - face->descender());
  }
  // 10 mm at 600 dpi gives 370.6, cut to 370 pixels; with a proportion of 0.5 and a width factor
  // of 1 the width is then 185.
  const auto w = static_cast<pal::LONG>(std::trunc(r.dpiX * r.height * 1.569 / 25.4));
  lf.lfHeight = w;
  lf.lfWidth = static_cast<pal::LONG>(std::trunc(proportion * r.widthFactor * w));
  lf.lfEscapement = lf.lfOrientation = static_cast<pal::LONG>(std::trunc(r.angle * 10.0 / kDegree + 0.5));
  lf.lfWeight = style == 3 || style == 4 ? 700 : 400;
  lf.lfItalic = style == 2 || style == 4 ? 1 : 0;
  // Code page 932 is Japanese Shift-JIS and takes character set 128; 1 is the default set.
  lf.lfCharSet = static_cast<pal::BYTE>(platform::ansiCodePage() == 932 ? 128 : 1);
  return lf;
}

void drawPrinterTrueTypeText(pal::Dc& dc, const PrinterTextRequest& r, std::string_view text) {
  const std::u16string wide = platform::utf8ToWide(std::string(text).c_str());
  if (wide.empty() || r.height <= 0.0f) return;
  const pal::LOGFONTW lf = printerTextFont(r);
  const double s = r.height;
  const double c = std::cos(r.angle);
  const double n = std::sin(r.angle);
  // The offset is (-0.236, -0.03) of the height, rotated by the angle. At angle 0, 10 mm and 600
  // dpi, x moves 55 pixels left and y 7 down, since device y grows downwards.
  const int x = r.anchor.x + static_cast<int>(std::trunc((-0.236 * s * c + 0.03 * s * n) * r.dpiX / 25.4));
  const int y = r.anchor.y - static_cast<int>(std::trunc((-0.03 * s * c - 0.236 * s * n) * r.dpiY / 25.4));
  const int previousMode = dc.SetBkMode(pal::TRANSPARENT);
  const pal::UINT previousAlign = dc.SetTextAlign(pal::TA_BASELINE);
  pal::HGDIOBJ previousFont = dc.SelectObject(pal::CreateFontIndirectW(&lf));
  dc.SetTextColor(r.colour);
  const int extra = static_cast<int>(std::trunc(lf.lfWidth * r.spacing));
  if (extra == 0 || wide.size() < 2) {
    dc.TextOutW(x, y, wide.data(), static_cast<int>(wide.size()));
  } else {
    // The character extra: each character at its own place, the face's pair
    // advance (scaled to the font's width) plus the extra apart.
    const int style = r.style >= 2 && r.style <= 4 ? r.style : 1;
    const pal::fonts::FaceRef face = pal::fonts::faceFor(r.faceName, style);
    // A positive font height spans ascender to descender, so it is scaled up or down to the em
    // that the pair advances are measured in.
    const double em = face && face->ascender() > face->descender()
                          ? lf.lfHeight * static_cast<double>(face->unitsPerEm()) / (face->ascender() - face->descender())
                          : lf.lfHeight;
    // The place is kept in fractions and rounded only for output, so rounding errors do not add up
    // along the text.
    double px = x;
    double py = y;
    for (size_t i = 0; i < wide.size(); ++i) {
      dc.TextOutW(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), &wide[i], 1);
      if (i + 1 == wide.size()) break;
      const double u = (face ? pal::fonts::pairAdvance(face, style, wide[i], wide[i + 1], em) * r.widthFactor : 0.0) + extra;
      px += u * c;
      py -= u * n;
    }
  }
  if (previousFont) dc.SelectObject(previousFont);  // the text's font is let go
  dc.SetBkMode(previousMode);
  dc.SetTextAlign(previousAlign);
}

}  // namespace engine
