/*
 * Turns records of drawing defaults into named variables of a workspace's store and back, and
 * keeps copies in the workspace's drawingDefaults block. The "PDEF." readers fill a record through
 * a PartReader, which remembers that a required variable was missing while the rest is still read;
 * the writers go through a PartWriter, which defines the group before its members. Storing the
 * dimension or text part in the block also chooses the workspace's font code. The bridging
 * functions at the end use the "BRIF." variables directly, and their reader stops at the first
 * required one that is missing.
 */
#include "frontend/drawing_defaults_vars.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/font_table.h"
#include "engine/session/display_settings.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

// An engine number (a 32-bit float) converted to an integer field.
int32_t toInt(float value) {
  // NaN and values out of range must be caught first, since converting them to an integer is
  // undefined in C++. 2147483647 has no exact float and rounds to 2147483648, so the >= takes in
  // whatever the cast could not hold at the top. Inside the range the fraction is dropped: 3.9
  // gives 3 and -3.9 gives -3.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return 2147483647;
  if (value <= -2147483648.0f) return static_cast<int32_t>(-2147483647 - 1);
  return static_cast<int32_t>(value);
}

// Reads one part's variables; required ones that are missing make the read fail.
class PartReader {
 public:
  // Takes the address of the store at once, so the workspace must not be null; the functions below
  // test it first. The prefix carries its own final dot, as in "PDEF.ARR.", because name() only
  // joins the two strings.
  PartReader(EngineContext* workspace, std::string_view prefix) : store_(&workspace->variables.store), prefix_(prefix) {}

  // Tells a variable that is stored as 0 from a missing one that fell back to 0, which the number
  // alone cannot show.
  bool has(std::string_view member) {
    return isVariableDefined(store_, engine::engineStatus().statusCode, name(member));
  }
  // The value, or fallback when missing; required marks the read failed.
  float number(std::string_view member, bool required, float fallback = 0) {
    // A failure is kept in ok_ and not reset, so a caller can read a whole part and ask once at
    // the end. The record then holds real values next to fallbacks.
    float value = 0;
    if (getNumberVariable(store_, engine::engineStatus().statusCode, name(member), value)) return value;
    if (required) ok_ = false;
    return fallback;
  }
  // T is deduced from both the field and the fallback, so a literal fallback for a narrow field
  // needs the type spelled out, as in integer<int16_t>("HSIZE", ..., 5).
  template <typename T>
  void integer(std::string_view member, T& field, bool required, T fallback = 0) {
    float value = 0;
    if (getNumberVariable(store_, engine::engineStatus().statusCode, name(member), value)) {
      // toInt limits the value to 32 bits only; a narrower field then takes the low bits, so 257
      // read into a uint8_t becomes 1.
      field = static_cast<T>(toInt(value));
      return;
    }
    if (required) ok_ = false;
    field = fallback;
  }
  // Keeps the field as it is when the variable is missing.
  template <typename T>
  void keepInteger(std::string_view member, T& field) {
    // ok_ is left alone, so a variable read this way is optional. The field must hold a usable
    // value beforehand, which getHatchDefaults arranges.
    float value = 0;
    if (getNumberVariable(store_, engine::engineStatus().statusCode, name(member), value))
      field = static_cast<T>(toInt(value));
  }
  void keepFloat(std::string_view member, float& field) {
    float value = 0;
    if (getNumberVariable(store_, engine::engineStatus().statusCode, name(member), value)) field = value;
  }
  template <size_t N>
  void text(std::string_view member, std::array<char, N>& field, bool required) {
    // The full size of the array is passed as the limit. A missing text fails the read only when
    // it is required.
    if (!getStringVariable(store_, engine::engineStatus().statusCode, name(member), field.data(),
                           static_cast<int>(N)) &&
        required)
      ok_ = false;
  }
  bool textStd(std::string_view member, std::string& out) {
    // For text without a fixed limit. The answer is returned but not noted in ok_, so a caller
    // that requires the text must test it, as getGraphicDefaults does for its two colour names.
    return getStringVariableStd(store_, engine::engineStatus().statusCode, name(member), out);
  }
  bool ok() const { return ok_; }
  std::string name(std::string_view member) const { return std::string(prefix_) + std::string(member); }

 private:
  VariableStore* store_;
  std::string prefix_;
  bool ok_ = true;
};

