/*
 * Answers two keyboard questions from constant tables: which scan code a virtual key has, and what
 * a key is called. The name lookup takes the scan code and the extended bit out of a key message's
 * lParam, then tries the name table, the F-key range and the main block's characters in that
 * order.
 */
#include "pal/qt_wnd/key_names.h"

#include <algorithm>
#include <string>

namespace pal {

namespace {

// Several virtual keys may share a scan code, as 0x24 and 0x67 both give 0x47, so the table can't
// be read backwards without the extended bit.
struct KeyRow {
  UINT virtualKey;
  UINT scanCode;
};

// The virtual keys of the standard layout and their scan codes. The cursor
// block shares its scan codes with the numeric keypad (the extended-key bit
// tells them apart).
constexpr KeyRow kKeys[] = {
    {0x1B, 0x01}, {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x11, 0x1D}, {0x10, 0x2A}, {0x12, 0x38},
    {0x20, 0x39}, {0x14, 0x3A}, {0x91, 0x46}, {0x90, 0x45}, {0x13, 0x45},
    // Digits and letters.
    {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07}, {'7', 0x08}, {'8', 0x09},
    {'9', 0x0A}, {'0', 0x0B}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15},
    {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20}, {'F', 0x21},
    {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E},
    {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32},
    // Punctuation.
    {0xBD, 0x0C}, {0xBB, 0x0D}, {0xDB, 0x1A}, {0xDD, 0x1B}, {0xBA, 0x27}, {0xDE, 0x28}, {0xC0, 0x29},
    {0xDC, 0x2B}, {0xBC, 0x33}, {0xBE, 0x34}, {0xBF, 0x35},
    // Function keys.
    {0x70, 0x3B}, {0x71, 0x3C}, {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40}, {0x76, 0x41},
    {0x77, 0x42}, {0x78, 0x43}, {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58},
    // The cursor block.
    {0x24, 0x47}, {0x26, 0x48}, {0x21, 0x49}, {0x25, 0x4B}, {0x27, 0x4D}, {0x23, 0x4F}, {0x28, 0x50},
    {0x22, 0x51}, {0x2D, 0x52}, {0x2E, 0x53},
    // The numeric keypad.
    {0x67, 0x47}, {0x68, 0x48}, {0x69, 0x49}, {0x6D, 0x4A}, {0x64, 0x4B}, {0x65, 0x4C}, {0x66, 0x4D},
    {0x6B, 0x4E}, {0x61, 0x4F}, {0x62, 0x50}, {0x63, 0x51}, {0x60, 0x52}, {0x6E, 0x53}, {0x6A, 0x37},
    {0x6F, 0x35}, {0x0C, 0x4C},
};

// A key is identified by scan code and extended bit together; each pair may appear once, because
// the lookup doesn't stop at the first hit.
struct NameRow {
  UINT scanCode;
  bool extended;
  const char* name;
};

constexpr NameRow kNames[] = {
    {0x01, false, "Esc"},        {0x0E, false, "Backspace"},   {0x0F, false, "Tab"},
    {0x1C, false, "Enter"},      {0x1C, true, "Num Enter"},    {0x1D, false, "Ctrl"},
    {0x1D, true, "Right Ctrl"},  {0x2A, false, "Shift"},       {0x36, false, "Right Shift"},
    {0x38, false, "Alt"},        {0x38, true, "Right Alt"},    {0x39, false, "Space"},
    {0x3A, false, "Caps Lock"},  {0x45, false, "Pause"},       {0x45, true, "Num Lock"},
    {0x46, false, "Scroll Lock"}, {0x37, false, "Num *"},      {0x35, true, "Num /"},
    {0x47, false, "Num 7"},      {0x47, true, "Home"},         {0x48, false, "Num 8"},
    {0x48, true, "Up"},          {0x49, false, "Num 9"},       {0x49, true, "Page Up"},
    {0x4A, false, "Num -"},      {0x4B, false, "Num 4"},       {0x4B, true, "Left"},
    {0x4C, false, "Num 5"},      {0x4D, false, "Num 6"},       {0x4D, true, "Right"},
    {0x4E, false, "Num +"},      {0x4F, false, "Num 1"},       {0x4F, true, "End"},
    {0x50, false, "Num 2"},      {0x50, true, "Down"},         {0x51, false, "Num 3"},
    {0x51, true, "Page Down"},   {0x52, false, "Num 0"},       {0x52, true, "Insert"},
    {0x53, false, "Num Del"},    {0x53, true, "Delete"},       {0x57, false, "F11"},
    {0x58, false, "F12"},
};

// The characters the keys of the main block stand for, by scan code.
constexpr char kMainBlock[] = "\0\0" "1234567890-=\0\0" "QWERTYUIOP[]\0\0" "ASDFGHJKL;'`\0\\" "ZXCVBNM,./";

}  // namespace

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  if (mapType != MAPVK_VK_TO_VSC) return 0;
  for (const KeyRow& row : kKeys)
    if (row.virtualKey == code) return row.scanCode;
  return 0;
}

int GetKeyNameTextW(LONG lParam, char16_t* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // For example, lParam 0x01470000 gives scan 0x47 with the extended bit set, hence "Home";
  // 0x00470000 gives the same scan without it, hence "Num 7".
  const UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
  const bool extended = (static_cast<UINT>(lParam) >> 24) & 1;
  std::string name;
  for (const NameRow& row : kNames)
    if (row.scanCode == scan && row.extended == extended) name = row.name;
  // F1 to F10 have consecutive scan codes, so the number is computed: 0x3B gives F1 and 0x44 gives
  // F10. F11 and F12 lie outside that run and come from the table.
  if (name.empty() && scan >= 0x3B && scan <= 0x44) name = "F" + std::to_string(scan - 0x3B + 1);
  // The string is indexed by scan code, so 0x10 yields 'Q'; the - 1 leaves out the literal's own
  // terminator. Zero entries are keys without a character. Extended keys are kept out, as their
  // code may belong to another key.
  if (name.empty() && scan < sizeof(kMainBlock) - 1 && !extended) {
    const char c = kMainBlock[scan];
    if (c != '\0') name = std::string(1, c);
  }
  // One place is kept for the terminator: size 5 turns "Backspace" into "Back" and answers 4. A
  // key without a name still gets an empty, terminated string.
  const int length = std::min(static_cast<int>(name.size()), size - 1);
  for (int i = 0; i < length; ++i) buffer[i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
  buffer[length] = u'\0';
  return length;
}

}  // namespace pal
