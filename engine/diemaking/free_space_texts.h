#pragma once
// Texts laid into the free space around them: the labels a drawing is given
// must not run across its lines or over each other. For each referenced
// text the free space is found by four rays from a point inside it (across
// the text both ways and along it both ways), each stopped by the nearest
// line or arc of the section (and, for a horizontal text, by the other
// texts); the text is then wrapped into that space with "{nl}" breaks,
// shortened with a "*" when it does not fit, and moved to lie inside it.
//
// References are texts "(" section path "," item number ")": a text item,
// or a section whose first entry is a text item.
#include <string>
#include <vector>

#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct TextItem;

// One text to fit: a copy of the referenced text (owned) and its reference.
struct FreeSpaceText {
  TextItem* text = nullptr;
  std::string reference;
};

// The free lengths of the four rays, in the order across the text upwards
// (+n), downwards (-n), backwards along it (-d) and forwards (+d).
struct FreeSpaceRays {
  float lengths[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float width() const { return lengths[2] + lengths[3]; }
  float height() const { return lengths[0] + lengths[1]; }
};

// Fits every referenced text: references are resolved within the section
// (the workspace's root without one); the texts are fitted in order of
// their position, x ascending and, where two x lie within 0.005, the upper
// first. The rays are as long as the larger side of the section's box.
void fitReferencedTexts(EngineContext* workspace, ItemTreeNode* section, const std::vector<std::string>& references);

// Fits one text (see above) and puts the fitted copy in place of the text in
// the section that holds it (same item number); the entry's copy is taken
// over then, else it stays with the entry. With wholeRange the walk reads
// the items numbered 1.00 to 251.00 only. False when the reference no longer
// resolves or the text could not be wrapped (it is left as it was).
bool fitTextIntoSpace(EngineContext* workspace, const SectionCursor& cursor, FreeSpaceText& entry, float rayLength,
                      bool wholeRange, FreeSpaceRays* rays = nullptr);

// Wraps the text into a box width x height: lines filled word by word
// within 0.997 width - 0.2 x its size, a word too long for a line broken
// after its last character that fits, lines joined by "{nl}", as many lines
// as stay within height + 0.66 x its size; a text cut short (or a last line
// still too wide) ends in "*". 1 when the text was wrapped (its string and
// measures replaced); 0, the text unchanged, when not even its first line
// fits.
int wrapTextToBox(EngineContext* workspace, float width, float height, TextItem& text);

}  // namespace engine
