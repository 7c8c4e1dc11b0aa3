#pragma once
// LGAPTYPE items GENTYPEs g TO p0 p1 ... GAP gap LENgths cut SNAme name:
// pieces drawn by hand (cuts with gaps between them, cuts alternating with
// creases, or the teeth of a zipper) replaced by one line or path that
// carries a user line type reproducing the pattern. The type is one of the
// workspace's definitions when one equals the measured pattern, else it is
// defined anew under the name (made unique). The result becomes the section
// "LG<n>" (class 1000) at the first listed item's number n; the listed items
// are deleted (kept for undo).
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;

// The measured profile of a zipper's teeth. The tooth is the second chain
// of the pieces (line type 14 left out), turned so that the direction from
// the first tooth's end to the second's runs along x.
struct ZipperProfile {
  float repeat = 0.0f;  // distance between the ends of the first two teeth
  Point2D direction;    // unit direction of that distance
  float base = 0.0f;
  float offset = 0.0f;
  float land = 0.0f;
  float width = 0.0f;
  float blend = 0.0f;
  float run = 0.0f;
  float run2 = 0.0f;
  float width2 = 0.0f;
  bool threePieces = false;  // the tooth has three straight pieces
  bool otherSide = false;    // the base line is the tooth's top
};

// The profile of the joined list of teeth (not changed). A tooth without two
// or three straight pieces gives the repeat and the tooth's height as width,
// every other value 0.
ZipperProfile measureZipperProfile(EngineContext* workspace, const Item* joined);

// The first and second definition lists of a cut-and-gap pattern on base type
// g measured from the pieces (copies, consumed) against the reference points,
// with the gap and cut lengths given; the path (arcs through the points in
// threes, or the straight line of two points) is returned in *path.
struct CutGapMeasure {
  int gapType = 0;
  bool startsWithCut = false;
  float first = 0.0f;  // F: measured at the first reference point
  float last = 0.0f;   // A: measured at the last
  float land = 0.0f;
  int landAtEnd = 0;
};
CutGapMeasure measureCutGapPattern(EngineContext* workspace, int baseType, const std::vector<Point2D>& points,
                                   float gap, float cut, Item* copies, Item** path);

void gapTypeCommand(const CommandCall& call);
void addGapTypeCommandHandler(CommandHandlers& table);

}  // namespace engine
