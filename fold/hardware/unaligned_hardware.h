#pragma once
// Hardware models whose design gives no alignment.
//
// A hardware design describes itself in its section "HARDWARE"; the lines
// of its "ALIGN" section there give the x positions it is aligned by. After
// a folded state is loaded, every solid model of the scene of a kind above
// 21 whose first design (in scene order, the first that shows it) has a
// "HARDWARE" section without "ALIGN" gets its model flag set, so that the
// look-ups of hardware by kind tell the two apart.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// Model kinds above this are hardware.
inline constexpr int kLastPlainModelKind = 21;

void flagUnalignedHardware(engine::EngineContext* workspace);

}  // namespace fold
