/*
 * Gathers text items of a section into one paragraph, then either reports it through variables or
 * rebuilds it with new attributes or new lines. The named items are resolved first, their texts
 * are copied and split into single lines, and size, angle, lead and position are derived from
 * those copies. Changes are made to the copies; the section tree is touched in the last step, so a
 * parameter that cannot be read ends the command with the drawing as it was. The copies belong to
 * the Paragraph until a section or the loop table takes them over.
 */
#include "engine/geometry_commands/text_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/annotation_commands.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/text_measure.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionColorParagraph = 42;
constexpr int kOptionExpandParagraph = 100;
constexpr int kOptionOrientParagraph = 186;
constexpr int kOptionSelectionParagraph = 226;
constexpr int kOptionSlantParagraph = 232;
constexpr int kOptionStepParagraph = 241;
constexpr int kOptionTextParagraph = 259;
constexpr int kOptionVariableParagraph = 285;
constexpr int kOptionWidthParagraph = 290;
constexpr int kOptionWScaleParagraph = 293;
constexpr float kOneDegree = 0.01745329f;
// Lead divided by size where no distance between lines can be measured, as in a paragraph of one
// line: size 18 gives a lead of 25.
constexpr float kFirstLeadRatio = 1.3888888f;

EngineGlobals& paragraphGlobals() { return engineGlobals(); }
bool paragraphOption(int option) { return optionPresent(paragraphGlobals(), option); }
bool paragraphBlank() { return engineStatus().statusCode.isBlank(); }

// An option given without numbers yields 0, the same as a given zero.
float firstValue(int option) {
  const ParameterSlot& slot = parameterSlot(paragraphGlobals(), option);
  return slot.numberCount > 0 ? numberAt(paragraphGlobals(), slot.firstNumber) : 0.0f;
}

// What the first text sets and what the others are compared with.
struct Collector {
  Paragraph& paragraph;
  // Cleared once the first line has set the paragraph's values; later lines can raise flags but do
  // not change those values.
  bool first = true;
  float firstAngle = 0.0f;
};

// The variable group VARiable or TEXt names (compiled as a group
// reference), without its closing ".".
std::string paragraphGroupName() {
  const StatementNames& names = paragraphGlobals().interpreter.names;
  if (names.nameSlotCount < 1) return {};
  std::string group = variableNameText(names.nameSlots[0]);
  // Callers add the "." again for each member, so "P." becomes "P" here and "P.SIZE" there.
  if (!group.empty() && group.back() == '.') group.pop_back();
  return group;
}

// Takes ownership of the line. A line that differs from the first is still appended; the
// difference is kept as a flag for errorBits().
void addParagraphLine(TextItem* line, Collector& c) {
  Paragraph& p = c.paragraph;
  if (c.first) {
    c.first = false;
    p.size = line->placement.size;
    p.angle = line->placement.angle;
    p.slant = line->placement.slant;
    p.expansion = line->expand;
    p.widthScale = line->widthScale;
    p.justification = line->justification;
    p.fontType = line->typeCode;
    // Provisional: collectParagraphLines replaces it by the measured lead when there are two or
    // more lines.
    p.lead = p.size * kFirstLeadRatio;
  } else {
    // The difference is normalised before the test, so that angles a whole turn apart can compare
    // as equal.
    if (std::fabs(normalizeAngle(line->placement.angle - p.angle)) > kOneDegree) p.flags[1] = true;
    // The tolerance is relative: a first line of size 10 accepts sizes from 9.9 to 10.1.
    if (std::fabs(line->placement.size - p.size) > 0.01f * p.size) p.flags[2] = true;
    if (line->typeCode != p.fontType) p.flags[3] = true;
    if (std::fabs(normalizeAngle(line->placement.slant - p.slant)) > kOneDegree) p.flags[5] = true;
    if (std::fabs(line->expand - p.expansion) > 0.01f) p.flags[6] = true;
    if (std::fabs(line->widthScale - p.widthScale) > kPointTolerance) p.flags[7] = true;
    if (line->justification != p.justification) p.flags[9] = true;
  }
  p.textWidth = std::max(p.textWidth, line->placement.width);
  p.lines.push_back(line);
}

