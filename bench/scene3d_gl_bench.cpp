// Frames of a 1920 x 1080 off-screen 3D scene through the OpenGL canvas (500 lit, textured cubes and one
// text, read back into the bitmap) beside a plain OpenGL program of its own: the same shaders, the cube in
// a static buffer, one draw call a cube, the same read-back. Mesa's software renderer without a GPU.
#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "peer_ratio.h"
#include "scene3d/core/camera.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"

namespace zf {
namespace {

// Draws the same frame in two ways and reports frames per second for each. CubeMatrix and
// FillTexture feed both benchmarks, so the cubes stand in the same places with the same texture.
// Each benchmark first needs a current OpenGL context and is skipped with an error without one.
// The canvas side describes its whole scene anew in each frame, while the plain side sets up its
// buffers, texture and fixed uniforms once and changes only the world matrix from cube to cube.
constexpr int kW = 1920, kH = 1080, kCubes = 500;

// The translation sits in row 3, as the kit multiplies row vectors. Cube 260 lands at x = 10 - 12
// = -2, y = 10 - 10 = 0, z = -20 - 3 = -23. Cubes 0 to 249 fill y -10 to -1 at z -20, the other
// 250 fill y 0 to 9 at z -23.
TdxMatrix CubeMatrix(int i) {
    TdxMatrix m = dxIdentityMatrix;
    m.M[3] = {float(i % 25) - 12, float(i / 25 % 20) - 10, -20 - float(i / 250) * 3, 1};
    return m;
}

void FillTexture(TdxBitmap& ABitmap) {
    // Gives 8 x 8 pixel squares, but only for a bitmap 64 wide, where i / 512 counts bands of
    // eight rows. Pixel 8 gives 1 + 0, odd, so white; pixel 520, eight rows further down, gives 65
    // + 1, even, so blue.
    for (int i = 0; i < ABitmap.Width() * ABitmap.Height(); ++i) ABitmap.Bits()[i] = (i / 8 + i / 512) % 2 ? 0xFFFFFFFF : 0xFF4080C0;
}

void BM_Canvas(benchmark::State& state) {
    if (!dxGLMakeCurrent()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    TdxBitmap target(kW, kH), texture(64, 64);
    FillTexture(texture);
    // The canvas draws for the bitmap declared above it, so it is destroyed before its target.
    Owned<TdxGLCanvas> canvas(As<TdxGLCanvas>(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &target)));
    TdxLight light;
    light.RotateAngle()->SetX(-120);
    TdxMaterial m;
    m.SetDiffuseColor(0xFFC0C0C0);
    for (auto _ : state) {
        canvas->ResetScene();
        canvas->SetAmbientColor(0xFF202020);
        canvas->AddLight(&light);
        canvas->BeginScene();
        for (TdxRenderState s : {rsGouraud, rsCameraMatrix, rsZWriteOn, rsZTestOn, rsLightOn, rsTexLinear, rsCullCCW})
            canvas->SetRenderState(s);
        canvas->Clear(0xFF303030);
        canvas->SetMaterial(&m);
        canvas->Material()->SetTexture(&texture);
        for (int i = 0; i < kCubes; ++i) {
            canvas->SetMatrix(CubeMatrix(i));
            canvas->FillCube({0, 0, 0, 1}, {0.8f, 0.8f, 0.8f, 1}, 1);
        }
        canvas->Material()->SetTexture(nullptr);
        // The text is placed in screen coordinates: the camera matrix gives way to the screen
        // matrix, and the identity replaces the last cube's matrix, which would otherwise shift
        // the text.
        canvas->SetRenderState(rsScreenMatrix);
        canvas->SetMatrix(dxIdentityMatrix);
        canvas->FillText("Frames of the 3D kit", 20, 20, 1);
        canvas->EndScene();
        benchmark::DoNotOptimize(target.Bits()[0]);
    }
    // kIsRate divides the number of frames by the measured time when the result is reported.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlainGL(benchmark::State& state) {
    if (!dxGLMakeCurrent()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto compile = [](GLenum type, const char* source) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, dxGLVertexShaderSource()));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, dxGLFragmentShaderSource()));
    glLinkProgram(program);
    GLuint fbo, rb[2];
    // The framebuffer stays bound for the whole benchmark, so drawing, clearing and the read-back
    // all go to these two renderbuffers and no window is needed.
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kW, kH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    // The cube of the canvas: 24 vertices, 36 indices, 0.8 a side.
    const float h = 0.4f;
    // Row f goes with normals[f]. Corners are repeated for each face because a shared corner would
    // need three different normals, hence 24 vertices and not 8.
    const float faces[6][4][3] = {{{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}},
                                  {{h, -h, h}, {h, h, h}, {h, h, -h}, {h, -h, -h}},
                                  {{-h, h, h}, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}},
                                  {{h, h, h}, {-h, h, h}, {-h, h, -h}, {h, h, -h}},
                                  {{-h, h, h}, {h, h, h}, {h, -h, h}, {-h, -h, h}},
                                  {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}};
    const float normals[6][3] = {{0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<TdxColorTexVertexNormal> v;
    std::vector<uint16_t> idx;
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k)
            v.push_back(dxColorTexVertexNormal(faces[f][k][0], faces[f][k][1], faces[f][k][2], normals[f][0], normals[f][1],
                                               normals[f][2], 0xFFC0C0C0, tex[k][0], tex[k][1]));
        const uint16_t b = uint16_t(4 * f);
        // Two triangles for each face, sharing the edge between corners 1 and 3. Face 2 starts at
        // vertex 8 and gives 8, 9, 11 and 11, 9, 10.
        idx.insert(idx.end(), {b, uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 3), uint16_t(b + 1), uint16_t(b + 2)});
    }
    GLuint vao, vbo, ibo, texture;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(v[0])), v.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    // Position 12 bytes, normal 12, colour 4 and texture coordinates 8 make 36, with offsets 0,
    // 12, 24 and 28 below. These must follow the layout of TdxColorTexVertexNormal, whose array is
    // uploaded as it is.
    const GLsizei stride = 36;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    // GL_BGRA as the component count reads a colour stored as 0xAARRGGBB on a little-endian
    // machine; OpenGL accepts it only with normalising on.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
    TdxBitmap bitmap(64, 64);
    FillTexture(bitmap);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without these
    // two settings the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bitmap.Bits());
    glUseProgram(program);
    // Copies row by row without transposing. OpenGL reads the 16 values as columns, so the kit's
    // translation row arrives as the translation column that column vectors need. The program must
    // already be in use, since glUniform calls act on the current one.
    auto matrix = [&](const char* name, const TdxMatrix& m) {
        float f[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) f[r * 4 + c] = m(r, c);
        glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, f);
    };
    matrix("uView", dxIdentityMatrix);
    matrix("uProj", dxMatrixPerspectiveFovRH(3.1415927f / 4, float(kW) / float(kH), 1, 1000));
    glUniform1i(glGetUniformLocation(program, "uLighting"), 1);
    // The canvas's colours as fractions: 0x20 / 255 is about 0.125 and 0xC0 / 255 about 0.75. The
    // clear colour in the loop follows 0x30 in the same way, about 0.19.
    glUniform4f(glGetUniformLocation(program, "uAmbient"), 0.125f, 0.125f, 0.125f, 1);
    glUniform4f(glGetUniformLocation(program, "uDiffuse"), 0.75f, 0.75f, 0.75f, 1);
    glUniform1i(glGetUniformLocation(program, "uLightCount"), 1);
    glUniform3f(glGetUniformLocation(program, "uLightDir[0]"), 0, -0.5f, -0.87f);
    glUniform1i(glGetUniformLocation(program, "uTexMode"), 2);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    // Looked up once, since a look-up by name for each of the 500 cubes would be counted in the
    // frame time.
    const GLint world = glGetUniformLocation(program, "uWorld");
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    for (auto _ : state) {
        glViewport(0, 0, kW, kH);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glClearColor(0.19f, 0.19f, 0.19f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kCubes; ++i) {
            const TdxMatrix m = CubeMatrix(i);
            float f[16];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) f[r * 4 + c] = m(r, c);
            glUniformMatrix4fv(world, 1, GL_FALSE, f);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        // Reading into client memory makes the driver finish the frame first; without it the loop
        // would mostly time the queuing of commands.
        glReadPixels(0, 0, kW, kH, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        benchmark::DoNotOptimize(pixels[0]);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteRenderbuffers(2, rb);
    glDeleteFramebuffers(1, &fbo);
    glDeleteProgram(program);
}

BENCHMARK(BM_Canvas)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainGL)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
} // namespace zf

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_Canvas", "BM_PlainGL", "1920 x 1080 frame, 500 lit textured cubes"}});
}