// Writes one part's variables after defining its group.
class PartWriter {
 public:
  PartWriter(EngineContext* workspace, std::string_view group)
      : store_(&workspace->variables.store), prefix_(group) {
    // The root "PDEF." is defined before the group under it, and both before a member is written.
    // Constructing a PartWriter is therefore enough to define the group, even when nothing is
    // written through it.
    defineVariable(store_, engine::engineStatus().statusCode, "PDEF.");
    defineVariable(store_, engine::engineStatus().statusCode, group);
  }
  void number(std::string_view member, float value) {
    setNumberVariable(store_, engine::engineStatus().statusCode, name(member), value);
  }
  void integer(std::string_view member, int32_t value) {
    setIntVariable(store_, engine::engineStatus().statusCode, name(member), value);
  }
  template <size_t N>
  void text(std::string_view member, const std::array<char, N>& field) {
    // strnlen stops at N, so an array filled to its last character without a terminating zero is
    // not read past its end.
    setStringVariable(store_, engine::engineStatus().statusCode, name(member),
                      std::string_view(field.data(), strnlen(field.data(), N)));
  }
  void text(std::string_view member, std::string_view value) {
    setStringVariable(store_, engine::engineStatus().statusCode, name(member), value);
  }
  std::string name(std::string_view member) const { return prefix_ + std::string(member); }

 private:
  VariableStore* store_;
  std::string prefix_;
};

template <size_t N>
void copyText(std::array<char, N>& field, std::string_view text) {
  // Zeroing first and copying at most N - 1 bytes leaves a terminating zero and no remains of a
  // longer earlier name. The limit counts bytes, not characters.
  field.fill(0);
  std::memcpy(field.data(), text.data(), std::min(text.size(), N - 1));
}

// The longest prefix of text that ends on a whole UTF-8 character.
size_t completeUtf8Length(std::string_view text) {
  size_t end = text.size();
  // The loop moves lead to one past the last byte that is not a continuation byte (10xxxxxx).
  // Three steps back are enough, since a UTF-8 character has at most four bytes.
  size_t lead = end;
  while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80 && end - lead < 3) --lead;
  // Reached for an empty text, or for one to three bytes that are all continuation bytes: there is
  // no first byte to judge, so the text is kept whole.
  if (lead == 0) return end;
  const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
  size_t want = 1;
  // The first byte of a character tells its length: 0xC3 starts two bytes, 0xE2 three and 0xF0
  // four.
  if (first >= 0xF0) want = 4;
  else if (first >= 0xE0) want = 3;
  else if (first >= 0xC0) want = 2;
  // Only the last character is judged. For the bytes 'a', 0xE2, 0x82 the first byte of that
  // character is at index 1, so have is 2 and want is 3, and the answer 1 drops the unfinished
  // character. A complete ending keeps the full length.
  const size_t have = end - (lead - 1);
  if (first >= 0x80 && have < want) return lead - 1;
  return end;
}

// The font code used when no font entry was found. It is looked up in the font table like any
// other, so a store still answers true if the table has a font numbered 20.
constexpr int kNoFontCode = 20;

}  // namespace

// Only format 'S' is touched. In twentieths mode the value becomes 20, even from 0. Outside that
// mode 20 goes to 0, another positive value becomes 16 (8 gives 16), and 0 or less stays. A second
// call in the same mode changes nothing more, so it can run on reading and again on copying.
void applyDimensionRounding(PdefDimension& part) {
  if (part.formatLetter != 'S') return;
  if (engineDisplaySettings().twentiethsMode) part.roundingValue = 20;
  else if (part.roundingValue == 20) part.roundingValue = 0;
  else if (part.roundingValue > 0) part.roundingValue = 16;
}

// The pattern of the "PDEF." readers: a null workspace answers 0 and leaves out untouched; a
// missing required number sets its field to 0 and makes the answer 0, but the variables after it
// are still read.
int getArrowDefaults(EngineContext* workspace, PdefArrow& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.ARR.");
  out.size = r.number("SIZE", true);
  out.thickness = r.number("THICK", true);
  r.integer("HEAD", out.head, true);
  return r.ok() ? 1 : 0;
}

// These two variables have no prefix of their own but share "PDEF.DIM." with the dimension part;
// setGeometryDefaults writes them to the same place.
int getGeometryDefaults(EngineContext* workspace, PdefGeometry& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.DIM.");
  r.integer("TYPE", out.type, true);
  r.integer("POI", out.pointage, true);
  return r.ok() ? 1 : 0;
}

