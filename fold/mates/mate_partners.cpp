// Partner slots, mate numbers and the mate parameter texts.
#include "fold/mates/mate_partners.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/geometry/transform.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/mate_queries.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_matching.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/mate_alignment.h"
#include "platform/strings.h"

namespace fold {
namespace {

// Ties mates together by filling a slot table in each mate, from stored numbers, from equal names
// or from the clusters of a running pick. Texts are read first: connectMatesFromTexts turns them
// into mate and partner numbers, and fillMatePartnerSlots later turns those numbers into pointers.
// connectMultiPartMate needs no numbers; it searches by name and writes the finished table into
// the mates it joined. numberMatePartners goes the other way, from slots back to numbers. Slot
// order, part number and partner-number order depend on one another, so a change to one has to be
// carried through the others.
SceneDesign* sceneDesigns(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  return scene ? scene->designs : nullptr;
}

// Compares addresses without reading the design, so a null or departed design simply counts as not
// in the scene.
bool designInScene(engine::EngineContext* workspace, const SceneDesign* design) {
  for (SceneDesign* d = sceneDesigns(workspace); d; d = d->nextDesign)
    if (d == design) return true;
  return false;
}

// Slots count from 1 and the array from 0. There is no range check: slot 0 would wrap to a huge
// index, so callers test the slot first.
Mate*& slotAt(Mate* mate, int32_t slot) { return mate->partnerSlots[static_cast<size_t>(slot - 1)]; }

// The clamp keeps loops inside the slot array even when partCount is negative or larger than the
// table.
int32_t slotCount(const Mate* mate) { return std::clamp<int32_t>(mate->partCount, 0, kMatePartnerSlots); }

void clearSlots(Mate* mate) { mate->partnerSlots.fill(nullptr); }

bool allSlotsFilled(const Mate* mate) {
  const int32_t count = slotCount(mate);
  // all_of is true for an empty range, so without the count test a mate with no parts would pass
  // as fully connected.
  return count > 0 && std::all_of(mate->partnerSlots.begin(), mate->partnerSlots.begin() + count,
                                  [](const Mate* m) { return m != nullptr; });
}

// The mate's own slot is counted too, so a mate that has found nobody still gives 1.
int32_t filledSlots(const Mate* mate) {
  const int32_t count = slotCount(mate);
  return static_cast<int32_t>(std::count_if(mate->partnerSlots.begin(), mate->partnerSlots.begin() + count,
                                            [](const Mate* m) { return m != nullptr; }));
}

const char* designName(const SceneDesign* design) {
  return design && design->designText ? design->designText : "";
}

bool sameName(const char* a, const char* b) { return platform::compareUtf8NoCase(a, b) == 0; }

// Gives 0 when nothing is numbered yet, which makes 1 the first number handed out; 0 itself means
// unnumbered.
int32_t highestMateNumber(engine::EngineContext* workspace) {
  int32_t highest = 0;
  for (SceneDesign* d = sceneDesigns(workspace); d; d = d->nextDesign)
    for (Mate* m = d->mates; m; m = m->nextInDesign) highest = std::max(highest, m->mateNumber);
  return highest;
}

// The position (0-based) of the number in the mate's partner-number list, -1
// when absent.
int32_t partnerPosition(const Mate* mate, int32_t number) {
  // A mate of n parts has n - 1 partners, so later entries of the list are ignored. With no parts
  // the bound is -1 and the loop does not run.
  const int32_t count = std::min<int32_t>(slotCount(mate) - 1, kMatePartnerNumbers);
  for (int32_t i = 0; i < count; ++i)
    if (mate->partnerNumbers[static_cast<size_t>(i)] == number) return i;
  return -1;
}

// Whether a slot mate fits the slot: own side the mate's kind and side,
// partner side a partner kind, above kind 3 on the opposite side.
bool slotFits(const Mate* mate, const Mate* other, int32_t slot) {
  if (slot <= mate->ownSideCount) return other->kind == mate->kind && other->sideFlag == mate->sideFlag;
  if (!isPartnerKind(mate->kind, other->kind)) return false;
  // Sides are 1 and 2, so 3 - sideFlag is the opposite one. Kinds below 4 are judged by kind alone
  // on the partner side.
  return mate->kind < 4 || other->sideFlag == 3 - mate->sideFlag;
}

// The allowance grows with the sheet thickness and with the larger own side. Two designs of
// caliper 0.5 with one mate per side give 0 + 0.6 + 3 = 3.6; with three on a side the first term
// adds 2 * 0.35 * 0.5 = 0.35.
float partsTolerance(const Mate* a, const Mate* b) {
  const float ca = a->design ? a->design->caliper : 0.0f;
  const float cb = b->design ? b->design->caliper : 0.0f;
  const int32_t n = std::max(a->ownSideCount, b->ownSideCount);
  return float(n - 1) * 0.35f * ca + (ca + cb) * 0.6f + 3.0f;
}

bool anchorsClose(const Mate* a, const Mate* b) {
  engine::Point3D pa, pb, normal;
  // An anchor that cannot be mapped into the scene counts as not close. The normals are not
  // needed, so both calls share one variable.
  if (!mapFacePointToWorld(a->design, a->face, a->anchor, &pa, &normal) ||
      !mapFacePointToWorld(b->design, b->face, b->anchor, &pb, &normal))
    return false;
  const double dx = pa.x - pb.x, dy = pa.y - pb.y, dz = pa.z - pb.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) < partsTolerance(a, b);
}

// The mate's slot in a connection whose own side has n slots.
int32_t slotOfMate(const Mate* mate, const Mate* other, int32_t n) {
  const bool ownSide = mate->kind < 4 ? other->kind == mate->kind : other->sideFlag == mate->sideFlag;
  if (mate->kind < 4) return ownSide ? 1 : 2;
  // Part numbers count within a side, so the partner side starts after the n own slots: part 2
  // opposite an own side of 3 takes slot 5.
  return ownSide ? other->partNumber : other->partNumber + n;
}

// Reads a decimal number at *p (none: 0); *p moves past it.
int32_t readNumber(const char** p) {
  int32_t value = 0;
  while (std::isdigit(static_cast<unsigned char>(**p))) {
    // Capping after each digit keeps the next step, at most 1048576 * 10 + 9, within 32 bits
    // however long the digit row is.
    value = std::min(value * 10 + (**p - '0'), 1 << 20);
    ++*p;
  }
  return value;
}

// Ends on the terminating zero when no word is left, so callers test *word to see whether the row
// has run out.
const char* nextWord(const char* p) {
  while (*p && *p != ' ') ++p;
  while (*p == ' ') ++p;
  return p;
}

// Reads one copy word into the mate (cleared of its connection first).
void readCopyWord(const char* p, Mate* mate) {
  // partCount must already be set, since it limits how many partner numbers are kept. With three
  // parts, 12A7B9M2 gives mate number 12, partners 7 and 9, state 1 and side 2; with two parts the
  // 9 is dropped but state is still 1.
  mate->state = 0;
  mate->partnerNumbers.fill(0);
  clearSlots(mate);
  mate->mateNumber = readNumber(&p);
  int32_t partners = 0;
  while (*p && *p != ' ') {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*p++)));
    // A letter without a number behind it is passed over, so in "AB7" just the B7 takes effect.
    if (!std::isdigit(static_cast<unsigned char>(*p))) continue;
    const int32_t value = readNumber(&p);
    switch (letter) {
      case 'B':
        mate->state = 1;
        [[fallthrough]];
      case 'A':
      case ',':
        if (partners < slotCount(mate) - 1) mate->partnerNumbers[static_cast<size_t>(partners++)] = value;
        break;
      case 'M': mate->sideFlag = static_cast<int16_t>(value); break;
      case 'S': mate->groupNumber = static_cast<int16_t>(value); break;
      case 'I': mate->stackPosition = static_cast<int16_t>(value); break;
      case 'O': mate->stackValue = static_cast<int16_t>(value); break;
      default: break;
    }
  }
}

}  // namespace

