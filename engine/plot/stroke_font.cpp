/*
 * Turns character codes into lists of straight and circular segments, using a fixed table of
 * packed points given in the coordinates of one character cell. A code selects its glyph's first
 * point; strokeCharacter walks on from there to the end mark, maps each point to the drawing
 * through the axes D and U, and appends a line or an arc unless the point is a plain move. Size,
 * angle and slant enter only through the axes, so strokeTextAxes has to run first. Segment nodes
 * pass between the caller's list and one shared free list.
 */
#include "engine/plot/stroke_font.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

// Glyph index by character code 32..126: 1-based number of the glyph's first
// point in kStrokePoints, or 0 for a character without a glyph.
constexpr std::array<std::int16_t, 95> kGlyphIndex = {
    0, 336, 340, 477, 344, 358, 369, 379, 381, 385, 389, 485,
    489, 493, 495, 497, 395, 404, 409, 418, 430, 435, 443, 452,
    458, 468, 542, 546, 498, 501, 505, 508, 517, 1, 7, 17,
    23, 30, 36, 41, 49, 54, 60, 66, 71, 74, 78, 81,
    88, 94, 103, 111, 123, 127, 133, 136, 141, 144, 149, 529,
    0, 533, 537, 540, 0, 153, 163, 171, 178, 187, 195, 202,
    213, 219, 226, 233, 238, 243, 252, 258, 265, 274, 283, 288,
    298, 305, 312, 315, 320, 323, 332, 0, 0, 0, 0,
};

