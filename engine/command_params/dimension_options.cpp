/*
 * Reads the dimension options of the current command from the engine's global parsed-command state
 * into plain values for the layout. Each option is first tested for presence, then fetched by a
 * getter suited to its kind, which converts units and reports trouble through the global status.
 * Two smaller readers serve the number format and the TrueType style separately. All of them need
 * the command to be parsed already.
 */
#include "engine/command_params/dimension_options.h"

#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// These numbers index the parameter slots and must agree with the option table. The numbers of
// FORmat and FONt are not defined here but come from the included headers.
constexpr int kOptionAt = 6;
constexpr int kOptionDimRound = 76;
constexpr int kOptionDn = 79;
constexpr int kOptionExtend = 101;
constexpr int kOptionExtGap = 102;
constexpr int kOptionExtLen = 103;
constexpr int kOptionFontName = 114;
constexpr int kOptionFormat2 = 118;
constexpr int kOptionHeadSize = 129;
constexpr int kOptionHeadType = 130;
constexpr int kOptionItemRef = 140;
constexpr int kOptionKeep = 143;
constexpr int kOptionOrient = 186;
constexpr int kOptionParallel = 192;
constexpr int kOptionPosition = 205;
constexpr int kOptionPostype = 206;
constexpr int kOptionRdSuffix = 211;
constexpr int kOptionReverse = 217;
constexpr int kOptionSize = 229;
constexpr int kOptionSlant = 232;
constexpr int kOptionStrokeWidth = 250;
constexpr int kOptionText = 259;
constexpr int kOptionTolerance = 267;
constexpr int kOptionUnitType = 279;
constexpr int kOptionUpdate = 280;

}  // namespace

bool readDimensionOptions(EngineContext* workspace, DimensionLayoutOptions& out) {
  EngineGlobals& g = engineGlobals();
  const float unit = workspace ? workspace->unitFactor : 1.0f;
  const auto given = [&](int option) { return optionPresent(g, option); };
  out = DimensionLayoutOptions{};
  // Looks at every slot, including options not read below, so any option besides EXTend, POSition
  // and SIZe clears the flag. SIZe alone keeps it; SIZe with AT does not.
  for (int option = 0; option < kParameterSlotCount; ++option)
    if (given(option) && option != kOptionExtend && option != kOptionPosition && option != kOptionSize)
      out.onlyPlacement = false;

  out.reverse = given(kOptionReverse);
  out.keep = given(kOptionKeep);
  out.dn = given(kOptionDn);
  out.update = given(kOptionUpdate);
  out.parallel = given(kOptionParallel);
  // The pattern used from here on: the assignment records whether the option was given, and the
  // getter runs only if it was. On a false return the fields read before the failing one stay
  // filled, so the caller must discard out.
  if ((out.position = given(kOptionPosition)) && !getPointParam(g, kOptionPosition, unit, out.positionPoint))
    return false;
  if ((out.extend = given(kOptionExtend)) && !getPointParam(g, kOptionExtend, unit, out.extendPoint)) return false;
  if ((out.at = given(kOptionAt)) && !getAngleParam(g, kOptionAt, 1.0f, out.atAngle)) return false;
  if ((out.extLen = given(kOptionExtLen)) && !getLengthParam(g, kOptionExtLen, unit, out.extLenValue)) return false;
  if ((out.extGap = given(kOptionExtGap)) && !getLengthParam(g, kOptionExtGap, unit, out.extGapValue)) return false;
  if ((out.itemRef = given(kOptionItemRef))) getTextParamAsString(g, kOptionItemRef, out.itemRefText);
  if ((out.unitType = given(kOptionUnitType)) && !getCountParam(g, kOptionUnitType, out.unitTypeValue)) return false;
  if ((out.format = given(kOptionFormat)) && !getCountParam(g, kOptionFormat, out.formatValue)) return false;
  if ((out.format2 = given(kOptionFormat2)) && !getCountParam(g, kOptionFormat2, out.format2Value)) return false;
  if ((out.dimRound = given(kOptionDimRound))) getIntParam(g, kOptionDimRound, out.dimRoundValue);
  if ((out.rdSuffix = given(kOptionRdSuffix)) && !getSignedIntParam(g, kOptionRdSuffix, 1.0f, out.rdSuffixValue))
    return false;
  if ((out.font = given(kOptionFontName))) {
    int number = 0;
    readTextFontParams(workspace, number);
    // The font reader gives no result of its own, so its failure is taken from the status; a
    // status pending from earlier would end the reading here too.
    if (!g.statusCode.isBlank()) return false;
    out.fontNumber = int16_t(number);
  }
  if ((out.size = given(kOptionSize)) && !getLengthParam(g, kOptionSize, unit, out.sizeValue)) return false;
  if ((out.headSize = given(kOptionHeadSize)) && !getSignedIntParam(g, kOptionHeadSize, 1.0f, out.headSizeValue))
    return false;
  if ((out.headType = given(kOptionHeadType)) && !getSignedIntParam(g, kOptionHeadType, 1.0f, out.headTypeValue))
    return false;
  if ((out.orient = given(kOptionOrient)) && !getAngleParam(g, kOptionOrient, 1.0f, out.orientValue)) return false;
  if ((out.slant = given(kOptionSlant)) && !getAngleParam(g, kOptionSlant, 1.0f, out.slantValue)) return false;
  if ((out.text = given(kOptionText)) && !getShortTextParamAsString(g, kOptionText, out.textValue)) return false;
  if ((out.postype = given(kOptionPostype)) && !getSignedIntParam(g, kOptionPostype, 1.0f, out.postypeValue))
    return false;
  if ((out.strokeWidth = given(kOptionStrokeWidth)) &&
      !getLengthParam(g, kOptionStrokeWidth, unit, out.strokeWidthValue))
    return false;
  if ((out.tolerance = given(kOptionTolerance))) {
    const ParameterSlot& slot = parameterSlot(g, kOptionTolerance);
    // The count is the number of values given, while at most two are stored: three numbers give a
    // count of 3 with two values. Code that loops over the values must stop at two.
    out.toleranceValues = slot.numberCount;
    for (int k = 0; k < 2 && k < slot.numberCount; ++k) out.toleranceValue[size_t(k)] = numberAt(g, slot.firstNumber + k);
  }
  return true;
}