// The relation is symmetric, so it may be asked from either mate. Kinds not listed, such as 7 or
// 9, have no partner at all.
bool isPartnerKind(int16_t kind, int16_t other) {
  switch (kind) {
    case 1:
    case 2: return other == 3;
    case 3: return other == 1 || other == 2;
    case 4: return other == 6;
    case 5: return other == 5;
    case 6: return other == 4;
    case 8: return other == 10;
    case 10: return other == 8;
    default: return false;
  }
}

// Leaves the table either complete or empty. The result is count - 1 in both cases once the
// numbers have passed the checks, so a caller has to look at the slots to learn whether partners
// were found.
int32_t fillMatePartnerSlots(engine::EngineContext* workspace, Mate* mate, SceneDesign* first) {
  if (mate->partCount < kMinMateParts) return mate->partCount;
  // A part count beyond the slot table names slots that do not exist.
  if (mate->partCount > kMatePartnerSlots) {
    clearSlots(mate);
    return 0;
  }
  const int32_t count = slotCount(mate);
  // Slots pointing into designs that have left the scene are dropped before the table is judged
  // full, or a stale partner would be kept.
  for (int32_t s = 1; s <= count; ++s)
    if (slotAt(mate, s) && !designInScene(workspace, slotAt(mate, s)->design)) slotAt(mate, s) = nullptr;
  if (allSlotsFilled(mate)) return count - 1;
  const int32_t numbered = static_cast<int32_t>(
      std::count_if(mate->partnerNumbers.begin(), mate->partnerNumbers.end(), [](int32_t n) { return n > 0; }));
  // Every partner needs a number above 0 and the mate needs a slot of its own; otherwise positions
  // in the list cannot be turned into slots.
  if (numbered < count - 1 || mate->mateNumber == 0 || mate->partNumber < 1 || mate->partNumber > count) {
    clearSlots(mate);
    return 0;
  }
  slotAt(mate, mate->partNumber) = mate;

  std::vector<Mate*> candidates;
  for (SceneDesign* d = first ? first : sceneDesigns(workspace); d; d = d->nextDesign)
    for (Mate* m = d->mates; m; m = m->nextInDesign)
      if (m != mate && m->mateNumber > 0 && partnerPosition(mate, m->mateNumber) >= 0) candidates.push_back(m);
  // Copies of one design carry the same numbers: the design names decide
  // when exactly one candidate lies on a design named as the mate's.
  const char* ownName = designName(mate->design);
  const auto namedAlike = std::count_if(candidates.begin(), candidates.end(),
                                        [&](const Mate* m) { return sameName(designName(m->design), ownName); });
  // With no design named alike, or several, the names decide nothing and all candidates go on to
  // the slot test below.
  const bool compareNames = candidates.size() > 1 && namedAlike == 1;

  bool conflict = false;
  for (Mate* m : candidates) {
    if (compareNames && !sameName(designName(m->design), ownName)) continue;
    const int32_t position = partnerPosition(mate, m->mateNumber);
    // The number list leaves out the mate's own slot, so positions from there on shift by one. For
    // part number 2, position 0 is slot 1 and position 1 is slot 3.
    const int32_t slot = position + 1 >= mate->partNumber ? position + 2 : position + 1;
    if (slot > count) continue;
    // Two mates carrying one number claim the same slot. The later one overwrites the earlier, but
    // the conflict empties the whole table below.
    if (slotAt(mate, slot) && slotAt(mate, slot) != m) conflict = true;
    slotAt(mate, slot) = m;
  }
  // Numbers alone may point at a mate of the wrong kind or side. Emptying its slot makes the table
  // incomplete, and so it is cleared as a whole.
  for (int32_t s = 1; s <= count; ++s)
    if (s != mate->partNumber && slotAt(mate, s) && !slotFits(mate, slotAt(mate, s), s)) slotAt(mate, s) = nullptr;
  if (filledSlots(mate) - 1 < count - 1 || conflict) clearSlots(mate);
  return count - 1;
}

