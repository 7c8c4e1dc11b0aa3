/*
 * Sets fixed-function OpenGL state on the current context, mostly one call at a time, and converts
 * the engine's z-up frames and points to the renderer's y-up axes. The matrix calls multiply onto
 * whichever matrix is selected, so mode and identity come first. The camera's turn and move go
 * into the projection matrix, after a projection has been loaded, which leaves the model-view
 * matrix to objects and light directions. For lights, initLighting comes first, since it switches
 * off those that setLight turns on.
 */
#include "pal/gl/gl_state.h"

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <cmath>

#include "pal/gl/gl_capabilities.h"

namespace pal {

namespace {

void enable(GLenum capability, bool on) {
  if (on) glEnable(capability);
  else glDisable(capability);
}

void clientState(GLenum array, bool on) {
  if (on) glEnableClientState(array);
  else glDisableClientState(array);
}

void frameMatrix(const GLFrame& frame, GLfloat m[16]) {
  const float(&x)[3] = frame.rotation[0];
  const float(&y)[3] = frame.rotation[1];
  const float(&z)[3] = frame.rotation[2];
  const float(&o)[3] = frame.origin;
  // Each group of four is a column. The renderer's z is the engine's minus y, hence the negated
  // third column, and the identity frame gives the identity matrix. An origin of (1, 2, 3) becomes
  // (1, 3, -2).
  const GLfloat columns[16] = {x[0], x[2], -x[1], 0, z[0], z[2], -z[1], 0, -y[0], -y[2], y[1], 0, o[0], o[2], -o[1], 1};
  for (int i = 0; i < 16; ++i) m[i] = columns[i];
}

void material(GLenum which, float red, float green, float blue, float alpha) {
  const GLfloat colour[4] = {red, green, blue, alpha};
  glMaterialfv(GL_FRONT_AND_BACK, which, colour);
}

// glFrustum and glOrtho multiply onto the current matrix; without the identity, successive
// projections would pile up.
void projectionIdentity() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
}

}  // namespace

// --- primitives and display lists ---

void beginLineLoop() { glBegin(GL_LINE_LOOP); }
void beginLines() { glBegin(GL_LINES); }
void beginPolygon() { glBegin(GL_POLYGON); }
void beginTriangles() { glBegin(GL_TRIANGLES); }
void endPrimitive() { glEnd(); }
void addVertex(float x, float y, float z) { glVertex3f(x, y, z); }
// Normal and texture coordinate are current values that addVertex picks up, so they are set before
// the vertex they belong to.
void setNormal(float x, float y, float z) { glNormal3f(x, y, z); }
void setTexCoord(float s, float t) { glTexCoord2f(s, t); }

GLName beginList() {
  // glGenLists answers 0 when it can make no list; glNewList then fails, and the caller receives
  // 0. GL_COMPILE only records, so nothing is drawn until callList.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  return list;
}

void endList() { glEndList(); }
void callList(GLName list) { glCallList(list); }
void deleteList(GLName list) { glDeleteLists(list, 1); }
void finishGL() { glFinish(); }
void clearDepthBuffer() { glClear(GL_DEPTH_BUFFER_BIT); }

// --- viewport and pixels ---

GLStatus setViewport(int width, int height) {
  glViewport(0, 0, width, height);
  // glClear ignores the viewport but obeys the scissor box, so this keeps clears inside the same
  // area.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, width, height);
  return getGLStatus();
}

void setPackAlignment1() { glPixelStorei(GL_PACK_ALIGNMENT, 1); }

// --- matrices ---

void setMatrixMode(bool projection) { glMatrixMode(projection ? GL_PROJECTION : GL_MODELVIEW); }
void loadIdentity() { glLoadIdentity(); }
void pushMatrix() { glPushMatrix(); }
void popMatrix() { glPopMatrix(); }

void multFrameMatrix(const GLFrame& frame) {
  GLfloat m[16];
  frameMatrix(frame, m);
  glMultMatrixf(m);
}

void loadFrameMatrix(const GLFrame& frame) {
  glLoadIdentity();
  multFrameMatrix(frame);
}

void setFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
  projectionIdentity();
  glFrustum(left, right, bottom, top, nearPlane, farPlane);
}

void setOrtho(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
  projectionIdentity();
  glOrtho(left, right, bottom, top, nearPlane, farPlane);
}

