// The state calls: the matrices OpenGL itself reports after the frame,
// projection and turn calls, checked against matrices worked out here, and
// the lights and switches the renderer's states set.
#include "pal/gl/gl_state.h"

#include <array>
#include <cmath>

#include "gl_fixture.h"

namespace pal_gl_test {
namespace {
namespace gl_state_test {

using namespace pal;
using Matrix = std::array<double, 16>;  // column-major, as OpenGL keeps it

Matrix glMatrix(GLenum which) {
  GLfloat m[16];
  glGetFloatv(which, m);
  Matrix out;
  for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = m[i];
  return out;
}

void expectMatrix(const Matrix& actual, const Matrix& expected, const char* what) {
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " element " << i;
}

// m applied to the point (x, y, z, 1).
std::array<double, 3> apply(const Matrix& m, const std::array<double, 3>& p) {
  std::array<double, 3> out{};
  for (size_t r = 0; r < 3; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return out;
}

// The frame's own action in the engine's axes (row vectors: p R + o),
// between the swaps of the renderer's axes.
std::array<double, 3> throughFrame(const GLFrame& f, const std::array<double, 3>& renderer) {
  const double engine[3] = {renderer[0], -renderer[2], renderer[1]};  // unswap
  double moved[3];
  for (int c = 0; c < 3; ++c)
    moved[c] = engine[0] * f.rotation[0][c] + engine[1] * f.rotation[1][c] + engine[2] * f.rotation[2][c] +
               f.origin[c];
  return {moved[0], moved[2], -moved[1]};  // swap
}

using GlState = GLTest;

TEST_F(GlState, FramesBecomeTheMatricesOpenGLReports) {
  GLFrame translation;
  translation.origin[0] = 1, translation.origin[1] = 2, translation.origin[2] = 3;
  GLFrame quarterTurn;  // 90 degrees about the engine's z axis
  const float x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
  for (int c = 0; c < 3; ++c) quarterTurn.rotation[0][c] = x[c], quarterTurn.rotation[1][c] = y[c],
                                                          quarterTurn.rotation[2][c] = z[c];
  setMatrixMode(false);
  loadFrameMatrix(translation);
  expectMatrix(glMatrix(GL_MODELVIEW_MATRIX), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 3, -2, 1},
               "a translation by (1, 3, -2)");
  loadFrameMatrix(quarterTurn);
  expectMatrix(glMatrix(GL_MODELVIEW_MATRIX), {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
               "a quarter turn about the renderer's y axis");
  // A general frame: a turn about (1, 1, 1) by 120 degrees and an origin.
  GLFrame general;
  const float rows[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) general.rotation[r][c] = rows[r][c];
  general.origin[0] = -4, general.origin[1] = 0.5f, general.origin[2] = 7;
  loadFrameMatrix(general);
  const Matrix m = glMatrix(GL_MODELVIEW_MATRIX);
  for (const std::array<double, 3>& p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, -3, 5}}) {
    const std::array<double, 3> want = throughFrame(general, p);
    const std::array<double, 3> got = apply(m, p);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << p[0] << "," << p[1] << "," << p[2];
  }
  // multFrameMatrix multiplies: the translation after the turn.
  loadFrameMatrix(translation);
  multFrameMatrix(quarterTurn);
  expectMatrix(glMatrix(GL_MODELVIEW_MATRIX), {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 3, -2, 1},
               "translation times turn");
}

TEST_F(GlState, ProjectionsAreTheFrustumsAndBoxesAskedFor) {
  // glFrustum (l, r, b, t, n, f) as OpenGL defines it.
  auto frustum = [](double l, double r, double b, double t, double n, double f) {
    return Matrix{2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b),
                  -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
  };
  setMatrixMode(false);
  setPerspective(90, 2, 1, 10);
  expectMatrix(glMatrix(GL_PROJECTION_MATRIX), frustum(-2, 2, -1, 1, 1, 10), "perspective 90, 2, 1, 10");
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION) << "the projection stays selected";
  setFrustum(-1, 3, -2, 2, 0.5, 100);
  expectMatrix(glMatrix(GL_PROJECTION_MATRIX), frustum(-1, 3, -2, 2, 0.5, 100), "frustum");
  setOrtho(0, 4, 0, 2, -1, 1);
  expectMatrix(glMatrix(GL_PROJECTION_MATRIX), {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}, "box");
  setMatrixMode(false);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(GlState, TheCameraTurnIsRollThenElevationThenAzimuthThenTheEye) {
  const float eye[3] = {1, 2, 3};  // engine axes: (1, 3, -2) for OpenGL
  setMatrixMode(true);
  loadIdentity();
  rotateProjection(90, 0, 0, eye);
  // A quarter turn about z after moving by (-1, -3, 2).
  expectMatrix(glMatrix(GL_PROJECTION_MATRIX), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, -1, 2, 1}, "roll");
  loadIdentity();
  rotateProjection(0, 90, 90, eye);
  // p moved by (-1, -3, 2), turned about y (x, y, z) -> (z, y, -x), then
  // about x (x, y, z) -> (x, -z, y).
  const Matrix m = glMatrix(GL_PROJECTION_MATRIX);
  const std::array<double, 3> p{5, 7, 11};
  const double moved[3] = {p[0] - 1, p[1] - 3, p[2] + 2};
  const double aboutY[3] = {moved[2], moved[1], -moved[0]};
  const std::array<double, 3> want{aboutY[0], -aboutY[2], aboutY[1]};
  const std::array<double, 3> got = apply(m, p);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);
}

TEST_F(GlState, LightsShineFromTheirAzimuthAndElevation) {
  initLighting(0.2f, 0.3f, 0.4f);
  GLfloat ambient[4];
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[2], 0.4f);
  EXPECT_EQ(ambient[3], 1.0f);
  const struct {
    float azimuth;
    float elevation;
    float position[4];
  } cases[] = {
      {0, 0, {0, 0, 1, 0}},
      {0, static_cast<float>(M_PI / 2), {0, 1, 0, 0}},
      {static_cast<float>(M_PI / 2), 0, {-1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    setLight(1, 0.5f, 0.6f, 0.7f, c.azimuth, c.elevation);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);  // eye coordinates: the identity model-view
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(position[i], c.position[i], 1e-6) << c.azimuth << " " << c.elevation;
  }
  GLfloat specular[4];
  glGetLightfv(GL_LIGHT1, GL_SPECULAR, specular);
  EXPECT_FLOAT_EQ(specular[1], 0.6f);
  EXPECT_EQ(specular[3], 0.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  setMaterialShininess(40);
  GLfloat shininess = 0;
  glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
  EXPECT_EQ(shininess, 40.0f);
}

TEST_F(GlState, TheDrawAndShadowStates) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  glEnable(0x7FFF);  // an error the state clears with the depth test
  beginDrawState(true);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  beginShadowState();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
  GLint source = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  EXPECT_EQ(setViewport(3, 2), 0);
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[2], 3);
  EXPECT_EQ(box[3], 2);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  glDeleteTextures(1, &texture);
}

TEST_F(GlState, DisplayListsReplayWhatTheyCompiled) {
  const GLName list = beginList();
  ASSERT_NE(list, 0u);
  setColor(0.25f, 0.5f, 1);
  endList();
  setColor(0, 0, 0);
  callList(list);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[1], 0.5f);
  EXPECT_EQ(colour[3], 1.0f);
  deleteList(list);
  EXPECT_FALSE(glIsList(list));
}

}  // namespace gl_state_test
}  // namespace
}  // namespace pal_gl_test
