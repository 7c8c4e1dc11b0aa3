/*
 * Converts between TEXT items and the plain values of a dialog, and breaks a text into outline
 * pieces. Building and outlining both find their font by source and face name through
 * textFontOfName, which leaves the engine status as it found it. Building fills and measures a new
 * item, while reading turns stored radians and lengths back into degrees and workspace units.
 * Outlining explodes a copy of the text, draws each resulting text line into one list, cuts that
 * list into joined runs and then copies its lines and Beziers.
 */
#include "engine/geometry_commands/text_services.h"

#include <cstdint>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/dimension_defaults.h"
#include "engine/kernel/text_outlines.h"
#include "engine/plot/text_measure.h"
#include "engine/sections/colour_sections.h"

namespace engine {
namespace {

constexpr float kTextDegreesPerRadian = 57.29577951f;
constexpr float kTextRadiansPerDegree = 0.01745329f;
constexpr int16_t kTextFallbackFont = 20;
constexpr int16_t kTextOutlineGroupClass = 1000;

// The font of that source and face name, found or added; its number and
// metrics (null when it has none, and then the number is the fallback 20
// unless a font was had).
const FontMetrics* textFontOfName(EngineContext* workspace, std::string_view source, std::string_view name,
                              int16_t* number) {
  *number = kTextFallbackFont;
  if (!workspace) return nullptr;
  FontEntry* entry = nullptr;
  // The status is put back after the search, so a font that cannot be had does not stop the
  // caller's command. The null result is the sign of failure.
  const platform::StatusWord saved = engineStatus().statusCode;
  (void)findOrAddFont(workspace, source, name, entry);
  engineStatus().statusCode = saved;
  if (!entry) return nullptr;
  const int found = entry->number;
  const FontMetrics* metrics = getFontTable(workspace, found);
  // A found font without metrics leaves the fallback 20 in place, so a found number is given out
  // only together with its metrics.
  if (metrics) *number = static_cast<int16_t>(found);
  return metrics;
}

bool endsTextRun(const Item* item) { return item->kind == ItemKind::End || item->kind == ItemKind::Section; }
bool isTextOutlinePiece(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }

// Cuts the drawn pieces into groups where a piece does not start at the end
// of the one before it.
void splitDisjointRuns(Item* list) {
  // The last piece of the current run. It is null at the start and after a marker, where there is
  // nothing to join to.
  const Item* previous = nullptr;
  for (Item* item = list; item; item = item->next) {
    if (endsTextRun(item)) {
      previous = nullptr;
      continue;
    }
    // Other kinds are passed over without ending the run, so the next piece is still compared with
    // the last line or Bezier.
    if (!isTextOutlinePiece(item)) continue;
    if (previous && !pointsCoincide(itemStartPointValue(item), lineEndPointValue(previous))) {
      // The group so far ends after the previous piece; this one opens the next.
      Item* before = const_cast<Item*>(previous);
      Item* end = nullptr;
      newItem(&end, static_cast<int32_t>(ItemKind::End));
      SectionItem* group = newNamedSectionItem("I", 0);
      group->typeCode = kTextOutlineGroupClass;
      end->next = group;
      // The two markers go directly behind the previous piece: A, B with a gap between them
      // becomes A, END, SECTION "I", B. They lie behind the loop's position, so the walk goes on
      // from B and does not meet them.
      group->next = before->next;
      before->next = end;
    }
    previous = item;
  }
}

}  // namespace

ItemPtrOf<TextItem> buildTextItemForUi(std::string_view fontName, std::string_view fontSource, float size,
                                       float angleDegrees, float expansion, float widthScale, Point2D position,
                                       int16_t justification, std::string_view text) {
  ItemPtrOf<TextItem> item(newItemOf<TextItem>());
  applyTextDefaults(item.get());
  int16_t font = kTextFallbackFont;
  // The number and the metrics are fetched together, so the box below is measured in the font that
  // the item names.
  const FontMetrics* metrics = textFontOfName(currentWorkspace(), fontSource, fontName, &font);
  item->typeCode = font;
  item->placement.position = position;
  item->placement.size = size;
  item->placement.angle = angleDegrees * kTextRadiansPerDegree;
  item->placement.slant = 0.0f;
  item->expand = expansion;
  item->widthScale = widthScale;
  replaceStringStd(&item->text, std::string(text));
  measureText(metrics, expansion, text, size, item->placement.width, item->placement.height);
  // The item keeps the width scale as given, but zero or less is measured as 1.
  applyTextExpand(item->placement, widthScale > 0.0f ? widthScale : 1.0f);
  item->justification = justification;
  const EngineView* view = currentView();
  // The number is only noted on the item; nothing is entered in a section here.
  item->number = view ? view->viewItemNumber : int16_t{100};
  return item;
}

TextItemFields readTextItemForUi(const SectionCursor& cursor, const TextItem& text) {
  TextItemFields out;
  // The cursor's own workspace goes first, as font numbers and colours are looked up in its
  // tables.
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  if (workspace) {
    (void)getFontTable(workspace, 32767);  // the list built
    for (const FontEntry& entry : workspace->fonts.entries)
      if (entry.number == text.typeCode) out.fontName = entry.name;
  }
  const float unit = currentUnitScale();
  // Stored sizes are divided by the unit scale: 50 with a scale of 10 shows as 5. A scale of zero
  // or less gives the stored size, which avoids a division by zero.
  out.size = unit > 0.0f ? text.placement.size / unit : text.placement.size;
  out.angleDegrees = text.placement.angle * kTextDegreesPerRadian;
  out.expansion = text.expand;
  out.widthScale = text.widthScale;
  out.justification = text.justification;
  out.fileNumber = text.fileNumber;
  out.text = stringToStd(text.text);
  out.expression = stringToStd(text.expression);
  out.description = stringToStd(text.description);
  const ColourSection colour = enclosingColourSection(cursor.section, 0);
  // Without a colour section or a workspace, fillCmyk keeps its initial -1 values.
  if (colour.section && workspace) {
    int c = -1, m = -1, y = -1, k = -1;
    colourCmyk(workspace, colour.colour, c, m, y, k);
    out.fillCmyk = {c, m, y, k};
  }
  return out;
}

void textToOutlineItems(EngineContext* workspace, EngineView* view, std::string_view fontName,
                        std::string_view fontSource, bool strokeFont, const TextItem& text, Item** drawn,
                        Item** copies) {
  *drawn = nullptr;
  *copies = nullptr;
  int16_t font = kTextFallbackFont;
  const FontMetrics* metrics = textFontOfName(workspace, fontSource, fontName, &font);
  if (!metrics && !strokeFont) return;
  // The work is done on a copy, so the caller's text keeps its font.
  TextItem* own = static_cast<TextItem*>(copyItem(&text));
  // The copy must stand alone, or the items after the caller's text would be reached through it.
  own->next = nullptr;
  own->typeCode = font;
  Item* pieces = nullptr;
  (void)explodeItem(workspace, view, false, own, &pieces);
  for (Item* piece = pieces; piece;) {
    // The link is read first because the piece is handed over or freed below.
    Item* next = piece->next;
    piece->next = nullptr;
    if (TextItem* line = asText(piece)) {
      // Null metrics can get this far only with strokeFont set, and they select the built-in
      // stroke font.
      drawTextItem(metrics, metrics == nullptr, line, drawn);  // takes the line
    } else {
      freeItem(&piece);
    }
    piece = next;
  }
  // The cutting comes before the copying, but copies leaves out the markers and so holds one plain
  // run of pieces.
  splitDisjointRuns(*drawn);
  Item** tail = copies;
  for (const Item* item = *drawn; item; item = item->next) {
    if (!isTextOutlinePiece(item)) continue;
    *tail = copyItem(item);
    tail = &(*tail)->next;
  }
}

}  // namespace engine
