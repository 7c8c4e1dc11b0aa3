// Numeric built-in functions computed from numbers alone: a power with
// careful overflow handling, unit factors of lengths and areas, a chain of
// percentage and arithmetic adjustments, one- and two-dimensional table
// look-up, a point by length and offset, a point beyond the end of a line and
// the offset that fits one box into another.
#include <cmath>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/context/current_context.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kMostAdjustments = 100;
constexpr int kMostTablePairs = 100;
constexpr int kMostTableKeys = 100;
constexpr int kMostTableValues = 1000;

// Whole exponents up to 8 by repeated multiplication, others through the
// logarithm; results beyond 1e10 in magnitude set "UIDVAL".
void powerValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const float a = numberSlot(g);
  dropNumbers(g, 1);
  float& b = numberSlot(g);
  const float r = std::floor(a + 0.5f);
  float result = 0.0f;
  if (std::fabs(a - r) < 1e-5f && std::fabs(r) <= 8.0f) {
    const int whole = static_cast<int>(r);
    float e = 1.0f;
    for (int i = 0; i < std::abs(whole); ++i) {
      if (e < 1e10f) e = e >= 1e-10f ? e * std::fabs(b) : 0.0f;
    }
    if (whole < 0) {
      if (e >= 1e-10f) e = 1.0f / e;
      else g.statusCode.set(status::UIDIVZ);
    }
    result = b < 0.0f && whole % 2 != 0 ? -e : e;
  } else if (b < -1e-5f) {
    g.statusCode.set(status::UIDARG);
  } else if (b < 1e-5f) {
    if (a <= -1e-5f) g.statusCode.set(status::UIDARG);
  } else {
    const auto t = static_cast<float>(std::log(static_cast<double>(b)) * static_cast<double>(a));
    if (t <= -23.025851f) result = 0.0f;
    else if (t < 23.025851f) result = static_cast<float>(std::exp(static_cast<double>(t)));
    else g.statusCode.set(status::UIDVAL);
  }
  b = result;
  if (std::fabs(result) > 1e10f && g.statusCode.isBlank()) g.statusCode.set(status::UIDVAL);
}

// The value in user units expressed in millimetres (1), centimetres (2),
// metres (3), inches (4) or feet (others); code 0 leaves it.
void unitFactorValue(EngineGlobals& g, int code) {
  if (!haveArguments(g, 2, 0)) return;
  const int unit = truncatedWhole(numberSlot(g));
  dropNumbers(g, 1);
  if (unit == 0) return;
  static const int kArea = builtinCodeOf("AREAUNIT");
  double factor = 304.79999999999995;
  switch (unit) {
    case 1: factor = 1.0; break;
    case 2: factor = 10.0; break;
    case 3: factor = 1000.0; break;
    case 4: factor = 25.4; break;
    default: break;
  }
  double f = static_cast<double>(builtinUnitScale()) / factor;
  if (code == kArea) f *= f;
  float& value = numberSlot(g);
  value = static_cast<float>(static_cast<double>(value) * f);
}

float adjusted(float v, int operation, float x) {
  switch (operation) {
    case 0: return v * (1.0f + x / 100.0f);
    case 1: return v * (1.0f - x / 100.0f);
    case 2: return v + x;
    case 3: return v - x;
    case 4: return v * x;
    case 5: return x > 0.0f ? v / x : v;
    case 6: return v > x ? v : x;
    case 7: return v < x ? v : x;
    default: return v;
  }
}

// MODIFY(v, flag, operation, operand, ..., n): the active adjustments in the
// order written; at most 100.
void modifyValue(EngineGlobals& g, int) {
  int n = 0;
  if (!popArgumentCount(g, n)) return;
  if (n < 1 || (n - 1) / 3 > kMostAdjustments) return (void)g.statusCode.set(status::UIDVAL);
  float* v = &numberSlot(g, n - 1);
  for (int i = 1; i + 2 < n; i += 3) {
    if (v[i] > 0.0f) *v = adjusted(*v, truncatedWhole(v[i + 1]), v[i + 2]);
  }
  dropNumbers(g, n - 1);
}