// Breaks one text into a line item per row. The source text is not changed; each line is a copy
// with its own string and position.
void addTextLinesToParagraph(EngineContext* workspace, const TextItem& text, Collector& c) {
  const std::string value = stringToStd(text.text);
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t at = findLineBreak(value, from);
    if (at == std::string::npos) {
      parts.push_back(value.substr(from));
      break;
    }
    parts.push_back(value.substr(from, at - from));
    // The search goes on behind the four characters of the break mark. A mark at the very end
    // therefore gives one more, empty part.
    from = at + 4;
  }
  if (parts.size() == 1) {
    addParagraphLine(static_cast<TextItem*>(copyItem(&text)), c);
    return;
  }
  const float size = text.placement.size;
  const Point2D down{std::sin(text.placement.angle), -std::cos(text.placement.angle)};
  const float rows = static_cast<float>(text.justification / 3);
  // The text's position belongs to its top, middle or bottom row as justification / 3 is 0, 1 or
  // 2. For three parts of size 10 in the middle row this starts 1 * 2 * 0.75 * 10 = 15 above the
  // position, and steps of 15 bring the second part back onto it.
  Point2D at = text.placement.position - (rows * static_cast<float>(parts.size() - 1) * 0.75f * size) * down;
  for (const std::string& part : parts) {
    auto* line = static_cast<TextItem*>(copyItem(&text));
    replaceStringStd(&line->text, part);
    line->placement.position = at;
    // Measured before the line is added, because addParagraphLine takes the paragraph's textWidth
    // from placement.width.
    measureTextInItsFont(workspace, *line);
    addParagraphLine(line, c);
    at += (1.5f * size) * down;
  }
}

// The items named by the command: the colour section (the lowest-numbered
// section of class 1000..1999) and the first text, with its place.
struct NamedParagraph {
  ItemTreeNode* colourSection = nullptr;
  // Starts at the end mark so that the first colour section met compares as lower.
  int16_t colourNumber = kNoItemNumber;
  ItemTreeNode* textSection = nullptr;
  int16_t textNumber = 0;
  bool found = false;
  std::vector<std::pair<ItemTreeNode*, int16_t>> items;  // every item named, in order
};

void visitSection(ItemTreeNode* section, NamedParagraph& named, int depth);

// Resolves one number of a section. A subsection is searched recursively with visitSection, while
// an item is noted once and the first text becomes the paragraph's anchor.
void visitEntry(ItemTreeNode* section, int16_t number, NamedParagraph& named, int depth) {
  const SectionEntry e = findEntry(section, number);
  if (e.section && e.section->record) {
    const int16_t cls = e.section->record->sectionClass;
    // Depth 0 means the section was named by the command itself; colour sections nested deeper are
    // searched for texts but are not taken as the one to rebuild.
    if (cls >= 1000 && cls <= 1999 && number < named.colourNumber && depth == 0) {
      named.colourSection = e.section;
      named.colourNumber = number;
    }
    visitSection(e.section, named, depth + 1);
    return;
  }
  if (!e.item) return;
  // Ranges of the command may overlap, and an item noted twice would become two lines of the
  // paragraph.
  for (const auto& [s, n] : named.items)
    if (s == section && n == number) return;  // named twice
  named.items.emplace_back(section, number);
  if (e.item->kind == ItemKind::Text && !named.found) {
    named.found = true;
    named.textSection = section;
    named.textNumber = number;
  }
}

void visitSection(ItemTreeNode* section, NamedParagraph& named, int depth) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n))
    visitEntry(section, static_cast<int16_t>(n), named, depth);
}