void setPerspective(double fieldOfView, double aspect, double nearPlane, double farPlane) {
  projectionIdentity();
  // Dividing by 360 halves the angle as it turns degrees into radians. For 90 degrees, near plane
  // 1 and aspect 1.5, h is 1 and the sides lie at -1.5 and 1.5.
  const double h = nearPlane * std::tan(fieldOfView * M_PI / 360.0);
  glFrustum(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
}

void rotateProjection(double zAngle, double xAngle, double yAngle, const float eye[3]) {
  glMatrixMode(GL_PROJECTION);
  glRotated(zAngle, 0, 0, 1);
  glRotated(xAngle, 1, 0, 0);
  glRotated(yAngle, 0, 1, 0);
  // Being multiplied last, the move acts on points first, before the y, x and z turns. An eye at
  // (1, 2, 3) is (1, 3, -2) for the renderer, so the move is (-1, -3, 2); a null eye leaves it
  // out.
  if (eye != nullptr) glTranslated(-eye[0], -eye[2], eye[1]);
}

// --- lights and materials ---

void initLighting(float red, float green, float blue) {
  glEnable(GL_LIGHTING);
  for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) glDisable(light);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat ambient[4] = {red, green, blue, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void setLight(int index, float red, float green, float blue, float azimuth, float elevation) {
  const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
  glEnable(GL_NORMALIZE);
  glEnable(light);
  const GLfloat colour[4] = {red, green, blue, 0.0f};
  glLightfv(light, GL_DIFFUSE, colour);
  glLightfv(light, GL_SPECULAR, colour);
  // The fourth value 0 makes this a direction towards a light infinitely far away. Both angles 0
  // give (0, 0, 1), the engine's minus y; an elevation of pi/2 gives straight up.
  const GLfloat position[4] = {-std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                               std::cos(azimuth) * std::cos(elevation), 0.0f};
  glLightfv(light, GL_POSITION, position);
}

void enableLighting(bool on) { enable(GL_LIGHTING, on); }
void setMaterialAmbient(float r, float g, float b, float a) { material(GL_AMBIENT, r, g, b, a); }
void setMaterialDiffuse(float r, float g, float b, float a) { material(GL_DIFFUSE, r, g, b, a); }
void setMaterialSpecular(float r, float g, float b, float a) { material(GL_SPECULAR, r, g, b, a); }
void setMaterialEmission(float r, float g, float b, float a) { material(GL_EMISSION, r, g, b, a); }
void setMaterialShininess(float value) { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, value); }
void setColor(float red, float green, float blue) { glColor4f(red, green, blue, 1.0f); }
// Best chosen before colour material is enabled, because enabling it copies the current colour
// into the tracked material at once.
void setColorMaterialFront() { glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE); }
void enableColorMaterial(bool on) { enable(GL_COLOR_MATERIAL, on); }

// --- switches ---

void setAlphaBlendFunc() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
void enableBlend(bool on) { enable(GL_BLEND, on); }
void enableCullFace(bool on) { enable(GL_CULL_FACE, on); }

void enableDepthTest(bool on) {
  enable(GL_DEPTH_TEST, on);
  clearGLErrors();
}

void enableMultisample(bool on) { enable(GL_MULTISAMPLE, on); }

void enableTexturing(bool on) {
  enable(GL_TEXTURE_2D, on);
  if (!on) glBindTexture(GL_TEXTURE_2D, 0);
}

void setLineWidth(float width) { glLineWidth(width); }

void enableVertexArrays(bool withTextureCoordinates) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  clientState(GL_TEXTURE_COORD_ARRAY, withTextureCoordinates);
}

void enableVertexArray(bool on) { clientState(GL_VERTEX_ARRAY, on); }
void enableNormalArray(bool on) { clientState(GL_NORMAL_ARRAY, on); }
void enableTexCoordArray(bool on) { clientState(GL_TEXTURE_COORD_ARRAY, on); }

void beginDrawState(bool depthTest) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  enableDepthTest(depthTest);
  enableTexturing(false);
  glEnable(GL_LIGHTING);
}

void beginShadowState() {
  glDisable(GL_LIGHTING);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Black blended by alpha only darkens: where the source alpha is 0.4, 0.6 of the colour
  // underneath remains.
  glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  glEnable(GL_BLEND);
  enableDepthTest(false);
  if (getGLVersion() > 11) {
    // Wrap modes belong to the bound texture, so the shadow's texture must be bound before this
    // call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glEnable(GL_CULL_FACE);
}

}  // namespace pal
