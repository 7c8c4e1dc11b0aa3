#include "engine/context/design_text_settings.h"

namespace engine {

namespace {

constexpr float kTenPoints = 3.5278f;  // 10 points in millimetres

void applyFontStyle(DesignTextStyle* style) {
  style->fontName = "Helvetica";
  style->fontFile = "HELVET.FT";
  style->flag = 0;
}

}  // namespace

void applyNewDesignTextDefaults(DesignTextSettings* settings) {
  *settings = DesignTextSettings{};
  settings->headCode = 0x20001;
  settings->headValues = {3.175f, 30.0f, 120.0f, 1.0f};
  settings->headWord = 256;
  applyFontStyle(&settings->firstStyle);
  settings->firstStyle.size = 5.08f;
  settings->firstStyle.slant = 0.0f;
  settings->firstStyle.formatLetter = 'F';
  settings->firstStyle.word = 3;
  settings->firstStyle.spacing = 0.508f;
  settings->firstStyle.pointage = 1;
  applyFontStyle(&settings->secondStyle);
  settings->namedStyle.name = "Detail";
  settings->namedStyle.values = {0.0f, 5.08f, 0.0f, 1.0f, 6.0f, 5.08f, 0.508f, 1.0f, 3.0f, 1.0f, 1.0f, 1.0f};
  settings->counters = {0, 100, 0, 100, 0};
  settings->furtherValues = {0.0f, kTenPoints, 0.0f, 0.0f, 1.0f, 6.35f, 0.0f, 0.0f, 0.0f, 1.0f, 5.08f};
  settings->lastValues = {5.08f, 0.0f};
  settings->lastWord = 1;
  settings->lastTail = {0.0f, 0.0f, 0.0f};
}

}  // namespace engine
