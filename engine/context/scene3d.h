#pragma once
// The 3D scene of a workspace: the folded designs a 3D document shows and
// the state its 3D view, tools and dialogs read and change (lights, display
// switches, the edit-line display, the text style of 3D texts, animations,
// undo steps, selections and the records of a drag in progress).
//
// This record holds the settings as plain values. Its designs are the fold
// library's records (fold/model/scene_design.h), which the scene holds but
// does not look into: it releases and walks them through the services the
// fold library installs (SceneDesignServices below). The fold solver and the
// renderer that fold and draw them are not part of this edition: the records
// a renderer or solver would own (shadow image, drag picture, snapshots) are
// flags or opaque entries that nothing creates yet.
//
// Ownership: the workspace owns its scene (EngineContext::scene3d) and frees
// it on release with freeScene3D; the scene owns its designs, animations,
// lists and per-view cameras.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;

struct EngineView;
struct Scene3DLists;

// The most lights a scene holds.
inline constexpr int kMaxSceneLights = 8;

// A light: its angle round the scene and its elevation (radians; the angle
// is stored as a full turn minus the angle the user gave), its colour
// (packed RGB) and two further values the renderer uses.
struct SceneLight {
  float angle = 0.0f;
  float elevation = 0.0f;
  uint32_t colour = 0xFFFFFF;
  float value1 = 1.0f;
  float value2 = 0.0f;
};

// An animation: its frames, the current frame, its speed (and the speed of
// its running record while it plays), its step values and frame names.
struct SceneAnimation {
  // Its name; the configuration list is named by the byte 1 and "CONFIG".
  std::string name;
  // The configuration list's switch: it is the current animation while this
  // truncates to 1.
  float value = 0.0f;
  int32_t frameCount = 0;
  // The frame of the current position: the frames the animation has passed
  // (its frame list) plus 1.
  int32_t currentFrame = 1;
  float speed = 0.02f;
  bool running = false;
  float runningSpeed = 0.0f;
  float length = 0.0f;
  std::vector<float> steps;
  std::vector<std::string> frameNames;
};

// The camera of one view on the scene: its angles (radians), roll, zoom
// factor, perspective, the drag reference and last drag point, the angles
// last saved and the view's pixel size and 3D display switches; and what the
// renderer sizes its overlays by: the distance from the eye to the target,
// the full field of view (radians) and the eye point.
struct SceneCamera {
  const EngineView* view = nullptr;  // the view it belongs to; compared, never followed
  float azimuth = 0.0f;
  float elevation = 0.0f;
  float roll = 0.0f;
  float distance = 0.0f;
  float fieldOfView = 0.5235988f;  // 30 degrees
  std::array<float, 3> eye{};
  float zoom = 1.0f;
  float panX = 0.0f;  // pixels the camera was panned by
  float panY = 0.0f;
  int64_t dragStartTime = 0;  // when the last drag began (seconds)
  bool perspective = false;
  float perspectiveAmount = 0.0f;
  int32_t dragReference = -1;
  int32_t lastDragX = -1;
  int32_t lastDragY = -1;
  std::array<float, 3> savedAngles{};
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  bool highResolution = false;
  std::array<int16_t, 12> displayFlags{};  // thickness, graphics, wire frame and the rest
  std::array<float, 2> displayValues{};
};

// The render state of the scene: whether bitmap drags are allowed and one is
// active, the multisampling switch and the 3D dimension record.
struct SceneRenderState {
  bool bitmapDragsAllowed = true;
  bool bitmapDragActive = false;
  bool forceFullRedraw = false;
  bool noMultisampling = false;
  int32_t dimensionRecord = 0;
};

// The 3D text style: 13 blocks of 16 bytes and one more word.
struct SceneTextStyle {
  std::array<std::array<uint8_t, 16>, 13> blocks{};
  int32_t word = 0;
};

