/*
 * Picks the conversion of one stripping item by comparing its upper-cased section path with fixed
 * prefixes. The path rules run first; when none of them applies and the line type is convertible,
 * the line-type rules decide. The first match returns, so the order of the tests is part of the
 * result: a longer prefix has to stand before a shorter one that also covers it. Nothing is kept
 * between calls.
 */
#include "engine/diemaking/stripping_conversion.h"

#include <cctype>
#include <string>

namespace engine {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Sets convert even for rule(0, 0, 0), so the flag, not a nonzero newType, tells a match from no
// match.
StrippingConversion rule(int newType, int oldType, float offset, int pointage = kNoPointage) {
  StrippingConversion c;
  c.convert = true;
  c.newType = static_cast<int16_t>(newType);
  c.oldType = static_cast<int16_t>(oldType);
  c.offset = offset;
  c.pointage = pointage;
  return c;
}

// The rules checked first, by path and sometimes line type.
bool pathRule(const std::string& p, int type, float h, StrippingConversion& out) {
  // A bare prefix test: ":FSTRIP:STRIPIN:H" covers H1, H12 and whatever lies below them.
  auto at = [&](std::string_view prefix) { return p.compare(0, prefix.size(), prefix) == 0; };
  const int own = kOwnLineType;
  if (at(":DIE:FIXED") && type == 12) return out = rule(170, own, -h), true;
  if (at(":DIE:BAL")) return out = rule(218, own, 0), true;
  if (at(":DIE:RHOLE")) {
    out = type == 12 ? rule(217, 12, h) : rule(217, 171, 0);
    out.asSections = true;
    return true;
  }
  if (at(":FSTRIP:STRIPOUT:DIE:FIXED")) return out = rule(175, 95, -h, kOuterPointage), true;
  if (at(":FSTRIP:STRIPOUT:DIE:HAN")) return out = rule(177, 95, -h), true;
  if (at(":FSTRIP:STRIPOUT:DIE:NAM")) return out = rule(178, own, 0), true;
  if (at(":FSTRIP:STRIPIN:H"))
    return out = type == 18 ? rule(178, own, 0) : rule(176, 95, h, kInnerPointage), true;
  // Type 0 to type 0 without offset changes no line type; the rule carries the pointage choice.
  if (at(":FSTRIP:STRIPOUT:MOUNT")) return out = rule(0, 0, 0, kInnerPointage), true;
  if (at(":FSTRIP:STRIPOUT:MH")) return out = rule(177, own, h), true;
  // Catches the rest of FSTRIP, so it has to follow the longer FSTRIP prefixes above.
  if (at(":FSTRIP")) {
    if (type == 18) return out = rule(178, own, 0), true;
    if (type == 94) return out = rule(179, own, 0), true;
    return out = rule(176, 95, h), true;
  }
  if (at(":MSTRIP:STRIPOUT:AH")) return out = type == 92 ? rule(192, 92, h) : rule(177, 95, h), true;
  if (at(":MSTRIP:STRIPOUT:DIE:FIXED")) return out = rule(183, 92, -h), true;
  if (at(":MSTRIP:STRIPOUT:DIE:NAM")) return out = rule(193, own, 0), true;
  if (at(":MSTRIP:STRIPOUT:DIE:HAN")) return out = rule(192, own, h), true;
  if (at(":MSTRIP:AIRH")) return out = rule(191, 92, h), true;
  if (at(":MSTRIP") && p.find("GEOM") != std::string::npos) {
    out = StrippingConversion{};
    out.skipSection = true;
    return true;
  }
  return false;
}

// The rules checked when no path rule matched: line type first, then path.
StrippingConversion typeRule(const std::string& p, int type, int sectionClass, float h) {
  auto at = [&](std::string_view prefix) { return p.compare(0, prefix.size(), prefix) == 0; };
  const int own = kOwnLineType;
  if (at(":MSTRIP")) {
    if (type == 0 && sectionClass == 952) return rule(189, 0, 0);
    if (type == 18) return rule(193, own, 0);
    if (type == 84) return rule(190, own, 0);
    if (type == 92) {
      if (sectionClass == 950) return rule(184, 92, -h);
      if (sectionClass == 952) return rule(187, 92, h);
      return rule(190, 92, h);
    }
    if (type == 93 && at(":MSTRIP:STRIPIN")) return rule(186, own, -h);
  }
  // Type 92 under ":MSTRIP" has returned above. Here another type, say 95, chooses the rule,
  // though the rule converts lines of type 92.
  if (at(":MSTRIP:STRIPOUT:GUL") || at(":MSTRIP:STRIPIN:H")) return rule(189, 0, 0);
  if (at(":MSTRIP:STRIPIN:NH")) return rule(187, 92, h);
  if (at(":MSTRIP:AH") || at(":MSTRIP:STRIPIN") || at(":MSTRIP:STRIPOUT")) return rule(192, 92, h);
  if (at(":GUILL:UPPER:DIE:FIXED") || at(":GUILL:LOWER:DIE:FIXED")) return rule(195, 95, -h);
  if (at(":GUILL:UPPER:NAM") || at(":GUILL:LOWER:NAM")) return rule(197, own, 0);
  if (at(":GUILL")) return type == 18 ? rule(197, own, 0) : rule(196, 95, h);
  if (at(":FINGERS")) return rule(219, own, 0);
  return {};
}

}  // namespace

bool isConvertibleStrippingType(int t) {
  switch (t) {
    case 0: case 1: case 12: case 18: case 21: case 84: case 92: case 93: case 94: case 95: case 171:
      return true;
    default:
      return t > 206;
  }
}

StrippingConversion strippingConversionFor(std::string_view path, int lineType, int sectionClass, float h) {
  const std::string p = upper(path);
  StrippingConversion out;
  const bool convertible = isConvertibleStrippingType(lineType);
  // A matching path rule ends the search even for an inconvertible type: type 100 under
  // ":FSTRIP:STRIPIN:H1" gives no conversion and typeRule is not asked. A skipped section is
  // reported whatever the type.
  if (pathRule(p, lineType, h, out)) return out.skipSection || convertible ? out : StrippingConversion{};
  if (!convertible) return {};
  return typeRule(p, lineType, sectionClass, h);
}

}  // namespace engine
