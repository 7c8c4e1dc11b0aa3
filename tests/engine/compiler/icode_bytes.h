// Expected I-code written out by hand in compiler tests: codes, texts,
// packed variable names and their concatenation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/compiler/command_compiler.h"
#include "engine/parser/keywords.h"
#include "engine/variables/variable_name.h"

namespace engine::icode_bytes {

using Bytes = std::vector<uint8_t>;

// One code as the writer encodes it: one byte up to 220, else two.
inline Bytes op(int code) {
  if (code <= 220) return {static_cast<uint8_t>(code)};
  return {static_cast<uint8_t>(220 + code / 256), static_cast<uint8_t>(code % 256)};
}
inline Bytes command(const char* word) { return op(icode::commandOpcode(lookupCommandVerb(word))); }
inline Bytes option(int number) { return op(icode::optionOpcode(number)); }
inline Bytes text(std::string_view s) {
  Bytes out{169, static_cast<uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}
// A code followed by a 32-bit word, high byte first.
inline Bytes word32(int code, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(code), static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}
inline int32_t packed(std::string_view name) {
  int32_t part = 0;
  packNamePartText(engine::engineStatus().statusCode, name, 1, static_cast<int>(name.size()), part);
  return part;
}
// A one-part variable by its packed name, short form.
inline Bytes variable(int code, std::string_view name) { return word32(code, packed(name)); }
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace engine::icode_bytes