// Packed stroke points, two words each, in glyph order.
constexpr std::array<StrokePointWords, 550> kStrokePoints = {{
    // 'A' (point 1)
    {57, 0}, {127, 96}, {89, 192}, {48, 192}, {22, 0}, {182, 192},
    // 'B' (point 7)
    {63, 0}, {63, 112}, {92, 160}, {59, 160}, {120, 120}, {56, 0}, {24, 128}, {84, 192}, {112, 136}, {176, 0},
    // 'C' (point 17)
    {25, 192}, {127, 104}, {89, 8}, {54, 0}, {80, 108}, {246, 196},
    // 'D' (point 23)
    {31, 0}, {63, 96}, {89, 192}, {54, 192}, {112, 104}, {48, 0}, {191, 0},
    // 'E' (point 30)
    {16, 192}, {48, 0}, {63, 0}, {63, 192}, {24, 0}, {184, 144},
    // 'F' (point 36)
    {31, 192}, {63, 0}, {48, 0}, {24, 0}, {184, 144},
    // 'G' (point 41)
    {25, 192}, {127, 104}, {89, 8}, {54, 0}, {80, 108}, {118, 196}, {55, 192}, {183, 112},
    // 'H' (point 49)
    {63, 0}, {24, 0}, {56, 192}, {31, 192}, {176, 192},
    // 'I' (point 54)
    {31, 32}, {63, 160}, {31, 96}, {48, 96}, {16, 32}, {176, 160},
    // 'J' (point 60)
    {31, 80}, {63, 192}, {31, 144}, {52, 144}, {112, 88}, {212, 24},
    // 'K' (point 66)
    {63, 0}, {31, 192}, {53, 0}, {25, 64}, {176, 192},
    // 'L' (point 71)
    {31, 0}, {48, 0}, {176, 192},
    // 'M' (point 74)
    {63, 0}, {54, 96}, {63, 192}, {176, 192},
    // 'N' (point 78)
    {63, 0}, {48, 192}, {191, 192},
    // 'O' (point 81)
    {22, 0}, {80, 108}, {118, 196}, {57, 192}, {95, 100}, {121, 12}, {182, 0},
    // 'P' (point 88)
    {63, 0}, {63, 128}, {91, 192}, {58, 192}, {118, 136}, {182, 0},
    // 'Q' (point 94)
    {22, 0}, {80, 108}, {118, 196}, {57, 192}, {95, 100}, {121, 12}, {54, 0}, {20, 112}, {175, 192},
    // 'R' (point 103)
    {63, 0}, {63, 128}, {91, 192}, {58, 192}, {118, 136}, {54, 0}, {22, 96}, {176, 192},
    // 'S' (point 111)
    {27, 192}, {60, 192}, {127, 152}, {63, 48}, {92, 8}, {121, 48}, {54, 144}, {83, 192}, {112, 152}, {48, 48}, {83, 8}, {180, 0},
    // 'T' (point 123)
    {31, 0}, {63, 192}, {31, 96}, {176, 96},
    // 'U' (point 127)
    {31, 0}, {53, 0}, {80, 92}, {48, 112}, {117, 196}, {191, 192},
    // 'V' (point 133)
    {31, 0}, {48, 96}, {191, 192},
    // 'W' (point 136)
    {31, 0}, {48, 48}, {58, 96}, {48, 144}, {191, 192},
    // 'X' (point 141)
    {63, 192}, {31, 0}, {176, 192},
    // 'Y' (point 144)
    {31, 0}, {56, 96}, {63, 192}, {24, 96}, {176, 96},
    // 'Z' (point 149)
    {31, 0}, {63, 192}, {48, 0}, {176, 192},
    // 'a' (point 153)
    {24, 0}, {122, 32}, {58, 112}, {87, 160}, {48, 160}, {22, 160}, {54, 48}, {83, 8}, {112, 48}, {176, 160},
    // 'b' (point 163)
    {63, 0}, {21, 0}, {122, 80}, {58, 112}, {85, 192}, {112, 120}, {48, 80}, {213, 8},
    // 'c' (point 171)
    {24, 192}, {122, 168}, {58, 80}, {85, 8}, {80, 92}, {48, 160}, {210, 192},
    // 'd' (point 178)
    {31, 192}, {48, 192}, {21, 192}, {90, 116}, {58, 80}, {85, 8}, {80, 92}, {48, 112}, {245, 196},
    // 'e' (point 187)
    {21, 0}, {53, 192}, {90, 116}, {58, 80}, {85, 8}, {80, 92}, {48, 144}, {211, 192},
    // 'f' (point 195)
    {16, 48}, {60, 48}, {127, 96}, {63, 128}, {92, 176}, {26, 0}, {186, 112},
    // 'g' (point 202)
    {26, 192}, {46, 192}, {107, 152}, {43, 32}, {21, 192}, {90, 116}, {58, 80}, {85, 8}, {80, 92}, {48, 112}, {245, 196},
    // 'h' (point 213)
    {63, 0}, {21, 0}, {122, 80}, {58, 112}, {85, 192}, {176, 192},
    // 'i' (point 219)
    {26, 48}, {58, 80}, {48, 80}, {16, 32}, {48, 128}, {29, 80}, {190, 80},
    // 'j' (point 226)
    {26, 64}, {58, 112}, {46, 112}, {107, 72}, {43, 16}, {29, 112}, {190, 112},
    // 'k' (point 233)
    {63, 0}, {26, 144}, {52, 0}, {22, 48}, {176, 160},
    // 'l' (point 238)
    {31, 16}, {63, 48}, {51, 48}, {80, 108}, {176, 128},
    // 'm' (point 243)
    {58, 0}, {23, 0}, {122, 48}, {87, 96}, {48, 96}, {23, 96}, {122, 144}, {87, 192}, {176, 192},
    // 'n' (point 252)
    {58, 0}, {21, 0}, {122, 80}, {58, 112}, {85, 192}, {176, 192},
    // 'o' (point 258)
    {21, 0}, {80, 92}, {48, 112}, {117, 196}, {90, 116}, {58, 80}, {245, 12},
    // 'p' (point 265)
    {26, 0}, {43, 0}, {21, 0}, {122, 80}, {58, 112}, {85, 192}, {112, 120}, {48, 80}, {213, 8},
    // 'q' (point 274)
    {26, 192}, {43, 192}, {21, 192}, {90, 116}, {58, 80}, {85, 8}, {80, 92}, {48, 112}, {245, 196},
    // 'r' (point 283)
    {58, 0}, {21, 0}, {122, 80}, {58, 144}, {215, 192},
    // 's' (point 288)
    {24, 160}, {122, 136}, {58, 32}, {88, 8}, {118, 32}, {52, 128}, {82, 160}, {112, 136}, {48, 32}, {210, 8},
    // 't' (point 298)
    {31, 64}, {51, 64}, {80, 124}, {48, 144}, {82, 176}, {26, 0}, {186, 144},
    // 'u' (point 305)
    {26, 0}, {53, 0}, {80, 92}, {48, 112}, {117, 196}, {26, 192}, {176, 192},
    // 'v' (point 312)
    {26, 0}, {48, 80}, {186, 160},
    // 'w' (point 315)
    {26, 0}, {48, 48}, {58, 96}, {48, 144}, {186, 192},
    // 'x' (point 320)
    {58, 160}, {26, 0}, {176, 160},
    // 'y' (point 323)
    {26, 0}, {53, 0}, {80, 92}, {48, 112}, {117, 196}, {26, 192}, {46, 192}, {107, 152}, {171, 32},
    // 'z' (point 332)
    {26, 0}, {58, 160}, {48, 0}, {176, 160},
    // '!' (point 336)
    {31, 96}, {52, 96}, {17, 96}, {176, 96},
    // '"' (point 340)
    {31, 64}, {59, 64}, {31, 128}, {187, 128},
    // '$' (point 344)
    {26, 192}, {59, 192}, {126, 152}, {62, 48}, {91, 8}, {120, 48}, {119, 110}, {86, 158}, {83, 192}, {112, 152}, {48, 48}, {83, 8}, {14, 96}, {191, 96},
    // '%' (point 358)
    {63, 192}, {31, 48}, {92, 8}, {121, 48}, {92, 96}, {127, 56}, {22, 144}, {83, 104}, {112, 144}, {83, 192}, {246, 152},
    // '&' (point 369)
    {16, 192}, {59, 32}, {60, 32}, {127, 80}, {63, 96}, {92, 144}, {52, 0}, {80, 76}, {48, 112}, {182, 192},
    // ''' (point 379)
    {31, 96}, {187, 96},
    // '(' (point 381)
    {31, 128}, {123, 76}, {52, 64}, {208, 140},
    // ')' (point 385)
    {31, 64}, {123, 140}, {52, 128}, {208, 76},
    // '*' (point 389)
    {22, 32}, {54, 128}, {25, 112}, {51, 48}, {25, 48}, {179, 112},
    // '0' (point 395)
    {21, 16}, {80, 108}, {117, 180}, {58, 176}, {95, 100}, {122, 28}, {53, 16}, {18, 32}, {189, 160},
    // '1' (point 404)
    {28, 48}, {63, 96}, {48, 96}, {16, 48}, {176, 144},
    // '2' (point 409)
    {27, 0}, {127, 64}, {63, 128}, {91, 192}, {119, 136}, {55, 64}, {83, 8}, {48, 0}, {176, 192},
    // '3' (point 418)
    {28, 0}, {127, 48}, {63, 144}, {92, 192}, {121, 152}, {57, 80}, {25, 144}, {86, 192}, {51, 192}, {112, 152}, {48, 48}, {211, 8},
    // '4' (point 430)
    {16, 144}, {63, 144}, {53, 0}, {52, 0}, {180, 192},
    // '5' (point 435)
    {31, 192}, {63, 0}, {56, 0}, {56, 128}, {84, 192}, {112, 136}, {48, 48}, {211, 8},
    // '6' (point 443)
    {29, 192}, {127, 168}, {63, 96}, {121, 12}, {54, 0}, {80, 108}, {118, 196}, {92, 100}, {246, 12},
    // '7' (point 452)
    {29, 0}, {63, 0}, {63, 192}, {48, 64}, {24, 64}, {184, 160},
    // '8' (point 458)
    {24, 96}, {84, 160}, {112, 104}, {84, 40}, {120, 96}, {57, 96}, {92, 56}, {127, 96}, {92, 144}, {249, 104},
    // '9' (point 468)
    {18, 0}, {112, 32}, {48, 96}, {118, 196}, {57, 192}, {95, 100}, {121, 12}, {83, 108}, {249, 196},
    // '#' (point 477)
    {16, 64}, {63, 64}, {31, 128}, {48, 128}, {26, 0}, {58, 192}, {21, 192}, {181, 0},
    // '+' (point 485)
    {19, 96}, {61, 96}, {24, 16}, {184, 176},
    // ',' (point 489)
    {17, 96}, {49, 112}, {47, 112}, {173, 80},
    // '-' (point 493)
    {24, 32}, {184, 160},
    // '.' (point 495)
    {17, 96}, {176, 96},
    // '/' (point 497)
    {191, 192},
    // '<' (point 498)
    {31, 192}, {56, 0}, {177, 192},
    // '=' (point 501)
    {26, 16}, {58, 176}, {21, 16}, {181, 176},
    // '>' (point 505)
    {31, 0}, {56, 192}, {177, 0},
    // '?' (point 508)
    {27, 0}, {127, 64}, {63, 128}, {91, 192}, {120, 152}, {85, 104}, {52, 96}, {17, 96}, {176, 96},
    // '@' (point 517)
    {24, 144}, {117, 104}, {88, 56}, {123, 96}, {88, 144}, {54, 144}, {120, 196}, {94, 100}, {120, 12}, {82, 108}, {50, 144}, {213, 192},
    // '[' (point 529)
    {31, 128}, {63, 64}, {46, 64}, {174, 128},
    // ']' (point 533)
    {31, 64}, {63, 128}, {46, 128}, {174, 64},
    // '^' (point 537)
    {26, 32}, {63, 96}, {186, 160},
    // '_' (point 540)
    {14, 0}, {174, 240},
    // ':' (point 542)
    {25, 96}, {56, 96}, {17, 96}, {176, 96},
    // ';' (point 546)
    {25, 96}, {56, 96}, {17, 96}, {48, 96}, {173, 64},
}};

