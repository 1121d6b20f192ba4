#pragma once
// A canvas back end of the tests' own: it draws nothing and logs every call of the drawing interface with the
// world matrix and the render states in force, so tests see what objects asked the canvas to do.

#include <string>
#include <vector>

#include "scene3d/core/canvas.h"

namespace zf {

class TdxRecordingCanvas : public TdxCanvas {
    ZF_CLASS(TdxRecordingCanvas, TdxCanvas)
public:
    struct TCall {
        std::string What;
        TdxMatrix Matrix;
        uint32_t Diffuse;
        // The centre and size (or start and end) of boxes and lines.
        TdxVector A, B;
    };

    std::vector<TCall> Calls;
    std::vector<TdxRenderState> Applied;
    std::vector<TdxBitmap*> FreedTextures;

    // The calls' names in order.
    std::vector<std::string> Names() const;

    // A frame may always be drawn.
    bool BeginScene() override { return true; }
    void EndScene() override { Log("EndScene"); }
    void InitRenderState(TdxRenderState) override {}
    void ApplyRenderState(TdxRenderState AState) override { Applied.push_back(AState); }
    void FreeBitmapTexture(TdxBitmap* ABitmap, void*) override { FreedTextures.push_back(ABitmap); }
    void Clear(uint32_t) override { Log("Clear"); }
    void CopyBufferToBits(uint32_t, uint32_t, void*) override {}
    void CopyToBits(void* ABits) override;
    void DrawLine(const TdxVector& A, const TdxVector& B, float) override { Log("DrawLine", A, B); }
    void DrawRect(const TdxVector& A, const TdxVector& B, float) override { Log("DrawRect", A, B); }
    void DrawCube(const TdxVector& A, const TdxVector& B, float) override { Log("DrawCube", A, B); }
    void FillCube(const TdxVector& A, const TdxVector& B, float) override { Log("FillCube", A, B); }
    void FillMesh(const TdxVector& A, const TdxVector& B, TdxMeshData*, float) override { Log("FillMesh", A, B); }
    void FillTriangles(const std::vector<TdxColorTexVertexNormal>&, const std::vector<uint16_t>&, float) override {
        Log("FillTriangles");
    }
    void FillPolygon(const TdxVector& ACenter, const TdxVector& ASize, const TvxRect&, const TvxPolygon& APoints,
                     float, bool, bool, bool) override;
    void FillText(const std::string& AText, float, float, float) override { Log("FillText " + AText); }
    TdxPoint MeasureText(const std::string& AText) override { return {float(AText.size()), 1, 0}; }

    TdxVector LastCenter{}, LastSize{};
    TvxPolygon LastPolygon;

private:
    void Log(const std::string& AWhat, const TdxVector& A = {}, const TdxVector& B = {}) {
        Calls.push_back({AWhat, CurrentMatrix(), Material()->DiffuseColor(), A, B});
    }
};

} // namespace zf