bool readDimensionFormat(char* letter, int16_t* decimals) {
  EngineGlobals& g = engineGlobals();
  int16_t code = 0;
  if (!getCountParam(g, kOptionFormat, code)) return false;
  // Tested before unpacking, because 32767 is a marker and not a packed format.
  if (code == 32767) {
    *letter = 'U';
    *decimals = 99;
    return true;
  }
  int16_t width = 0;
  unpackNumberFormat(code, *letter, width, *decimals);
  // The outputs are already written at this point, so after a refusal they hold the rejected
  // format and must not be used.
  if (*decimals > 6) {
    g.statusCode.set(status::UIDINV);
    return false;
  }
  return true;
}

int trueTypeStyleCode(std::string* text) {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, kOptionFont)) return 0;
  const ParameterSlot& slot = parameterSlot(g, kOptionFont);
  std::string value;
  getTextParamAsString(g, kOptionFont, value);
  if (!g.statusCode.isBlank()) {
    // A font option that cannot be read counts as having no TrueType style, and clearing the
    // status keeps it from failing the command later.
    g.statusCode.clear();
    return 0;
  }
  // Copied before the style is known: a five-letter font name reaches text although the answer is
  // 0. Six characters is the length of the longest style, "TTF BI". A longer value leaves text
  // unchanged, so the caller should set it beforehand.
  if (text && value.size() <= 6) *text = value;
  // With several texts no style is recognised, even if the value read matches one.
  if (slot.textCount != 1) return 0;
  if (value == "TTF R") return 1;
  if (value == "TTF B") return 2;
  if (value == "TTF I") return 3;
  if (value == "TTF BI") return 4;
  return 0;
}

}  // namespace engine