int getDimensionDefaults(EngineContext* workspace, PdefDimension& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.DIM.");
  r.text("FONTN$", out.fontName, true);
  r.text("FONTW$", out.systemFontName, true);
  out.textSize = r.number("SIZE", true);
  // The metric values are optional and fall back on their plain counterpart, which must therefore
  // be read first: with SIZE 2.5 and no MSIZE, metricTextSize becomes 2.5.
  out.metricTextSize = r.number("MSIZE", false, out.textSize);
  out.rotation = r.number("ROT", true);
  // Room for one character and a terminating zero; only the character goes into the record.
  std::array<char, 2> letter{};
  r.text("FORMT$", letter, true);
  out.formatLetter = letter[0];
  r.integer("NDEC", out.decimals, true);
  out.lineWidth = r.number("WIDTH", true);
  out.metricLineWidth = r.number("MWIDTH", false, out.lineWidth);
  r.integer("HTYPE", out.headType, true);
  r.integer<int16_t>("HSIZE", out.headSize, false, 5);
  r.integer("MMDEC", out.metricDecimals, true);
  // Bit 15 is the sign of a 16-bit number, so a negative count such as -1 is taken as 0 decimals.
  if (out.metricDecimals & 0x8000) out.metricDecimals = 0;
  r.integer("POSTYP", out.positionType, true);
  r.integer("UNITYP", out.unitType, false);
  r.integer("TRAILZ", out.trailingZeros, true);
  r.integer("RNDVAL", out.roundingValue, false);
  r.integer("RSUFF", out.roundingSuffix, false);
  r.integer("DSUFF", out.dimensionSuffix, false);
  out.extensionLength = r.number("EXTL", false);
  out.metricExtensionLength = r.number("MEXTL", false, out.extensionLength);
  out.extensionGap = r.number("EXTG", false);
  out.metricExtensionGap = r.number("MEXTG", false, out.extensionGap);
  r.integer("SCLRBD", out.scaledToBoard, false);
  r.integer("TEXTHR", out.textHorizontal, false);
  r.integer("DRAWCL", out.drawCentreLine, false);
  r.text("PMSTR$", out.plusMinusText, false);
  r.text("TSSTR$", out.toleranceSeparatorText, false);
  r.integer("EXTTL", out.extensionTolerance, false);
  // Has to follow the reads above, because it needs both the format letter and the rounding value.
  // It alters the record only, not the RNDVAL variable.
  applyDimensionRounding(out);
  return r.ok() ? 1 : 0;
}

// Fills the four colours and answers the default colour. A null workspace answers 1 and leaves the
// array untouched.
int readColourVariables(EngineContext* workspace, std::string_view prefix, std::array<int32_t, 4>& colours) {
  if (!workspace) return 1;
  PartReader r(workspace, prefix);
  int32_t defaultColour = 1;
  r.integer<int32_t>("DFCLR", defaultColour, false, 1);
  bool all = true;
  for (int i = 0; i < 4; ++i) {
    const std::string member = "CLR" + std::to_string(i);
    // DFCLR counts only when all four colours are defined. With DFCLR 3 and CLR2 missing,
    // colours[2] becomes 0 and the answer is 1; with CLR2 defined as 0 the answer stays 3.
    if (!r.has(member)) all = false;
    r.integer(member, colours[i], false);
  }
  return all ? defaultColour : 1;
}

int getTextDefaults(EngineContext* workspace, PdefText& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.TEXT.");
  r.text("FONTN$", out.fontName, true);
  r.text("FONTW$", out.systemFontName, true);
  out.rotation = r.number("ROT", true);
  out.size = r.number("SIZE", true);
  r.integer("ALI", out.alignment, true);
  out.kerning = r.number("KERN", true);
  out.scale = r.number("SCALE", true);
  // Works through a PartReader of its own, so missing colours do not make the text part fail.
  out.defaultColour = static_cast<uint8_t>(readColourVariables(workspace, "PDEF.TEXT.", out.colour));
  return r.ok() ? 1 : 0;
}

int getGraphicDefaults(EngineContext* workspace, PdefGraphic& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.GRAPH.");
  for (int i = 0; i < 4; ++i) {
    // Read through 16-bit locals, so a value is narrowed to int16_t first, whatever the type of
    // the record's field.
    int16_t fill = 0, stroke = 0;
    r.integer("FCMYK" + std::to_string(i), fill, true);
    r.integer("SCMYK" + std::to_string(i), stroke, true);
    out.fillCmyk[i] = fill;
    out.strokeCmyk[i] = stroke;
  }
  int16_t join = 0, cap = 0;
  r.integer("JOIN", join, true);
  r.integer("CAP", cap, true);
  out.join = join;
  out.cap = cap;
  out.width = r.number("WID", true);
  constexpr size_t kNameLimit = 19;
  std::string fill;
  // textStd does not mark the reader, so the two names below are added to the result by hand.
  bool ok = r.ok();
  if (!r.textStd("FCNAM$", fill)) ok = false;
  // A name over 19 bytes is cut in the variable as well as in the record, so the two agree and the
  // next read finds nothing to cut.
  if (fill.size() > kNameLimit) {
    fill.resize(kNameLimit);
    setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode, "PDEF.GRAPH.FCNAM$",
                      fill);
  }
  copyText(out.fillColourName, fill);
  std::string stored;
  if (!r.textStd("SCNAM$", stored)) ok = false;
  // Cut to 19 bytes, then back to a whole character: 18 letters and a two-byte character make 20
  // bytes, the first cut splits that character, and the second leaves the 18 letters.
  std::string stroke = stored.substr(0, std::min(stored.size(), kNameLimit));
  stroke.resize(completeUtf8Length(stroke));
  // Drops the control characters below 32. The comparison has to be unsigned, because the bytes of
  // a multi-byte character may be negative as plain char and would be dropped too.
  std::string clean;
  for (char c : stroke)
    if (static_cast<unsigned char>(c) >= 32) clean.push_back(c);
  // The steps above only remove bytes, so equal sizes mean an unchanged name, and the variable is
  // written back only when something was taken out. The comparison is with the full stored text,
  // so a mere cut counts as well: 25 letters become 19 and are written.
  if (clean.size() != stored.size())
    setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode, "PDEF.GRAPH.SCNAM$",
                      clean);
  copyText(out.strokeColourName, clean);
  return ok ? 1 : 0;
}