// Returns true only when a text was found. A false result may come with or without a status set,
// which paragraphCommand tells apart.
bool findNamedParagraph(NamedParagraph& named) {
  EngineGlobals& g = paragraphGlobals();
  const EngineView* view = currentView();
  if (!view || !paragraphOption(kLeadingArgument)) return false;
  ItemListEntry* list = getItemListParam(g, kLeadingArgument, 0, view->targetCursor);
  if (!list) return false;
  for (ItemListEntry* entry = list; entry; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    // Numbers may have gaps, so each range is walked over the numbers in use rather than counted
    // through.
    for (const NumberRange* range = entry->ranges; range; range = range->next)
      for (int n = itemNumberAtOrAfter(section, range->first); n < kNoItemNumber && n <= range->last;
           n = nextItemNumber(section, n))
        visitEntry(section, static_cast<int16_t>(n), named, 0);
  }
  releaseItemList(&list);
  return named.found;
}

// Fills the paragraph from copies of the texts: attributes from the first line met, then order,
// lead, position and height from where the lines stand. With a colour section its whole content
// counts, not just the items the command named.
void collectParagraphLines(EngineContext* workspace, const NamedParagraph& named, Paragraph& p) {
  Collector c{p};
  bool colourSeen = false;
  auto takeItem = [&](const Item* item) {
    if (item->kind == ItemKind::Text) {
      addTextLinesToParagraph(workspace, *static_cast<const TextItem*>(item), c);
    } else if (item->kind != ItemKind::End && item->kind != ItemKind::Section) {
      // An item that is neither text nor structure has no place in a paragraph and is lost when a
      // colour section is rebuilt, so it is reported as a flag.
      p.flags[0] = true;
    }
  };
  if (named.colourSection) {
    if (named.colourSection->record) {
      // The class carries the colour as an offset: class 1005 is colour 5.
      p.colour = static_cast<int16_t>(named.colourSection->record->sectionClass - 1000);
      colourSeen = true;
    }
    forEachEntry(named.colourSection, [&](const SectionEntry& e) {
      if (e.section && e.section->record) {
        const int16_t cls = e.section->record->sectionClass;
        // Class 1000 would mean colour 0 and is left out here, so such a subsection neither sets
        // the colour nor conflicts with it.
        if (cls >= 1001 && cls <= 1999) {
          if (!colourSeen) p.colour = static_cast<int16_t>(cls - 1000), colourSeen = true;
          else if (cls - 1000 != p.colour) p.flags[8] = true;
        }
      } else if (e.item) {
        takeItem(e.item);
      }
    });
  } else {
    for (const auto& [section, number] : named.items)
      if (const Item* item = findItem(section, number)) takeItem(item);
  }
  const Point2D down = p.down();
  const size_t n = p.lines.size();
  if (n > 1) {
    auto along = [&](const TextItem* t) { return dot(t->placement.position, down); };
    // Sorts the lines from top to bottom by exchanging neighbours. Lines closer together than the
    // tolerance keep the order in which they were collected.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (size_t i = 1; i < n; ++i)
        if (along(p.lines[i]) < along(p.lines[i - 1]) - kPointTolerance) {
          std::swap(p.lines[i], p.lines[i - 1]);
          swapped = true;
        }
    }
    for (size_t i = 2; i < n; ++i) {
      const float gap = along(p.lines[i]) - along(p.lines[i - 1]);
      const float before = along(p.lines[i - 1]) - along(p.lines[i - 2]);
      // Neighbouring gaps are compared with each other, so this needs three lines; two lines have
      // one gap and cannot be uneven.
      if (std::fabs(gap - before) > 0.01f * p.size) p.flags[4] = true;
    }
    // The mean gap: lines at 0, 12 and 25 along the down direction give a lead of 12.5.
    p.lead = (along(p.lines.back()) - along(p.lines.front())) / static_cast<float>(n - 1);
  }
  if (n > 0) {
    // Moves from the first line to the row the justification refers to. With three lines and a
    // lead of 12, the middle row adds 1 * 2 * 0.5 * 12 = 12 and lands on the second line.
    // rebuildParagraph subtracts the same term, so both must change together.
    p.position = p.lines.front()->placement.position +
                 (static_cast<float>(p.justification / 3) * static_cast<float>(n - 1) * 0.5f * p.lead) * down;
    p.textHeight = static_cast<float>(n - 1) * p.lead + p.lines.front()->placement.height;
  }
}