// TABLE(x, mode, keys, values, n): the keys ascend; mode 0 and below
// interpolate, positive modes step.
void tableLookup(EngineGlobals& g, int) {
  int n = 0;
  if (!popArgumentCount(g, n)) return;
  const int c = (n - 2) / 2;
  if (n < 2 || c < 1 || c > kMostTablePairs) return (void)g.statusCode.set(status::UIDVAL);
  float* args = &numberSlot(g, n - 1);
  const float x = args[0];
  const int mode = roundedWhole(args[1]);
  const float* keys = args + 2;
  const float* values = keys + c;
  int i = 0;
  const auto past = [&](float key) {
    if (mode == 0) return x <= key;
    if (mode == 1) return x + 1e-4f < key;
    return x - 1e-4f < key;
  };
  while (i < c && !past(keys[i])) ++i;
  float result;
  if (i == c) {
    result = values[c - 1];
  } else if (i == 0) {
    result = values[0];
  } else {
    const float span = keys[i] - keys[i - 1];
    if (mode <= 0 && span > 0.0f) {
      result = (keys[i] - x) * values[i - 1] / span + (x - keys[i - 1]) * values[i] / span;
    } else {
      result = values[i];
    }
  }
  args[0] = result;
  dropNumbers(g, n - 1);
}

// The first index whose key is at or above v (count when none), bracketed
// into a lower and upper index.
void bracket(const float* keys, int count, float v, int& lower, int& upper) {
  int k = 0;
  while (k < count && !(v <= keys[k])) ++k;
  if (k == count) lower = upper = count - 1;
  else if (k > 0) lower = k - 1, upper = k;
  else lower = upper = 0;
}

// TABLE2(x, y, unused, nx, ny, column keys, row keys, values, n): values
// column by column; missing values count as 0; no extrapolation.
void tableLookup2(EngineGlobals& g, int) {
  int n = 0;
  if (!popArgumentCount(g, n)) return;
  if (n < 5) return (void)g.statusCode.set(status::UIDVAL);
  float* args = &numberSlot(g, n - 1);
  const int nx = roundedWhole(args[3]);
  const int ny = roundedWhole(args[4]);
  const int64_t d = static_cast<int64_t>(n) - nx - ny - 5;
  float result = 0.0f;
  if (nx > kMostTableKeys || ny > kMostTableKeys || d > kMostTableValues) {
    return (void)g.statusCode.set(status::UIDVAL);
  }
  if (nx >= 1 && ny >= 1 && d >= 0) {
    const float x = args[0];
    const float y = args[1];
    const float* columns = args + 5;
    const float* rows = columns + nx;
    const float* table = rows + ny;
    const auto z = [&](int i, int j) {
      const int k = i * ny + j;
      return k < d ? table[k] : 0.0f;
    };
    int l = 0, u = 0, yl = 0, yu = 0;
    bracket(columns, nx, x, l, u);
    bracket(rows, ny, y, yl, yu);
    float upperRow = z(u, yu);
    float lowerRow = z(u, yl);
    const float v = columns[u] - columns[l];
    if (v > 0.0f) {
      const float w = (columns[u] - x) / v;
      upperRow = z(l, yu) * w + z(u, yu) * (1.0f - w);
      lowerRow = z(l, yl) * w + z(u, yl) * (1.0f - w);
    }
    const float h = rows[yu] - rows[yl];
    if (h <= 0.0f) {
      result = upperRow;
    } else {
      const float b = (rows[yu] - y) / h;
      result = (1.0f - b) * upperRow + b * lowerRow;
    }
  }
  args[0] = result;
  dropNumbers(g, n - 1);
}

