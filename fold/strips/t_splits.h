#pragma once
// A saved T split redone on a torn design's piece: a face of the chain
// found for the split is cut again, either once near its far edge (the
// new face joined to it by a new fold) or twice, cutting a strip 1 wide
// out of it between two new folds. The new face (or the strip) becomes the
// design's base face and the new folds the first of its fold list; they
// are named after the flat design's line under the chain's end point.
namespace engine {
struct EngineContext;
}

namespace fold {

struct FaceChainRecord;
struct SceneDesign;

// Redoes the T split the piece's saved state records, unless skip is set:
// when the name of its first saved fold ("I1$" under its fold prefix in
// the flat design's workspace) is "T" or "T2" followed by the name of a
// line of that workspace, and the piece was saved folded (saved
// animations, or a saved bend angle below 3.141), the chain from the face
// where a line through the piece leaves it towards the line's middle is
// found and split there ("T": once, "T2": a strip).
void applySavedTSplit(engine::EngineContext* workspace, engine::EngineContext* flat, bool skip,
                      SceneDesign* piece);

// Cuts the face of the chain's last entry along a line 1 inside its far
// edge, seen from the chain: the part beyond the line becomes a new face,
// joined to the face by a bend fold (line type 206) named with the text
// (through the flat design's workspace). Nothing without entries.
void splitFaceAtTLine(engine::EngineContext* workspace, engine::EngineContext* flat, const char* text,
                      FaceChainRecord* record);

// Cuts a strip 1 wide across the face of the chain entry half way along
// the chain, at right angles to the chain's direction: the face keeps the
// near part, the strip and the far part become new faces, joined by two
// bend folds named "T2..." (face to strip) and "T3..." (strip to far part).
// Nothing without entries.
void splitFaceIntoTStrip(engine::EngineContext* workspace, engine::EngineContext* flat,
                         FaceChainRecord* record);

}  // namespace fold
