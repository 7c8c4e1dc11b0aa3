#pragma once
// The defaults of a new 3D scene and of a design's material colours, and two
// scene-wide queries: how two designs are related through mates, and which
// kind of board a design's thickness is drawn with.
#include <cstdint>
#include <string>

namespace fold {

struct Scene3D;
struct SceneDesign;

// Gives the scene its defaults: display mode 0, the display switches on,
// floor shadows off at 40 and 80, ambient light 0xC8C8C8, the three default
// lights (the other five zero) and the light count 3, the tessellation
// resolution -1, an empty scene box, the dimension style (type 20,
// "Corvanta" at 4.572, format 'D', 3 decimals, heads and line 3, automatic
// 1) and no current design; fills the fluted and solid fold-edge profile
// tables. Lists are left to their owners.
void initScene3D(Scene3D* scene);

// Both material records of a new design: outside 0xC8C8C8; inside made from
// inks C 0, M 10, Y 30, K 0 when a flute name is given whose first
// character is neither NUL nor a blank, else C 0, M 4, Y 8, K 22; each with
// its shaded colour at 30 percent and white scaled by its own shininess.
void setDefaultMaterialColours(const char* fluteName, SceneDesign* design);

// How design B is reached from design A through made mates: 0 not at all
// (or without any mate noted), 1 only through mates of kinds below 4, 2
// only through kinds 4 and above, 3 through both.
int32_t designRelation(const SceneDesign* a, const SceneDesign* b);

}  // namespace fold
