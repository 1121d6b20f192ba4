#pragma once
// TdxGLCanvas: the 3D canvas back end on OpenGL 3.3 core. Every canvas draws into a framebuffer object of its
// own on the process's one context (gl_device.h): a bitmap canvas reads each frame back into its bitmap, a
// window canvas into its off-screen image, which the scene shows (there is no window surface to present to).
// Render states are applied straight to the context and to one shader set that stands in for the fixed
// pipeline; geometry streams through one vertex ring and one index ring of the sizes below.

#include <cstdint>
#include <vector>

#include "scene3d/core/canvas.h"
#include "scene3d/gl/glyph_atlas.h"

namespace zf {

inline constexpr int dxRingVertexBytes = 2359260;  // 65535 vertices of 36 bytes
inline constexpr int dxRingIndexBytes = 262140;    // 131070 16-bit indices

class TdxGLCanvas : public TdxCanvas {
    ZF_CLASS(TdxGLCanvas, TdxCanvas)
public:
    TdxGLCanvas();
    ~TdxGLCanvas() override;

    void CreateFromWindow(void* AParent, int AWidth, int AHeight, bool ABuffered, TdxQuality AQuality) override;
    void CreateFromBitmap(TdxBitmap* ABitmap) override;

    // A device: the context, the framebuffer and the shader set all exist.
    bool HasDevice() const { return FFramebuffer != 0 && FProgram != 0; }
    bool MultiSample2() const { return FMultiSample2; }
    bool MultiSample4() const { return FMultiSample4; }
    // Samples of the current colour buffer (0: none).
    int Samples() const { return FSamples; }
    int VertexPos() const { return FVertexPos; }
    int IndexPos() const { return FIndexPos; }

    // Sets the shader's material, the texture with its transform, and the states the material asks for.
    void MaterialChanged(TObject* Sender) override;
    // Makes the bitmap's texture when missing and uploads changed pixels. Bitmaps larger than the context
    // takes, or above 16 384 a side, get no texture.
    void UpdateBitmapHandle(TdxBitmap* ABitmap) override;
    void SetQuality(TdxQuality Value) override;
    bool BeginScene() override;
    void EndScene() override;
    void FreeBuffer() override;
    void ResizeBuffer(int AWidth, int AHeight) override;
    void SetMatrix(const TdxMatrix& M) override;
    void InitRenderState(TdxRenderState AState) override;
    void ApplyRenderState(TdxRenderState AState) override;
    void FreeBitmapTexture(TdxBitmap* ABitmap, void* AHandle) override;
    void Clear(uint32_t AColor) override;
    void CopyBufferToBits(uint32_t A, uint32_t B, void* ABits) override;
    void CopyToBits(void* ABits) override;

    void DrawLine(const TdxVector& AStart, const TdxVector& AEnd, float AOpacity) override;
    void DrawRect(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) override;
    void DrawCube(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) override;
    void FillCube(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) override;
    void FillMesh(const TdxVector& ACenter, const TdxVector& ASize, TdxMeshData* AMeshData,
                  float AOpacity) override;
    void FillTriangles(const std::vector<TdxColorTexVertexNormal>& Vertices, const std::vector<uint16_t>& Indices,
                       float AOpacity) override;
    void FillPolygon(const TdxVector& ACenter, const TdxVector& ASize, const TvxRect& ARect,
                     const TvxPolygon& APoints, float AOpacity, bool AFront, bool ABack, bool ALeft) override;
    // One line in the canvas's Font from its atlas: in screen projection from (AX, AY) down and right in
    // pixels, in camera projection on the XZ plane at 0.02 units a pixel. Codes below 32 are skipped.
    void FillText(const std::string& AText, float AX, float AY, float AOpacity) override;
    // (width, height, 0) of one line; (0, 0, 0) for an empty text or a font without an atlas.
    TdxPoint MeasureText(const std::string& AText) override;
    // The atlas for AFont holding AText's characters (made or rebuilt as needed); -1 without one.
    int GetFontIndex(const std::string& AText, TdxFont* AFont);
    const std::vector<TdxInternalFont>& Fonts() const { return FFonts; }

private:
    bool Current() const;
    // The device: framebuffer (multisampled for a window canvas of high quality), shaders and rings.
    void MakeDevice();
    void MakeTargets();
    void FreeTargets();
    void MakeRings();
    void FreeRings();
    // Reads the finished picture, rows from the top, into ABits (Width x Height words).
    void ReadBack(uint32_t* ABits);
    // One draw through the rings: AFill writes n vertices and m indices (counting from 0).
    template <class F>
    void Stream(int n, int m, unsigned APrimitive, F AFill);
    void UploadMatrix(int ALocation, const TdxMatrix& M);
    void SetLights();

    bool FWindow = false;
    bool FMultiSample2 = false, FMultiSample4 = false;
    int FSamples = 0;
    unsigned FFramebuffer = 0, FColorBuffer = 0, FDepthBuffer = 0;
    unsigned FResolveFramebuffer = 0, FResolveBuffer = 0;
    unsigned FProgram = 0, FVertexArray = 0;
    unsigned FDynVertexBuffer = 0, FDynIndexBuffer = 0;
    int FVertexPos = 0, FIndexPos = 0;
    // Projections recorded for rsScreenMatrix and rsCameraMatrix at the size of their recording.
    TdxMatrix FRecordedProjection[2]{};
    bool FRecorded[2] = {};
    int FWorldLoc = -1, FViewLoc = -1, FProjLoc = -1;
    struct TUniforms {
        int Lighting = -1, Ambient = -1, Diffuse = -1, LightCount = -1, LightType = -1, LightPos = -1,
            LightDir = -1, TexTransform = -1, TexScaleOffset = -1, Flat = -1, TexMode = -1, Tex = -1;
    } FU;
    unsigned FSampler = 0;
    std::vector<TdxInternalFont> FFonts;
};

// The canvas's shader sources (the benchmark's plain program draws with the same ones).
const char* dxGLVertexShaderSource();
const char* dxGLFragmentShaderSource();

// The kit's start with this back end: scenes and bitmaps then make OpenGL canvases, and bitmaps read and
// write pictures through TdxFilterGdiPlus (the 2D kit's codec must be chosen too, VxKitInitGdiPlus).
void dxStartGLCanvas();

} // namespace zf