int getHatchDefaults(EngineContext* workspace, PdefHatch& out) {
  if (!workspace) return 0;
  // The hatch defaults first: what is kept when a variable is missing.
  out = PdefHatch{};
  // These presets last where a field is read with keepFloat or keepInteger, such as scale and
  // layerColour. A field read with number or integer is overwritten in any case, with 0 when its
  // variable is missing.
  out.scale = 1.0f;
  out.outline = 1;
  out.custom = 1;
  out.layerColour = 5;
  PartReader r(workspace, "PDEF.HATCH.");
  out.width = r.number("WID", true);
  out.angle = r.number("ANGL", true);
  out.crossAngle = r.number("ANGC", true);
  r.keepFloat("SCA", out.scale);
  r.integer("CRH", out.crossHatch, true);
  r.integer("OUTL", out.outline, true);
  r.integer("HTYPE", out.hatchType, true);
  r.text("LTYPE$", out.lineTypeName, true);
  r.integer("POI", out.pointage, true);
  r.keepInteger("STYPE", out.strokeType);
  for (int i = 0; i < 4; ++i) {
    r.integer("CMYK" + std::to_string(i), out.lineCmyk[i], true);
    r.keepInteger("FCMYK" + std::to_string(i), out.fillCmyk[i]);
  }
  r.integer("JOIN", out.join, true);
  r.integer("ECAP", out.endCap, true);
  out.strokeWidth = r.number("SWID", true);
  r.text("NAME$", out.name, false);
  r.keepInteger("NOHAT", out.noHatch);
  r.keepInteger("POPT", out.patternOption);
  // The answer is not used, so a hatch without a pattern file still counts as complete.
  r.textStd("PFILE$", out.patternFile);
  r.keepInteger("BKOPT", out.backgroundOption);
  r.keepInteger("CUS", out.custom);
  r.keepInteger("PREVO", out.previewOption);
  r.keepInteger("LAYU", out.useLayer);
  r.text("LAYN$", out.layerName, false);
  r.keepInteger("LAYC", out.layerColour);
  r.keepInteger("LAYB", out.layerBehind);
  r.keepInteger("OFFU", out.useOffsets);
  r.keepFloat("OFF1", out.offset1);
  r.keepFloat("OFF2", out.offset2);
  // The three switches hold 0 or 1.
  out.useLayer = out.useLayer ? 1 : 0;
  out.layerBehind = out.layerBehind ? 1 : 0;
  out.useOffsets = out.useOffsets ? 1 : 0;
  return r.ok() ? 1 : 0;
}

int getLineLabelDefaults(EngineContext* workspace, PdefLineLabel& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.LTLBL.");
  // Must be read before the colours, because a missing CLR variable in the loop below sets it back
  // to 1. This is the rule readColourVariables follows too.
  r.integer<uint8_t>("DFCLR", out.defaultColour, false, 1);
  r.text("FONTN$", out.fontName, true);
  r.text("FONTW$", out.systemFontName, true);
  out.size = r.number("SIZE", true);
  out.kerning = r.number("KERN", true);
  out.rotation = r.number("ROT", true);
  out.scale = r.number("SCALE", true);
  for (int i = 0; i < 4; ++i) {
    const std::string member = "CLR" + std::to_string(i);
    if (!r.has(member)) out.defaultColour = 1;
    r.integer(member, out.colour[i], false);
  }
  r.integer("ARTYPE", out.arrowType, false);
  r.integer("ARSIZE", out.arrowSize, false);
  out.arrowThickness = r.number("ARTHCK", false);
  r.integer("WITHEX", out.withExtension, false);
  // A missing EXTLEN gives 25.4, while the optional ARTHCK above falls to 0.
  out.extensionLength = r.number("EXTLEN", false, 25.4f);
  r.integer("BORDER", out.border, false);
  r.integer("USEFIL", out.useFill, false);
  for (int i = 0; i < 4; ++i) r.integer("CFILL" + std::to_string(i), out.fillColour[i], false);
  return r.ok() ? 1 : 0;
}

