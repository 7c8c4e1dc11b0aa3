#include "ui/controls/window_fonts.h"

namespace {

constexpr char16_t kGuiFace[] = u"MS Shell Dlg";
// 8 points at 96 dots an inch, as a character height (negative).
constexpr LONG kGuiHeight = -11;
constexpr LONG kNormalWeight = 400;

}  // namespace

pal::LOGFONTW DefaultGuiLogFont() {
  pal::LOGFONTW font;
  font.lfHeight = kGuiHeight;
  font.lfWeight = kNormalWeight;
  for (size_t i = 0; kGuiFace[i] != 0 && i + 1 < font.lfFaceName.size(); ++i) font.lfFaceName[i] = kGuiFace[i];
  return font;
}

pal::HFONT CreateFontLikeWindow(CWnd* window) { return CreateFontLikeWindow(window, 0, 0); }

pal::HFONT CreateFontLikeWindow(CWnd* /*window*/, int pixelHeight, int escapement) {
  pal::LOGFONTW font = DefaultGuiLogFont();
  if (pixelHeight > 0) font.lfHeight = -pixelHeight;
  font.lfEscapement = escapement;
  font.lfOrientation = escapement;
  return pal::CreateFontIndirectW(&font);
}