// Stores the paragraph as members of a variable group in user terms: lengths in the current unit,
// angles in degrees, lead as a multiple of the size and justification counted from 1.
// readParagraphVariables undoes these conversions.
void writeParagraphVariables(EngineContext* workspace, const Paragraph& p) {
  const std::string group = paragraphGroupName();
  VariableWorkspace* store = &workspace->variables.store;
  platform::StatusWord& status = engineStatus().statusCode;
  // The group has to be defined before its members are set.
  defineVariable(store, status, group + ".");
  if (!paragraphBlank()) return;
  const float unit = currentUnitScale();
  const float degrees = 1.0f / kOneDegree;
  // Does nothing once a status is set, so the first failure is the one that remains.
  auto number = [&](const char* member, float value) {
    if (paragraphBlank()) setNumberVariable(store, status, group + "." + member, value);
  };
  number("NLINES", static_cast<float>(p.lines.size()));
  number("COLOR", p.colour);
  number("SIZE", p.size / unit);
  number("ORIENT", p.angle * degrees);
  number("SLANT", p.slant * degrees);
  number("EXPAND", p.expansion);
  number("WSCALE", p.widthScale);
  number("LEAD", p.size > 0.0f ? p.lead / p.size : 0.0f);
  number("JUST", p.justification + 1);
  number("TYPE", p.fontType);
  number("POSX", p.position.x / unit);
  number("POSY", p.position.y / unit);
  number("TEXTW", p.textWidth / unit);
  number("TEXTH", p.textHeight / unit);
  number("ERROR", static_cast<float>(p.errorBits()));
  for (size_t i = 0; i < p.lines.size() && paragraphBlank(); ++i) {
    char member[16];
    // Lines are numbered from 1, as in "P.L1$". Sixteen characters hold the longest int together
    // with ".L", "$" and the closing zero.
    std::snprintf(member, sizeof member, ".L%d$", static_cast<int>(i + 1));
    setStringVariable(store, status, group + member, stringToStd(p.lines[i]->text));
  }
}

// Overwrites the values a variable exists for and leaves the collected ones in place otherwise.
// The result is false without NLINES, since then the number of lines is unknown.
bool readParagraphVariables(EngineContext* workspace, Paragraph& p, std::vector<std::string>& texts) {
  const std::string group = paragraphGroupName();
  VariableWorkspace* store = &workspace->variables.store;
  platform::StatusWord& status = engineStatus().statusCode;
  const float unit = currentUnitScale();
  auto number = [&](const char* member, float* out) {
    if (!paragraphBlank()) return false;
    return getNumberVariable(store, status, group + "." + member, *out) == 1;
  };
  float v = 0.0f;
  if (number("COLOR", &v)) p.colour = static_cast<int16_t>(v);
  if (number("SIZE", &v)) p.size = v * unit;
  if (number("ORIENT", &v)) p.angle = v * kOneDegree;
  if (number("SLANT", &v)) p.slant = v * kOneDegree;
  if (number("EXPAND", &v)) p.expansion = v;
  if (number("WSCALE", &v)) p.widthScale = v;
  // Must follow SIZE: LEAD is a multiple of the size, so 1.2 with a size of 10 becomes 12.
  if (number("LEAD", &v)) p.lead = v * p.size;
  if (number("JUST", &v)) p.justification = static_cast<int16_t>(v - 1.0f);
  if (number("TYPE", &v)) p.fontType = static_cast<int16_t>(v);
  if (number("POSX", &v)) p.position.x = v * unit;
  if (number("POSY", &v)) p.position.y = v * unit;
  float count = 0.0f;
  if (!number("NLINES", &count)) return false;
  for (int i = 1; i <= static_cast<int>(count); ++i) {
    char member[16];
    std::snprintf(member, sizeof member, ".L%d$", i);
    std::string text;
    // A separate status keeps a missing line from ending the command through the shared one.
    platform::StatusWord lookup;  // a line that cannot be read is skipped
    if (getStringVariableStd(store, lookup, group + member, text) == 1) texts.push_back(text);
  }
  return paragraphBlank();
}