// Every variable of this part is required, so one missing name is enough for the answer 0.
int getMateDefaults(EngineContext* workspace, PdefMate& out) {
  if (!workspace) return 0;
  PartReader r(workspace, "PDEF.MATE.");
  r.text("FONTN$", out.fontName, true);
  r.text("NAME$", out.mateName, true);
  out.size = r.number("SIZE", true);
  r.integer("TYPE", out.type, true);
  r.integer("SIDE", out.side, true);
  r.integer("SHN", out.showName, true);
  r.integer("SHSD", out.showSide, true);
  out.beadWidth = r.number("BEADW", true);
  r.integer("TRSP", out.transparency, true);
  r.integer("RCLR", out.red, true);
  r.integer("GCLR", out.green, true);
  r.integer("BCLR", out.blue, true);
  return r.ok() ? 1 : 0;
}

void setArrowDefaults(EngineContext* workspace, const PdefArrow& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.ARR.");
  w.number("SIZE", part.size);
  w.number("THICK", part.thickness);
  w.integer("HEAD", part.head);
}

void setGeometryDefaults(EngineContext* workspace, const PdefGeometry& part) {
  if (!workspace) return;
  // Only defines the group "PDEF.GEOM."; the values go under "PDEF.DIM.", where
  // getGeometryDefaults looks for them.
  PartWriter group(workspace, "PDEF.GEOM.");
  PartWriter w(workspace, "PDEF.DIM.");
  w.integer("TYPE", part.type);
  w.integer("POI", part.pointage);
}

void setDimensionDefaults(EngineContext* workspace, const PdefDimension& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.DIM.");
  w.text("FONTN$", part.fontName);
  w.text("FONTW$", part.systemFontName);
  w.number("SIZE", part.textSize);
  // Once the metric values are written, the fallback in getDimensionDefaults no longer applies: a
  // later change of SIZE alone does not carry over to MSIZE.
  w.number("MSIZE", part.metricTextSize);
  w.number("ROT", part.rotation);
  // The letter is a single char with no terminating zero after it, so the view states the length
  // 1. A letter of 0 is written as an empty text, not as a text that holds a zero byte.
  w.text("FORMT$", part.formatLetter ? std::string_view(&part.formatLetter, 1) : std::string_view());
  w.integer("NDEC", part.decimals);
  w.number("WIDTH", part.lineWidth);
  w.number("MWIDTH", part.metricLineWidth);
  w.integer("HTYPE", part.headType);
  w.integer("HSIZE", part.headSize);
  w.integer("MMDEC", part.metricDecimals);
  w.integer("POSTYP", part.positionType);
  w.integer("UNITYP", part.unitType);
  w.integer("TRAILZ", part.trailingZeros);
  w.integer("RNDVAL", part.roundingValue);
  w.integer("RSUFF", part.roundingSuffix);
  w.integer("DSUFF", part.dimensionSuffix);
  w.number("EXTL", part.extensionLength);
  w.number("MEXTL", part.metricExtensionLength);
  w.number("EXTG", part.extensionGap);
  w.number("MEXTG", part.metricExtensionGap);
  w.integer("SCLRBD", part.scaledToBoard);
  w.integer("TEXTHR", part.textHorizontal);
  w.integer("DRAWCL", part.drawCentreLine);
  w.text("PMSTR$", part.plusMinusText);
  w.text("TSSTR$", part.toleranceSeparatorText);
  w.integer("EXTTL", part.extensionTolerance);
}

void setTextDefaults(EngineContext* workspace, const PdefText& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.TEXT.");
  w.text("FONTN$", part.fontName);
  w.text("FONTW$", part.systemFontName);
  w.number("ROT", part.rotation);
  w.number("SIZE", part.size);
  w.integer("ALI", part.alignment);
  w.number("KERN", part.kerning);
  w.number("SCALE", part.scale);
  // All four colours go out along with DFCLR, since the reader accepts DFCLR only when each of
  // them is defined.
  for (int i = 0; i < 4; ++i) w.integer("CLR" + std::to_string(i), part.colour[i]);
  w.integer("DFCLR", part.defaultColour);
}