namespace {

// The slots of a mate being picked as a cluster: the mates stacked at its
// anchor fill its side's slots and those at its partner's anchor the other
// side's. False when the two sides do not add up to the part count or a
// cluster is empty.
bool fillSlotsFromClusters(engine::EngineContext* workspace, Mate* mate) {
  Mate* other = mate->partner;
  const int32_t count = slotCount(mate);
  const int32_t n = mate->ownSideCount;
  // The tests come before clearSlots, so a failed pick leaves the existing slots as they were.
  if (!other || n + other->ownSideCount != count) return false;
  std::array<Mate*, kMateClusterRoom> own{}, opposite{};
  const int32_t ownCount = collectMateCluster(workspace, mate, &own);
  const int32_t otherCount = collectMateCluster(workspace, other, &opposite);
  if (ownCount < 1 || otherCount < 1) return false;
  clearSlots(mate);
  // A cluster larger than its side is cut off at the side's size. A smaller one leaves empty
  // slots, which connectMultiPartMate then reports as too few parts.
  for (int32_t i = 0; i < n && i < ownCount; ++i) slotAt(mate, i + 1) = own[static_cast<size_t>(i)];
  for (int32_t i = 0; i < count - n && i < otherCount; ++i) slotAt(mate, n + i + 1) = opposite[static_cast<size_t>(i)];
  return true;
}

}  // namespace

