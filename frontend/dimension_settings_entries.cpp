#include "frontend/dimension_settings_entries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/drawing/font_table.h"
#include "engine/plot/font_metrics.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_lists.h"
#include "frontend/entry_forms.h"
#include "platform/strings.h"
#include "render/drawing/dimension_view.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"

namespace engine {

namespace {

constexpr char kNoFontStyle[] = "NONE";

std::vector<fold::Dimension3D*> selectedDimensions(fold::Scene3D* scene) {
  std::vector<fold::Dimension3D*> out;
  for (fold::Dimension3D* d = scene->dimensions; d; d = d->next)
    if (std::find(scene->dimensionSelection.begin(), scene->dimensionSelection.end(), d->number) !=
        scene->dimensionSelection.end())
      out.push_back(d);
  return out;
}

// A bounded copy: the longest run of whole UTF-8 characters that fits with
// its terminator (a character is never cut in two).
template <size_t N>
void copyText(char (&to)[N], std::string_view from) {
  const std::string text(from.substr(0, std::min(from.find('\0'), from.size())));
  platform::truncateUtf8(to, text.c_str(), N);
}

// The font table's entry of the font number (null when it has none).
const FontEntry* fontEntry(EngineContext* workspace, int16_t number) {
  (void)getFontTable(workspace, 32767);  // the font list, built when missing
  const FontEntry* font = nullptr;
  for (const FontEntry& entry : workspace->fonts.entries)
    if (entry.number == number) font = &entry;
  return font;
}

// The record's fields as one dimension has them.
DimFormatRecord recordOf(EngineContext* workspace, const fold::Dimension3D& d) {
  DimFormatRecord r{};
  const FontEntry* font = fontEntry(workspace, d.textStyle.fontNumber);
  copyText(r.fontName, font ? std::string_view(font->name) : std::string_view());
  copyText(r.fontStyle, font ? std::string_view(font->source) : std::string_view(kNoFontStyle));
  r.textSize = d.textSize;
  r.numberFormat = d.formatLetter;
  r.decimals = d.decimals;
  r.textPosition = d.textStyle.centred;
  r.arrowSize = d.styleWords[0];
  r.arrowWidth = d.styleWords[1];
  r.thickness = d.styleWords[2];
  r.autoRotate = d.textStyle.orientationSwitch;
  copyText(r.text, std::string_view(d.text.data(), strnlen(d.text.data(), d.text.size())));
  return r;
}

bool sameField(const DimFormatRecord& a, const DimFormatRecord& b, int field) {
  switch (field) {
    case kDimFieldFont:
      return std::strcmp(a.fontName, b.fontName) == 0 && std::strcmp(a.fontStyle, b.fontStyle) == 0;
    case kDimFieldSize:
      return std::fabs(a.textSize - b.textSize) <= kPointTolerance;
    case kDimFieldFormat:
      return a.numberFormat == b.numberFormat;
    case kDimFieldDecimals:
      return a.decimals == b.decimals;
    case kDimFieldTextPosition:
      return a.textPosition == b.textPosition;
    case kDimFieldArrowSize:
      return a.arrowSize == b.arrowSize;
    case kDimFieldArrowWidth:
      return a.arrowWidth == b.arrowWidth;
    case kDimFieldThickness:
      return a.thickness == b.thickness;
    case kDimFieldAutoRotate:
      return a.autoRotate == b.autoRotate;
    default:
      return std::strcmp(a.text, b.text) == 0;
  }
}

}  // namespace

bool engineRead3DDimSettings(EngineContext* workspace, DimFormatRecord* record) {
  if (!record) return false;
  *record = DimFormatRecord{};
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](fold::Scene3D* scene) {
    const std::vector<fold::Dimension3D*> selected = selectedDimensions(scene);
    if (selected.empty()) return false;
    *record = recordOf(workspace, *selected.front());
    std::fill(std::begin(record->changed), std::end(record->changed), uint8_t{1});
    // A font the workspace's font table does not hold is no shared font.
    if (!fontEntry(workspace, selected.front()->textStyle.fontNumber)) record->changed[kDimFieldFont] = 0;
    for (size_t i = 1; i < selected.size(); ++i) {
      const DimFormatRecord other = recordOf(workspace, *selected[i]);
      for (int field = 0; field < kDimFieldCount; ++field)
        if (!sameField(*record, other, field)) record->changed[field] = 0;
    }
    return true;
  });
}

bool engineApply3DDimSettings(EngineContext* workspace, const DimFormatRecord& record) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](fold::Scene3D* scene) {
    const std::vector<fold::Dimension3D*> selected = selectedDimensions(scene);
    if (selected.empty()) return false;
    const auto flagged = [&](int field) { return record.changed[field] != 0; };
    int fontNumber = 0;
    if (flagged(kDimFieldFont)) {
      // Fields filled to their end have no terminator: whole characters only.
      char name[kDimFontNameLength + 1];
      char style[kDimFontStyleLength + 1];
      copyText(name, std::string_view(record.fontName, strnlen(record.fontName, sizeof record.fontName)));
      copyText(style, std::string_view(record.fontStyle, strnlen(record.fontStyle, sizeof record.fontStyle)));
      (void)fontByName(workspace, style, name, fontNumber);
    }
    render::RenderState* state = render::getRenderState();
    for (fold::Dimension3D* d : selected) {
      if (flagged(kDimFieldFont)) d->textStyle.fontNumber = static_cast<int16_t>(fontNumber);
      if (flagged(kDimFieldSize)) d->textSize = record.textSize;
      if (flagged(kDimFieldFormat)) d->formatLetter = record.numberFormat;
      if (flagged(kDimFieldDecimals)) d->decimals = record.decimals;
      if (flagged(kDimFieldTextPosition)) d->textStyle.centred = record.textPosition;
      if (flagged(kDimFieldArrowSize)) d->styleWords[0] = record.arrowSize;
      if (flagged(kDimFieldArrowWidth)) d->styleWords[1] = record.arrowWidth;
      if (flagged(kDimFieldThickness)) d->styleWords[2] = record.thickness;
      if (flagged(kDimFieldAutoRotate)) d->textStyle.orientationSwitch = record.autoRotate;
      if (flagged(kDimFieldText)) {
        // The record's text may fill its field without a terminator.
        char text[kDimTextLength];
        copyText(text, std::string_view(record.text, strnlen(record.text, sizeof record.text)));
        fold::setDimensionText(d, text);
      }
      // Laid out and its text made again when next drawn.
      d->cachedState = 0;
      d->textWidth = 0.0f;
      d->hasTextAnchor = 0;
      if (state) render::freeDimensionBuffers(*state, d);
    }
    return true;
  });
}

bool engineRefreshDimDisplay(EngineContext* workspace, EngineView* view) {
  render::RenderState* state = render::getRenderState();
  if (!state) return false;
  return callSceneEntry(kLocked, workspace, view, false, [&](fold::Scene3D*) {
    return render::refreshSelectedDisplay(*state, workspace, view) == 1;
  });
}

}  // namespace engine