struct Scene3D {
  // Designs: the first, the others linked through their own next link, in
  // the order they were added; owned.
  fold::SceneDesign* designs = nullptr;
  int32_t firstCounter = 0;         // designs counted by the loader
  fold::SceneDesign* currentDesign = nullptr;
  int16_t mode = 0;                 // 2: the flat display
  // The flat display fills the area with this colour (packed RGB) before it
  // plots the background picture section "BACKGRD".
  uint32_t backgroundColour = 0xFFFFFF;
  // Cleared before each draw; 1 after a draw that found a redraw pending,
  // which the draw then takes.
  int16_t drawFlags = 0;
  int16_t redrawPending = 0;
  // Lights
  std::array<SceneLight, kMaxSceneLights> lights{};
  int32_t lightCount = 1;
  int32_t currentLight = 0;
  uint32_t ambientColour = 0x404040;
  // Switches of the scene's state
  int16_t buildSwitch = 0;
  bool modelExtentsBuilt = false;
  bool busy = false;
  bool changed = false;
  bool rebuildCheckRunning = false;
  bool rebuildNeeded = false;
  bool hasHardwareModel = false;
  bool hardwareModelBusy = false;
  // Records of work in progress (set by the tools; present or not)
  bool hasDragRecord = false;
  std::array<float, 2> dragOffsets{};
  bool hasPlaybackRecord = false;
  bool hasShadowImage = false;
  bool hasPanelBend = false;
  int32_t selectedFoldGroup = 0;    // 0: none
  std::vector<int32_t> highlightedFolds;
  bool hasHighlightedFoldList = false;
  std::vector<int32_t> foldSelection;
  std::vector<int32_t> glueSelection;
  std::vector<int32_t> panelMateSelection;
  std::vector<int32_t> baseFaceList;
  bool hasOverlay = false;          // the memory block of the delete-mate tool
  // What the renderer draws the designs with: the wire-frame mode (0 off;
  // 3 and 4 are outline modes, 4 the one the edges picture is made in),
  // whether print textures are shown and smoothed, the copy mode of the
  // copy tools (7 while the mate tool previews a pair), and the flag any of
  // its makers sets when memory or the driver ran out (textures are then
  // made for one drawing only).
  int16_t wireMode = 0;
  int16_t showTextures = 0;
  int16_t smoothTextures = 0;
  int16_t copyMode = 0;
  uint8_t renderOutOfMemory = 0;
  // Floor shadow
  bool floorShadow = false;
  std::array<float, 2> floorShadowValues{};
  // Edit-line display
  int16_t editLineLevel = 0;
  int16_t editLineMode = 0;
  bool displayDataValid = false;
  bool hasDisplayNode = false;
  int16_t displayMode = 0;
  // Text style and 3D dimensions
  SceneTextStyle textStyle;
  std::string textFontName;
  std::string textStyleText;
  std::vector<uint8_t> dimensionStyle;
  int16_t dimensionMode = 0;
  int16_t dimensionCompanion = 0;
  // Display switches (stored and returned unchanged)
  int32_t showConstrainedAreas = 0;
  int32_t showRuler = 0;
  int32_t switchA = 0;
  int16_t switchB = 0;
  int32_t switchC = 0;
  int32_t switchD = 0;
  int16_t switchE = 0;
  std::array<int16_t, 3> viewSwitches{};
  int16_t flagA = 0;
  int16_t flagB = 0;
  int32_t boardGreyLevel = 0;       // 0..255
  std::array<int16_t, 2> displayShorts{};
  float displayValue = 0.0f;
  int32_t faceMarkSwitch = 0;
  // Undo steps: snapshots (opaque here), the current position and a pending
  // snapshot waiting to be merged.
  int32_t snapshotCount = 0;
  int32_t snapshotPosition = 0;     // steps before it can be undone, after it redone
  bool hasPendingSnapshot = false;
  // Animations
  std::vector<SceneAnimation> animations;
  int32_t currentAnimation = -1;    // -1: none
  int16_t playbackSwitch = 0;
  std::array<int32_t, 2> playbackCounters{};
  // Per-view state
  std::vector<SceneCamera> cameras;
  SceneRenderState render;
  // What a design file's 3D part held beyond the designs and animations
  // (models, dimensions, mates, states, settings), kept for the fold model;
  // owned, freed with the scene.
  Scene3DLists* restored = nullptr;
};

// What a scene needs of the library that makes its designs: the release of a
// design list held in a slot (the slot is cleared), the step from a design
// to the next, and the emptying of the free lists its records come from when
// the engine stops. The fold library installs them before it hangs a design
// on a scene; a scene that has no designs needs none of them.
struct SceneDesignServices {
  void (*releaseDesigns)(fold::SceneDesign** first) = nullptr;
  fold::SceneDesign* (*nextDesign)(const fold::SceneDesign* design) = nullptr;
  void (*purgeRecordLists)() = nullptr;
};
void installSceneDesignServices(const SceneDesignServices& services);
// Empties the free lists of the scene's records (when they are installed).
void purgeSceneRecordLists();
// Releases the scene's designs; designs and currentDesign become null.
void releaseSceneDesigns(Scene3D* scene);
// Whether the design is one of the scene's (false for null).
bool sceneHoldsDesign(const Scene3D* scene, const fold::SceneDesign* design);
// Releases the design list held in the slot (the tail of a scene's list);
// the slot is cleared.
void releaseDesignList(fold::SceneDesign** first);

// A new empty scene in *scene (a scene already there is freed first).
void newScene3D(Scene3D** scene);
// Frees the scene and nulls the pointer; nothing for null.
void freeScene3D(Scene3D** scene);

// The camera of the view on the scene, made on first use; null for a null
// scene or view.
SceneCamera* sceneCameraOf(Scene3D* scene, const EngineView* view);
// The current animation, null when there is none.
SceneAnimation* currentSceneAnimation(Scene3D* scene);

// The name of the configuration list: the byte 1, "CONFIG".
inline constexpr char kConfigAnimationName[] = "\x01" "CONFIG";
// The last animation of the scene whose name is (wantConfig) or is not the
// configuration list's; null when none is.
SceneAnimation* findAnimation(Scene3D* scene, bool wantConfig);
// Makes the configuration list current when it exists and its switch
// truncates to 1, else the last ordinary animation (none when there is none).
void selectCurrentAnimation(Scene3D* scene);
// The frame count of the scene's ordinary animation. Without a workspace or
// scene 0, *frame unchanged; without an ordinary animation, or with no
// frames, 0 and *frame 0; else *frame is the frame of the current position.
int32_t getAnimationFrameCount(EngineContext* workspace, int32_t* frame);

}  // namespace engine