// Works in three stages: gather slot mates from the pick or by name, check that they agree on the
// shape, then write the table into all of them. Returns before the last stage may leave this
// mate's own slots changed, but not those of the others.
int32_t connectMultiPartMate(engine::EngineContext* workspace, SceneDesign* first, Mate* mate, int32_t mode,
                             bool apply) {
  const bool twoPart = mate->kind >= 1 && mate->kind <= 3;
  if (twoPart) {
    mate->partCount = 2;
    mate->ownSideCount = 1;
    mate->partNumber = 1;
  }
  const int32_t count = slotCount(mate);
  const int32_t n = mate->ownSideCount;
  // Both sides need at least one slot, hence n from 1 to count - 1. The later indexing by n and by
  // the part number relies on this.
  if (mate->partCount > kMatePartnerSlots || count < kMinMateParts || n < 1 || n >= count ||
      mate->partNumber < 1 || mate->partNumber > count)
    return kPartsWrongShape;
  const bool close = mate->partner && anchorsClose(mate, mate->partner);
  // A full table alone is not enough, because a call without apply fills the slots and leaves
  // state untouched.
  if (allSlotsFilled(mate) && mate->state == 1) return kPartsConnected;
  // While the mate tool picks a cluster the slots come from the mates
  // stacked at the two anchors, own side first.
  Scene3D* scene = sceneOf(workspace);
  const bool cluster = scene && scene->pendingMatePick;
  if (cluster && !fillSlotsFromClusters(workspace, mate)) return kPartsClusterMismatch;

  bool conflict = false;
  if (!cluster) {
    clearSlots(mate);
    slotAt(mate, twoPart ? 1 : mate->partNumber) = mate;
  }
  for (SceneDesign* d = first ? first : sceneDesigns(workspace); d && !cluster; d = d->nextDesign) {
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      // Kinds below 4 and those from 4 up number their slots differently, so they are never mixed
      // in one connection.
      if (m == mate || (m->kind < 4) != (mate->kind < 4) || !sameName(m->name.data(), mate->name.data())) continue;
      if (twoPart && m->kind != mate->kind && !isPartnerKind(mate->kind, m->kind)) continue;
      const int32_t slot = slotOfMate(mate, m, n);
      if (slot < 1 || slot > count) continue;
      if (twoPart && slot == 1) continue;  // a second mate of the same side
      // The first mate found keeps the slot, so the order of the design list decides; later
      // claimants just raise the conflict.
      if (slotAt(mate, slot)) {
        conflict = true;
        continue;
      }
      slotAt(mate, slot) = m;
    }
  }
  const int32_t filled = filledSlots(mate);
  if (filled < count) return filled <= 1 ? kPartsNoPartner : kPartsTooFew;
  // A conflict is tolerated for a trial without apply, for mode 3, and when the present partner
  // already lies within the tolerance.
  if (conflict && !close && apply && mode != 3) return kPartsConflict;
  // The name search may have picked another copy first; here the partner the mate already has
  // takes its place.
  if (mode == 3 && count == 2 && mate->partner)
    for (int32_t s = 1; s <= 2; ++s)
      if (slotAt(mate, s) != mate && slotAt(mate, s) != mate->partner) slotAt(mate, s) = mate->partner;

  for (int32_t s = 1; s <= count; ++s) {
    const Mate* m = slotAt(mate, s);
    const bool ownSide = s <= n;
    if (twoPart) continue;
    // Each mate counts its own side first. With five parts and n = 2, own-side mates must say 2
    // and partner-side mates 3.
    if (m->partCount != mate->partCount || m->ownSideCount != (ownSide ? n : count - n)) return kPartsWrongShape;
    if (mate->kind > 3 && (ownSide ? m->kind != mate->kind : !isPartnerKind(mate->kind, m->kind)))
      return kPartsWrongShape;
  }

  // A copy, because the loop overwrites slot tables, this mate's among them, while it still reads
  // the order.
  const std::array<Mate*, kMatePartnerSlots> list = mate->partnerSlots;
  for (int32_t s = 1; s <= count; ++s) {
    Mate* m = list[static_cast<size_t>(s - 1)];
    if (s <= n) {
      m->partnerSlots = list;
      m->partner = list[static_cast<size_t>(n)];
    } else {
      m->partnerSlots.fill(nullptr);
      // Rotates the list so that a partner-side mate also sees its own side first. With count 5
      // and n = 2 its slots hold the old slots 3, 4, 5, 1, 2.
      for (int32_t k = 0; k < count; ++k) m->partnerSlots[static_cast<size_t>(k)] = list[static_cast<size_t>((k + n) % count)];
      m->partner = list[0];
    }
    if (twoPart) {
      m->partCount = 2;
      m->ownSideCount = 1;
      m->partNumber = 1;
    }
    // Without apply the slots and partner pointers are still written; just the partner design and
    // the applied state stay as they were.
    if (apply) {
      m->partnerDesign = m->partner ? m->partner->design : nullptr;
      m->state = 1;
    }
  }
  return kPartsConnected;
}

