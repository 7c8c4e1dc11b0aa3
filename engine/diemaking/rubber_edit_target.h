#pragma once
// Finding the ejection-rubber piece that an edit works on. Pieces of one
// shape stand for rubber cut alike (engine/diemaking/rubber_numbering.h), so
// an edit of one piece is to be repeated on its copies and the piece rebuilt
// as a whole. The commands that move points and lasso selections ask here
// first whether their items lie in a piece: the piece is named by a path
// ":RUBBER:RT<type>:R<piece>N<group>" (a capital letter after it kept).
//
// Repeating an edit on the copies and rebuilding the piece is not part of
// this edition: a caller that finds a piece refuses the edit before it
// changes anything.
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;
struct ItemListEntry;
struct ItemTreeNode;

// The piece named in the command's text: the first "word " (exact), then
// the first "(:RUBBER:RT" after it; the path runs from behind the "(" to
// the next ","; a path of more than three ":" is cut at its last ":". The
// section that path names from the root (or null), the path in *path
// (empty when the text names none).
ItemTreeNode* commandRubberPiece(EngineContext* workspace, std::string_view commandText, std::string_view word,
                                 std::string* path);
// The piece that the lists' rubber references (each list may be null) all
// name: every entry whose section path begins ":RUBBER:RT" must read as
// ":RUBBER:RT<type>:R<piece>N<group>" with the type and piece of the first;
// null when one does not, when none is a rubber entry, or when the piece is
// missing.
ItemTreeNode* lassoRubberPiece(EngineContext* workspace, const ItemListEntry* first, const ItemListEntry* second,
                               const ItemListEntry* third, std::string* path);

}  // namespace engine
