#pragma once
// Selecting the current part of a canvas in a view: the part becomes
// current ("STDR.IPART", the selection cleared) and the view redraws what the
// change shows. The sheets of the job of a layout part that stops or starts
// being current are pushed into the view's change region; any other part
// redraws the whole view, and a document plot that only its hidden
// document-plot layers hold makes the view show the first of them.
namespace engine {

struct EngineContext;
struct EngineView;

// Makes the part with live index k current. Whether a document-plot layer
// was made visible.
bool selectPart(EngineContext* workspace, EngineView* view, int k);

}  // namespace engine
