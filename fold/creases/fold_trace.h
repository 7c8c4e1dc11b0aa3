#pragma once
// The fold trace: face finding hands a label to it between its steps, with
// the design or the section it has just worked on. The installed hook does
// nothing until a debugging or test build installs one of its own.
//
// The labels, in the order face finding gives them: "Find faces%d" (the
// design's number), "designsec", "pdesseltree", "Folds A", "Faces found",
// "Faces C", "Folds C", "Non followed creases", "Find interior faces",
// "Folds D", "Remove face backtrack", "Find interior loops", "Folds G",
// "Remove thin faces", "Folds H", "Get face holes", "Find faces result".
namespace engine {
struct ItemTreeNode;
}

namespace fold {

struct SceneDesign;

using FoldTraceHook = void (*)(const char* label, const SceneDesign* design,
                               const engine::ItemTreeNode* section);

// Installs the hook (null: the one that does nothing); returns the last one.
FoldTraceHook installFoldTraceHook(FoldTraceHook hook);
// Hands the label to the installed hook.
void traceFoldStep(const char* label, const SceneDesign* design,
                   const engine::ItemTreeNode* section = nullptr);

}  // namespace fold