// Replaces the collected values by those of the options given. It returns false as soon as a
// parameter cannot be read, and the caller then drops the paragraph.
bool readParagraphOptions(EngineContext* workspace, Paragraph& p) {
  EngineGlobals& g = paragraphGlobals();
  const float unit = currentUnitScale();
  // The ratio is saved before the size changes, so the lead grows with it: size 10 and lead 12
  // become size 20 and lead 24. A given step replaces the ratio.
  float ratio = p.size > 0.0f ? p.lead / p.size : kFirstLeadRatio;
  if (paragraphOption(kOptionStepParagraph)) ratio = firstValue(kOptionStepParagraph);
  if (paragraphOption(kOptionSize)) {
    if (!getLengthParam(g, kOptionSize, unit, p.size)) return false;
    p.lead = ratio * p.size;
  } else if (paragraphOption(kOptionStepParagraph)) {
    p.lead = ratio * p.size;
  }
  if (paragraphOption(kOptionOrientParagraph) && !getAngleParam(g, kOptionOrientParagraph, 1.0f, p.angle)) return false;
  if (paragraphOption(kOptionSlantParagraph) && !getAngleParam(g, kOptionSlantParagraph, 1.0f, p.slant)) return false;
  if (paragraphOption(kOptionExpandParagraph)) p.expansion = firstValue(kOptionExpandParagraph);
  if (paragraphOption(kOptionWScaleParagraph)) p.widthScale = firstValue(kOptionWScaleParagraph);
  if (paragraphOption(kOptionColorParagraph) && !getCountParam(g, kOptionColorParagraph, p.colour)) return false;
  if (paragraphOption(kOptionFont) || paragraphOption(kOptionType)) {
    int font = p.fontType;
    (void)readTextFontParams(workspace, font);
    // The font reader's result is not used; the status tells whether it succeeded.
    if (!paragraphBlank()) return false;
    p.fontType = static_cast<int16_t>(font);
  }
  // Read before the position, because a rectangle is reduced to a point by the new justification's
  // column.
  if (!getJustificationOption(g, p.justification)) return false;
  if (paragraphOption(kOptionPosition)) {
    const ParameterSlot& slot = parameterSlot(g, kOptionPosition);
    if (slot.numberCount >= 4) {
      Point2D a, b;
      if (!getRectangleParam(g, kOptionPosition, unit, false, a, b)) return false;
      // Column 0 takes the first point, 2 the second and 1 the middle between them.
      const int column = p.justification % 3;
      p.position = column == 0 ? a : column == 2 ? b : midPoint(a, b);
    } else if (!getPointParam(g, kOptionPosition, unit, p.position)) {
      return false;
    }
  }
  return true;
}

// Breaks the lines anew to the given width, or to the distance between the rectangle's two points.
// On a parameter error the lines stay as they are and the caller sees the status. Positions are
// not set here; rebuildParagraph assigns them.
void wrapParagraphLines(EngineContext* workspace, Paragraph& p) {
  EngineGlobals& g = paragraphGlobals();
  float width = 0.0f;
  if (paragraphOption(kOptionWidthParagraph)) {
    if (!getLengthParam(g, kOptionWidthParagraph, currentUnitScale(), width)) return;
  } else {
    Point2D a, b;
    if (!getRectangleParam(g, kOptionPosition, currentUnitScale(), false, a, b)) return;
    width = pointDistance(a, b);
  }
  if (p.lines.empty()) return;
  std::vector<std::string> texts;
  for (const TextItem* line : p.lines) texts.push_back(stringToStd(line->text));
  const FontMetrics* font = workspace ? getFontTable(workspace, p.fontType) : nullptr;
  const float spacing = p.expansion;
  const float size = p.size;
  const std::vector<std::string> wrapped = wrapWords(texts, width, size, p.widthScale, [&](const std::string& t) {
    float w = 0.0f, h = 0.0f;
    measureText(font, spacing, t, size, w, h);
    return w;
  });
  // New lines are copies of the first one, so it must already carry the final attributes and must
  // not be freed before the copies are made.
  TextItem* model = p.lines.front();
  std::vector<TextItem*> lines;
  for (const std::string& text : wrapped) {
    auto* line = static_cast<TextItem*>(copyItem(model));
    replaceStringStd(&line->text, text);
    lines.push_back(line);
  }
  for (TextItem*& line : p.lines) {
    Item* item = line;
    freeItem(&item);
  }
  p.lines = std::move(lines);
}

