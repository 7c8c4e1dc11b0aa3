#pragma once
// What the sorting of a flat design into fold parts reads from its
// workspaces before it walks the design: the fold tolerances, the number of
// part slots, the slot a part section goes to, the text identity of a crease
// ("(path,number)") with the saved fold it stands for, and the fold kind the
// workspace's fold-kind variables give a crease.
//
// Part slots are numbered 0..kFoldPartSlots - 1; slot 0 takes everything
// outside a part section. Numbers read from variables and section names are
// bounded here: a count that is not a number or lies beyond the slots, and a
// part section beyond the part count, fall back to no parts and slot 0. The
// 2D workspace's own part count is only read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

inline constexpr int32_t kFoldPartSlots = 252;
// The crease extension and gap tolerance used without a settings record.
inline constexpr float kDefaultCreaseTolerance = 1.5875f;

// The tolerances the caller hands to the sorting (design units).
struct FoldToleranceSettings {
  float gapTolerance = kDefaultCreaseTolerance;
  float secondTolerance = kDefaultCreaseTolerance;
  float creaseExtension = kDefaultCreaseTolerance;
  float half = 0.5f;
};

// The 3D document's settings: "FOLDA.FIXGAP" gives the gap and second
// tolerances, "FOLDA.EXTCR" the crease extension; a missing, zero or unsound
// value takes the tool default given. The gap and second tolerances are
// clamped to 0.005..10, the extension to 0.005..20.
FoldToleranceSettings foldToleranceSettings(engine::EngineContext* workspace, const FoldToleranceSettings& defaults);
// Without a settings record: the extension and the gap tolerance from
// "FOLDA.EXTCR" and "FOLDA.FIXGAP", each 1.5875 when undefined or zero.
FoldToleranceSettings foldToleranceFallback(engine::EngineContext* workspace);

// The part count of the sorting: the workspace's canvas part count, lowered
// to "STDR.NPARTS" rounded (0 when undefined or not a number) when that is
// smaller; never above the last slot.
int32_t foldPartCount(engine::EngineContext* workspace);

// The slot of a section named "P<n>" at the part level: n when it is a whole
// number from 1 to the part count, else 0. -1 for a name that is not a part
// section.
int32_t partSlotOfSection(std::string_view name, int32_t partCount);

// "(path,number)": the path with a leading ':' removed, the item number
// (hundredths) divided by 100 with two decimals ("%4.2f").
std::string creaseIdentity(std::string_view path, int32_t numberHundredths);

// A saved fold's identity with the design number and fold index it has in
// the saved state (0 and 0 for none).
struct CreaseIdentityRecord {
  std::string text;
  int16_t design = 0;
  int16_t foldIndex = 0;
};

// "I<i>$" of every saved design (1, 2, ... while its "NFOLDS" is defined),
// i = 1..NFOLDS, in that order.
std::vector<CreaseIdentityRecord> collectSavedFoldIdentities(engine::EngineContext* workspace);

// The saved fold a crease identity stands for: the first whose text equals
// it, else the first whose text cut at its last '#' equals it; a record of 0
// and 0 when none does. Its text is the crease's identity.
CreaseIdentityRecord matchCreaseIdentity(const std::vector<CreaseIdentityRecord>& saved, std::string_view identity);

// Fold kinds of creases.
enum class CreaseKind : int16_t { None = 0, Knock = 1, Break = 2, Tear = 3, TearFold = 4, Normal = 5, TearV = 6 };
// The first kind (in the order above) whose list "FOLDA.N<word>" /
// "FOLDA.<word>.I<i>$" holds the identity; None when none does. A "TEARF"
// crease that is an arc counts as "TEAR".
CreaseKind creaseKindOf(engine::EngineContext* workspace, std::string_view identity, bool isArc);

}  // namespace fold
