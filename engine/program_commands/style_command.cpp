/*
 * Defines, extends, lists, deletes and selects plotting styles, which are linked lists of rules
 * that pair an item filter with a pen. One handler serves three verbs and picks the action from
 * the verb and the options present. The item filter is built in shared command state before the
 * action is chosen, so from there on the handler resets that state on each way out. Pen kind and
 * pen number share one code, kind * 100 + pen, packed when a rule is defined and split again when
 * it is listed. Listings turn the filter back into option words and go to the engine's text
 * output, which can be redirected to a file.
 */
#include "engine/program_commands/style_command.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/item_filter.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/plot_output/style_sets.h"
#include "engine/report_commands/file_channels.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kStyleOptAppend = 3;
constexpr int kStyleOptClasses = 38;
constexpr int kStyleOptOutput = 189;
constexpr int kStyleOptPen = 196;
constexpr int kStyleOptRule = 222;
constexpr int kStyleOptStyle = 245;
constexpr int kStyleOptTool = 270;

// Kinds above 100 are not pens with a number: listStyle prints them as a STYLE word. BURN with pen
// 0 is stored as 102 * 100 + 0 = 10200.
constexpr int kKindActual = 101;
constexpr int kKindBurn = 102;
constexpr int kKindGeneric = 103;
constexpr float kPointsPerMm = 72.0f / 25.4f;

// The condition keywords by category 0..45 (34 has none).
constexpr const char* kConditionWords[] = {
    "LINes",    "TEXT",      "ARRow",   "DIMension", "CONstruct", "MASk",     "BEZIERs",  "IMAGEs",
    "ITEms",    "SUBTYPEs",  "TYPE",    "GENTYPEs",  "FLAT",      "ROTARY",   "SIZes",    "ORIents",
    "SLAnts",   "LENgths",   "RADiuss", "POIntages", "SLOTWIDTH", "BRIdges",  "CORners",  "WIDths",
    "VALues",   "CLASS",     "SNAmes",  "INClude",   "WINdow",    "ARC",      "STRAIGHT", "FILL",
    "STROKE",   "SWIDths",   "",        "FONTTYPE",  "LINTYPE",   "LINPOI",   "BRINUM",   "BRIWIDTH",
    "LINLEN",   "LINROT",    "TEXSIZE", "TEXROT",    "NICKWIDTH", "VANGLEs",
};

// The lengths must agree, so an abbreviation does not match. The casts keep characters above 127
// from reaching toupper as negative values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The pointer is borrowed from the global list and is dead once the style is deleted. As case is
// ignored, a name that differs only in case finds the existing style.
StyleSet* findStyle(std::string_view name) {
  for (StyleSet* s = firstStyleSet(); s != nullptr; s = s->next)
    if (sameIgnoringCase(s->name, name)) return s;
  return nullptr;
}

