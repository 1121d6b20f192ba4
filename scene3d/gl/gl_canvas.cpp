/*
 * Draws a 3D scene with OpenGL into an off-screen framebuffer and copies the finished picture into
 * a bitmap or into the window's memory image. BeginScene binds the framebuffer, the one shader
 * program and the frame's default states; drawing calls then build vertices on the CPU and pass
 * them to Stream, which appends them to two ring buffers and issues the draw; EndScene reads the
 * pixels back. Material, light, matrix and render state changes become uniforms or GL state, so
 * the program must be in use and the context current before them. Polygons with holes go through
 * the stencil buffer, and text is drawn as textured quads cut from a glyph atlas kept per font.
 */
#include "scene3d/gl/gl_canvas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rtl/utf8.h"
#include "scene3d/core/camera.h"
#include "scene3d/gl/gl_device.h"
#include "scene3d/gl/picture_filter.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdxGLCanvas)

namespace {

// The whole triangles of `indices` whose corners are all among `count` vertices. A stored mesh may name
// vertices it does not have; drawn as given, the GPU would read past the frame's vertices.
const std::vector<uint16_t>& CheckedTriangles(const std::vector<uint16_t>& indices, size_t count,
                                              std::vector<uint16_t>& kept) {
    // Leftover indices that make no full triangle are cut off: 8 indices give whole = 6.
    const size_t whole = indices.size() - indices.size() % 3;
    bool clean = whole == indices.size();
    for (size_t i = 0; clean && i < whole; ++i) clean = indices[i] < count;
    // A good list is returned as it is, without a copy. Otherwise the result lives in `kept`, so
    // the caller must keep that vector alive as long as it uses the reference.
    if (clean) return indices;
    kept.clear();
    // A triangle stays or goes as a unit, so the ones after it keep their grouping. With 4
    // vertices, the indices 0 1 2 2 3 4 become 0 1 2, because 4 is out of range.
    for (size_t i = 0; i < whole; i += 3)
        if (indices[i] < count && indices[i + 1] < count && indices[i + 2] < count)
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    return kept;
}

// The fixed pipeline as one shader set. Clip depth comes from the kit's projections in [0, 1]; OpenGL clips to
// [-w, w], so z is stretched after the matrices. Y is turned over so that the framebuffer's first row is the
// picture's top row and read-back needs no flipping. With lighting the material's diffuse colour is lit per
// vertex (the vertex colour does not tint lit surfaces); without, the vertex colour is seen. Alpha below
// 1/255 is dropped as the frame's alpha test does.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTex;
uniform mat4 uWorld, uView, uProj;
uniform bool uLighting;
uniform vec4 uAmbient, uDiffuse;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPos[8], uLightDir[8];
uniform bool uTexTransform;
uniform vec4 uTexScaleOffset;
out vec4 vColor;
flat out vec4 vFlatColor;
out vec2 vTex;
const vec3 kLightAmbient = vec3(105.0 / 255.0);
void main() {
    vec4 world = uWorld * vec4(aPos, 1.0);
    gl_Position = uProj * uView * world;
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
    gl_Position.y = -gl_Position.y;
    vec4 color = aColor;
    if (uLighting) {
        vec3 n = mat3(uWorld) * aNormal;
        n = dot(n, n) > 0.0 ? normalize(n) : n;
        vec3 sum = uDiffuse.rgb * uAmbient.rgb;
        for (int i = 0; i < uLightCount && i < 8; ++i) {
            vec3 l;
            float factor = 1.0;
            if (uLightType[i] == 0) {
                l = -normalize(uLightDir[i]);
            } else {
                vec3 d = uLightPos[i] - world.xyz;
                float dist = length(d);
                if (dist > 100.0) continue;
                l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
                if (uLightType[i] == 1) {
                    factor = dist > 0.0 ? 1.0 / (0.2 * dist) : 1.0;
                } else {
                    float rho = dot(normalize(uLightDir[i]), -l);
                    float inner = cos(0.25), outer = cos(0.5);
                    factor = rho > inner ? 1.0 : (rho <= outer ? 0.0 : (rho - outer) / (inner - outer));
                }
            }
            sum += factor * (uDiffuse.rgb * kLightAmbient + uDiffuse.rgb * max(dot(n, l), 0.0));
        }
        color = vec4(clamp(sum, 0.0, 1.0), uDiffuse.a);
    }
    vColor = color;
    vFlatColor = color;
    vTex = uTexTransform ? vec2(aTex.x * uTexScaleOffset.x + uTexScaleOffset.z,
                                aTex.y * uTexScaleOffset.y + uTexScaleOffset.w) : aTex;
}
)";

// uTexMode 0 shows the vertex colour, 1 the texture alone and 2 the product of both;
// ApplyRenderState sends these numbers. Both colour inputs are supplied by the vertex shader and
// uFlat picks one, so a change of shading needs no second program. A discarded fragment writes
// neither depth nor stencil, not just no colour.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vColor;
flat in vec4 vFlatColor;
in vec2 vTex;
uniform bool uFlat;
uniform int uTexMode;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = uFlat ? vFlatColor : vColor;
    if (uTexMode == 1) c = texture(uTex, vTex);
    else if (uTexMode == 2) c *= texture(uTex, vTex);
    if (c.a < 1.0 / 255.0) discard;
    oColor = c;
}
)";