void listPartnerNumbers(Mate* mate) {
  mate->partnerNumbers.fill(0);
  int32_t k = 0;
  for (int32_t s = 1; s <= slotCount(mate) && k < kMatePartnerNumbers; ++s) {
    if (s == mate->partNumber) continue;
    const Mate* m = slotAt(mate, s);
    // An empty slot is written as 0 rather than left out, since fillMatePartnerSlots derives the
    // slot from the position. Part number 2 with slot numbers 5, 6, 7 gives the list 5, 7.
    mate->partnerNumbers[static_cast<size_t>(k++)] = m ? m->mateNumber : 0;
  }
}

void numberMatePartners(engine::EngineContext* workspace, Mate* mate) {
  Mate* partner = mate->partner;
  if (mate->partCount < kMinMateParts && partner) {
    for (Mate* m : {mate, partner}) {
      m->partCount = 2;
      m->ownSideCount = 1;
      m->partNumber = 1;
      m->partnerSlots.fill(nullptr);
      m->partnerSlots[0] = m;
      m->partnerSlots[1] = m == mate ? partner : mate;
    }
    if (mate->kind >= 1 && mate->kind <= 3) {
      // Kind 3 takes side 2 and its partner side 1; for kinds 1 and 2 it is the reverse.
      mate->sideFlag = mate->kind == 3 ? 2 : 1;
      partner->sideFlag = mate->kind == 3 ? 1 : 2;
    }
  }
  // The scene is scanned again for each new number, so that the one just given counts: after a
  // highest of 12 come 13 and 14. This relies on the mates belonging to designs in the scene.
  if (mate->mateNumber == 0) mate->mateNumber = highestMateNumber(workspace) + 1;
  for (int32_t s = 1; s <= slotCount(mate); ++s) {
    Mate* m = slotAt(mate, s);
    if (m && m->mateNumber == 0) m->mateNumber = highestMateNumber(workspace) + 1;
  }
  // Lists are written once all slot mates have numbers; earlier, an unnumbered partner would be
  // listed as 0.
  listPartnerNumbers(mate);
  for (int32_t s = 1; s <= slotCount(mate); ++s)
    if (Mate* m = slotAt(mate, s); m && m != mate) listPartnerNumbers(m);
}

void linkMateTransforms(Mate* a, Mate* b) {
  if (a->kind > 3) {
    setMateFrame(a);
    setMateFrame(b);
    return;
  }
  // Sides 1 and 2 give no mirroring, two mates of side 1 do.
  const bool mirror = (a->sideFlag == 2) == (b->sideFlag == 2);
  engine::Transform2D placement = engine::identityTransform();
  // When the chains do not match, both partner frames keep their former values.
  if (!matchChains(b->items, a->items, mirror, &placement)) return;
  a->partnerFrame = placement;
  engine::invertTransform(placement, b->partnerFrame);
}

