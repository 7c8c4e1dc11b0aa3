#pragma once
// The scene design record: one design placed in the 3D scene, and the
// records it owns beside its faces, folds and mates (print images, closure
// analysis).
//
// A SceneDesign ties a flat design of a 2D workspace (its source workspace
// and design number) to its folded model: its board, the colours and print
// images of its two sides, its faces, folds and mates, the closure analysis
// used by automatic erection, the display data the renderer builds for it,
// an optional solid model, its placement frame in the scene and the link to
// the next design. The scene keeps its designs in one list through
// `nextDesign`, in the order they were added; from outside a design is
// addressed by its 1-based position in that list. Lengths are millimetres.
//
// Copies of a design made in the scene share their master's folded model: a
// copy's `masterDesign` points to the master, a master to itself (null until
// first use counts as its own master). A copy's faces share the master's
// outlines, sections and hole loops, which only the master frees.
//
// Ownership: fields marked owned below are freed with the design
// (freeDesign3D frees the record and its texts and images, freeDesignList a
// whole list with faces, folds, mates and the rest). Fields marked ref
// belong elsewhere: sections to the workspace's section tree, solid models
// to the scene, display nodes and textures to the renderer's records.
//
// A design comes from the general allocator (newDesign3D), not a free list.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/frame3d.h"
#include "fold/model/closure_tables.h"
#include "fold/model/material_colours.h"

namespace engine {
struct Chain;
struct EngineContext;
struct ImageItem;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct ClosureRecord;
struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct PieceFaceEntry;
struct WeldGroup;
// Records of the parts still to come: solid models and the renderer's
// display records and textures, the closure recognisers' blocks.
struct SolidModel;
struct TextureSet;
struct BoardLook;
struct DesignDisplayNode;
struct EdgeTableEntry;
struct FiveFoldClosureData;
struct BagClosureData;
struct GussetRecord;
struct MarrickClosure;
struct ClosureAnalysis;

// An image text of a side with the value kept with it.
struct PrintImageEntry {
  engine::ChainedString text = nullptr;  // owned
  int64_t value = 0;
};

inline constexpr int kMaxOutsideImages = 5;
inline constexpr int kMaxInsideImages = 4;

// The image names and image settings of the three sides. Only the texts in
// use are owned: the outside entries below outsideImageCount, the inside
// entries and inside pairs below insideImageCount, and the edge entry.
struct PrintImageBlock {
  // The board pictures' measures: per side the length of a picture along
  // the flutes and the number of flutes it covers, and the flute layers
  // the edge picture spans.
  float oimhValue = 0.0f;         // stored under "OIMH"
  float iimhValue = 0.0f;         // "IIMH"
  int16_t onpValue = 0;           // "ONP"
  int16_t inpValue = 0;           // "INP"
  int16_t enpValue = 0;           // "ENP"
  int16_t outsideImageCount = 0;  // at most 5
  int16_t insideImageCount = 0;   // at most 4
  int16_t hasEdgeImage = 0;
  int16_t wrapOption = 0;  // "WOPT"
  float value = 0.0f;
  std::array<PrintImageEntry, kMaxOutsideImages> outside{};
  std::array<PrintImageEntry, kMaxInsideImages> inside{};
  PrintImageEntry edge;
  // Used with the inside entries; each value holds two 32-bit floats.
  std::array<PrintImageEntry, kMaxInsideImages> insidePairs{};
};

inline constexpr int kClosureElements = 29;

// The closure analysis of a design, written by the closure analysis; it
// refers to the design's own faces, folds and mates and owns one buffer.
struct ClosureData {
  int32_t closureKind = 0;  // 1: a Marrick closure
  // Entries 5-8 faces (7 also the glue flap of a milk carton), 9 the glue
  // flap, 11-14 the faces of the four closure panels, 21-24 their folds.
  std::array<void*, kClosureElements> elements{};
  Mate* qgluemate = nullptr;
  Mate* oppositeGlueMate = nullptr;
  uint8_t qFourPanelGlue = 0;
  uint8_t erectFlag = 0;
  Fold* leadFold = nullptr;
  uint8_t hasKind2Group = 0;
  uint8_t coupledMark = 0;
  uint8_t flatFlag = 0;  // a milk carton's kind-2 groups all lie flat
  MarrickClosure* marrickClosure = nullptr;
  void* buffer = nullptr;  // owned general-allocator block
};

// A flute layer of a corrugated board: the period after which its
// corrugation repeats (its pitch) and its height (mm).
struct FluteLayer {
  float period = 0.0f;
  float height = 0.0f;
};

// The papers and flutes of a corrugated board, as its cut edge shows
// them: liners (flat papers) with fluted mediums between them, and an
// optional extra layer laid on the third medium's liner. Colours are packed
// 0x00BBGGRR. The image width is the width of one repeat of the
// cross-section picture (kept twice, as the board record holds it).
struct BoardPaper {
  float thickness = 0.0f;
  uint32_t colour = 0;
};
struct BoardMedium {
  BoardPaper paper;
  float fluteHeight = 0.0f;
  float flutePitch = 0.0f;
};
struct BoardBuildUp {
  std::vector<BoardPaper> liners;
  std::vector<BoardMedium> mediums;
  int16_t extraLayerOn = 0;
  BoardPaper extraLayer;
  float repeatWidth = 0.0f;
  float imageWidth = 0.0f;
  float imageWidthCopy = 0.0f;
};

inline constexpr int kDesignStateWords = 22;
// Indexes of the state words the scene relies on.
inline constexpr int kStateHidden = 5;
inline constexpr int kStateSelection = 6;
inline constexpr int kStateCopyCount = 15;
inline constexpr int kStateGrain = 12;
inline constexpr int kStateCopyIndex = 16;
inline constexpr int kStateCopyGroup = 17;
inline constexpr int kStateEdgeCrush = 18;
inline constexpr int kStateExtraItems = 19;
inline constexpr int kStateClosureStyle = 21;
inline constexpr int16_t kDefaultGrain = 2;
inline constexpr uint32_t kDefaultBoardColour = 0xA9E6FE;

struct SceneDesign {
  SceneDesign() = default;
  SceneDesign(const SceneDesign&) = delete;
  SceneDesign& operator=(const SceneDesign&) = delete;