void setGraphicDefaults(EngineContext* workspace, const PdefGraphic& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.GRAPH.");
  for (int i = 0; i < 4; ++i) {
    w.integer("FCMYK" + std::to_string(i), part.fillCmyk[i]);
    w.integer("SCMYK" + std::to_string(i), part.strokeCmyk[i]);
  }
  w.integer("JOIN", part.join);
  w.integer("CAP", part.cap);
  w.number("WID", part.width);
  // The names are written as they stand; the length limit and the removal of control characters
  // are applied when getGraphicDefaults reads them.
  w.text("FCNAM$", part.fillColourName);
  w.text("SCNAM$", part.strokeColourName);
}

void setHatchDefaults(EngineContext* workspace, const PdefHatch& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.HATCH.");
  w.number("WID", part.width);
  w.number("ANGL", part.angle);
  w.number("ANGC", part.crossAngle);
  w.number("SCA", part.scale);
  w.integer("CRH", part.crossHatch);
  w.integer("OUTL", part.outline);
  w.integer("HTYPE", part.hatchType);
  w.text("LTYPE$", part.lineTypeName);
  w.integer("POI", part.pointage);
  w.integer("STYPE", part.strokeType);
  for (int i = 0; i < 4; ++i) {
    w.integer("CMYK" + std::to_string(i), part.lineCmyk[i]);
    w.integer("FCMYK" + std::to_string(i), part.fillCmyk[i]);
  }
  w.integer("JOIN", part.join);
  w.integer("ECAP", part.endCap);
  w.number("SWID", part.strokeWidth);
  w.text("NAME$", part.name);
  w.integer("NOHAT", part.noHatch);
  w.integer("POPT", part.patternOption);
  w.text("PFILE$", std::string_view(part.patternFile));
  w.integer("BKOPT", part.backgroundOption);
  w.integer("CUS", part.custom);
  w.integer("PREVO", part.previewOption);
  w.integer("LAYU", part.useLayer);
  w.text("LAYN$", part.layerName);
  w.integer("LAYC", part.layerColour);
  w.integer("LAYB", part.layerBehind);
  w.integer("OFFU", part.useOffsets);
  w.number("OFF1", part.offset1);
  w.number("OFF2", part.offset2);
}

void setLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.LTLBL.");
  w.text("FONTN$", part.fontName);
  w.text("FONTW$", part.systemFontName);
  w.number("SIZE", part.size);
  w.number("KERN", part.kerning);
  w.number("ROT", part.rotation);
  w.number("SCALE", part.scale);
  for (int i = 0; i < 4; ++i) w.integer("CLR" + std::to_string(i), part.colour[i]);
  w.integer("DFCLR", part.defaultColour);
  w.integer("ARTYPE", part.arrowType);
  w.integer("ARSIZE", part.arrowSize);
  w.number("ARTHCK", part.arrowThickness);
  w.integer("WITHEX", part.withExtension);
  w.number("EXTLEN", part.extensionLength);
  w.integer("BORDER", part.border);
  w.integer("USEFIL", part.useFill);
  for (int i = 0; i < 4; ++i) w.integer("CFILL" + std::to_string(i), part.fillColour[i]);
}

void setMateDefaults(EngineContext* workspace, const PdefMate& part) {
  if (!workspace) return;
  PartWriter w(workspace, "PDEF.MATE.");
  w.text("FONTN$", part.fontName);
  w.text("NAME$", part.mateName);
  w.number("SIZE", part.size);
  w.integer("TYPE", part.type);
  w.integer("SIDE", part.side);
  w.integer("SHN", part.showName);
  w.integer("SHSD", part.showSide);
  w.number("BEADW", part.beadWidth);
  w.integer("TRSP", part.transparency);
  w.integer("RCLR", part.red);
  w.integer("GCLR", part.green);
  w.integer("BCLR", part.blue);
}

void copyWorkspaceDimensionDefaults(EngineContext* workspace, PdefDimension& out) {
  if (!workspace) return;
  // The block itself is adjusted and not just the copy, so a change of the twentieths mode reaches
  // the stored defaults at the next copy.
  applyDimensionRounding(workspace->drawingDefaults.dimension);
  out = workspace->drawingDefaults.dimension;
}

void copyWorkspaceTextDefaults(EngineContext* workspace, PdefText& out) {
  if (workspace) out = workspace->drawingDefaults.text;
}

