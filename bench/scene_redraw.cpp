// Where a user waits for the 3D view: the faces of a folded strip placed
// again across its folds for one frame of a fold animation (100 and 1,000
// panels), an 800 x 600 picture of the folded sample carton and a wheel
// notch in the 3D view to its new picture, beside the first picture of the
// scene, which makes everything the others keep. BM_PlainEglBox is the
// anchor: a program of its own on the same EGL display drawing a textured
// box of the carton's size into an 800 x 600 buffer and reading it back,
// keeping its context and texture as any program that draws again would.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/context/camera.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/images/image_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/folded_state_restore.h"
#include "frontend/zoom_entries.h"
#include "pal/gl/wgl.h"
#include "render/drawing/render_services.h"
#include "render/drawing/scene_drawing.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "view3d/camera/camera_fitting.h"

namespace {

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;

// ---- fold placement ----

// The unit square from (x, 0).
engine::Item* squareAt(float x) {
  engine::Item* first = nullptr;
  engine::Item** slot = &first;
  const engine::Point2D corners[] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
  for (int i = 0; i < 4; ++i) {
    *slot = engine::makeLine(corners[i], corners[(i + 1) % 4]);
    slot = &(*slot)->next;
  }
  return first;
}

// A strip of unit panels along x with a fold between each two, the first
// panel its base face.
struct FoldedStrip {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  std::vector<engine::Item*> outlines;
  std::vector<fold::Fold*> folds;

  explicit FoldedStrip(int panels) {
    fold::newScene3D(&workspace->scene3d);
    fold::SceneDesign* design = fold::newDesign3D();
    design->masterDesign = design;
    fold::Face** tail = &design->faces;
    for (int n = 0; n < panels; ++n) {
      fold::Face* face = fold::newFace();
      face->frame = engine::Frame3D{};
      *tail = face;
      tail = &face->nextFace;
      face->outline = squareAt(float(n));
      outlines.push_back(face->outline);
    }
    design->baseFace = design->faces;
    fold::Fold** order = &design->foldOrder;
    fold::Fold** list = &design->folds;
    fold::Face* face = design->faces;
    for (int n = 1; n < panels; ++n, face = face->nextFace) {
      fold::Fold* f = fold::newFold();
      f->design = design;
      f->face1 = f->nearFace = face;
      f->face2 = f->farFace = face->nextFace;
      f->middle = {float(n), 0.5f};
      f->start = {float(n), 0.0f};
      f->end = {float(n), 1.0f};
      f->direction = {0.0f, 1.0f};
      *list = f;
      list = &f->nextFold;
      *order = f;
      order = &f->nextInOrder;
      folds.push_back(f);
    }
    fold::appendSceneDesign(workspace.get(), design);
  }
  ~FoldedStrip() {
    workspace.reset();
    for (engine::Item*& outline : outlines) engine::freeItemList(&outline);
  }
};

// One frame of a fold animation: every fold turned to the frame's angle,
// then the faces placed across the folds of the scene.
void BM_FoldPlacementFrame(benchmark::State& state) {
  FoldedStrip strip(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    const float angle = fold::kFlatFoldAngle - 0.01f * float(frame++ % 100);
    for (fold::Fold* f : strip.folds) f->angle = angle;
    fold::placeSceneFolds(strip.workspace.get());
    benchmark::DoNotOptimize(strip.folds.back()->farFace->frame);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FoldPlacementFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- the folded sample carton ----

struct CartonScene {
  // The renderer's picture and its work on the scene's records, for the
  // scene's workspace alone.
  engine::EngineServices services = [] {
    engine::EngineServices picture;
    picture.scenePicture = &render::renderScenePictureEntry;
    picture.foldDisplay = &render::foldDisplayServices();
    return picture;
  }();
  engine::EngineContext workspace{services};
  engine::EngineViewPtr view;
  bool ready = false;

  CartonScene() {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::constructWorkspace(&workspace);
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton());
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, &workspace, options, request);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    fold::newScene3D(&workspace);
    ready = fl.status.trimmed().empty() &&
            fold::restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus()) !=
            nullptr;
    if (ready) render::zoomViewToFit(&workspace, view.get(), kWidth, kHeight, render::kFitDesigns,
                                     render::kStandardFitMargin);
  }
  ~CartonScene() { engine::releaseWorkspace(&workspace); }
  // The 3D view's paint: the picture of the window's size.
  bool paint() {
    render::WndData* window = render::pictureWindowState(&workspace, view.get(), kWidth, kHeight);
    engine::ImageItem* image = render::draw3dScene(*render::getRenderState(), &workspace, view.get(), window,
                                                   render::kRenderBitmap, nullptr, kWidth, kHeight, true);
    if (!image) return false;
    engine::freeImageItemAndData(image);
    return true;
  }
};

