#pragma once
// The word texts of hardware mates and their numbers: the parameter words
// that mark, per copy of a design, the mates that belong to a reference
// mate; the reordering of "0" words and the trimming of decimal texts that
// the mate parameter texts and their numbers go through.
//
// A parameter word after the first that holds a 'B' past its first
// character reads as a number, 'B', then numbers separated by any other
// character (4B1,3).
#include <string>
#include <vector>

namespace fold {

// The words beginning with "0" after the first word move to the end, in
// their order; the words are joined by single blanks ("PARAM 0 3 0 7"
// becomes "PARAM 3 7 0 0"). Texts are at most 4095 characters.
void reorderParamWords(std::string* text);

// Trailing "0" characters after the last point are removed, and the point
// too when nothing is left after it ("12.500" 12.5, "12.000" 12); a text
// without a point is left as it is.
void trimDecimalZeros(std::string* text);

// The numbers of every parameter word mark flags: each number above the
// highest index so far clears the flags up to it and becomes the highest;
// every number of a word after its first sets its flag to 1. *highest is
// the highest index in and out; flags grows to hold it.
void readParamFlags(const std::string& text, int* highest, std::vector<unsigned char>* flags);

// The count of the numbers of the second word (its leading number and the
// numbers after its last 'B'), minus 1; -1 when that word has no 'B' past
// its first character, 0 when there is no second word.
int countParamFlags(const std::string& text);

}  // namespace fold