void storeWorkspaceArrowDefaults(EngineContext* workspace, const PdefArrow& part) {
  if (workspace) workspace->drawingDefaults.arrow = part;
}
void storeWorkspaceGeometryDefaults(EngineContext* workspace, const PdefGeometry& part) {
  if (workspace) workspace->drawingDefaults.geometry = part;
}
void storeWorkspaceGraphicDefaults(EngineContext* workspace, const PdefGraphic& part) {
  if (workspace) workspace->drawingDefaults.graphic = part;
}
void storeWorkspaceHatchDefaults(EngineContext* workspace, const PdefHatch& part) {
  // The assignment copies the pattern file text too, so the caller may empty its own record with
  // engineFreeHatchRecord afterwards.
  if (workspace) workspace->drawingDefaults.hatch = part;
}
void storeWorkspaceLineLabelDefaults(EngineContext* workspace, const PdefLineLabel& part) {
  if (workspace) workspace->drawingDefaults.lineLabel = part;
}
void storeWorkspaceMateDefaults(EngineContext* workspace, const PdefMate& part) {
  if (workspace) workspace->drawingDefaults.mate = part;
}
void storeWorkspaceUnnamedPart(EngineContext* workspace, const std::array<uint8_t, kUnnamedDefaultsSize>& part) {
  if (workspace) workspace->drawingDefaults.unnamed = part;
}

namespace {
// Makes the named font the workspace's text font code; true when the font
// table has an entry of that code.
template <size_t N, size_t M>
bool setWorkspaceFontCode(EngineContext* workspace, const std::array<char, N>& systemFontName,
                          const std::array<char, M>& fontName) {
  // Stays null when both names are empty or no entry is set by the search, and kNoFontCode is used
  // then.
  FontEntry* entry = nullptr;
  // Both names come from fixed arrays that may be full, so their length is bounded by the size of
  // the array.
  const std::string_view source(systemFontName.data(), strnlen(systemFontName.data(), N));
  const std::string_view name(fontName.data(), strnlen(fontName.data(), M));
  // A part that names no font (a cleared block) gives no font.
  if (!source.empty() || !name.empty()) findOrAddFont(workspace, source, name, entry);
  const int32_t code = entry ? entry->number : kNoFontCode;
  // The font code changes whatever the answer will be: a false answer still leaves the new code in
  // the workspace.
  workspace->drawingFontCode = static_cast<int16_t>(code);
  // The table is searched by number, as the fallback code has no entry at hand and may or may not
  // be in the table.
  for (const FontEntry& font : workspace->fonts.entries)
    if (font.number == code) return true;
  return false;
}
}  // namespace

bool storeWorkspaceDimensionDefaults(EngineContext* workspace, const PdefDimension& part) {
  if (!workspace) return false;
  // Stored before the font is looked up, so the part stays even when the answer is false. The
  // rounding rule is not applied here but at the next copyWorkspaceDimensionDefaults.
  workspace->drawingDefaults.dimension = part;
  return setWorkspaceFontCode(workspace, part.systemFontName, part.fontName);
}

bool storeWorkspaceTextDefaults(EngineContext* workspace, const PdefText& part) {
  if (!workspace) return false;
  workspace->drawingDefaults.text = part;
  return setWorkspaceFontCode(workspace, part.systemFontName, part.fontName);
}

}  // namespace engine