// Leaves out position, which depends on the line's row, and colour, which is kept in the class of
// the enclosing section.
void applyParagraphAttributes(TextItem& line, const Paragraph& p) {
  line.typeCode = p.fontType;
  line.justification = p.justification;
  line.expand = p.expansion;
  line.widthScale = p.widthScale;
  line.placement.size = p.size;
  line.placement.angle = p.angle;
  line.placement.slant = p.slant;
}

// Writes the lines back to the section tree. An existing colour section is emptied and filled
// again; otherwise the first text gives way to a new section under its number. Either way the undo
// record comes before the deletion, while the old content is still there.
void rebuildParagraph(EngineContext* workspace, const NamedParagraph& named, Paragraph& p) {
  EngineView* view = currentView();
  const auto cls = static_cast<int16_t>(1000 + p.colour % 1000);
  ItemTreeNode* target = named.colourSection;
  if (target) {
    if (ItemTreeNode* parent = target->record ? target->record->parentSection : nullptr)
      recordUndoItemOf(workspace, parent, named.colourNumber, named.colourNumber, true, true);
    // Starts again from 1 each time, because the number just deleted is no longer there to step on
    // from.
    for (int n = itemNumberAtOrAfter(target, 1); n < kNoItemNumber; n = itemNumberAtOrAfter(target, 1))
      deleteItemByNumber(target, static_cast<int16_t>(n));
    if (target->record) target->record->sectionClass = cls;
  } else {
    ItemTreeNode* parent = named.textSection;
    recordUndoItemOf(workspace, parent, named.textNumber, named.textNumber, true, false);
    deleteItemByNumber(parent, named.textNumber);
    SectionName name;
    name.fill(' ');
    name[0] = 'T';
    SectionCursor cursor;
    setSectionCursor(workspace, parent, &cursor);
    (void)uniqueSectionName(1, cursor, &name);
    // A status left by the name search must not be taken for a failure of the command.
    engineStatus().statusCode.clear();
    const std::string text(name.begin(), name.end());
    target = defineSection(newNamedSectionNode(text.c_str()), text.c_str(), named.textNumber, parent);
    // The lines not handed over yet are freed by the destructor of the paragraph.
    if (!target) return;
    if (target->record) target->record->sectionClass = cls;
  }
  const int count = static_cast<int>(p.lines.size());
  const int16_t step = chooseItemNumberStep(0, kLastItemNumber, count, view ? view->viewNumberStep : 100);
  const Point2D down = p.down();
  Point2D at = p.position - (static_cast<float>(p.justification / 3) * static_cast<float>(count - 1) * 0.5f * p.lead) * down;
  // A step of 0 or less is replaced by 100, so numbers start above 0 and increase.
  int16_t number = step > 0 ? step : 100;
  for (TextItem*& line : p.lines) {
    line->placement.position = at;
    line->number = number;
    measureTextInItsFont(workspace, *line);
    Item* item = line;
    // The pointer is cleared before the section receives the item, so the paragraph no longer
    // refers to something it does not own.
    line = nullptr;
    addItemToSection(item, target, nullptr);
    at += p.lead * down;
    number = static_cast<int16_t>(number + (step > 0 ? step : 100));
  }
  p.lines.clear();
  refreshNodePath(target);
  if (view && target->record && target->record->parentSection) {
    SectionCursor cursor;
    setSectionCursor(workspace, target->record->parentSection, &cursor);
    // The section is drawn under its number in the parent, which for a new section is the one the
    // replaced text had.
    const int16_t own = named.colourSection ? named.colourNumber : named.textNumber;
    drawNewItemsInView(view, cursor, own, own);
  }
}

}  // namespace