  engine::ItemTreeNode* section = nullptr;  // ref: the design's root section; "FACE%d" below it
  Face* baseFace = nullptr;                 // ref: stays in place when folds move
  Face* secondBaseFace = nullptr;           // ref
  MaterialColours outsideMaterial;          // the printed side
  MaterialColours insideMaterial;
  float transparency = 0.0f;  // 0.1 or more: drawn with blending
  PrintImageBlock printImages;
  int16_t baseFaceNumber = -1;  // 1-based; -1 none
  // 0 none, 1 the saved base frame was restored, kBaseFrameNew + 1 when
  // the saved frame carried the NEW mark (kept after the load).
  int16_t baseFrameState = 0;
  int16_t designNumber = 0;     // in its source workspace; 0 none
  int16_t savedDesignNumber = 0;  // the saved design its part's items stand for; 0 none
  uint8_t ignoreConnections = 0;  // "FOLDA.IGNCON" above 0
  int16_t style = 0;              // the design's "STYLE" of its fold variables
  int16_t savedStateCount = 0;
  int16_t partNumber = 0;  // canvas part it came from; 0 a single design
  // The design group it stands for with the others of the same number; 0 or
  // less none. Copies in a copy group carry state[kStateCopyGroup] above 0.
  int16_t groupNumber = 0;
  uint8_t groupMark = 0;  // the design is marked as a group of its own
  // For side s (1 outside, 2 inside, 3 edge): bit 4+s-1 once its image
  // section was looked up, bit s-1 when it has one.
  uint32_t imageSideFlags = 0;
  int16_t outsideTextureCode = 0;
  int16_t insideTextureCode = 0;
  int16_t stateCode = 0;
  // Per side (outside, inside): the size of a pixel of its pictures (0
  // until computed), and whether its print picture is used at its own
  // resolution.
  float outsideTextureValue = 0.0f;
  float insideTextureValue = 0.0f;
  std::array<uint8_t, 2> ownResolution{};
  // Per side: 2 once its registration picture (regImage) was prepared, 3 to
  // prepare it again before the next face picture.
  std::array<int16_t, 2> sideImageStates{};
  engine::ImageItem* corrugationImage = nullptr;  // owned
  float corrugationDepth = 0.0f;
  engine::ImageItem* faceImage = nullptr;  // owned texture images
  engine::ImageItem* regImage = nullptr;
  engine::ImageItem* tornEdgeImage = nullptr;  // owned: the torn board liner's picture, loaded on first need
  std::array<int16_t, 2> textureState{};
  // Per side (outside, inside): 1 when the side's pictures are made from
  // its stored images as they are, without laying its faces out in an
  // atlas; and a mark that keeps every side of the design out of an atlas.
  std::array<int16_t, 2> graphicsSwitch{};
  int16_t layoutMark = 0;
  Fold* folds = nullptr;               // owned, linked through nextFold
  Face* faces = nullptr;               // owned, linked through nextFace
  Fold* foldStack = nullptr;           // ref: the folds in fold-stack order
  Fold* foldOrder = nullptr;           // ref: the folds in folding order, through nextInOrder
  Fold* hingeFolds = nullptr;          // owned, linked through nextFold
  Fold* mateFolds = nullptr;           // owned: the folds the design's mates add, linked through nextFold
  Mate* mates = nullptr;               // owned, linked through nextInDesign
  engine::Item* lockLines = nullptr;   // ref: lines of the source design kept with the fold state
  engine::Item* extraItems = nullptr;  // owned
  // owned: texts "(path,number)" of the 2D items under the longest outline
  // items, longest first (at most five)
  engine::Item* longItems = nullptr;
  char* designText = nullptr;          // owned, zero-terminated
  int16_t foldCount = 0;               // "NFOLDS"
  int16_t faceCount = 0;               // "NFACES"
  uint8_t firstFaces = 0;
  uint8_t stackDone = 0;
  uint8_t facesPlaced = 0;  // the folded model is built: its faces placed across their folds
  uint8_t skipClosures = 0;
  uint8_t hasPresetFolds = 0;  // a fold with a preset angle but one face was set aside by the base face
  uint8_t stateApplied = 0;    // the fold model was rebuilt from its base face after a load or change
  int16_t solveMode = 0;       // 3 while the base face is set and the fold tree rebuilt
  int16_t curvedFolds = 0;  // non-zero when the design has curved folds
  // Once the board sides are classified (0 before): 1 when a face is curved
  // (else 2), 1 when a fold has a preset angle (else 2), and per side (the
  // printed side first, as the design is shown) 1 when its liner is torn
  // along a fold, else 2.
  uint8_t curvedFacesState = 0;
  uint8_t presetAnglesState = 0;
  std::array<int16_t, 2> tornTop{};
  uint8_t skipGapLadder = 0;  // set: loops round a point are traced with the two fine gaps only
  uint8_t boardSide = 0;    // set: the design is shown from the other side of its board
  // How the board's surface pattern is shifted on the inside: the shift
  // runs along x when patternShiftAlongX is 1, else along y, by half a tile
  // over patternShiftDivisor (0 or below: no shift).
  int16_t patternShiftAlongX = 0;
  int16_t patternShiftDivisor = 0;
  engine::Point2D loadOffset;  // the shift its flat design was loaded with (0, 0 near the origin)
  int16_t outlineMode = 0;
  int16_t bendMode = 0;
  int16_t drawnAsCarton = 0;  // the renderer draws the design as one carton
  std::array<int16_t, kDesignStateWords> state{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kDefaultGrain};
  float caliper = 0.0f;                   // mm ("CAL")
  // How the board edge's texture runs along the side walls: modes 0 and 1
  // along the grain, higher modes along the face outline; it repeats after
  // edgeTextureLength (mm; 0 or below: the flute layers' repeat length).
  int16_t edgeTextureMode = 0;
  float edgeTextureLength = 0.0f;
  float linerThickness = 0.0f;            // mm ("IL")
  // mm: how far the inner surface of the board stands back at a bend (the
  // bend profile's inner offset)
  float innerOffset = 0.0f;
  // The flute layers of the board, layer 1 first: each with the period after
  // which its corrugation repeats (mm).
  std::vector<FluteLayer> fluteLayers;
  // The papers and flutes the board's edge picture is drawn with.
  BoardBuildUp buildUp;
  // The board's flute pitches (mm; 0 until computed): the base pitch and the
  // pitches fitted to a whole number of flutes across the design on the
  // outside and the inside; the direction of the flutes (2: turned by a
  // quarter turn) and the height the edge board picture was sized to.
  float basePitch = 0.0f;
  float outsidePitch = 0.0f;
  float insidePitch = 0.0f;
  int16_t fluteDirection = 0;
  float edgePictureHeight = 0.0f;
  std::array<float, 3> hardwareAngles{};  // degrees about x, y, z; a bendable design's three bends
  std::array<float, 3> hardwareOffset{};  // a hardware design's lift off the face it sits on
  float holeSize = 0.0f;
  uint32_t holeKind = 0;
  // A model design's size: the largest bounding radius of its model's
  // meshes, set when the scene is restored from a file.
  float modelSize = 0.0f;
  uint32_t textureOption = 0;
  std::string fluteName;                             // "FLU$"
  std::string boardDatabaseName;                     // "BDD$"
  std::string boardName;                             // "BRD$"
  std::string fileName;                              // "FOLD.E%d$"
  std::string workspaceName;                         // empty for the scene's own workspace
  std::string closureText;                           // "CLOS$": the saved description of its closures
  // The names of the design's named nodes ("(path,number)" texts), as its
  // saved fold state keeps them ("LI%d$").
  std::vector<std::string> nodeNames;
  engine::EngineContext* sourceWorkspace = nullptr;  // ref; cleared when it goes away
  // ref: the closure tables the design answers to in place of the fold
  // library's (fold/model/closure_tables.h); null, as in the program, for
  // the library's own.
  const ClosureTables* closureTables = nullptr;
  uint8_t displayFlag = 0;                           // set: the design's box is shown
  // How the renderer shows the design: faded (ghosted), highlighted as a
  // design being copied (copyMark, the highlight code), with its glue areas,
  // and the texture scale of its carton textures.
  int16_t ghosted = 0;
  int16_t boxFit = 0;  // a fit of kind 1 takes the design's box rather than its points
  // The design's edge-display value (cleared while the edge picture is made
  // and by clearEdgeDisplayValues), and its two display switches: the first
  // set lets its faces take part in the face edges, the second set keeps
  // them out; either way its face display nodes are remade when its display
  // is invalidated.
  int16_t edgeDisplayValue = 0;
  std::array<int16_t, 2> displaySwitches{};
  int16_t copyMark = 0;
  int16_t glueShown = 0;
  uint32_t glueColour = 0;
  float textureScale = 0.0f;
  int32_t designId = 0;
  SceneDesign* masterDesign = nullptr;        // ref
  // The master's 1-based position in the scene (0 none), from which the
  // links are rebuilt after loading, and the kind a master shares with its
  // copies.
  int32_t masterNumber = 0;
  int16_t copyKind = 0;
  // ref: the design whose faces hold the display nodes this design shares;
  // null until first drawn, the design itself for a source.
  SceneDesign* sourceDesign = nullptr;
  int32_t sourcePosition = 0;  // the source's 1-based position in the scene; 0 not known
  SolidModel* solidModel = nullptr;           // ref
  SolidModel* overrideModel = nullptr;        // ref: shown instead of solidModel
  TextureSet* textures = nullptr;             // the renderer's, released with the display data
  // The look of the board the design was loaded from (its canvas part's,
  // else the flat design's own): the design's own copy, which its board
  // textures are made from.
  std::shared_ptr<const BoardLook> boardTextures;
  DesignDisplayNode* displayNode = nullptr;   // ref
  DesignDisplayNode* displayNodes = nullptr;  // ref
  // The cross-section of the board's cut edge swept along edge-band lines:
  // x out of the edge, y along the face normal; a line's marker 1 when its
  // end is a profile point of its own. Owned; null for a plain edge.
  engine::Item* edgeProfile = nullptr;
  int32_t edgeBandValue = 0;
  EdgeTableEntry* edgeTable = nullptr;        // built and released by the edge-table code
  int16_t edgeTableCount = 0;
  int16_t edgeTableSize = 0;
  FoldGroup* foldGroups = nullptr;                 // owned
  // The mesh vertices welded after folding (fold/model/weld_groups.h):
  // weldGroupCount groups, the first vertexWeldCount of them vertex groups;
  // weldState 2 while built. Owned.
  WeldGroup* weldGroups = nullptr;
  int16_t weldGroupCount = 0;
  int16_t vertexWeldCount = 0;
  int16_t weldState = 0;
  // Set once the folded model is built (its faces placed); cleared when the
  // model must be rebuilt.
  int16_t built = 0;
  void* outlineLinks = nullptr;                    // owned general-allocator array
  engine::Chain* outlineChains = nullptr;          // owned
  // The pieces its tear lines cut it into (findDesignPieces), largest
  // first: one owned list of face parts per piece. The count is 0 without
  // tear lines, -1 while the parts they bound are not traced.
  PieceFaceEntry** pieceFaces = nullptr;
  int16_t pieceCount = 0;
  engine::Chain* tearChains = nullptr;  // ref: the chain list the search was given
  // A piece design: its 1-based index among its source's pieces (0 for a
  // design that is no piece), and the group a torn design shares with its
  // pieces (0 none).
  int16_t pieceIndex = 0;
  int16_t pieceGroup = 0;
  Face* referenceFace = nullptr;                   // ref
  Face* curveFace = nullptr;                       // ref
  ClosureData* closureData = nullptr;              // owned
  ClosureRecord* closures = nullptr;               // owned: closure_record.h
  int16_t closuresActive = 0;  // set: its closures follow their folds and make their mates
  int16_t bulgeSetting = 0;    // how far the panels of its closures bulge (0 flat)
  ClosureAnalysis* closureAnalysis = nullptr;      // owned (fold/model/closure_analysis.h)
  // What the closure analysis left: 0 not run, 1 an analysis stored, 2
  // analysed without a closure.
  int16_t closureAnalysisResult = 0;
  FiveFoldClosureData* fiveFoldClosure = nullptr;  // owned general-allocator block
  BagClosureData* bagClosure = nullptr;            // owned general-allocator block
  GussetRecord* gusset = nullptr;                  // owned block (fold/model/gusset_record.h)
  engine::Frame3D frame;                           // placement in the scene; identity
  engine::Frame3D modelFrame;                      // placement of the solid model; identity
  SceneDesign* hostDesign = nullptr;               // ref: the design a hardware design is fitted to
  int16_t hostFaceNumber = 0;
  // The centres of the host face's holes a hardware design is fitted over
  // (the first and the last under its mate line; one hole gives both).
  std::array<engine::Point2D, 2> holeCentres{};
  std::string attachName;
  Face* repairedFace = nullptr;  // ref: the face whose collapsed outline was repaired
  int16_t loadKind = 0;          // 1 for a design loaded from its own file
  int16_t gridTag = 0;           // shared by the copies one grid layout made (251 and up)
  SceneDesign* nextDesign = nullptr;
};

// A new design from the general allocator with the initial values above:
// base face -1, grain 2, both sides the board colour 0xA9E6FE, identity
// frame, empty texts. Null when there is no memory; a failure while it is
// made releases the memory before it passes on.
[[nodiscard]] SceneDesign* newDesign3D();
// Constructs a design in memory of sizeof(SceneDesign) bytes.
SceneDesign* initDesign3D(void* memory);
// Frees one design: its print-image texts, corrugation image, both texture
// images, extra items, texts and the record; the slot is cleared. What the
// design's lists hold is freeDesignList's.
void freeDesign3D(SceneDesign** slot);

// What freeDesignList releases beside the designs' own records.
inline constexpr int kFreeDesignsOnly = 0;
inline constexpr int kFreeDesignSection = 1;  // the design's section as well
inline constexpr int kFreeFaceSections = 2;   // the faces' print, back-print and outline sections first
// Frees the designs from the first along nextDesign: for each its folds; the
// hole loops of its faces when it is its own master (a copy's faces only let
// go of them); its faces' inside items; its faces (in mode 2 after their
// print, back-print and outline sections, which a copy leaves to its master);
// in mode 1 its section; its fold groups, weld groups, closure data, closure blocks, hinge
// folds, mate folds, mates and outline chains; last the design.
void freeDesignList(SceneDesign* first, int mode);
// Frees the design's closure data with its buffer and clears the field;
// nothing for a null design or one without closure data.
void freeClosureData(SceneDesign* design);
// The override model when set, else the solid model (null for a folded
// design).
SolidModel* getDesignModel(const SceneDesign* design);
// Copies the whole block, then every text in use as a text of its own; the
// texts the target held are freed first.
void copyPrintImages(const SceneDesign* from, SceneDesign* to);
// Frees the texts of the block in use.
void freePrintImages(SceneDesign* design);
// Frees the hole loops of every face of the design.
void releaseFaceLoops(SceneDesign* design);
// Whether the design owns its folded model (its master is itself, or it has
// none yet).
bool isOwnMaster(const SceneDesign* design);
// The 1-based position of the face in the design's face list, and of the
// fold in its folding order; 0 when absent or null.
int32_t getFaceIndex(const SceneDesign* design, const Face* face);
int32_t getFoldIndex(const SceneDesign* design, const Fold* fold);

// Owning handle for code that makes designs and may be unwound by a fold
// fault: the design (and those linked after it) with everything they hold
// (freeDesignList, mode 0).
struct DesignListDeleter {
  void operator()(SceneDesign* first) const { freeDesignList(first, kFreeDesignsOnly); }
};
using DesignListPtr = std::unique_ptr<SceneDesign, DesignListDeleter>;

// The face of the design's source (the design itself when it has none) with
// the face's outline section, among its first 10000 faces; null otherwise.
Face* sourceFaceOf(const SceneDesign* design, const Face* face);

}  // namespace fold
