#pragma once
// Small list and text services of the 3D scene code: adding a design to a
// caller's design array once, adding an entry to a fold-solver work list
// once and the normal form of an item reference text.
#include <cstdint>
#include <span>
#include <string>

namespace fold {

struct SceneDesign;

// Stores the design at index *count of the array and raises the count,
// unless the first *count entries hold it already; 1 when it was added,
// else 0. An array without room left raises the fold fault "adduniq".
int32_t addUniqueDesign(SceneDesign* design, std::span<SceneDesign*> designs, int32_t* count);

// The pointer list a fold-solver work record keeps: its entries, the room
// the record gives them and the count in use.
struct WorkEntryList {
  void** entries = nullptr;
  int32_t capacity = 0;
  int32_t count = 0;
};
// addUniqueDesign on a work record's pointer list.
int32_t addUniqueWorkEntry(void* entry, WorkEntryList* list);

// The longest item reference text ("(path,number)") the 3D code keeps.
inline constexpr size_t kMaxItemRefLength = 559;
// Puts an item reference text into its normal form: a number without
// decimals gets ".00" before its closing parenthesis ("(D1,12)" becomes
// "(D1,12.00)"; a text whose only "." is its first character counts as
// having none), and a ':' as the second character is removed. A longer text
// is cut to kMaxItemRefLength characters first.
void normaliseItemRef(std::string* text);

}  // namespace fold