// The glyph drawn for codes outside 32..126.
constexpr int kSubstituteCode = '*';

// Tangent directions by code, as (along U, along D); codes 8..15 are the
// negations of codes 0..7.
constexpr int kTangentUp[8] = {0, 1, 1, 2, 2, 2, 1, 1};
// Read with the row above, code 0 is (0, 2), straight along D, code 2 is (1, 1), between D and U,
// and code 4 is (2, 0), straight up. The pairs differ in length, so they give a direction only.
constexpr int kTangentAlong[8] = {2, 2, 1, 1, 0, -1, -1, -2};

// Head of the released nodes, shared by all texts and linked through their next fields. A node is
// either here or on a caller's list, and nothing here deletes one.
StrokeNode* freeList = nullptr;

// Bit 3 of the code is the sign and bits 0 to 2 pick the table entry: code 12 takes entry 4
// negated, -2 * U, straight down the cell. Being a sum of D and U, the direction turns and leans
// with the text.
Point2D tangentDirection(int code, Point2D d, Point2D u) {
  const int sign = code >= 8 ? -1 : 1;
  const int k = code & 7;
  const float a = static_cast<float>(sign * kTangentUp[k]);
  const float b = static_cast<float>(sign * kTangentAlong[k]);
  return {a * u.x + b * d.x, a * u.y + b * d.y};
}

