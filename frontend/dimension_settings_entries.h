#pragma once
// The text and arrow settings of the selected 3D dimensions, as the 3D
// dimension property page and the dimension defaults exchange them: one
// fixed record read from the selection (each changed flag set where every
// selected dimension shares the value) and applied to it (only the
// flagged fields), and the redraw of the selected designs once the page is
// confirmed. A workspace without a scene answers false and changes nothing.
#include <cstdint>

namespace engine {

struct EngineContext;
struct EngineView;

inline constexpr int kDimFontNameLength = 31;
inline constexpr int kDimFontStyleLength = 21;
inline constexpr int kDimTextLength = 132;

// The changed flags, one byte each, in this order.
enum DimFormatField : int {
  kDimFieldFont = 0,  // font name and style
  kDimFieldSize,
  kDimFieldFormat,
  kDimFieldDecimals,
  kDimFieldTextPosition,
  kDimFieldArrowSize,
  kDimFieldArrowWidth,
  kDimFieldThickness,
  kDimFieldAutoRotate,
  kDimFieldText,
  kDimFieldCount
};

// Zero-filled before use; the texts are narrow and NUL-terminated.
struct DimFormatRecord {
  char fontName[kDimFontNameLength];
  // "TTF R", "TTF B", "TTF I", "TTF BI" for a system face; for a stroke
  // font its source, or "NONE".
  char fontStyle[kDimFontStyleLength];
  float textSize;        // in the scene's units
  char numberFormat;     // 'D' decimals, 'Q', 'F' fractions, 'S' sixteenths
  int16_t decimals;      // 0..6
  int16_t textPosition;  // 0, or 1 centred on the line
  int16_t arrowSize;     // 1..5
  int16_t arrowWidth;    // 1..5
  int16_t thickness;     // 1..5
  int16_t autoRotate;    // 0 or 1
  char text[kDimTextLength];
  uint8_t changed[kDimFieldCount];
};

// Fills the record (zeroed first) with the settings of the selected 3D
// dimensions: the first selected dimension's values, a flag set where every
// selected dimension has the same. False, with every flag clear, when no
// dimension is selected.
bool engineRead3DDimSettings(EngineContext* workspace, DimFormatRecord* record);

// Gives every selected 3D dimension the flagged fields of the record (a
// font by its name and style, found or added to the workspace's fonts);
// each changed dimension is laid out and its text made again at its next
// draw. True when some dimension was selected.
bool engineApply3DDimSettings(EngineContext* workspace, const DimFormatRecord& record);

// After the page was confirmed: the selected designs drop their display
// data for the view's next draw unless a redraw is already pending. True
// when they did (the caller then updates the document's views).
bool engineRefreshDimDisplay(EngineContext* workspace, EngineView* view);

}  // namespace engine