void refoldMatedDesigns(engine::EngineContext* workspace, Mate** mates, int32_t count) {
  constexpr int32_t kRoom = 256;
  std::vector<SceneDesign*> designs(kRoom);
  std::vector<Mate*> reached(kRoom);
  auto drop = [&](const Mate* m) {
    for (int32_t i = 0; i < count; ++i)
      if (m && mates[i] == m) mates[i] = nullptr;
  };
  for (int32_t i = 0; i < count; ++i) {
    Mate* mate = mates[i];
    // The caller's array is used up: each entry is cleared as it is reached, and others may be
    // cleared earlier by drop.
    mates[i] = nullptr;
    if (!mate || !mate->design) continue;
    int32_t mateCount = 0;
    (void)collectMatesFromDesign(mate->design, true, designs, reached, &mateCount);
    for (int32_t k = 0; k < mateCount; ++k) {
      // Taking the reached mates and their partners off the array keeps a connected group from
      // being walked again from another of its mates.
      drop(reached[static_cast<size_t>(k)]);
      drop(reached[static_cast<size_t>(k)]->partner);
      alignMatedDesign(workspace, reached[static_cast<size_t>(k)]);
    }
  }
}

bool readMatePartsHeader(const char* text, MatePartsHeader* header) {
  *header = MatePartsHeader{};
  if (!text) return false;
  const char* p = text;
  while (*p == ' ') ++p;
  std::array<int32_t, 6> values{};
  int32_t read = 0;
  // Separators are skipped and order alone gives the meaning: "3,2M1S4" reads as 3, 2, 1, 4, and
  // the two missing values stay 0.
  while (*p && *p != ' ' && read < 6) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
      ++p;
      continue;
    }
    values[static_cast<size_t>(read++)] = readNumber(&p);
  }
  if (read < 2) return false;
  const int32_t parts = values[0], part = values[1];
  // Part number 0 is accepted here, though fillMatePartnerSlots and connectMultiPartMate refuse
  // it. On failure the header keeps its zeros.
  if (parts < kMinMateParts || parts > kMatePartnerSlots || part > 6) return false;
  header->partCount = static_cast<int16_t>(parts);
  header->partNumber = static_cast<int16_t>(part);
  header->side = static_cast<int16_t>(values[2]);
  header->groupNumber = static_cast<int16_t>(values[3]);
  header->stackPosition = static_cast<int16_t>(values[4]);
  header->stackValue = static_cast<int16_t>(values[5]);
  return true;
}

int32_t connectMatesFromTexts(engine::EngineContext* workspace) {
  int32_t setUp = 0;
  for (SceneDesign* master = sceneDesigns(workspace); master; master = master->nextDesign) {
    // A master design is one that names itself as its master; its copies are reached through the
    // inner loop.
    if (master->masterDesign != master) continue;
    for (Mate* mate = master->mates; mate; mate = mate->nextInDesign) {
      if (!mate->paramText) continue;
      MatePartsHeader header;
      if (readMatePartsHeader(mate->paramText, &header)) {
        const char* word = nextWord(mate->paramText);
        for (SceneDesign* d = sceneDesigns(workspace); d && *word; d = d->nextDesign) {
          if (d->masterDesign != master) continue;
          Mate* same = d == master ? mate : findSameMate(d, mate);
          if (same) {
            same->partCount = header.partCount;
            same->partNumber = header.partNumber;
            same->sideFlag = header.side;
            same->groupNumber = header.groupNumber;
            same->stackPosition = header.stackPosition;
            same->stackValue = header.stackValue;
            readCopyWord(word, same);
            ++setUp;
          }
          // The word is used up even when the copy has no matching mate, so the following designs
          // still get their own words.
          word = nextWord(word);
        }
      }
      // The text is freed whether or not its header could be read, so a rejected text is not tried
      // again.
      freeBuffer(&mate->paramText);
    }
  }
  return setUp;
}

}  // namespace fold