// The radius of -1 marks the segment as straight; arcWithEndTangent tests its sign to tell lines
// from arcs.
SegmentGeom lineSegment(Point2D from, Point2D to, float length) {
  SegmentGeom s;
  s.start = from;
  s.end = to;
  s.radius = -1.0f;
  s.length = length;
  return s;
}

// The arc from s to e whose tangent at s has the given code; a straight line
// when the chord runs along the tangent.
SegmentGeom arcWithStartTangent(Point2D s, Point2D e, int code, Point2D d, Point2D u) {
  const Point2D w = tangentDirection(code, d, u);
  const double wl = hypotLengthD(w);
  const double gx = static_cast<double>(e.x) - s.x;
  const double gy = static_cast<double>(e.y) - s.y;
  const double gg = gx * gx + gy * gy;
  if (wl <= 0.0) return lineSegment(s, e, static_cast<float>(std::sqrt(gg)));
  // The normal is the tangent turned a quarter turn counterclockwise, so h is the signed distance
  // of e from the tangent line. The test above keeps axes of zero size from causing a division by
  // zero here.
  const double nx = -w.y / wl;
  const double ny = w.x / wl;
  const double h = nx * gx + ny * gy;
  // A chord on the tangent line would need an unbounded radius. The limit is a distance in drawing
  // units that does not scale with the text; it also catches s equal to e.
  if (std::fabs(h) < 0.000025) return lineSegment(s, e, static_cast<float>(std::sqrt(gg)));
  // The centre s + r * n must be equally far from s and e, which gives this r. With s = (0, 0), a
  // tangent along +x and e = (1, 1), gg is 2 and h is 1, so r is 1 and the centre (0, 1).
  const double r = gg / (2.0 * h);
  SegmentGeom arc;
  arc.start = s;
  arc.end = e;
  arc.centre = {static_cast<float>(s.x + r * nx), static_cast<float>(s.y + r * ny)};
  // The radius is passed with its sign, which tells the side the centre lies on. It is stored as a
  // positive value afterwards, since a negative one would read as a straight line.
  arcSweepFromPoints(static_cast<float>(r), arc);
  arc.radius = static_cast<float>(std::fabs(r));
  arc.length = std::fabs(arc.radius * arc.sweep);
  return arc;
}