// Returns 0 when compiling fails. OpenGL never gives 0 as a shader name, so Link can use it as the
// failure mark.
unsigned Compile(GLenum AType, const char* ASource) {
    const GLuint shader = glCreateShader(AType);
    glShaderSource(shader, 1, &ASource, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds the program from both shaders, or returns 0 if either fails to compile or the pair fails
// to link. The caller owns the program.
unsigned Link() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting a shader that is still attached only marks it; OpenGL frees it together with the
    // program. The shaders therefore need no further tracking.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

// One point list can hold several outlines, parted by a point whose two coordinates are both 65535
// or more. A point with only one such coordinate is still an ordinary point.
bool IsSeparator(const TvxPoint& P) {
    return P.X >= 65535 && P.Y >= 65535;
}

TdxColorTexVertexNormal Vertex(const TdxVector& P, const TdxVector& N, uint32_t AColor, float TU, float TV) {
    return dxColorTexVertexNormal(P.X, P.Y, P.Z, N.X, N.Y, N.Z, AColor, TU, TV);
}

} // namespace

TdxGLCanvas::TdxGLCanvas() = default;

TdxGLCanvas::~TdxGLCanvas() = default;

// Asks for the device first, so the context is switched only when there is something to draw with.
// Methods call this at their start because another context may have become current since the last
// call.
bool TdxGLCanvas::Current() const {
    return HasDevice() && dxGLMakeCurrent();
}

// --- device -------------------------------------------------------------------------------------------

void TdxGLCanvas::CreateFromWindow(void* AParent, int AWidth, int AHeight, bool ABuffered, TdxQuality AQuality) {
    TdxCanvas::CreateFromWindow(AParent, AWidth, AHeight, ABuffered, AQuality);
    FWindow = true;
    // Without a window surface the picture reaches the window only through the off-screen image.
    if (!BufferBits()) MakeBuffer();
    MakeDevice();
}

void TdxGLCanvas::CreateFromBitmap(TdxBitmap* ABitmap) {
    TdxCanvas::CreateFromBitmap(ABitmap);
    FWindow = false;
    // An empty bitmap gets no GL objects at all, as MakeDevice is not reached.
    if (FWidth < 1 || FHeight < 1) return;
    MakeDevice();
}

// Builds the GL objects in the order they depend on each other: sample limits, program, uniform
// locations, targets, rings, recorded projections. If linking or the targets fail, FProgram ends
// as 0 and no rings are made.
void TdxGLCanvas::MakeDevice() {
    if (!dxGLMakeCurrent()) return;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Must be known before MakeTargets, which chooses the sample count from these two flags.
    FMultiSample2 = maxSamples >= 2;
    FMultiSample4 = maxSamples >= 4;
    FProgram = Link();
    if (!FProgram) return;
    FWorldLoc = glGetUniformLocation(FProgram, "uWorld");
    FViewLoc = glGetUniformLocation(FProgram, "uView");
    FProjLoc = glGetUniformLocation(FProgram, "uProj");
    auto loc = [this](const char* name) { return glGetUniformLocation(FProgram, name); };
    // The braces fill FU by position, so this order must follow the order of its fields. A name
    // the linker dropped gives -1, which the glUniform calls ignore.
    FU = {loc("uLighting"), loc("uAmbient"), loc("uDiffuse"), loc("uLightCount"), loc("uLightType"),
          loc("uLightPos"), loc("uLightDir"), loc("uTexTransform"), loc("uTexScaleOffset"), loc("uFlat"),
          loc("uTexMode"), loc("uTex")};
    // A sampler object bound to a texture unit overrides the filter and wrap settings of the
    // texture there, so one object steers the filtering of all bitmaps. Its wrap mode is left at
    // OpenGL's default, repeat, which bitmap tiling relies on.
    glGenSamplers(1, &FSampler);
    MakeTargets();
    // MakeTargets reports failure only by leaving FFramebuffer at 0. The program is then given up
    // too, since there is nothing to draw into.
    if (!FFramebuffer) {
        glDeleteProgram(FProgram);
        FProgram = 0;
        return;
    }
    MakeRings();
    for (int s = 0; s < dxRenderStateCount; ++s) InitRenderState(TdxRenderState(s));
}

// Makes the colour and depth-stencil stores, plus a resolve framebuffer when multisampling is on.
// FFramebuffer stays 0 if the size is over the driver's limit or a framebuffer turns out
// incomplete, so callers must free the old targets first and test it afterwards.
void TdxGLCanvas::MakeTargets() {
    // A side of 0 is raised to one pixel, because a framebuffer with an empty attachment is never
    // complete.
    const int w = std::max(FWidth, 1), h = std::max(FHeight, 1);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) return;
    // Only window canvases are multisampled; bitmap canvases keep 0 samples. The highest quality
    // falls back step by step: with a driver limit of 2 it gets 2 samples, and with a limit of 1
    // it gets none.
    FSamples = 0;
    if (FWindow) {
        if (FQuality == dxSuperHighQuality && FMultiSample4) FSamples = 4;
        else if ((FQuality == dxHighQuality || FQuality == dxSuperHighQuality) && FMultiSample2) FSamples = 2;
    }
    glGenFramebuffers(1, &FFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glGenRenderbuffers(1, &FColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, FColorBuffer);
    // With a sample count of 0 this call makes an ordinary single-sample store, so both cases
    // share the code. Colour and depth must have the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, FSamples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FColorBuffer);
    glGenRenderbuffers(1, &FDepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, FDepthBuffer);
    // The stencil bits are not optional: FillPolygon uses them to find the inside of an outline.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, FSamples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, FDepthBuffer);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // glReadPixels cannot read a multisampled framebuffer. ReadBack first blits into this second,
    // single-sample one, which needs colour only.
    if (ok && FSamples > 0) {
        glGenFramebuffers(1, &FResolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, FResolveFramebuffer);
        glGenRenderbuffers(1, &FResolveBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, FResolveBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FResolveBuffer);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Frees a half-built set, so that a failure leaves all names at 0 and not a framebuffer that
    // cannot be drawn to.
    if (!ok) FreeTargets();
}

// Setting the names to 0 makes a second call harmless and tells MakeDevice and ReadBack which
// objects exist.
void TdxGLCanvas::FreeTargets() {
    if (FResolveFramebuffer) glDeleteFramebuffers(1, &FResolveFramebuffer);
    if (FResolveBuffer) glDeleteRenderbuffers(1, &FResolveBuffer);
    if (FFramebuffer) glDeleteFramebuffers(1, &FFramebuffer);
    if (FColorBuffer) glDeleteRenderbuffers(1, &FColorBuffer);
    if (FDepthBuffer) glDeleteRenderbuffers(1, &FDepthBuffer);
    FResolveFramebuffer = FResolveBuffer = FFramebuffer = FColorBuffer = FDepthBuffer = 0;
    FSamples = 0;
}

// The vertex array remembers the attribute layout and the index buffer binding, so it must be
// bound before either is set. Stream then only has to bind this one object to get the layout back.
void TdxGLCanvas::MakeRings() {
    glGenVertexArrays(1, &FVertexArray);
    glBindVertexArray(FVertexArray);
    glGenBuffers(1, &FDynVertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, FDynVertexBuffer);
    // A null pointer reserves the store without filling it; Stream maps parts of it later.
    glBufferData(GL_ARRAY_BUFFER, dxRingVertexBytes, nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &FDynIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FDynIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, dxRingIndexBytes, nullptr, GL_STREAM_DRAW);
    // The vertex layout of the kit: position, normal, ARGB word, texture coordinates; 36 bytes.
    const GLsizei stride = sizeof(TdxColorTexVertexNormal);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    // On a little-endian machine the ARGB word lies in memory as blue, green, red, alpha. GL_BGRA
    // puts the channels back in order and GL_TRUE scales bytes to 0..1, so 0x80FF0000 reaches the
    // shader as red 1, green 0, blue 0, alpha 128/255.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
    glBindVertexArray(0);
    FVertexPos = FIndexPos = 0;
}

void TdxGLCanvas::FreeRings() {
    if (FDynVertexBuffer) glDeleteBuffers(1, &FDynVertexBuffer);
    if (FDynIndexBuffer) glDeleteBuffers(1, &FDynIndexBuffer);
    if (FVertexArray) glDeleteVertexArrays(1, &FVertexArray);
    FDynVertexBuffer = FDynIndexBuffer = FVertexArray = 0;
    FVertexPos = FIndexPos = 0;
}

// GL objects can be deleted only while their context is current, so that part is skipped when it
// cannot be made so. The fields after it are cleared in both cases.
void TdxGLCanvas::FreeBuffer() {
    if (HasDevice() && dxGLMakeCurrent()) {
        FreeRings();
        FreeTargets();
        glDeleteProgram(FProgram);
        if (FSampler) glDeleteSamplers(1, &FSampler);
    }
    FSampler = 0;
    FProgram = 0;
    FFramebuffer = 0;
    // Forgets the recorded projections, so ApplyRenderState uploads none until InitRenderState has
    // recorded them anew.
    FRecorded[0] = FRecorded[1] = false;
    TdxCanvas::FreeBuffer();
}

void TdxGLCanvas::ResizeBuffer(int AWidth, int AHeight) {
    // Taken before the base class handles the new size, as the question is whether the window was
    // using a memory image up to now.
    const bool hadImage = BufferBits() != nullptr;
    TdxCanvas::ResizeBuffer(AWidth, AHeight);
    // Pixel counts are compared, not sides: going from 200 x 100 to 100 x 200 leaves 20000 pixels
    // and the image store can stay.
    if (FWindow && hadImage && !FBuffered && FBuffer.size() != size_t(FWidth) * size_t(FHeight)) MakeBuffer();
    if (!Current()) return;
    // Framebuffers are made again at the new size (and sample count); the rings survive.
    FreeTargets();
    MakeTargets();
    // The recorded projections are snapshots, so both are taken again after the size has changed.
    InitRenderState(rsCameraMatrix);
    InitRenderState(rsScreenMatrix);
}

// The sample count is fixed when a renderbuffer gets its storage, so a new quality needs new
// targets. The base class call comes first because MakeTargets reads FQuality; resizing to the
// same size does the rest.
void TdxGLCanvas::SetQuality(TdxQuality Value) {
    TdxCanvas::SetQuality(Value);
    ResizeBuffer(FWidth, FHeight);
}

// --- frames -------------------------------------------------------------------------------------------

bool TdxGLCanvas::BeginScene() {
    // Returns false when there is no device or the context cannot be made current; nothing has
    // been bound then.
    if (!Current()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glViewport(0, 0, FWidth, FHeight);
    glUseProgram(FProgram);
    glBindVertexArray(FVertexArray);
    // The frame's defaults.
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // A buffered picture keeps its own alpha, so alpha is blended with a source factor of one.
    // Drawing alpha 0.5 over alpha 1 gives 0.5 + 1 * 0.5 = 1; with the plain factors it would fall
    // to 0.25 + 0.5 = 0.75 and the opaque picture would become see-through.
    if (FBuffered) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    // Clockwise on the screen is front; the turned-over rows make that counter-clockwise to OpenGL.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Flat shading takes the colour of a triangle's first vertex. OpenGL's own default is the last
    // one, which would give other colours wherever corners differ.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, FSampler);
    // Uniforms are written to the program in use, so these lines and SetLights must stay after
    // glUseProgram.
    glUniform1i(FU.Tex, 0);
    glUniform1i(FU.Flat, 1);
    UploadMatrix(FWorldLoc, CurrentMatrix());
    SetLights();
    SetRenderState(rsCameraMatrix);
    return true;
}

void TdxGLCanvas::EndScene() {
    if (!Current()) return;
    if (FBitmap) {
        uint32_t* bits = FBitmap->Bits();
        // ReadBack writes FWidth * FHeight pixels without knowing the size of its target. A bitmap
        // resized since the canvas was made is therefore left alone rather than overrun.
        if (bits && FBitmap->Width() == FWidth && FBitmap->Height() == FHeight) ReadBack(bits);
    } else if (uint32_t* bits = BufferBits()) {
        ReadBack(bits);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the frame into ABits, which must have room for FWidth * FHeight 32-bit words. Rows come
// top first, because the vertex shader already turned the picture over.
void TdxGLCanvas::ReadBack(uint32_t* ABits) {
    GLuint source = FFramebuffer;
    if (FResolveFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, FFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FResolveFramebuffer);
        // Averages the samples of each pixel into the resolve framebuffer. A multisample blit
        // needs source and target rectangles of equal size, hence the same numbers twice.
        glBlitFramebuffer(0, 0, FWidth, FHeight, 0, 0, FWidth, FHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = FResolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // Pack settings belong to the context and other code may have changed them. Four-byte pixels
    // with a row length of 0 mean rows follow each other without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // BGRA with the reversed packed type yields words of the form 0xAARRGGBB on any byte order.
    glReadPixels(0, 0, FWidth, FHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, ABits);
    // Puts the drawing framebuffer back for both reading and drawing, so a read-back in the middle
    // of a frame does not divert later draws.
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
}

void TdxGLCanvas::Clear(uint32_t AColor) {
    if (!Current()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    // Unpacks an ARGB word: 0xFF336699 gives red 51/255 = 0.2, green 0.4, blue 0.6 and alpha 1.
    glClearColor(float((AColor >> 16) & 0xFF) / 255, float((AColor >> 8) & 0xFF) / 255, float(AColor & 0xFF) / 255,
                 float(AColor >> 24) / 255);
    glClearDepth(1.0);
    glClearStencil(0);
    // glClear obeys the write masks. With depth writes switched off by rsZWriteOff, the old depth
    // values would survive into the new picture, so the masks are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Puts the mask back to what the current render state asks for.
    if (RenderStateSet(rsZWriteOff)) glDepthMask(GL_FALSE);
}

void TdxGLCanvas::CopyToBits(void* ABits) {
    // ABits is taken as rows of FWidth pixels. A bitmap canvas copies the bitmap's pixels, which
    // EndScene fills; other canvases read the framebuffer as it stands now.
    if (!ABits || !Current()) return;
    if (FBitmap) {
        // The bitmap may have shrunk since the canvas took its size: copy only the rows and columns both have.
        const uint32_t* from = FBitmap->Bits();
        if (!from) return;
        const int w = std::min(FWidth, FBitmap->Width()), h = std::min(FHeight, FBitmap->Height());
        auto* to = static_cast<uint32_t*>(ABits);
        // The two sides have different row lengths. With a canvas 100 wide and a bitmap 80 wide,
        // row 2 is read from word 160 and written to word 200, 80 pixels long; the rest of each
        // target row keeps what it held.
        for (int y = 0; y < h; ++y)
            std::memcpy(to + size_t(y) * size_t(FWidth), from + size_t(y) * size_t(FBitmap->Width()), size_t(w) * 4);
        return;
    }
    ReadBack(static_cast<uint32_t*>(ABits));
}

void TdxGLCanvas::CopyBufferToBits(uint32_t A, uint32_t B, void* ABits) {
    (void)A;
    (void)B;
    // The copy goes from ABits into the frame, and ABits must hold FWidth * FHeight pixels. A and
    // B have no effect.
    if (!ABits || !Current()) return;
    // The given picture becomes the colour of the frame; depth starts over.
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The pixels travel through a temporary texture attached to a temporary framebuffer, since a
    // blit can copy only between framebuffers. Blitting also leaves shaders, blending and the
    // material out of it.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FWidth, FHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, ABits);
    GLuint read = 0;
    glGenFramebuffers(1, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FFramebuffer);
    // Rows from the top, as the framebuffer holds them.
    glBlitFramebuffer(0, 0, FWidth, FHeight, 0, 0, FWidth, FHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Ends the use of the temporary framebuffer for reading before it is deleted, and makes the
    // frame the target of later draws again.
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glDeleteFramebuffers(1, &read);
    glDeleteTextures(1, &texture);
}

// Writes into the program in use, so callers select FProgram first. The kit keeps a translation in
// row 3; it lands in m[12] to m[14], which GLSL reads as the fourth column, where it expects one.
void TdxGLCanvas::UploadMatrix(int ALocation, const TdxMatrix& M) {
    float m[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r * 4 + c] = M(r, c);
    // Rows of the kit's matrix are columns to GLSL, so the shader multiplies in the kit's order.
    glUniformMatrix4fv(ALocation, 1, GL_FALSE, m);
}

void TdxGLCanvas::SetMatrix(const TdxMatrix& M) {
    TdxCanvas::SetMatrix(M);
    // Without a device only the base class is told. BeginScene uploads CurrentMatrix when a frame
    // starts.
    if (!Current()) return;
    glUseProgram(FProgram);
    UploadMatrix(FWorldLoc, M);
}

// --- render states ------------------------------------------------------------------------------------

void TdxGLCanvas::InitRenderState(TdxRenderState AState) {
    if (!HasDevice()) return;
    // Only the projections are recorded: every other state is applied as it is set.
    if (AState == rsScreenMatrix) {
        // Slot 0 holds the screen projection and slot 1 the camera projection; ApplyRenderState
        // picks its slot by the same numbers.
        FRecordedProjection[0] = GetScreenMatrix();
        FRecorded[0] = true;
    } else if (AState == rsCameraMatrix) {
        FRecordedProjection[1] = GetProjectionMatrix();
        FRecorded[1] = true;
    }
}

// Turns one render state into GL calls or uniforms at once. Uniforms belong to the program and
// keep their values between draws, so a state lasts until its opposite is applied.
void TdxGLCanvas::ApplyRenderState(TdxRenderState AState) {
    if (!Current()) return;
    glUseProgram(FProgram);
    switch (AState) {
    case rsScreenMatrix:
    case rsCameraMatrix: {
        const int i = AState == rsScreenMatrix ? 0 : 1;
        // The projection comes from the last recording, while the view matrix is read from the
        // camera now. A changed projection therefore shows only after InitRenderState has run for
        // it again.
        if (FRecorded[i]) UploadMatrix(FProjLoc, FRecordedProjection[i]);
        // Switching between screen and camera resets the world matrix as well, so SetMatrix has to
        // be called after the switch, not before.
        UploadMatrix(FWorldLoc, dxIdentityMatrix);
        UploadMatrix(FViewLoc, AState == rsScreenMatrix ? dxIdentityMatrix : CameraMatrix());
        break;
    }
    case rsZTestOn:
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a surface drawn again at the same place appears over the earlier
        // one.
        glDepthFunc(GL_LEQUAL);
        break;
    case rsZTestOff: glDisable(GL_DEPTH_TEST); break;
    case rsZWriteOn: glDepthMask(GL_TRUE); break;
    case rsZWriteOff: glDepthMask(GL_FALSE); break;
    // Faces wound clockwise on the screen are the front ones.
    case rsCullCCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    case rsCullCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case rsCullNone: glDisable(GL_CULL_FACE); break;
    case rsBlendAdditive:
        // Adds the source to what is there, scaled by its alpha: 0.4 at alpha 0.5 over 0.3 gives
        // 0.2 + 0.3 = 0.5. The alpha of a buffered picture still accumulates as in normal
        // blending.
        if (FBuffered) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case rsBlendNormal:
        if (FBuffered) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case rsLightOn: glUniform1i(FU.Lighting, 1); break;
    case rsLightOff: glUniform1i(FU.Lighting, 0); break;
    case rsTexNearest:
        // The filter is set on the shared sampler, not on a texture, so it also holds for textures
        // bound later. Bitmap textures have a single level, hence filters without mipmaps.
        glSamplerParameteri(FSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(FSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case rsTexLinear:
        glSamplerParameteri(FSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(FSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case rsTexDisable: glUniform1i(FU.TexMode, 0); break;
    case rsTexReplace: glUniform1i(FU.TexMode, 1); break;
    case rsTexModulate: glUniform1i(FU.TexMode, 2); break;
    case rsFlat: glUniform1i(FU.Flat, 1); break;
    case rsGouraud: glUniform1i(FU.Flat, 0); break;
    case rsFrame: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    case rsSolid: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    default: break;
    }
}

// --- textures, material and lights ---------------------------------------------------------------------

void TdxGLCanvas::FreeBitmapTexture(TdxBitmap* ABitmap, void* AHandle) {
    (void)ABitmap;
    // The handle is a texture name stored in a pointer-sized value; it is not an address and must
    // never be dereferenced.
    const GLuint texture = GLuint(reinterpret_cast<uintptr_t>(AHandle));
    if (texture && Current()) glDeleteTextures(1, &texture);
}

// Makes the texture of a bitmap on first use, and afterwards uploads pixels only when the bitmap
// is marked as changed. Callers fetch the handle after this call and must be ready for none.
void TdxGLCanvas::UpdateBitmapHandle(TdxBitmap* ABitmap) {
    TdxCanvas::UpdateBitmapHandle(ABitmap);
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and look like an
    // empty bitmap.
    if (!ABitmap || int64_t(ABitmap->Width()) * ABitmap->Height() == 0) return;
    if (!Current()) return;
    GLuint texture = GLuint(reinterpret_cast<uintptr_t>(GetBitmapHandle(ABitmap)));
    const int w = ABitmap->Width(), h = ABitmap->Height();
    if (!texture) {
        const int limit = std::min(dxGLMaxTextureSize(), 16384);
        // A bitmap over the limit gets no handle, and its mark is cleared. MaterialChanged then
        // finds handle 0 and draws without a texture.
        if (w > limit || h > limit) {
            ABitmap->SetNeedUpdate(false);
            return;
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Only level 0 is ever filled. Saying so keeps the texture complete even for a filter that
        // would look for smaller levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        AddBitmapHandle(ABitmap, reinterpret_cast<void*>(uintptr_t(texture)));
        // The store above was made without pixels, so the bitmap is marked as changed to send it
        // through the upload below.
        ABitmap->SetNeedUpdate(true);
    }
    if (ABitmap->NeedUpdate()) {
        // Rows from the top: texture coordinate v = 0 is the bitmap's first row.
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Replaces pixels inside the existing store and cannot enlarge it, so the handle must
        // belong to a texture of this width and height.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, ABitmap->Bits());
    }
    ABitmap->SetNeedUpdate(false);
}

// Sends the whole material to the shader: diffuse colour, texture with its coordinate transform,
// then shading, fill and lighting states. The draw methods read only the diffuse colour again, for
// the vertices.
void TdxGLCanvas::MaterialChanged(TObject* Sender) {
    TdxCanvas::MaterialChanged(Sender);
    TdxMaterial* m = Material();
    if (!m || !Current()) return;
    glUseProgram(FProgram);
    const uint32_t d = m->DiffuseColor();
    glUniform4f(FU.Diffuse, float((d >> 16) & 0xFF) / 255, float((d >> 8) & 0xFF) / 255, float(d & 0xFF) / 255,
                float(d >> 24) / 255);
    TdxBitmap* texture = m->GetTexture();
    // Must run before the handle is fetched, as it may create it.
    UpdateBitmapHandle(texture);
    const GLuint handle = texture ? GLuint(reinterpret_cast<uintptr_t>(GetBitmapHandle(texture))) : 0;
    if (handle) {
        // A rectangle that is not empty takes precedence over tiling; the two are never combined.
        const TdxBitmapRect* r = m->BitmapRect();
        if (r && !r->Empty()) {
            const float w = float(texture->Width()), h = float(texture->Height());
            glUniform1i(FU.TexTransform, 1);
            // Maps 0..1 onto the rectangle: in a bitmap 256 wide, left 64 and right 128 give scale
            // 0.25 and offset 0.25, so coordinates run from 0.25 to 0.5.
            glUniform4f(FU.TexScaleOffset, (r->right() - r->left()) / w, (r->bottom() - r->top()) / h, r->left() / w,
                        r->top() / h);
        } else if (m->BitmapTileX() != 1 || m->BitmapTileY() != 1) {
            glUniform1i(FU.TexTransform, 1);
            // A factor of 3 lets the coordinate run from 0 to 3, and the sampler's repeat mode
            // shows the bitmap three times.
            glUniform4f(FU.TexScaleOffset, m->BitmapTileX(), m->BitmapTileY(), 0, 0);
        } else {
            glUniform1i(FU.TexTransform, 0);
        }
        SetRenderState(m->BitmapMode() == dxTexReplace ? rsTexReplace : rsTexModulate);
        glActiveTexture(GL_TEXTURE0);
        // UpdateBitmapHandle binds the texture only when it uploads, so an unchanged one has to be
        // bound here.
        glBindTexture(GL_TEXTURE_2D, handle);
    } else {
        glUniform1i(FU.TexTransform, 0);
        SetRenderState(rsTexDisable);
    }
    SetRenderState(m->ShadeMode() == dxFlat ? rsFlat : rsGouraud);
    SetRenderState(m->FillMode() == dxWireframe ? rsFrame : rsSolid);
    SetRenderState(m->Lighting() ? rsLightOn : rsLightOff);
}

void TdxGLCanvas::SetLights() {
    // With lighting off the other light uniforms keep their old values, which the shader does not
    // read in that case.
    if (!Lighting()) {
        glUniform1i(FU.Lighting, 0);
        return;
    }
    glUniform1i(FU.Lighting, 1);
    const uint32_t a = AmbientColor();
    glUniform4f(FU.Ambient, float((a >> 16) & 0xFF) / 255, float((a >> 8) & 0xFF) / 255, float(a & 0xFF) / 255,
                float(a >> 24) / 255);
    // The shader takes eight lights, as fixed pipelines commonly did; later ones are left out.
    const int count = int(std::min<size_t>(Lights().size(), 8));
    // All eight slots are sent each time, unused ones as zeros; the shader stops at uLightCount
    // before reaching them.
    int types[8] = {};
    float pos[24] = {}, dir[24] = {};
    for (int i = 0; i < count; ++i) {
        TdxLight* light = Lights()[size_t(i)];
        // The number goes to the shader unchanged: 0 shines along its direction, 1 from its
        // position with strength falling by distance, and any other value as a cone. The order of
        // the light type's values must keep to this.
        types[i] = int(light->LightType());
        const TdxVector p = light->AbsolutePosition(), d = light->AbsoluteDirection();
        // Three floats per light, packed: light 2 occupies entries 6 to 8.
        pos[3 * i] = p.X, pos[3 * i + 1] = p.Y, pos[3 * i + 2] = p.Z;
        dir[3 * i] = d.X, dir[3 * i + 1] = d.Y, dir[3 * i + 2] = d.Z;
    }
    glUniform1i(FU.LightCount, count);
    glUniform1iv(FU.LightType, 8, types);
    glUniform3fv(FU.LightPos, 8, pos);
    glUniform3fv(FU.LightDir, 8, dir);
}

// --- geometry -----------------------------------------------------------------------------------------

template <class F>
void TdxGLCanvas::Stream(int n, int m, unsigned APrimitive, F AFill) {
    // Takes n vertices and m indices, and lets AFill write them straight into mapped buffer
    // memory. AFill must write all n and m entries, since the mapped memory holds nothing defined,
    // and its indices count from 0.
    if (!Current() || !FDynVertexBuffer || !FDynIndexBuffer || n <= 0 || m <= 0) return;
    const int vbytes = n * int(sizeof(TdxColorTexVertexNormal)), ibytes = m * 2;
    // Data larger than a whole ring is not split up; the draw is left out.
    if (vbytes > dxRingVertexBytes || ibytes > dxRingIndexBytes) return;
    glBindVertexArray(FVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, FDynVertexBuffer);
    // Appends never wait for the draws before them; a wrap gives the driver a fresh store.
    GLbitfield vaccess = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    // Each ring wraps by itself. The invalidate flag detaches the old store, so draws still
    // waiting on it keep their data while writing begins again at 0.
    if (FVertexPos + vbytes > dxRingVertexBytes) {
        FVertexPos = 0;
        vaccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    }
    auto* vertices = static_cast<TdxColorTexVertexNormal*>(glMapBufferRange(GL_ARRAY_BUFFER, FVertexPos, vbytes, vaccess));
    if (!vertices) return;
    GLbitfield iaccess = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    if (FIndexPos + ibytes > dxRingIndexBytes) {
        FIndexPos = 0;
        iaccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FDynIndexBuffer);
    auto* indices = static_cast<uint16_t*>(glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, FIndexPos, ibytes, iaccess));
    // Only the vertex buffer is mapped at this point. It must be unmapped before leaving, and the
    // positions have not moved, so the next draw can reuse the space.
    if (!indices) {
        glUnmapBuffer(GL_ARRAY_BUFFER);
        return;
    }
    AFill(vertices, indices);
    // Both buffers must be unmapped before the draw, as OpenGL refuses to draw from a mapped one.
    glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    // The base vertex is added to each index, so 16-bit indices from 0 work anywhere in the ring.
    // After a cube of 24 vertices FVertexPos is 24 * 36 = 864, giving base vertex 24. The division
    // is exact because the position moves only by whole vertices or back to 0.
    glDrawElementsBaseVertex(APrimitive, m, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(intptr_t(FIndexPos)),
                             FVertexPos / int(sizeof(TdxColorTexVertexNormal)));
    // The positions move past what was just drawn. The unsynchronized mapping depends on this: the
    // next append must not touch bytes the GPU may still be reading.
    FVertexPos += vbytes;
    FIndexPos += ibytes;
}

void TdxGLCanvas::DrawLine(const TdxVector& AStart, const TdxVector& AEnd, float AOpacity) {
    const uint32_t color = dxOpacity(Material()->DiffuseColor(), AOpacity);
    Stream(2, 2, GL_LINES, [&](TdxColorTexVertexNormal* v, uint16_t* i) {
        // Lines have no normal. The shader leaves a zero normal as it is, so under lighting a line
        // gets the ambient shares but no directional part.
        v[0] = Vertex(AStart, {}, color, 0, 0);
        v[1] = Vertex(AEnd, {}, color, 1, 1);
        i[0] = 0;
        i[1] = 1;
    });
}

void TdxGLCanvas::DrawRect(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) {
    // Rectangles are drawn as polygons (FillRect); this form draws nothing.
    (void)ACenter;
    (void)ASize;
    (void)AOpacity;
}

void TdxGLCanvas::DrawCube(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) {
    const float x0 = ACenter.X - ASize.X / 2, y0 = ACenter.Y - ASize.Y / 2, z0 = ACenter.Z - ASize.Z / 2;
    const float x1 = ACenter.X + ASize.X / 2, y1 = ACenter.Y + ASize.Y / 2, z1 = ACenter.Z + ASize.Z / 2;
    // Corners 0 to 3 go round the square at z0, and 4 to 7 repeat them at z1. Corner k and corner
    // k + 4 thus form an edge along z, as the last four pairs of the edge table use.
    const TdxVector c[8] = {{x0, y0, z0, 1}, {x1, y0, z0, 1}, {x1, y1, z0, 1}, {x0, y1, z0, 1},
                            {x0, y0, z1, 1}, {x1, y0, z1, 1}, {x1, y1, z1, 1}, {x0, y1, z1, 1}};
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) DrawLine(c[e[0]], c[e[1]], AOpacity);
}

void TdxGLCanvas::FillCube(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) {
    const uint32_t color = dxOpacity(Material()->DiffuseColor(), AOpacity);
    const float x0 = ACenter.X - ASize.X / 2, y0 = ACenter.Y - ASize.Y / 2, z0 = ACenter.Z - ASize.Z / 2;
    const float x1 = ACenter.X + ASize.X / 2, y1 = ACenter.Y + ASize.Y / 2, z1 = ACenter.Z + ASize.Z / 2;
    // Six faces with four corners each make 24 vertices instead of 8, because a corner shared by
    // three faces needs three normals and three texture positions.
    const TdxVector faces[6][4] = {
        {{x0, y0, z1, 1}, {x1, y0, z1, 1}, {x1, y0, z0, 1}, {x0, y0, z0, 1}},
        {{x1, y0, z1, 1}, {x1, y1, z1, 1}, {x1, y1, z0, 1}, {x1, y0, z0, 1}},
        {{x0, y1, z1, 1}, {x0, y0, z1, 1}, {x0, y0, z0, 1}, {x0, y1, z0, 1}},
        {{x1, y1, z1, 1}, {x0, y1, z1, 1}, {x0, y1, z0, 1}, {x1, y1, z0, 1}},
        {{x0, y1, z1, 1}, {x1, y1, z1, 1}, {x1, y0, z1, 1}, {x0, y0, z1, 1}},
        {{x0, y0, z0, 1}, {x1, y0, z0, 1}, {x1, y1, z0, 1}, {x0, y1, z0, 1}}};
    static const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Stream(24, 36, GL_TRIANGLES, [&](TdxColorTexVertexNormal* v, uint16_t* idx) {
        for (int f = 0; f < 6; ++f) {
            const TdxVector* p = faces[f];
            // The length of this normal is the area of the face, not 1; the vertex shader
            // normalizes it.
            const TdxVector n = dxVectorCrossProduct(dxVectorSubtract(p[1], p[0]), dxVectorSubtract(p[3], p[0]));
            for (int k = 0; k < 4; ++k) v[f * 4 + k] = Vertex(p[k], n, color, tex[k][0], tex[k][1]);
            // Each face owns four vertices in a row, split into triangles 0 1 3 and 3 1 2. For
            // face 2, b is 8, which gives 8 9 11 and 11 9 10.
            const uint16_t b = uint16_t(4 * f);
            const uint16_t list[6] = {b, uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 3), uint16_t(b + 1),
                                      uint16_t(b + 2)};
            std::copy(std::begin(list), std::end(list), idx + 6 * f);
        }
    });
}

void TdxGLCanvas::FillMesh(const TdxVector& ACenter, const TdxVector& ASize, TdxMeshData* AMeshData,
                           float AOpacity) {
    if (!AMeshData) return;
    const auto& vb = AMeshData->VertexBuffer;
    std::vector<uint16_t> kept;
    // `ib` may refer to `kept`, which is why that vector is declared outside and lives until the
    // draw is done.
    const auto& ib = CheckedTriangles(AMeshData->IndexBuffer, vb.size(), kept);
    // Counted in 64 bits, so the byte sizes in the test below cannot overflow and the later casts
    // to int fit.
    const int64_t n = int64_t(vb.size()), m = int64_t(ib.size());
    if (n == 0 || m == 0 || n * 36 > dxRingVertexBytes || m * 2 > dxRingIndexBytes) return;
    const uint32_t color = dxOpacity(Material()->DiffuseColor(), AOpacity);
    const bool screen = RenderStateSet(rsScreenMatrix);
    Stream(int(n), int(m), GL_TRIANGLES, [&](TdxColorTexVertexNormal* v, uint16_t* idx) {
        for (int64_t k = 0; k < n; ++k) {
            const TdxTexVertexNormal& s = vb[size_t(k)];
            // Scales the mesh by ASize about ACenter: with centre 10 and size 4, a mesh coordinate
            // of 0.5 lands at 12.
            float x = ACenter.X + s.X * ASize.X, y = ACenter.Y + s.Y * ASize.Y;
            const float z = ACenter.Z + s.Z * ASize.Z;
            if (screen) {
                // On the screen, vertices are moved to half-pixel positions so that edges fall
                // alike for every shape: 12.7 becomes 12 and then 11.5.
                x = std::trunc(x) - 0.5f;
                y = std::trunc(y) - 0.5f;
            }
            v[k] = dxColorTexVertexNormal(x, y, z, s.NX, s.NY, s.NZ, color, s.TU, s.TV);
        }
        std::copy(ib.begin(), ib.end(), idx);
    });
}

void TdxGLCanvas::FillTriangles(const std::vector<TdxColorTexVertexNormal>& Vertices,
                                const std::vector<uint16_t>& Indices, float AOpacity) {
    (void)AOpacity;
    std::vector<uint16_t> kept;
    // The vertices carry their own colours here; neither the material's colour nor AOpacity is
    // mixed in.
    const auto& indices = CheckedTriangles(Indices, Vertices.size(), kept);
    // Stream draws nothing beyond its ring's size, so the counts are only clamped to fit an int.
    Stream(int(std::min<size_t>(Vertices.size(), dxRingVertexBytes)), int(std::min<size_t>(indices.size(), dxRingIndexBytes)),
           GL_TRIANGLES, [&](TdxColorTexVertexNormal* v, uint16_t* idx) {
               std::copy(Vertices.begin(), Vertices.end(), v);
               std::copy(indices.begin(), indices.end(), idx);
           });
}

// Draws a flat outline extruded along z. The front and back are filled through the stencil buffer,
// so outlines may be concave or have holes; ALeft adds the walls between them. Points keep their
// index throughout, separators included, so vertex i belongs to point i in the fans as well as in
// the walls.
void TdxGLCanvas::FillPolygon(const TdxVector& ACenter, const TdxVector& ASize, const TvxRect& ARect,
                              const TvxPolygon& APoints, float AOpacity, bool AFront, bool ABack, bool ALeft) {
    const int count = int(APoints.size());
    if (count == 0 || !Current() || !FDynVertexBuffer || !FDynIndexBuffer) return;
    // The walls need two vertices of 36 bytes per point, the most any part of the shape asks for.
    if (int64_t(count) * 2 * 36 > dxRingVertexBytes) return;
    const uint32_t color = dxOpacity(Material()->DiffuseColor(), AOpacity);
    const bool screen = RenderStateSet(rsScreenMatrix);

    // Bounds and outline length.
    float minX = 65535, minY = 65535, maxX = -65535, maxY = -65535, length = 0;
    // run[i] is the outline's length up to point i, later used to spread the texture along the
    // walls. For (0,0), (3,4), (3,10) it holds 0, 5, 11 and the total is 11.
    std::vector<float> run(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        const TvxPoint& p = APoints[size_t(i)];
        if (!IsSeparator(p)) {
            minX = std::min(minX, p.X);
            minY = std::min(minY, p.Y);
            maxX = std::max(maxX, p.X);
            maxY = std::max(maxY, p.Y);
        }
        if (ALeft && i > 0 && !IsSeparator(p)) {
            // Steps back over a single separator to the last point of the outline before, so the
            // run keeps growing from one outline to the next.
            int prev = i - 1;
            if (IsSeparator(APoints[size_t(prev)]) && prev > 0) --prev;
            if (!IsSeparator(APoints[size_t(prev)]))
                length += std::hypot(p.X - APoints[size_t(prev)].X, p.Y - APoints[size_t(prev)].Y);
        }
        run[size_t(i)] = length;
    }
    // A rectangle that is not empty can only widen the bounds. A caller can thereby draw a part at
    // the scale of a larger whole instead of stretching it to fill the box.
    if (ARect.Right > ARect.Left && ARect.Bottom > ARect.Top) {
        minX = std::min(minX, ARect.Left);
        minY = std::min(minY, ARect.Top);
        maxX = std::max(maxX, ARect.Right);
        maxY = std::max(maxY, ARect.Bottom);
    }
    const float spanX = std::fabs(maxX - minX), spanY = std::fabs(maxY - minY);
    auto norm = [&](const TvxPoint& p) -> TvxPoint {
        // A separator still yields a vertex, which keeps the numbering intact.
        if (IsSeparator(p)) return {0, 0};
        // Maps the bounds to 0..1: with X from 10 to 30, 15 becomes 0.25. A span of 0, as for a
        // straight line, gives 0 instead of a division by zero.
        return {spanX > 0 ? (p.X - minX) / spanX : 0, spanY > 0 ? (p.Y - minY) / spanY : 0};
    };
    // Places a normalized point in the box, with w = 0 at the back and w = 1 at the front. In the
    // scene Y grows upwards while outlines grow downwards, so v is turned over; with sideY the
    // caller has already passed 1 - v. For centre 0, size 4 and v = 0.25 both ways give Y = 1.
    auto place = [&](float u, float v, float w, bool sideY) -> TdxVector {
        TdxVector r{0, 0, ACenter.Z - ASize.Z / 2 + ASize.Z * w, 1};
        if (screen) {
            r.X = ACenter.X - ASize.X / 2 + std::round(ASize.X * u) + 0.5f;
            r.Y = ACenter.Y - ASize.Y / 2 + std::round(ASize.Y * v) + 0.5f;
        } else {
            r.X = ACenter.X - ASize.X / 2 + ASize.X * u;
            r.Y = sideY ? ACenter.Y - ASize.Y / 2 + ASize.Y * v : ACenter.Y + ASize.Y / 2 - ASize.Y * v;
        }
        return r;
    };

    // Fan triangles of every outline, counted by the stencil.
    std::vector<uint16_t> fan;
    // Each outline forms a fan from its first point: points 0 to 3 give 0 1 0, 0 2 1 and 0 3 2,
    // the first without area. A separator moves the fan's start to the point after it.
    for (int i = 0, start = 0; i <= count - 2; ++i) {
        if (IsSeparator(APoints[size_t(i)])) {
            start = i + 1;
            continue;
        }
        fan.insert(fan.end(), {uint16_t(start), uint16_t(i + 1), uint16_t(i)});
    }
    if (int64_t(fan.size()) * 2 > dxRingIndexBytes) return;

    // Fills one face in two passes. The fan pass only flips stencil bits, so a pixel covered an
    // odd number of times ends up nonzero; the second pass paints a quad over the whole box
    // wherever that is so. In a hole covered twice the value goes 0, 255, 0 and stays unpainted.
    auto face = [&](float w, bool front) {
        if (!fan.empty()) {
            glEnable(GL_STENCIL_TEST);
            glClearStencil(0);
            // Starts from zero for each face, or the marks of the front would still be there for
            // the back.
            glClear(GL_STENCIL_BUFFER_BIT);
            glStencilFunc(GL_ALWAYS, 0, 0xFF);
            // Bits flip only where the depth test passes too, so the parts of a face hidden by
            // nearer surfaces are not marked.
            glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
            glStencilMask(0xFF);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // The fan also covers holes and area outside a concave outline; writing its depth
            // would block later drawing there.
            glDepthMask(GL_FALSE);
            // Fan triangles wind either way depending on the outline. If culling removed some of
            // them, the odd-even count would be wrong, so it is off for this pass and then put
            // back.
            const GLboolean cull = glIsEnabled(GL_CULL_FACE);
            glDisable(GL_CULL_FACE);
            Stream(count, int(fan.size()), GL_TRIANGLES, [&](TdxColorTexVertexNormal* v, uint16_t* idx) {
                for (int i = 0; i < count; ++i) {
                    const TvxPoint q = norm(APoints[size_t(i)]);
                    v[i] = Vertex(place(q.X, q.Y, w, false), {}, color, 0, 0);
                }
                std::copy(fan.begin(), fan.end(), idx);
            });
            if (cull) glEnable(GL_CULL_FACE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        // From here on the marks are only read: the quad shows where the value is not 0 and leaves
        // the stencil unchanged.
        glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDepthMask(GL_TRUE);
        TdxColorTexVertexNormal quad[4];
        if (screen) {
            const float xs[4] = {minX, maxX, maxX, minX}, ys[4] = {minY, minY, maxY, maxY};
            const float tu[4] = {0, 1, 1, 0}, tv[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k)
                quad[k] = dxColorTexVertexNormal(ACenter.X - ASize.X / 2 + std::round(ASize.X * xs[k]) + 0.5f,
                                                 ACenter.Y - ASize.Y / 2 + std::round(ASize.Y * ys[k]) + 0.5f,
                                                 ASize.Z, 0, 0, front ? 1.0f : -1.0f, color, tu[k], tv[k]);
        } else {
            const float x0 = ACenter.X - ASize.X / 2, x1 = ACenter.X + ASize.X / 2;
            const float y0 = ACenter.Y - ASize.Y / 2, y1 = ACenter.Y + ASize.Y / 2;
            // This must be the same plane in which `place` put the fan, w = 1 for the front and 0
            // for the back. On different planes the marks and the quad would shift against each
            // other in perspective.
            const float z = front ? ACenter.Z + ASize.Z / 2 : ACenter.Z - ASize.Z / 2, nz = front ? 1.0f : -1.0f;
            quad[0] = dxColorTexVertexNormal(x0, y0, z, 0, 0, nz, color, 0, 1);
            quad[1] = dxColorTexVertexNormal(x1, y0, z, 0, 0, nz, color, 1, 1);
            quad[2] = dxColorTexVertexNormal(x1, y1, z, 0, 0, nz, color, 1, 0);
            quad[3] = dxColorTexVertexNormal(x0, y1, z, 0, 0, nz, color, 0, 0);
        }
        // The two lists wind the same corners in opposite directions, so with culling on the front
        // and the back are seen from opposite sides.
        static const uint16_t frontIdx[6] = {0, 3, 1, 1, 3, 2}, backIdx[6] = {0, 1, 3, 1, 2, 3};
        Stream(4, 6, GL_TRIANGLES, [&](TdxColorTexVertexNormal* v, uint16_t* idx) {
            std::copy(std::begin(quad), std::end(quad), v);
            std::copy_n(front ? frontIdx : backIdx, 6, idx);
        });
        glDisable(GL_STENCIL_TEST);
        // Depth writes were switched on for the quad; this returns to the current render state.
        if (RenderStateSet(rsZWriteOff)) glDepthMask(GL_FALSE);
    };
    if (AFront) face(1, true);
    if (ABack) face(0, false);

    // The length is a divisor below, so an outline without any extent gets no walls.
    if (ALeft && length > 0) {
        // The first `count` vertices are the front edge and the next `count` the back edge, so i
        // and count + i are the two ends of the same point.
        std::vector<TdxColorTexVertexNormal> v(size_t(2 * count));
        std::vector<uint16_t> idx;
        for (int i = 0; i < count; ++i) {
            const TvxPoint q = norm(APoints[size_t(i)]);
            const float t = run[size_t(i)] / length;
            v[size_t(i)] = Vertex(place(q.X, 1 - q.Y, 1, true), {}, color, t, 0);
            v[size_t(count + i)] = Vertex(place(q.X, 1 - q.Y, 0, true), {}, color, t, 1);
        }
        for (int i = 0; i + 1 < count; ++i) {
            if (IsSeparator(APoints[size_t(i)]) || IsSeparator(APoints[size_t(i + 1)])) continue;
            // Two triangles per wall: with 5 points, i = 1 gives a = 1, b = 6, c = 7, d = 2, hence
            // 1 6 7 and 7 2 1. Pairs that touch a separator are skipped, so no wall spans two
            // outlines.
            const uint16_t a = uint16_t(i), b = uint16_t(count + i), c = uint16_t(count + i + 1), d = uint16_t(i + 1);
            idx.insert(idx.end(), {a, b, c, c, d, a});
        }
        // Normals: the sums of the unit normals of the faces each vertex belongs to.
        std::vector<TdxVector> sum(v.size(), TdxVector{0, 0, 0, 0});
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            const auto& p0 = v[idx[k]];
            const auto& p1 = v[idx[k + 1]];
            const auto& p2 = v[idx[k + 2]];
            TdxVector n = dxVectorCrossProduct({p1.X - p0.X, p1.Y - p0.Y, p1.Z - p0.Z, 0},
                                               {p2.X - p0.X, p2.Y - p0.Y, p2.Z - p0.Z, 0});
            // Made unit length before adding, so a long wall weighs no more than a short one.
            // Neighbouring walls share their vertices and so shade smoothly into each other; the
            // first and last points are separate vertices and keep a seam.
            n = dxVectorNormalize(n);
            for (int j = 0; j < 3; ++j) sum[idx[k + j]] = dxVectorAdd(sum[idx[k + j]], n);
        }
        for (size_t k = 0; k < v.size(); ++k) {
            const TdxVector n = dxVectorNormalize(sum[k]);
            v[k].NX = n.X;
            v[k].NY = n.Y;
            v[k].NZ = n.Z;
        }
        if (int64_t(idx.size()) * 2 <= dxRingIndexBytes)
            Stream(int(v.size()), int(idx.size()), GL_TRIANGLES, [&](TdxColorTexVertexNormal* out, uint16_t* o) {
                std::copy(v.begin(), v.end(), out);
                std::copy(idx.begin(), idx.end(), o);
            });
    }
}

// --- text ---------------------------------------------------------------------------------------------

int TdxGLCanvas::GetFontIndex(const std::string& AText, TdxFont* AFont) {
    // Returns the place of the font in FFonts, or -1 without a font, a device or an atlas. Family,
    // size and style together identify an entry, and a known font gains cells for the new
    // characters of AText, which means building its atlas again.
    if (!AFont || !Current()) return -1;
    int index = -1;
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Family == AFont->Family() && FFonts[i].Size == AFont->Size() && FFonts[i].Style == AFont->Style()) {
            index = int(i);
            break;
        }
    TdxInternalFont fresh;
    TdxInternalFont* entry = nullptr;
    if (index >= 0) {
        entry = &FFonts[size_t(index)];
        bool marked = false;
        for (char32_t c : Utf8CodePoints(AText)) {
            // Control characters get no cell; FillText and MeasureText pass over them in the same
            // way.
            if (c < 32) continue;
            TCharCoord& cell = entry->Chars[c];
            if (!cell.InAtlas) {
                cell.InAtlas = 1;
                marked = true;
            }
        }
        // The usual case: all characters are there already and the atlas stays as it is.
        if (!marked) return index;
    } else {
        fresh.Family = AFont->Family();
        fresh.Size = AFont->Size();
        fresh.Style = AFont->Style();
        // A new font begins with codes 32 to 127, so plain ASCII text never forces a rebuild.
        for (char32_t c = 32; c < 128; ++c) fresh.Chars[c].InAtlas = 1;
        entry = &fresh;
    }
    if (!dxBuildGlyphAtlas(*entry)) return -1;
    if (index >= 0) return index;
    // Added only after the atlas was built, so a failure leaves no entry behind. Growing the
    // vector can move the entries, which is why callers receive an index and not a reference.
    FFonts.push_back(std::move(fresh));
    return int(FFonts.size()) - 1;
}

void TdxGLCanvas::FillText(const std::string& AText, float AX, float AY, float AOpacity) {
    if (AText.empty()) return;
    const bool screen = RenderStateSet(rsScreenMatrix);
    if (screen) {
        // Rounds the position the text will have after the matrix's translation, not the one
        // passed in. With a translation of 10.3 and AX = 5.4 the sum 15.7 becomes 16, so AX turns
        // into 5.7 and glyph pixels meet screen pixels.
        const float m41 = CurrentMatrix()(3, 0), m42 = CurrentMatrix()(3, 1);
        AX = std::round(AX + m41) - m41;
        AY = std::round(AY + m42) - m42;
    }
    const int index = GetFontIndex(AText, Font());
    if (index < 0) return;
    TdxInternalFont& atlas = FFonts[size_t(index)];
    if (!atlas.Texture) return;
    // Two lists in step: entry i of one belongs to entry i of the other. The pointers stay valid
    // because the atlas's table does not change while they are in use.
    std::vector<const TCharCoord*> cells;
    std::vector<char32_t> codes;
    for (char32_t c : Utf8CodePoints(AText))
        if (auto it = atlas.Chars.find(c); c >= 32 && it != atlas.Chars.end()) {
            cells.push_back(&it->second);
            codes.push_back(c);
        }
    // Counts the characters that get a quad, only to reserve the right room. Spaces move the pen
    // but draw nothing.
    int count = 0;
    for (char32_t c : codes)
        if (c > 32) ++count;
    const float aw = float(atlas.Texture->Width()), ah = float(atlas.Texture->Height());
    const uint32_t color = dxOpacity(Material()->DiffuseColor(), AOpacity);
    std::vector<TdxColorTexVertexNormal> v;
    std::vector<uint16_t> idx;
    v.reserve(size_t(count) * 4);
    idx.reserve(size_t(count) * 6);
    float x = AX;
    for (size_t i = 0; i < cells.size(); ++i) {
        const TCharCoord& cc = *cells[i];
        // The size in pixels follows from the atlas coordinates: an atlas 256 wide with U from
        // 0.25 to 0.3125 gives a glyph 16 pixels wide.
        const float w = aw * (cc.U2 - cc.U1), h = ah * (cc.V2 - cc.V1);
        if (codes[i] > 32) {
            // The leading offset moves the pen before the quad is placed, the trailing one after
            // it. With 1, a width of 16 and 2, the pen moves on by 19.
            x += float(cc.LeadOffset);
            const uint16_t k = uint16_t(v.size());
            if (screen) {
                v.push_back(dxColorTexVertexNormal(x + 0.5f, AY + 0.5f, 0, 0, 0, 0, color, cc.U1, cc.V1));
                v.push_back(dxColorTexVertexNormal(x + w + 0.5f, AY + 0.5f, 0, 0, 0, 0, color, cc.U2, cc.V1));
                v.push_back(dxColorTexVertexNormal(x + w + 0.5f, AY + h + 0.5f, 0, 0, 0, 0, color, cc.U2, cc.V2));
                v.push_back(dxColorTexVertexNormal(x + 0.5f, AY + h + 0.5f, 0, 0, 0, 0, color, cc.U1, cc.V2));
            } else {
                // In the scene, text stands upright in the XZ plane with 0.02 units per pixel, so
                // 50 pixels make one unit. Z grows upwards, so the glyph's top row, V1, goes to
                // the larger z.
                v.push_back(dxColorTexVertexNormal(0.02f * x, 0, 0.02f * (AY + h), 0, 0, 0, color, cc.U1, cc.V1));
                v.push_back(dxColorTexVertexNormal(0.02f * (x + w), 0, 0.02f * (AY + h), 0, 0, 0, color, cc.U2, cc.V1));
                v.push_back(dxColorTexVertexNormal(0.02f * (x + w), 0, 0.02f * AY, 0, 0, 0, color, cc.U2, cc.V2));
                v.push_back(dxColorTexVertexNormal(0.02f * x, 0, 0.02f * AY, 0, 0, 0, color, cc.U1, cc.V2));
            }
            idx.insert(idx.end(), {k, uint16_t(k + 1), uint16_t(k + 3), uint16_t(k + 3), uint16_t(k + 1), uint16_t(k + 2)});
            x += float(cc.TrailOffset);
        } else {
            // A space has no ink: its bearings hold its advance, as MeasureText counts them.
            x += float(cc.LeadOffset + cc.TrailOffset);
        }
        x += w;
    }
    if (v.empty()) return;
    // Uploads the atlas if it is new or was rebuilt; the handle may be fetched only after this.
    UpdateBitmapHandle(atlas.Texture.get());
    const GLuint texture = GLuint(reinterpret_cast<uintptr_t>(GetBitmapHandle(atlas.Texture.get())));
    if (!texture) return;
    // Modulating colours the glyphs with the material's colour held in the vertices.
    SetRenderState(rsTexModulate);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Switches off the material's rectangle or tiling, which would otherwise shift the atlas
    // coordinates to other glyphs.
    glUniform1i(FU.TexTransform, 0);
    Stream(int(v.size()), int(idx.size()), GL_TRIANGLES, [&](TdxColorTexVertexNormal* out, uint16_t* o) {
        std::copy(v.begin(), v.end(), out);
        std::copy(idx.begin(), idx.end(), o);
    });
}

// Adds up the same advances as FillText, so measured and drawn widths agree. It goes through
// GetFontIndex and can therefore build an atlas; without a device the result is 0.
TdxPoint TdxGLCanvas::MeasureText(const std::string& AText) {
    if (AText.empty()) return {0, 0, 0};
    const int index = GetFontIndex(AText, Font());
    if (index < 0) return {0, 0, 0};
    const TdxInternalFont& atlas = FFonts[size_t(index)];
    if (!atlas.Texture || atlas.Chars.empty()) return {0, 0, 0};
    const float aw = float(atlas.Texture->Width()), ah = float(atlas.Texture->Height());
    // The first cell's height serves for the whole text, which is treated as a single line.
    const TCharCoord& first = atlas.Chars.begin()->second;
    const float height = ah * (first.V2 - first.V1);
    float x = 0, width = 0;
    for (char32_t c : Utf8CodePoints(AText)) {
        auto it = atlas.Chars.find(c);
        if (c < 32 || it == atlas.Chars.end()) continue;
        const TCharCoord& cc = it->second;
        x += aw * (cc.U2 - cc.U1) + float(cc.LeadOffset + cc.TrailOffset);
        // Keeps the largest pen position, since negative offsets can move the pen back.
        width = std::max(width, x);
    }
    return {width, height, 0};
}

// Points to constant text that lives as long as the program; callers must not free it.
const char* dxGLVertexShaderSource() {
    return kVertexShader;
}

const char* dxGLFragmentShaderSource() {
    return kFragmentShader;
}

// Only sets the default classes; no canvas or GL object is made here.
void dxStartGLCanvas() {
    dxDefaultFilterClass = TdxFilterGdiPlus::StaticClass();
    dxDefaultCanvasClass = TdxGLCanvas::StaticClass();
}

} // namespace zf
