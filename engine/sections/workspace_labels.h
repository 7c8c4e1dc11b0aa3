#pragma once
// Small texts and numbers of a workspace's sections for the front end:
// item numbers written for people, an item named with its section's path,
// and the next free label number of the labelled groups (class 909).
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The class of a labelled group; its item 5.00 is a section whose name is a
// letter and the label number ("B12").
inline constexpr int16_t kLabelledGroupClass = 909;

// "%d" of number / 100 for whole units, else "%4.2f" of number x 0.01:
// 1200 "12", 1250 "12.50", 5 "0.05".
std::string formatItemNumberText(int number);
// "(path,number)" of an item of the section: its path from the root (at
// most 559 characters) and the number as formatItemNumberText writes it.
std::string formatSectionItemPair(EngineContext* workspace, ItemTreeNode* section, int number);
// 1 + the highest label number of the labelled groups below the section
// (1 when there is none).
int nextLabelNumber(EngineContext* workspace, ItemTreeNode* section);

}  // namespace engine