// LENOFF(length, offset, side, axis): the point at the length from the
// origin whose coordinate along the other axis is the offset.
void lengthOffsetPoint(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const int axis = roundedWhole(numberSlot(g));
  const int side = roundedWhole(numberSlot(g, 1));
  const float scale = builtinUnitScale();
  float* slots = &numberSlot(g, 3);
  const float length = slots[0] * scale;
  float o = slots[1] * scale;
  float h = 0.0f;
  if (std::fabs(o) > std::fabs(length)) {
    o = o >= 0.0f ? length : -length;
  } else if (side == 1 || side == 2) {
    h = static_cast<float>(std::sqrt(static_cast<double>(length * length - o * o)));
    if (side == 2) h = -h;
  } else {
    dropNumbers(g, 3);
    return (void)g.statusCode.set(status::UIDVAL);
  }
  if (axis != 1 && axis != 2) {
    dropNumbers(g, 3);
    return (void)g.statusCode.set(status::UIDVAL);
  }
  slots[0] = (axis == 1 ? o : h) / scale;
  slots[1] = (axis == 1 ? h : o) / scale;
  dropNumbers(g, 2);
}

// OURUNPT(x1, y1, x2, y2, distance, mode): a point beyond the end of the
// line, the distance measured along it (1), in x (2) or in y (3).
void overrunPoint(EngineGlobals& g, int) {
  if (!haveArguments(g, 6, 0)) return;
  float* s = &numberSlot(g, 5);
  const float scale = builtinUnitScale();
  const int mode = roundedWhole(s[5]);
  const float x1 = s[0] * scale, y1 = s[1] * scale, x2 = s[2] * scale, y2 = s[3] * scale;
  float d = s[4] * scale;
  float length = 0.0f;
  float angle = 0.0f;
  vectorToPolar(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1), length, angle);
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  float px = x2;
  float py = y2;
  if (mode == 1) {
    px = x2 + d * cs;
    py = y2 + d * sn;
  } else if (mode == 2 || mode == 3) {
    const float w = mode == 2 ? cs : sn;
    if (std::fabs(w) < kPointTolerance) {
      g.statusCode.set(status::UILCON);
    } else {
      if (w < 0.0f) d = -d;
      if (mode == 2) px = x2 + d, py = y2 + d * sn / w;
      else px = x2 + d * cs / w, py = y2 + d;
    }
  } else {
    g.statusCode.set(status::UIDVAL);
  }
  s[0] = px / scale;
  s[1] = py / scale;
  dropNumbers(g, 4);
}

// PFITPOS(box 1, box 2, scale, angle, margin, mirror, anchor): the offset
// that places box 1, scaled, turned and perhaps mirrored, at the anchor
// (1..9: left, centre, right in threes; top, middle, bottom within each)
// of box 2 shrunk by the margin.
void fitPosition(EngineGlobals& g, int) {
  if (!haveArguments(g, 13, 0)) return;
  float* s = &numberSlot(g, 12);
  const BoundingBox first{s[0], s[2], s[1], s[3]};
  const BoundingBox second{s[4], s[6], s[5], s[7]};
  const float scale = s[8];
  const float angle = s[9] * 0.01745329f;
  const float margin = s[10];
  const int mirror = roundedWhole(s[11]);
  const int anchor = roundedWhole(s[12]);
  BoundingBox inner;
  growBox(second, -margin, &inner);
  const float cs = scale * std::cos(angle);
  const float sn = scale * std::sin(angle);
  Transform2D t{0.0f, 0.0f, cs, -sn, sn, cs};
  if (mirror != 0) t.a = -cs, t.b = sn;
  BoundingBox turned;
  transformBox(t, first, &turned);
  const int k = anchor - 1;
  const float h = static_cast<float>(k / 3) * 0.5f;
  const float l = static_cast<float>(k % 3) * 0.5f;
  s[0] = (inner.xmin - turned.xmin) * (1.0f - h) + (inner.xmax - turned.xmax) * h;
  s[1] = (inner.ymax - turned.ymax) * (1.0f - l) + (inner.ymin - turned.ymin) * l;
  dropNumbers(g, 11);
}

}  // namespace

void addNumericTableFunctions(BuiltinFunctions& table) {
  const struct {
    const char* keyword;
    BuiltinFunction member;
  } members[] = {
      {"POWer", powerValue},        {"LENUNIT", unitFactorValue}, {"AREAUNIT", unitFactorValue},
      {"MODIFY", modifyValue},      {"TABLE", tableLookup},       {"TABLE2", tableLookup2},
      {"LENOFF", lengthOffsetPoint}, {"OURUNPT", overrunPoint},   {"PFITPOS", fitPosition},
  };
  for (const auto& m : members) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
