#pragma once
// The parsed-command state: what one command was given, as its I-code left it
// for the handler. Every number of every parameter sits on one number stack
// and every text in one character buffer, in the order they were pushed; one
// slot per option number tells which numbers and texts followed that option,
// and the option-present set tells which slots are valid for this command.
// Option number 295 (the option table's closing entry) stands for the values
// written before the first option keyword, the command's leading argument.
//
// Numbers and texts are numbered from 1. Text k is chars[bound k .. bound k+1):
// each text begins where the previous one ended, so n texts use n + 1 bounds.
// The record lives in EngineGlobals; it is emptied before every command and
// read only through the getters of engine/command_params/parsed_command.h.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "engine/variables/variable_name.h"

namespace engine {

inline constexpr int kParameterSlotCount = 296;  // options 0..294 and the leading argument 295
inline constexpr int kLeadingArgument = 295;
inline constexpr int kNumberStackSize = 1620;
inline constexpr int kTextBoundCount = 1620;
inline constexpr int kParameterCharCount = 4096;  // positions 0..4095
inline constexpr int kWithArgumentCount = 200;

// Where one option's values lie: numbers first .. first + count - 1 of the
// number stack, texts first .. first + count - 1 of the text table.
struct ParameterSlot {
  int16_t firstNumber = 0;
  int16_t numberCount = 0;
  int16_t firstText = 0;
  int16_t textCount = 0;
};

// A set of option numbers 0..295.
using OptionPresentSet = std::bitset<kParameterSlotCount>;

// One name given with the WITh option: the kind of its last part is
// kTextVariable for a text argument, kNumberVariable for a number argument.
using WithArgument = VariableName;

struct ParsedCommand {
  std::array<float, kNumberStackSize + 1> numbers{};  // entries 1..1620
  int16_t numberCount = 0;
  std::array<int16_t, kTextBoundCount + 2> textBounds{};  // bounds 1..1621
  std::array<char, kParameterCharCount> chars{};
  int16_t textCount = 0;
  int16_t numberMark = 0;  // numberCount when the previous parameter was recorded
  int16_t textMark = 0;    // textCount when the previous parameter was recorded
  std::array<ParameterSlot, kParameterSlotCount> slots{};
  OptionPresentSet present;
  std::array<WithArgument, kWithArgumentCount> withArguments{};
  int16_t withCount = 0;
  int16_t withTrailer = 0;  // the value kept after the WITh count; cleared with it
  std::string commandText;  // the text of the command being run
};

}  // namespace engine
