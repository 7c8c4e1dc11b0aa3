#pragma once
// The cross-sections of thick board bent over a fold, as the face display
// rounds its fold edges with them: one table for fluted boards (7.5 deep
// into the face) and one for solid boards (15 deep). Each table has nine
// entries, one per 45 degrees of fold turn from -180 (entry 0) through flat
// (entry 4) to +180 (entry 8); an entry is twelve points (x, y) in tenths of
// the board thickness, y across the board (0 one surface, 10 the other), x
// along the face (0 at the fold line, negative into the face). Points 1 to
// 6 run along the outer surface from the fold line to the flat part of the
// face, points 7 to 12 back along the inner surface.
//
// The tables are filled with their fixed values whenever a scene is
// initialised and are the same for every scene.
#include <array>

namespace fold {

struct Face;
struct Fold;

inline constexpr int kProfileEntries = 9;
inline constexpr int kProfilePoints = 12;
using FoldEdgeProfile = std::array<float, 2 * kProfilePoints>;  // x1, y1, x2, y2, ...
using FoldEdgeProfileTable = std::array<FoldEdgeProfile, kProfileEntries>;

void fillFlutedProfileTable(FoldEdgeProfileTable* table);
void fillSolidProfileTable(FoldEdgeProfileTable* table);

// The program's two tables (filled by initScene3D through fillProfileTables).
FoldEdgeProfileTable& flutedProfileTable();
FoldEdgeProfileTable& solidProfileTable();
void fillProfileTables();

// The profile for a fold turn (radians, 0 flat) interpolated between the
// table's two nearest entries, in tenths of the board thickness.
void interpolateFoldEdgeProfile(const FoldEdgeProfileTable& table, float turn, FoldEdgeProfile* out);
// The profile scaled by the caliper (at least 0.2) and centred on the
// board's middle surface: x c / 10, (y - 5) c / 10.
void scaleFoldEdgeProfile(float caliper, FoldEdgeProfile* profile);

// Bends an interpolated profile for the fold's own settings (its values F
// and S; no fold: neither): the inner end of the board moves along the
// bisector of the turn by the flute offset and the fold's half offset, and
// sideways by the fold's shift (to the side the face lies on against the
// side flag); the other points follow in proportion to their distance from
// the flat part; nothing is left further into the face than the flat part.
// unit is the profile's scale (10), caliper and fluteOffset in mm.
void shapeFoldEdgeProfile(const Face* face, const Fold* fold, bool sideFlag, float turn, float unit, float caliper,
                          float fluteOffset, FoldEdgeProfile* profile);

}  // namespace fold