std::string printed(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Dropping the small letters leaves the short keyword: "DIMension" gives DIM and "POIntages" gives
// POI. A category outside the table adds nothing, and neither does the empty entry 34.
void appendConditionWord(std::string& text, int32_t category) {
  if (category < 0 || category >= static_cast<int32_t>(std::size(kConditionWords))) return;
  const std::string_view word = kConditionWords[category];
  if (word == "TEXT" || word == "TYPE" || word == "CLASS") {
    text += word;
    return;
  }
  for (char c : word)
    if (c != ' ' && !(c >= 'a' && c <= 'z')) text += c;
}

// Only the decimals needed are printed: 1200 gives "12", 1250 gives "12.5" and 1225 gives "12.25".
// The width of 2 puts a blank before a single digit, so 500 gives " 5".
std::string itemNumber(int16_t hundredths) {
  const double v = hundredths / 100.0;
  if (hundredths % 100 == 0) return printed("%2.0f", v);
  if (hundredths % 10 == 0) return printed("%3.1f", v);
  return printed("%4.2f", v);
}

// One range of a condition.
std::string conditionRange(const RangeNode& r, float unitFactor) {
  const int32_t c = r.category;
  const auto integers = [&](auto write) {
    std::string out;
    // A low limit of -32767 or less is open and is not printed. Limits 3 and 7 give "3..7", equal
    // limits 3 and 3 give "3", and 3 with an open high limit gives "3..".
    if (r.low > -32767) out = write(r.low);
    if (r.high > r.low) out += ".." + (r.high == kOpenHigh ? std::string() : write(r.high));
    return out;
  };
  const auto reals = [&](auto write) {
    std::string out;
    // Real limits of 9.9e9 or more in size stand for open ends and are left out.
    if (r.lowReal > -9.9e9f) out = write(r.lowReal);
    if (r.highReal > r.lowReal && r.highReal < 9.9e9f) out += ".." + write(r.highReal);
    return out;
  };
  switch (c) {
    case kCatFlat:
    case kCatRotary: return {};
    case kCatItems: return integers(itemNumber);
    case kCatSizes: case kCatLengths: case kCatRadii: case kCatSlotWidth: case kCatWidths: case kCatSlotWidths:
    case kCatBriWidth: case kCatLinLen: case kCatTexSize: case kCatNickWidth:
      // The suffix carries the unit along with the number: with a factor of 1, 2.5 gives
      // "2.50*#M"; with 25.4, 50.8 gives "2.000*#I".
      return reals([&](float v) {
        return unitFactor == 1.0f ? printed("%4.2f*#M", v / unitFactor) : printed("%5.3f*#I", v / unitFactor);
      });
    case kCatOrients: case kCatSlants: case kCatLinRot: case kCatTexRot:
      // Angles are held in radians and printed in degrees, so 1.5708 gives "90.000".
      return reals([](float v) { return printed("%5.3f", v / 0.01745329f); });
    case kCatPointages: case kCatLinPoi:
      // The limits are whole numbers, so a pointage of 1.5 is held as 255 and translated back
      // here.
      return integers([](int16_t v) {
        return v == 255 ? std::string("1.5") : std::to_string(static_cast<int>(v + 0.4));
      });
    default: break;
  }
  // Categories without a case of their own are printed by the general form of their values.
  switch (categoryForm(c)) {
    case RangeForm::Integer: return integers([](int16_t v) { return std::to_string(v); });
    // The length is bounded by the array, because a text that fills it has no terminating zero.
    case RangeForm::Text: return std::string(r.text.data(), strnlen(r.text.data(), r.text.size()));
    case RangeForm::Presence: return {};
    default: return reals([](float v) { return printed("%5.3f", v); });
  }
}

// Ranges of one category share a single keyword: items 12 and 15 to 18 give "ITE 12 15..18". The
// blank after the keyword is written even when the condition has no value, as with FLAT.
void appendCondition(std::string& text, float unitFactor, const RangeNode& condition) {
  appendConditionWord(text, condition.category);
  text += ' ';
  bool first = true;
  for (const RangeNode* r = &condition; r != nullptr; r = r->nextRange) {
    if (!first) text += ' ';
    text += conditionRange(*r, unitFactor);
    first = false;
  }
}

void writeLine(TextOutput& out, const std::string& text) {
  writeStdString(out, text);
  writeNewLine(out);
}

}  // namespace

int16_t stylePen(int32_t p) {
  if (p < 0) return 0;
  // The result stays within 1..99 so that it fits the two pen digits of the packed code: 100 gives
  // 1, 198 gives 99 and 199 gives 1 again.
  if (p >= 100) return static_cast<int16_t>((p - 100) % 99 + 1);
  return static_cast<int16_t>(p);
}

std::string filterWords(const ItemFilter& f, float unitFactor) {
  std::string text;
  const auto word = [&](const char* w) { (text += ' ') += w; };
  if (!filterAcceptsAll(&f)) {
    // Straight lines and arcs together are one word, LIN; either alone needs its own word. A
    // filter that accepts everything gets no type words at all.
    if (f.straightLines && f.arcs) word("LIN");
    else if (f.straightLines) word("STRAIGHT");
    else if (f.arcs) word("ARC");
    if (f.beziers) word("BEZIER");
    if (f.construction) word("CON");
    if (f.texts) word("TEXT");
    if (f.dimensions) word("DIM");
    if (f.arrows) word("ARR");
    if (f.images) word("IMAGE");
    if (f.masks) word("MAS");
  }
  for (const RangeNode* c = f.categories; c != nullptr; c = c->nextCategory) {
    text += ' ';
    appendCondition(text, unitFactor, *c);
  }
  // Only the presence of windows is shown, not their coordinates.
  if (f.windows != nullptr) word("WIN");
  return text;
}

