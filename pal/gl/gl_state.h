#pragma once
// The renderer's small state calls: primitives and display lists, the
// matrices (with the engine's frames turned into OpenGL matrices), the
// projections, lights, materials, colours and the switches. Most forward
// one OpenGL call; a few set a state the renderer uses again and again.
// They act on the current context, keep no data and report nothing unless
// a call says so.
//
// Axes: the engine's 3D coordinates have z up, the renderer's y up; a point
// or direction (x, y, z) of the engine is (x, z, -y) for OpenGL. A frame of
// the engine (rotation rows: the frame's x, y and z axes, then the origin)
// becomes the column-major matrix whose columns are the swapped x axis, the
// swapped z axis, the negated swapped y axis and the swapped origin, so a
// renderer point p maps to swap(frame applied to unswap(p)).
//
// Colours are floats in 0..1; angles are in degrees where a call says so,
// else in radians.
#include <cstdint>

#include "pal/gl/gl_contexts.h"
#include "pal/gl/gl_status.h"

namespace pal {

// A rigid frame of the engine's axes, twelve floats in the engine's order.
struct GLFrame {
  float rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float origin[3] = {0, 0, 0};
};
static_assert(sizeof(GLFrame) == 12 * sizeof(float), "a frame is twelve floats");

// --- primitives and display lists ---
void beginLineLoop();
void beginLines();
void beginPolygon();
void beginTriangles();
void endPrimitive();
void addVertex(float x, float y, float z);
void setNormal(float x, float y, float z);
void setTexCoord(float s, float t);
// A new display list, compiling from here to endList; answers its name.
GLName beginList();
void endList();
void callList(GLName list);
void deleteList(GLName list);
void finishGL();
void clearDepthBuffer();

// --- viewport and pixels ---
// Viewport and scissor box (0, 0, width, height), scissor test on; answers
// the OpenGL status without reporting it.
GLStatus setViewport(int width, int height);
void setPackAlignment1();

// --- matrices ---
void setMatrixMode(bool projection);
void loadIdentity();
void pushMatrix();
void popMatrix();
void multFrameMatrix(const GLFrame& frame);
void loadFrameMatrix(const GLFrame& frame);
// Each selects the projection matrix, loads the identity and multiplies;
// the projection matrix stays selected.
void setFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane);
void setOrtho(double left, double right, double bottom, double top, double nearPlane, double farPlane);
// Vertical field of view in degrees.
void setPerspective(double fieldOfView, double aspect, double nearPlane, double farPlane);
// On the projection matrix, without loading the identity: turns by the z,
// x and y angles (degrees) about those axes, then moves by minus the eye
// point (engine axes).
void rotateProjection(double zAngle, double xAngle, double yAngle, const float eye[3]);

// --- lights and materials ---
// Lighting on, the eight lights off, the identity model-view matrix and
// the ambient light of the colour.
void initLighting(float red, float green, float blue);
// Light index on with the colour as diffuse and specular, shining from
// the direction of the azimuth and elevation (radians) through the current
// model-view matrix.
void setLight(int index, float red, float green, float blue, float azimuth, float elevation);
void enableLighting(bool on);
void setMaterialAmbient(float red, float green, float blue, float alpha);
void setMaterialDiffuse(float red, float green, float blue, float alpha);
void setMaterialSpecular(float red, float green, float blue, float alpha);
void setMaterialEmission(float red, float green, float blue, float alpha);
void setMaterialShininess(float value);
void setColor(float red, float green, float blue);
void setColorMaterialFront();
void enableColorMaterial(bool on);

// --- switches ---
void setAlphaBlendFunc();
void enableBlend(bool on);
void enableCullFace(bool on);
// Then clears the pending OpenGL errors.
void enableDepthTest(bool on);
void enableMultisample(bool on);
// Off also binds texture 0.
void enableTexturing(bool on);
void setLineWidth(float width);
// Vertex and normal arrays on, the texture-coordinate array as asked.
void enableVertexArrays(bool withTextureCoordinates);
void enableVertexArray(bool on);
void enableNormalArray(bool on);
void enableTexCoordArray(bool on);
// Identity model-view matrix, depth test as asked (errors cleared),
// texturing off with texture 0 bound, lighting on.
void beginDrawState(bool depthTest);
// The state in which the scene's shadow (an alpha texture) darkens what it
// covers: lighting and depth test off, black with alpha blending, edges of
// the bound texture clamped (from OpenGL 1.2), face culling on.
void beginShadowState();

}  // namespace pal