void BM_CartonPicture(benchmark::State& state) {
  if (!pal::wglPbuffersAvailable()) return state.SkipWithError("no EGL display");
  CartonScene carton;
  if (!carton.ready) return state.SkipWithError("the sample carton did not restore");
  for (auto _ : state) {
    engine::ImageItem* image =
        render::renderScenePictureEntry(&carton.workspace, carton.view.get(), kWidth, kHeight, render::kRenderBitmap);
    if (!image) return state.SkipWithError("no picture");
    engine::freeImageItemAndData(image);
  }
}
BENCHMARK(BM_CartonPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first picture of a scene: the context made, the textures and buffers
// uploaded (as every picture did before the context was kept).
void BM_CartonFirstPicture(benchmark::State& state) {
  if (!pal::wglPbuffersAvailable()) return state.SkipWithError("no EGL display");
  CartonScene carton;
  if (!carton.ready) return state.SkipWithError("the sample carton did not restore");
  for (auto _ : state) {
    render::releaseContextOf(*render::getRenderState());
    engine::ImageItem* image =
        render::renderScenePictureEntry(&carton.workspace, carton.view.get(), kWidth, kHeight, render::kRenderBitmap);
    if (!image) return state.SkipWithError("no picture");
    engine::freeImageItemAndData(image);
  }
}
BENCHMARK(BM_CartonFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// A notch of the wheel in the 3D view (in, then out again, about the
// window's middle) and the view's paint of its new picture.
void BM_CartonWheelNotch(benchmark::State& state) {
  if (!pal::wglPbuffersAvailable()) return state.SkipWithError("no EGL display");
  CartonScene carton;
  if (!carton.ready || !carton.paint()) return state.SkipWithError("the sample carton did not draw");
  constexpr int kRise = static_cast<int>(0.05 * kHeight);
  int notch = 0;
  for (auto _ : state) {
    const int rise = (notch++ % 2) == 0 ? kRise : -kRise;
    if (!engine::engineBegin3DViewDrag(&carton.workspace, carton.view.get(), kWidth / 2, kHeight / 2) ||
        !engine::engine3DViewDragZoom(&carton.workspace, carton.view.get(), kHeight, 1, kHeight / 2 - rise))
      return state.SkipWithError("the camera did not zoom");
    if (!carton.paint()) return state.SkipWithError("no picture");
  }
}
BENCHMARK(BM_CartonWheelNotch)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the anchor: a plain EGL program ----

struct PlainEgl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  GLuint texture = 0;

  bool open() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    const EGLint want[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                           EGL_DEPTH_SIZE, 24, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, want, &config, 1, &count) || count < 1) return false;
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    const EGLint size[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, size);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(display, surface, surface, context)) return false;
    // A 1024 x 1024 print of stripes, mipmapped.
    std::vector<std::uint8_t> print(1024 * 1024 * 3);
    for (std::size_t i = 0; i < print.size(); ++i) print[i] = static_cast<std::uint8_t>((i / 3 % 1024) ^ (i / 3072));
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, 0x8191 /* GL_GENERATE_MIPMAP */, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1024, 1024, 0, GL_RGB, GL_UNSIGNED_BYTE, print.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return glGetError() == GL_NO_ERROR;
  }
  ~PlainEgl() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  }

  // A lit, textured box turned to show three sides, filling most of the
  // picture, read back as RGB.
  void draw(std::vector<std::uint8_t>& pixels) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -3.2f);
    glRotatef(30, 1, 0, 0);
    glRotatef(30, 0, 1, 0);
    static const float faces[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}};
    static const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
      glNormal3fv(normals[f]);
      for (int v = 0; v < 4; ++v) {
        glTexCoord2fv(st[v]);
        glVertex3fv(faces[f][v]);
      }
    }
    glEnd();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  }
};

void BM_PlainEglBox(benchmark::State& state) {
  PlainEgl egl;
  if (!egl.open()) return state.SkipWithError("no EGL display");
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 3);
  for (auto _ : state) {
    egl.draw(pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PlainEglBox)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
