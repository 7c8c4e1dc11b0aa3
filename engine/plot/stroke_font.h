#pragma once
// The built-in single-stroke font. A character becomes a short list of
// straight and circular segments that a device draws or cuts as it would a
// line or an arc item: the printer driver draws texts with it unless it uses
// device fonts, the screen surface draws rotated texts with it, and machine
// drivers cut texts with it. The font is fixed data in the program and
// monospaced: every character takes one pitch along the baseline.
//
// Calling pattern: compute the axes once per text with strokeTextAxes; for
// each character i (1-based) call strokeCharacter with the list; use the
// list's head segment and release it with freeStrokeNode until the list is
// empty. Released nodes go to one free list and are reused, so a warm font
// draws without heap traffic. Callers run under the engine lock, which also
// guards the free list.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// Size is the character pitch along the baseline in drawing units; angle is
// the baseline's direction and slant the lean of upright strokes, both in
// radians (slant 0 for upright text).
struct TextStyle {
  float size = 0.0f;
  float angle = 0.0f;
  float slant = 0.0f;
};

// One segment of a character, linked into a list.
struct StrokeNode {
  StrokeNode* next = nullptr;
  SegmentGeom geom;
};

// The two words of one packed stroke point. First word: bits 0-4 hold y + 16,
// bits 5-6 the mode (0 move, 1 line, 2 arc with its tangent given at the
// previous point, 3 arc with its tangent given at this point), bit 7 marks
// the glyph's last point. Second word: bits 4-15 hold x, bits 0-3 the tangent
// code of an arc.
struct StrokePointWords {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
};

inline constexpr int kStrokeFontPointCount = 550;

// D, the advance of one character along the baseline, and U, the up vector
// of the character cell (D turned a quarter turn counterclockwise when
// upright, leaning by tan(slant) along D otherwise).
void strokeTextAxes(const TextStyle& style, Point2D& d, Point2D& u);

// Sets `list` to the segments of one character: `code` is an 8-bit character,
// `position` its 1-based place in its text, `origin` the text's start point
// on the baseline. Codes 32..126 without a glyph (space, backslash, grave
// accent, braces, vertical bar, tilde) give an empty list; codes outside
// 32..126 draw the '*' glyph. Any nodes still on `list` are released first.
void strokeCharacter(unsigned char code, int position, Point2D origin, Point2D d, Point2D u,
                     StrokeNode*& list);

// The arc of a stroke from `from` to `to`: mode 2 takes the tangent code at
// `from`, mode 3 at `to`. A chord along the tangent gives a straight line
// (radius -1).
SegmentGeom strokeArcSegment(Point2D from, Point2D to, int mode, int tangentCode, Point2D d, Point2D u);

// Copies `segment` into a node (from the free list when it has one) and links
// it at the end of `list`.
void appendStrokeSegment(const SegmentGeom& segment, StrokeNode*& list);

// Unlinks the head node of `list` and puts it on the free list. An empty list
// is left as it is.
void freeStrokeNode(StrokeNode*& list);

// The font's data, for drivers and checks: the index entry of a code in
// 32..126 (1-based first point, 0 without a glyph; -1 outside the range) and
// the packed point numbered `n` from 1 (zeros outside 1..550).
int strokeGlyphIndex(int code);
StrokePointWords strokePointWords(int n);

// Number of nodes waiting on the free list.
int strokeFreeListSize();

}  // namespace engine
