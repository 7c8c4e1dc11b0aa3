#pragma once
// Crease chains made ready for fold building: one chain per fold line.
//
// The input is the chain list of a design section's lines. Chains whose
// first item has a fold line type (engine::isFoldableLineType) or line type
// 108 or 109 are crease chains, the others context chains. Crease pieces
// that continue each other are joined across small gaps, chains are cut
// where they turn sharply or where another line meets them, curved creases
// are followed as far as they continue, and chains bent back on themselves
// are dropped. The section's items (the cut lines a curved crease must end
// on) are read only. Chains and their items belong to the list; dropped
// chains are freed with their items. With the design section's tree, the
// items of the section are first split where a dropped chain crosses them
// (0.005), so that the section keeps the cuts the crease made.
namespace engine {
struct Chain;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// On return the list holds the context chains followed by the prepared
// crease chains. cornerAngle in radians: a joint turning by more is cut.
void prepareCreaseChains(float cornerAngle, const engine::Item* sectionItems, engine::Chain** chains,
                         engine::ItemTreeNode* section = nullptr);

// Repeatedly takes the chain holding the arc of smallest radius below 60,
// extends it at both ends by the one chain continuing it within 2.5 (stopping
// on a side where two or more qualify), and keeps it when it is open and at
// most three times that radius long, or when a cut line of the section ends
// within 2.5 of it; other chains of arcs are freed. Chains without such an
// arc stay as they are.
void joinCurvedCreaseChains(const engine::Item* sectionItems, engine::Chain** creases,
                            engine::ItemTreeNode* section = nullptr);

}  // namespace fold
