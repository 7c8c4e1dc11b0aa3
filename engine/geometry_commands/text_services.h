#pragma once
// Text services for the user interface's text dialog and for die-making:
// a text item built from the dialog's fields (not stored), the dialog's
// fields read back from a stored text, and a text turned into the outline
// pieces of its characters.
#include <array>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;
struct EngineView;

// A new TEXT item with the text defaults; its font is found or added by
// source and face name in the current workspace's font table (font 20, and
// no metrics, when none can be had); position, size, angle (degrees),
// expansion and width scale as given, slant 0; measured for its box. Its
// number is the view's current item number, or 1.00 without a view. The
// caller owns the item.
ItemPtrOf<TextItem> buildTextItemForUi(std::string_view fontName, std::string_view fontSource, float size,
                                       float angleDegrees, float expansion, float widthScale, Point2D position,
                                       int16_t justification, std::string_view text);

// What the text dialog shows of a stored text.
struct TextItemFields {
  std::string fontName;  // the face name of the text's font; empty when it has none
  float size = 0.0f;     // in the workspace's unit
  float angleDegrees = 0.0f;
  float expansion = 0.0f;
  float widthScale = 0.0f;
  int16_t justification = 0;
  int16_t fileNumber = 0;
  std::string text;
  std::string expression;
  std::string description;
  // The fill colour of the colour sections around the text, as cyan,
  // magenta, yellow and black; all -1 when there is none.
  std::array<int, 4> fillCmyk{-1, -1, -1, -1};
};

// The fields of a text lying in the cursor's section.
TextItemFields readTextItemForUi(const SectionCursor& cursor, const TextItem& text);

// The character outlines of a text in the font of that source and face name
// (found or added in the workspace's font table). Without the font or its
// metrics the built-in stroke font draws when strokeFont is set; otherwise
// both lists stay empty. drawn receives the outline items, each run of
// pieces that does not join end to end cut into groups (an END, then a
// SECTION "I" of class 1000); copies receives a copy of every LINE and
// BEZIER of drawn, in order. The text is left with the caller.
void textToOutlineItems(EngineContext* workspace, EngineView* view, std::string_view fontName,
                        std::string_view fontSource, bool strokeFont, const TextItem& text, Item** drawn,
                        Item** copies);

}  // namespace engine