// The arc from s to e whose tangent at e has the given code: built backwards
// from e with the reversed tangent, then turned round.
SegmentGeom arcWithEndTangent(Point2D s, Point2D e, int code, Point2D d, Point2D u) {
  // Adding 8 modulo 16 reverses the tangent. The first arc of 'C', at size 1 and angle 0, runs
  // from (0.75, 0.5625) to (0.375, 0.9375) with code 8 at its end; built from that end with code
  // 0, h and r are both -0.375 and the centre is (0.375, 0.5625).
  SegmentGeom arc = arcWithStartTangent(e, s, (code + 8) % 16, d, u);
  const Point2D start = arc.start;
  arc.start = arc.end;
  arc.end = start;
  // Swapping the ends reverses the direction of travel, so the sweep changes sign while centre,
  // radius and length stay valid.
  if (arc.radius >= 0.0f) arc.sweep = -arc.sweep;
  return arc;
}

}  // namespace

SegmentGeom strokeArcSegment(Point2D from, Point2D to, int mode, int tangentCode, Point2D d,
                             Point2D u) {
  const int code = tangentCode & 15;
  return mode == 3 ? arcWithEndTangent(from, to, code, d, u)
                   : arcWithStartTangent(from, to, code, d, u);
}

namespace {

void releaseAll(StrokeNode*& list) {
  while (list != nullptr) freeStrokeNode(list);
}

}  // namespace

// U is D turned a quarter turn plus tan(slant) times D, so D has to be set first. For size 2 at
// angle 0, D is (2, 0) and U is (0, 2); a slant of 45 degrees makes U (2, 2), with the height
// unchanged.
void strokeTextAxes(const TextStyle& style, Point2D& d, Point2D& u) {
  d.x = style.size * static_cast<float>(std::cos(static_cast<double>(style.angle)));
  d.y = style.size * static_cast<float>(std::sin(static_cast<double>(style.angle)));
  const float t =
      style.slant != 0.0f ? static_cast<float>(std::tan(static_cast<double>(style.slant))) : 0.0f;
  u.x = t * d.x - d.y;
  u.y = t * d.y + d.x;
}

