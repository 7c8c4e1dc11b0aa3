#pragma once
// Design configurations as the 3D view offers them: which design the
// configuration commands apply to, the names listed for it, and the
// translation between the stored names of the four built-in configurations
// (" OPEN_KEY ", " CLOSED_KEY ", " FLAT_KEY ", " KNOCKDOWN_FLAT_KEY ") and
// the names the user reads. Any other configuration is stored and shown
// under the user's own name.
#include <string>

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace views {

class C3DView;

// What the configuration commands apply to.
inline constexpr int kConfigurationNoTarget = 0;   // nothing selected (or no scene)
inline constexpr int kConfigurationOneDesign = 1;  // the design answered
inline constexpr int kConfigurationMixed = 2;      // designs of several families
inline constexpr int kConfigurationOneFamily = 3;  // several, one family: its first
inline constexpr int kConfigurationTearable = 4;   // the design has tear pieces
inline constexpr int kConfigurationNoFolds = 5;    // the one design has no folds

// The target code; *design the design it answers (null for codes 0, 2, 4
// and 5). The scene's selections decide in this order: the selected
// designs, the selected folds, the selected bend faces.
int GetConfigurationTarget(C3DView* view, fold::SceneDesign** design);
// Whether the design offers the configuration shown under that name with a
// saved state.
bool IsConfigurationAvailable(const std::string& name, C3DView* view, const fold::SceneDesign* design);
// A built-in configuration's display name becomes its stored key (the
// comparison respects case); any other name is left as it is.
void DisplayNameToKey(std::string& name);
void DisplayNameToKeyUtf8(std::string& name);
// A built-in configuration's stored key becomes its display name.
void KeyToDisplayName(std::string& name);
bool IsBuiltInDisplayName(const std::string& name);

}  // namespace views
