#pragma once
// The I-code format shared by the compiler that writes it and the machine that
// runs it: the codes written besides the table codes, and the one table of
// 16-bit opcodes for every function, operator, option and command.
//
// A code from 0 to 220 takes one byte; a code of 256 or more takes two bytes,
// 220 + code / 256 and then code % 256. Codes 221..255 are never written.
// Operands follow their code directly, big-endian.
#include <cstdint>

namespace engine::icode {

// Codes without table entries (operands in the comments).
inline constexpr int kEnd = 1;                 // end of a compiled line
inline constexpr int kCopyGroup = 7;           // assign a whole group to a group variable
inline constexpr int kCopyGroupComputed = 8;   // the same, target given by a computed name
inline constexpr int kZero = 9;                // the integers 0, 1, 2
inline constexpr int kOne = 10;
inline constexpr int kTwo = 11;
inline constexpr int kOpenUpper = 12;          // missing upper end of a range
inline constexpr int kListNext = 13;           // separates the elements of an item list
inline constexpr int kEmptyText = 14;          // an empty text literal
inline constexpr int kJoin = 16;               // joins the pieces of a computed text
inline constexpr int kAdd = 29;                // add and multiply (number formats)
inline constexpr int kMultiply = 31;
inline constexpr int kSubscriptEnd = 35;       // end of a computed array subscript
inline constexpr int kSetiConvert = 42;        // follows the value of SETI
inline constexpr int kSetmConvert = 45;        // follows the value of SETM
inline constexpr int kNamePieceEnd = 46;       // end of a bracket piece compiled as text
inline constexpr int kComputedValue = 56;      // follows a computed name used as a value
inline constexpr int kStoreComputedNumber = 57;
inline constexpr int kStoreComputedText = 58;
inline constexpr int kComputedReference = 59;  // follows a computed name used as a reference
inline constexpr int kLeadingArgumentEnd = 61;
inline constexpr int kHashValue = 130;         // 1 byte: index of a #-value
inline constexpr int kHashCodeText = 131;      // 1 byte: index of a #-code text
inline constexpr int kByteInteger = 132;       // 1 byte: an integer 3..255
inline constexpr int kLocalVariableBase = 236; // + 155..158: 16-bit index in the local table
inline constexpr int kAddedVariableBase = 240; // + 155..158: 16-bit index in the added table
inline constexpr int kHundredths = 143;        // 16-bit: a number times 100
inline constexpr int kShortInteger = 144;      // 16-bit: an integer 256..32767
inline constexpr int kNumberVariable = 155;    // 32-bit packed name
inline constexpr int kTextVariable = 156;
inline constexpr int kStoreNumber = 157;
inline constexpr int kStoreText = 158;
inline constexpr int kVariableReference = 159;
// A value passed where a variable is expected (WITh arguments) is a 159
// reference whose packed part is a value code no real name packs to: 1 for a
// number, 37 for a text; the value itself is on the stacks.
inline constexpr int32_t kAnonymousNumberPart = 1;
inline constexpr int32_t kAnonymousTextPart = 37;
inline constexpr int kNumberLiteral = 160;     // 32-bit float
inline constexpr int kTextMore = 168;          // length byte, bytes: a further piece of a text
inline constexpr int kText = 169;              // length byte, bytes
inline constexpr int kTranslatableText = 170;  // length byte, bytes
inline constexpr int kFileTarget = 172;
inline constexpr int kLongVariable = 175;      // length byte, words: long form of 155, 156
inline constexpr int kLongStore = 176;         // long form of 157, 158
inline constexpr int kGroupStore = 177;        // name: store into a group variable
inline constexpr int kLongReference = 178;     // long form of 159
inline constexpr int kGroupStoreItem = 179;    // name: ISET store of an item-reference target
inline constexpr int kBridgeStart = 252;       // BRIdge STArt, END, BOTHends (written as integers)
inline constexpr int kBridgeEnd = 253;
inline constexpr int kBridgeBoth = 254;
inline constexpr int kFileAssignment = 256;
inline constexpr int kDictionaryCommand = 829;
inline constexpr int kRegisterNameFirst = 833;
inline constexpr int kRegisterNameSecond = 834;

// Codes 0..220 take one byte.
inline constexpr int kLastOneByteCode = 220;
// Bytes of one I-code page, and the pages that may exist in memory.
inline constexpr int kPageBytes = 1024;
inline constexpr int kMemoryPages = 64;

// Table entries: kinds 0..339, then options 0..295 from 344, commands 0..391
// from 640.
inline constexpr int kOptionEntryBase = 344;
inline constexpr int kCommandEntryBase = 640;
inline constexpr int kTableEntries = 1032;

// The opcode of a table entry; 0 means that nothing is written for it.
int opcodeEntry(int entry);
inline int functionOpcode(int kind) { return kind >= 0 && kind < 340 ? opcodeEntry(kind) : 0; }
inline int optionOpcode(int option) { return opcodeEntry(kOptionEntryBase + option); }
inline int commandOpcode(int command) { return opcodeEntry(kCommandEntryBase + command); }

}  // namespace engine::icode