void listStyle(const StyleSet& style, std::string_view name, bool toChannel, float unitFactor) {
  TextOutput& out = engineGlobals().output;
  for (const StyleRule* r = style.rules; r != nullptr; r = r->next) {
    std::string line;
    if (toChannel) line = "STYLE " + std::string(name);
    // Undoes the packing of styleCommand: 1205 is kind 12 with pen 5.
    const int kind = r->pen / 100;
    const int pen = r->pen % 100;
    if (kind <= 100) {
      line += " PEN" + formattedNumber(pen, 'D', 1, 0);
      const float points = r->width * kPointsPerMm;
      // Kind and width are padded to at least four characters, and a plain pen without width gets
      // four blanks, which keeps the columns after it in line for short values.
      if (kind > 0 || points > 0.0f) {
        std::string extra = "," + formattedNumber(kind, 'D', 0, 0);
        if (points > 0.0f) extra += formattedNumber(points, 'D', 1, 2);
        while (extra.size() < 4) extra += ' ';
        line += extra;
      } else {
        line += "    ";
      }
      line += r->devicePen > 0 ? " TOOL" + formattedNumber(r->devicePen, 'D', 1, 0) : std::string(7, ' ');
    } else {
      // Any kind above 100 other than the two named ones is listed as GENERIC.
      line += std::string(" STYLE ") + (kind == kKindActual ? "ACTUAL" : kind == kKindBurn ? "BURN" : "GENERIC") + " ";
    }
    line += filterWords(r->filter, unitFactor);
    writeLine(out, line);
  }
}

void styleCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  TextOutput& out = g.output;
  const float unitFactor = workspace ? workspace->unitFactor : 1.0f;
  const bool styleVerb = call.command == commandCodeOf("STYle");
  // Only the STYle verb can define. DELete and LISt skip this branch even when one of these
  // options is present.
  const bool definition = styleVerb && (optionPresent(g, kStyleOptPen) || optionPresent(g, kStyleOptRule) ||
                                        optionPresent(g, kStyleOptClasses));
  // RULE without a number keeps this 2; a number given with it replaces it.
  int16_t rule = 2;
  if (optionPresent(g, kStyleOptRule) && parameterSlot(g, kStyleOptRule).numberCount > 0 &&
      !getCountParam(g, kStyleOptRule, rule))
    return;
  if (!buildItemFilterWithLevel(g, workspace, 0)) return resetCommandFilterState();
  std::string name;
  // STYle has the name as its leading argument, while DELete and LISt carry it in their STYle
  // option.
  getTextParamAsString(g, styleVerb ? kLeadingArgument : kStyleOptStyle, name);
  const std::string defaultName = view ? view->defaultStyleName : std::string();
  if (name.empty() && styleVerb) {
    if (firstStyleSet() == nullptr) {
      writeLine(out, "No plotting styles set up.");
    } else {
      writeLine(out, "Plotting styles:");
      std::string names;
      for (const StyleSet* s = firstStyleSet(); s != nullptr; s = s->next) names += " " + s->name;
      writeLine(out, names);
    }
    if (!defaultName.empty()) writeLine(out, "Current default style is " + defaultName + ":");
    // A default name whose style no longer exists is treated like no default at all.
    if (const StyleSet* d = defaultName.empty() ? nullptr : findStyle(defaultName))
      listStyle(*d, d->name, false, unitFactor);
    else
      writeLine(out, "No default style.");
    return resetCommandFilterState();
  }
  StyleSet* style = findStyle(name);
  // Worked out while the style still exists, by comparing pointers with those the view holds for
  // its plot.
  const bool inUse = style != nullptr && view != nullptr && view->plot != nullptr &&
                     (view->display1.plotStyles == style || view->plotStyleInUse == style);
  const CommandCode command = call.command;
  if (definition) {
    int16_t pen = 0;
    int16_t kind = 0;
    float width = 0.0f;
    // A tool of -1 means none was given; listStyle prints a tool only above 0.
    int16_t tool = -1;
    if (optionPresent(g, kStyleOptPen)) {
      const ParameterSlot& s = parameterSlot(g, kStyleOptPen);
      // Rounds to the nearest whole pen before mapping: 3.6 becomes 4, and -0.6 becomes -1, which
      // stylePen turns into 0.
      pen = stylePen(static_cast<int32_t>(std::floor(numberAt(g, s.firstNumber) + 0.5f)));
      if (s.numberCount > 1) {
        if (!numberToCount(g, s.firstNumber + 1, kind)) return resetCommandFilterState();
        // With kinds up to 300 and pens up to 99, the largest code is 30099, which still fits the
        // 16-bit value it is packed into.
        if (kind > 300) {
          g.statusCode.set(status::UIDINV);
          return resetCommandFilterState();
        }
      }
      // The width is given in points and stored in millimetres: 2 points become about 0.706.
      // listStyle converts it back.
      if (s.numberCount > 2) width = numberAt(g, s.firstNumber + 2) * 25.4f / 72.0f;
    }
    if (optionPresent(g, kStyleOptTool) && !getCountParam(g, kStyleOptTool, tool)) return resetCommandFilterState();
    if (optionPresent(g, kStyleOptStyle)) {
      std::string word;
      getTextParamAsString(g, kStyleOptStyle, word);
      // The STYLE word overrides a kind given with PEN, and a word not recognised here means
      // GENERIC.
      kind = sameIgnoringCase(word, "ACTUAL") || sameIgnoringCase(word, "PERF") ? kKindActual
             : sameIgnoringCase(word, "BURN")                                    ? kKindBurn
                                                                                 : kKindGeneric;
    }
    const int16_t code = static_cast<int16_t>(kind * 100 + pen);
    // A new style gets a rule even without PEN, then with pen 0. An existing style gains a rule
    // only when PEN is present, so RULE alone changes just its number.
    if (style == nullptr) {
      style = newStyleSet();
      style->name = name;
      style->number = 0;
      (void)addFilterStyleRule(style, code, width, tool);
      appendStyleSet(style);
    } else if (optionPresent(g, kStyleOptPen)) {
      (void)addFilterStyleRule(style, code, width, tool);
    }
    if (optionPresent(g, kStyleOptRule)) style->number = rule;
    return resetCommandFilterState();
  }
  // LISt may go on without a style and prints a message instead; the other verbs need an existing
  // one.
  const bool list = command == commandCodeOf("LISt");
  if (style == nullptr && !list) {
    g.statusCode.set(status::UIDSTY);
    return resetCommandFilterState();
  }
  if (command == commandCodeOf("DELete") || command == commandCodeOf("DELETEH")) {
    // The default name, the view's plot pointers and the selection's pointer are cleared before
    // the style is freed, since they would otherwise refer to a style that is gone. A new holder
    // of a style pointer needs the same treatment here.
    if (view != nullptr && sameIgnoringCase(view->defaultStyleName, style->name)) view->defaultStyleName.clear();
    if (g.interpreter.calls.executionLevel == 0) writeLine(out, "Style " + style->name + " deleted.");
    if (inUse) {
      view->display1.plotStyles = nullptr;
      view->plotStyleInUse = nullptr;
      if (g.plot.plotInProgress == 0) writeLine(out, "Warning: style for current plot deleted.");
    }
    if (g.selection.style == style) g.selection.style = nullptr;
    unlinkAndFreeStyleSet(style);
    return resetCommandFilterState();
  }
  if (list) {
    // OUTPUT wins when both options are present, and the listing is then opened without appending.
    const bool output = optionPresent(g, kStyleOptOutput) || optionPresent(g, kStyleOptAppend);
    if (output) {
      std::string file;
      getTextParamAsString(g, optionPresent(g, kStyleOptOutput) ? kStyleOptOutput : kStyleOptAppend, file);
      if (!openListingRedirection(g, file, !optionPresent(g, kStyleOptOutput))) return resetCommandFilterState();
    }
    if (style != nullptr) listStyle(*style, style->name, output, unitFactor);
    else writeLine(out, "No default style.");
    // Ends the redirection opened above; without this, later text output would also go to the
    // listing file.
    if (output) closeListingRedirection(g);
    return resetCommandFilterState();
  }
  // What remains is STYle with a name alone. The style's own spelling is stored, not the one
  // typed.
  if (view != nullptr) view->defaultStyleName = style->name;
  resetCommandFilterState();
}

void addStyleCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("STYle")), &styleCommand);
}

}  // namespace engine
