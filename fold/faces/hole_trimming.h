#pragma once
// Trimming the interior lines of a face (its innerItems, the lines the
// face's holes are made from) against the face's outline once they have
// been gathered: lines that run along the outline are the outline seen
// twice and go, and when the lines crossed the outline, their pieces that
// lie outside the face go too.
//
// Order: face finding trims every face with interior lines after the
// interior lines are gathered and before the thin faces are removed.
//
// Ownership: the lines dropped are freed; the outline is only read.
namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// How near a line's middle must come to the outline to run along it: 0.1 x
// caliper + 0.1, or 0.75 for boards thicker than 6.5.
float holeAlongOutlineReach(float caliper);

// Frees every line of *holes whose midpoint lies nearer the outline than
// holeAlongOutlineReach of the design's caliper and whose direction there
// is the outline's (absolute cosine above 0.99). Returns whether any went.
bool dropHolesAlongOutline(const SceneDesign* design, const engine::Item* outline, engine::Item** holes);

// Trims the face's interior lines: arcs turning through more than a half
// circle (less 0.005) are first cut in two at their middles, so that each
// half is tested on its own; the lines along the outline are dropped,
// the rest split where they cross the outline (within 0.005); when they are
// then more than 0.02 shorter in all than they were, every piece whose
// middle lies outside the face (0.005) is dropped as well. Returns whether
// the face lost any line.
bool trimFaceInteriorLines(const SceneDesign* design, Face* face);

}  // namespace fold
