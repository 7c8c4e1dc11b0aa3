#pragma once
// A new part of a canvas: the one place where a canvas gets a part. A slot is
// taken (a deleted layout, hardware or product slot of the same type, else
// the next one), every variable a part needs is set, the part is named after
// its type, given a file name, a board and one copy, and made current. With
// place, a free spot beside the current part or beside what the canvas shows
// is found and the part's empty geometry is made there by a logged
// "EMPTYPART" command whose anchor refers to a handle of a neighbouring
// part, so that the logged line places the part the same way when it runs
// again.
#include <string>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The default file name of a part: the part's name and ".xrq" (useName), or
// the prefix, the part number padded with leading zeros to width digits, and
// ".xrq".
struct PartFileNamePattern {
  bool useName = false;
  std::string prefix;
  int width = 0;
};
void buildPartFileName(EngineContext* workspace, int part, const PartFileNamePattern& pattern,
                       std::string& fileName);

// True when the box grown by the margins overlaps none of the cached boxes
// of the parts before the newest (within 0.005); false for a null workspace.
bool boxClearOfParts(EngineContext* workspace, const BoundingBox& box, float marginX, float marginY);

// Where new part g (the canvas's newest slot) goes and the anchor of its
// logged command: right of the part that was current before (`previous`),
// bottom-aligned at the horizontal gap, when that part is a design part with
// a cached box and the place is free; else right of what the canvas shows,
// the anchor relative to the nearest corner of another part (plain lengths
// on an empty canvas). The size is "STDR.ESIZEX" x "STDR.ESIZEY" (100 x 100
// when not above 0), the gaps "STDR.GUTX" and "STDR.GUTY" (30, 40).
struct NewPartPlace {
  BoundingBox box;
  std::string anchor;
  float width = 0.0f;
  float height = 0.0f;
};
NewPartPlace placeNewPart(EngineContext* workspace, int g, int previous);
// "EMPTYPART <g> FROM <anchor> BY <width> <height>".
std::string emptyPartCommand(EngineContext* workspace, int g, const NewPartPlace& place);

// Adds a part of the type and returns its live index; 0 for a null
// workspace or a canvas of 250 parts (nothing changed). mode is 2 where the
// part's command is logged: a placed part's always is, and for a new slot
// the part count's change is kept in the undo group so that undoing the
// logged command takes the part away. boardRecord is the part whose board the new part
// takes (0 or less: the workspace's own); arrange moves the layout parts
// clear of the others even when a board part is given.
int addEmptyPart(EngineContext* workspace, EngineView* view, bool place, int mode, int type,
                 const PartFileNamePattern& namePattern, int boardRecord, bool arrange);

}  // namespace engine
