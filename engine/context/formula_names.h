#pragma once
// Scanners that find names inside the texts of formulas and expressions, so
// that callers can rewrite or evaluate them: the board-value names "CAL",
// "IL", "OG" and "CRRV" used as words (canvas formulas add a part number to
// them), the attribute names of item-attribute texts, and the nodes of one
// kind in a parsed expression tree. They only read.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/context/workspace.h"
#include "engine/expressions/expression_tree.h"

namespace engine {

inline constexpr int kMostBoardValueNames = 100;
// The board-value names by index 0..3.
inline constexpr std::array<std::string_view, 4> kBoardValueNames{"CAL", "IL", "OG", "CRRV"};

struct BoardValueMatches {
  int count = 0;
  std::array<int32_t, kMostBoardValueNames> positions{};  // 0-based
  std::array<int32_t, kMostBoardValueNames> names{};      // index into kBoardValueNames
  int32_t itemRefPosition = -1;                           // of "ITEMREF", -1 when absent
};

// The board-value names standing as words in the text (letters compared
// without regard to case; not after a letter, digit or ":", not before a
// letter or digit; with callsExcluded not before "(") outside quoted
// literals. Nothing is found without a workspace, or with callsExcluded in a
// workspace without canvas parts. Names start at positions 0..n-3 only.
int findBoardValueNames(const EngineContext* workspace, std::string_view text, bool callsExcluded,
                        BoardValueMatches& out);

struct AttributeNameRecord {
  int32_t code = 0;  // 1 costcenter ... 13 option
  char name[24] = {};
  int32_t start = 0;  // 0-based
  int32_t end = 0;    // start + the name's length
  int32_t flag = 0;
};
inline constexpr int kAttributeNameCount = 13;

// One record per attribute name found (its first occurrence, exact case), in
// the order of the codes; the number of records.
int findAttributeNames(std::string_view text, std::array<AttributeNameRecord, kAttributeNameCount>& out);

// Appends the operands of the node (searching operator nodes, kind 16, within
// it) whose kind is `kind`, up to capacity.
void collectTreeNodesOfKind(const ExprNode& node, ExpressionKind kind, ExprNode** out, int capacity, int& count);

}  // namespace engine
