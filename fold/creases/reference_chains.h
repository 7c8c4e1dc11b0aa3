#pragma once
// The chains a design's bend references add to fold building: where the
// creases under a bend's reference give way to it, the reference itself
// becomes the fold line. Each reference of marker below 8 (a copy of its
// bend's line or arc) is copied, Beziers made straight where they are, and
// the copies that meet end to end (0.005) are joined into chains appended
// to the list; the references of higher markers add nothing.
//
// Ownership: the new chains and their items belong to the list. The
// references are only read.
namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

void addReferenceChains(const engine::Item* references, engine::Chain** chains);

}  // namespace fold