Paragraph::~Paragraph() {
  for (TextItem* line : lines) {
    // freeItem needs the address of an Item pointer, and that of a TextItem pointer does not
    // convert.
    Item* item = line;
    freeItem(&item);
  }
}

// The unit vector from one line to the next: (0, -1) at angle 0 and (1, 0) at 90 degrees.
Point2D Paragraph::down() const { return {std::sin(angle), -std::cos(angle)}; }

int Paragraph::errorBits() const {
  int bits = 0;
  // The flags are read as a binary number with flags[0] highest: flags[0] gives 512, flags[8]
  // gives 2 and flags[9] gives 1.
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) bits |= 1 << (9 - static_cast<int>(i));
  return bits;
}

// Chooses between three ways: VARiable reports and changes no item, TEXt rebuilds from variables,
// and without either the paragraph is rebuilt from the command's options.
void paragraphCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !currentView()) return engineStatus().statusCode.set(status::UWSCUR);
  NamedParagraph named;
  if (!findNamedParagraph(named)) {
    // A status already set by the parameter reader says more than the general one and is kept.
    if (paragraphBlank()) engineStatus().statusCode.set(status::UILNEX);
    return;
  }
  Paragraph p;
  if (paragraphOption(kOptionVariableParagraph)) {
    collectParagraphLines(workspace, named, p);
    writeParagraphVariables(workspace, p);
    // With SELection the lines become the marked list a program goes on
    // with, unless the command's marked lists are taken already.
    if (paragraphBlank() && paragraphOption(kOptionSelectionParagraph) && engineLoopTable().count() == 0 &&
        !p.lines.empty()) {
      Item* chain = nullptr;
      // Linking from the last line to the first makes the chain begin with the first line.
      for (auto line = p.lines.rbegin(); line != p.lines.rend(); ++line) {
        // Outside their section the lines would lose its colour, so each one gets it in its own
        // type code.
        encodeTypeWithNumber(p.colour, *line);
        (*line)->next = chain;
        chain = *line;
      }
      // The chain now owns the lines; left in the vector, they would be freed by the destructor as
      // well.
      p.lines.clear();
      (void)addLoopTableEntry(chain);
    }
    return;
  }
  clearEngineLoopTable();
  if (paragraphOption(kOptionTextParagraph)) {
    std::vector<std::string> texts;
    // The old lines are collected for their attributes, which serve where a variable is missing,
    // and are then freed.
    collectParagraphLines(workspace, named, p);
    for (TextItem*& line : p.lines) {
      Item* item = line;
      freeItem(&item);
    }
    p.lines.clear();
    if (!readParagraphVariables(workspace, p, texts)) return;
    for (const std::string& text : texts) {
      TextItem* line = newItemOf<TextItem>();
      applyParagraphAttributes(*line, p);
      packStdString(text, &line->text);
      p.lines.push_back(line);
    }
  } else {
    collectParagraphLines(workspace, named, p);
    if (!readParagraphOptions(workspace, p)) return;
    // Comes before the wrapping, which copies the first line with its attributes.
    for (TextItem* line : p.lines) applyParagraphAttributes(*line, p);
    if (paragraphOption(kOptionWidthParagraph) ||
        (paragraphOption(kOptionPosition) && parameterSlot(paragraphGlobals(), kOptionPosition).numberCount >= 4))
      wrapParagraphLines(workspace, p);
    if (!paragraphBlank()) return;
  }
  rebuildParagraph(workspace, named, p);
}

}  // namespace engine