void strokeCharacter(unsigned char code, int position, Point2D origin, Point2D d, Point2D u,
                     StrokeNode*& list) {
  // Emptied before the code is looked at, so that a character without a glyph does not leave the
  // previous character's segments behind.
  releaseAll(list);
  int first = 0;
  if (code >= 32 && code <= 126) {
    first = kGlyphIndex[code - 32];
    if (first <= 0) return;
  } else {
    first = kGlyphIndex[kSubstituteCode - 32];
  }
  // Position 1 sits on the origin and position 3 at origin + 2 * D. Working from the origin each
  // time keeps rounding errors from adding up along the text.
  const float step = static_cast<float>(position - 1);
  const Point2D cell = {origin.x + step * d.x, origin.y + step * d.y};
  // The pen starts at the cell's origin on the baseline. The '/' relies on this: its only point is
  // a line to (0.75, 0.9375), with no move before it.
  Point2D pen = cell;
  for (int n = first; n <= kStrokeFontPointCount; ++n) {
    const StrokePointWords& point = kStrokePoints[static_cast<std::size_t>(n - 1)];
    // The integer division drops the tangent code before the scaling: 196 gives 12 and then 0.75,
    // with tangent code 4 left for the arc.
    const float x = static_cast<float>(static_cast<std::int16_t>(point.second) / 16) / 16.0f;
    // The offset of 16 allows points below the baseline: 31 gives 0.9375, 16 gives 0, and 11, used
    // in the tail of 'g', gives -0.3125.
    const float y = static_cast<float>((point.first & 31) - 16) / 16.0f;
    const Point2D q = {cell.x + x * d.x + y * u.x, cell.y + x * d.y + y * u.y};
    // Mode 0 only moves the pen, which is how a glyph gets separate strokes. The three points of
    // 'L' are a move to (0, 0.9375), a line to (0, 0) and a line to (0.75, 0), so they give two
    // segments.
    const int mode = (point.first >> 5) & 3;
    const int tangent = point.second & 15;
    if (mode == 1) appendStrokeSegment(lineSegment(pen, q, pointDistance(pen, q)), list);
    if (mode >= 2) appendStrokeSegment(strokeArcSegment(pen, q, mode, tangent, d, u), list);
    pen = q;
    // Tested after the segment is appended, because the marked point is itself drawn to; without
    // the mark the walk would run on into the next glyph.
    if ((point.first & 0x80) != 0) break;
  }
}

void appendStrokeSegment(const SegmentGeom& segment, StrokeNode*& list) {
  StrokeNode* node = freeList;
  if (node != nullptr) {
    freeList = node->next;
  } else {
    node = new StrokeNode;
  }
  // A reused node still points into the free list; with that link left in place the caller's list
  // would run on into released nodes.
  node->next = nullptr;
  node->geom = segment;
  // Holds the address of the pointer to set, so an empty list needs no case of its own. Adding at
  // the end keeps the strokes in glyph order.
  StrokeNode** link = &list;
  while (*link != nullptr) link = &(*link)->next;
  *link = node;
}

void freeStrokeNode(StrokeNode*& list) {
  StrokeNode* node = list;
  if (node == nullptr) return;
  // The caller's head moves on before the node's link is overwritten, or the rest of the list
  // would be lost. The node's segment must not be used after this, as a later append may overwrite
  // it.
  list = node->next;
  node->next = freeList;
  freeList = node;
}

// The two failing answers differ: a space gives 0 and is drawn as nothing, while 127 gives -1 and
// strokeCharacter draws '*' for it. 'A' (65) reads entry 33, which is 1.
int strokeGlyphIndex(int code) {
  if (code < 32 || code > 126) return -1;
  return kGlyphIndex[static_cast<std::size_t>(code - 32)];
}

// The zeros returned for a number out of range decode as a move without an end mark, so a caller
// walking the points needs its own bound.
StrokePointWords strokePointWords(int n) {
  if (n < 1 || n > kStrokeFontPointCount) return {};
  return kStrokePoints[static_cast<std::size_t>(n - 1)];
}

int strokeFreeListSize() {
  int count = 0;
  for (const StrokeNode* node = freeList; node != nullptr; node = node->next) ++count;
  return count;
}

}  // namespace engine