namespace engine {

namespace {

// Paired by position with the pointers of rule2Fields, so both lists must keep the same order:
// index 0 ties "BRIF.INSETD" to endDistance, index 2 "BRIF.MAXBRI" to spacing.
const char* const kRule2Names[] = {"BRIF.INSETD", "BRIF.MINBRI", "BRIF.MAXBRI", "BRIF.ONEBRI", "BRIF.FACLIM",
                                   "BRIF.INSFAC"};

// The number follows the stem directly: "BRIF.WID" and 2 give "BRIF.WID2".
std::string indexed(std::string_view stem, int index) { return std::string(stem) + std::to_string(index); }

// The rule-2 values as the six floats of the record's tail.
std::array<float*, 6> rule2Fields(BridgeSettings& record) {
  // The pointers lead into the record passed in, so reads through them fill it directly, and they
  // must not outlive it.
  return {&record.endDistance, &record.leastMultiFree, &record.spacing,
          &record.leastLength, &record.shortFree,      &record.shortPosition};
}

// Width limit i: the record's slot 5 + i.
float& widthLimit(BridgeSettings& record, int i) { return i == 0 ? record.unused : record.thresholds[static_cast<size_t>(i - 1)]; }

}  // namespace

int getBridgingDefaults(EngineContext* workspace, BridgeSettings& record) {
  // The record is put into a known state before the workspace is tested, so even a null workspace
  // leaves it cleared, in mode 1 and switched on.
  record.autoMode = 1;
  record.autoOn = {1, 0, 0, 0};
  record.widths.fill(0);
  // Despite its name this field holds width limit 0: widthLimit maps index 0 to it and indexes 1
  // to 4 to thresholds[0] to thresholds[3].
  record.unused = 0;
  record.thresholds.fill(0);
  record.lineCounts.fill(0);
  record.arcCounts.fill(0);
  if (workspace == nullptr) return 0;
  VariableStore* store = &workspace->variables.store;
  auto read = [&](const std::string& name, float& out) {
    return getNumberVariable(store, engine::engineStatus().statusCode, name, out) != 0;
  };
  for (int i = 0; i < 4; ++i) {
    // Indexes 0 to 3 are required. The first one missing ends the read with 0, and the record
    // keeps what was read up to there.
    if (!read(indexed("BRIF.WID", i), record.widths[static_cast<size_t>(i)])) return 0;
    if (!read(indexed("BRIF.WLIM", i), widthLimit(record, i))) return 0;
  }
  // No variable names the rule; it is inferred from the presence of the first three line limits.
  // probe just receives values that are read again below. With LLIM0 to LLIM2 present but LLIM3
  // missing, rule 1 is chosen and the read then answers 0.
  float probe = 0;
  const bool rule1 = read("BRIF.LLIM0", probe) && read("BRIF.LLIM1", probe) && read("BRIF.LLIM2", probe);
  if (rule1) {
    for (int i = 0; i < 4; ++i) {
      if (!read(indexed("BRIF.LLIM", i), record.lineCounts[static_cast<size_t>(i)])) return 0;
      if (!read(indexed("BRIF.ALIM", i), record.arcCounts[static_cast<size_t>(i)])) return 0;
    }
  } else {
    record.autoMode = 2;
    const std::array<float*, 6> fields = rule2Fields(record);
    for (size_t i = 0; i < fields.size(); ++i)
      if (!read(kRule2Names[i], *fields[i])) return 0;
  }
  float on = 0;
  if (!read("BRIF.BRION", on)) return 0;
  // A value other than 0 counts as on and is kept as 1; the other three slots of autoOn stay 0.
  record.autoOn[0] = on != 0 ? 1 : 0;
  (void)read("BRIF.WID4", record.widths[4]);
  (void)read("BRIF.WLIM4", widthLimit(record, 4));
  // Index 4 is optional: its answers are ignored, so a set with only indexes 0 to 3 is still
  // complete. Its line and arc limits are read under rule 1 alone.
  if (rule1) {
    (void)read("BRIF.LLIM4", record.lineCounts[4]);
    (void)read("BRIF.ALIM4", record.arcCounts[4]);
  }
  return 1;
}

void setBridgingDefaults(EngineContext* workspace, const BridgeSettings& source) {
  if (workspace == nullptr) return;
  // A copy is needed because widthLimit and rule2Fields take a record that can be changed, while
  // source is const.
  BridgeSettings record = source;
  VariableStore* store = &workspace->variables.store;
  defineVariable(store, engine::engineStatus().statusCode, "BRIF.");
  // Index 4 is written as well, though the reader does not insist on it. The field unused goes out
  // as "BRIF.WLIM0".
  for (int i = 0; i < 5; ++i) {
    setNumberVariable(store, engine::engineStatus().statusCode, indexed("BRIF.WID", i),
                      record.widths[static_cast<size_t>(i)]);
    setNumberVariable(store, engine::engineStatus().statusCode, indexed("BRIF.WLIM", i),
                      widthLimit(record, i));
  }
  // The mode itself is not written; getBridgingDefaults tells it from the variables it finds. A
  // mode other than 1 is written as rule 2 and so comes back as 2.
  if (record.autoMode == 1) {
    for (const char* name : {"BRIF.INSETD", "BRIF.MINBRI", "BRIF.MAXBRI", "BRIF.ONEBRI", "BRIF.TWOBRI", "BRIF.INSFAC"})
      deleteVariable(store, engine::engineStatus().statusCode, name);
    for (int i = 0; i < 5; ++i) {
      setNumberVariable(store, engine::engineStatus().statusCode, indexed("BRIF.LLIM", i),
                        record.lineCounts[static_cast<size_t>(i)]);
      setNumberVariable(store, engine::engineStatus().statusCode, indexed("BRIF.ALIM", i),
                        record.arcCounts[static_cast<size_t>(i)]);
    }
  } else {
    // These have to go: if LLIM0 to LLIM2 were left from an earlier rule 1, the next read would
    // choose rule 1 and pass over the six values written below.
    for (int i = 0; i < 5; ++i) {
      deleteVariable(store, engine::engineStatus().statusCode, indexed("BRIF.LLIM", i));
      deleteVariable(store, engine::engineStatus().statusCode, indexed("BRIF.ALIM", i));
    }
    const std::array<float*, 6> fields = rule2Fields(record);
    for (size_t i = 0; i < fields.size(); ++i)
      setNumberVariable(store, engine::engineStatus().statusCode, kRule2Names[i], *fields[i]);
  }
  // Only the first slot of autoOn is kept, reduced to 1 or 0: a 3 there comes back as 1.
  setNumberVariable(store, engine::engineStatus().statusCode, "BRIF.BRION",
                    record.autoOn[0] != 0 ? 1.0f : 0.0f);
}

}  // namespace engine
