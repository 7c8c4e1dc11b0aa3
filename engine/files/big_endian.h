#pragma once
// Big-endian numbers in byte buffers: 16-bit and 32-bit two's complement
// integers and 32-bit IEEE-754 floats, as paged files store them.
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

inline std::int16_t getBE16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
}
inline std::int32_t getBE32(const std::uint8_t* p) {
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}
inline float getBE32Float(const std::uint8_t* p) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(getBE32(p)));
}

inline void putBE16(std::uint8_t* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<std::uint8_t>(u >> 8);
  p[1] = static_cast<std::uint8_t>(u);
}
inline void putBE32(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<std::uint8_t>(u >> 24);
  p[1] = static_cast<std::uint8_t>(u >> 16);
  p[2] = static_cast<std::uint8_t>(u >> 8);
  p[3] = static_cast<std::uint8_t>(u);
}
// Values below 1e-10 in magnitude are stored as 0.
inline void putBE32Float(std::uint8_t* p, float v) {
  if (std::fabs(v) < 1e-10f) v = 0.0f;
  putBE32(p, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v)));
}

}  // namespace engine
