#pragma once
// The 3D view's one-shot erect and mate commands: each acts once on the
// designs selected in the scene, as one undo step of the scene, and the
// view returns to the tool before it.
//
//   25961 fold the four-panel tube            (erect mode 4)
//   25947 erect the mated auto-bottom         (erect mode 1)
//   25962 erect the long side of a gusset     (erect mode 2)
//   25948 knock the auto-bottom down flat     (erect mode 3)
//   25946 mate the auto-bottom's mate areas
//   25881 mate every unmated mate area of the scene
//
// The erect commands report nothing (the engine erects what it can); the
// auto-bottom mate shows the message of a refusal (codes 9 and up); mate
// all shows it too, and warns (until the user asks it not to) when some
// areas stayed unmated. The
// tools 25946, 25947, 25948 and 25961 send their own usage event, labelled
// by the closure kind of the selection, in place of the generic one.
#include <string>

#include "ui/views/three_d_tools.h"

namespace views {

inline constexpr int k3DErect4PanelToolId = 25961;
inline constexpr int k3DErectAutobtmToolId = 25947;
inline constexpr int k3DErectGussetLongToolId = 25962;
inline constexpr int k3DKnockDownAutobtmToolId = 25948;
inline constexpr int k3DMateAutobtmToolId = 25946;
inline constexpr int k3DMateAllToolId = 25881;

// The usage label of a closure kind: 1 "123 Bottom Mate", 9 "Gusset Fold
// Mate", 10 "Tolvin Tray Mate", 11 "Infold/Outfold Mate", 12 "Gable Top
// Mate", any other "Auto-Bottom Mate".
std::string ClosureToolLabel(int kind);
// The string of a refused auto-bottom mate: 9 20269, 12 20529, 13 20530, 14
// 20531, any other 20532.
unsigned MateFailureString(int code);

// The erect commands: one class per command, the mode given by it.
class C3DErectTool : public COneShotTool {
 public:
  C3DErectTool(int commandId, int mode, bool ownEvent);
  int GetLevel() override { return 0; }
  void Execute() override;

 private:
  int mode_;
  bool ownEvent_;
};

class C3DErect4PanelTool : public C3DErectTool {
 public:
  C3DErect4PanelTool() : C3DErectTool(k3DErect4PanelToolId, 4, true) {}
};
class C3DErectAutobtmTool : public C3DErectTool {
 public:
  C3DErectAutobtmTool() : C3DErectTool(k3DErectAutobtmToolId, 1, true) {}
};
class C3DErectGussetLongTool : public C3DErectTool {
 public:
  C3DErectGussetLongTool() : C3DErectTool(k3DErectGussetLongToolId, 2, false) {}
};
class C3DKnockDownAutobtmTool : public C3DErectTool {
 public:
  C3DKnockDownAutobtmTool() : C3DErectTool(k3DKnockDownAutobtmToolId, 3, true) {}
};

class C3DMateAutobtmTool : public COneShotTool {
 public:
  C3DMateAutobtmTool();
  int GetLevel() override { return 0; }
  void Execute() override;
};

// Mates every unmated mate area of the scene; the view's edge caches go
// and the document hears of the change. Keeps the one-shot level 1.
class C3DMateAllTool : public COneShotTool {
 public:
  C3DMateAllTool() : COneShotTool(k3DMateAllToolId) {}
  void Execute() override;
};

}  // namespace views
