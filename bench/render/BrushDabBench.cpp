// One brush dab into a 640 x 960 canvas: the mask compositor's reDrawMask
// against the same quad drawn with raw GL into a framebuffer (the limit).
#include <GLES2/gl2.h>

#include <string>

#include "bench/render/BenchEngine.h"
#include "engine/render/EglContext.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"

namespace {

// Both benchmarks use this brush size, so they cover the same number of pixels a dab.
constexpr int kBrushSide = 64;

void BM_MaskLayerReDrawMask(benchmark::State& state) {
    engine::Engine engine;
    if (!render_bench::setUpHeadless(engine, state))
        return;
    engine::Sprite* picture = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(
        render_bench::filledImage(640, 960, 200, 100, 50, 255), "picture"));
    picture->setPosition(320, 480);
    engine::Sprite* brush = engine::Sprite::createWithTexture(
        engine::Texture2D::createWithImage(render_bench::roundBrush(kBrushSide), "brush"));
    brush->setPosition(320, 480);
    engine::RefPtr<MaskLayer> layer = MaskLayer::createMaskForObject1(picture, brush);
    // One full pass before the timing, and the glFinish after it waits for that work, so neither
    // falls into the first measured dab.
    layer->mask();
    glFinish();
    float x = 0;
    for (auto _ : state) {
        // Moves the dab 3 pixels along the middle row each time. The test looks at the old x, so
        // it runs 639, 642, then back to 0; the raw GL loop follows the same path.
        x = x >= 640 ? 0 : x + 3;
        brush->setPosition(x, 480);
        layer->reDrawMask();
        // GL calls may only queue work; waiting here puts the drawing itself into the measured
        // time.
        glFinish();
    }
}
BENCHMARK(BM_MaskLayerReDrawMask)->Unit(benchmark::kMicrosecond);

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_RawGlBrushDab(benchmark::State& state) {
    std::string error;
    auto context = engine::EglContext::create(640, 960, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "attribute vec2 p; attribute vec2 t; varying vec2 v;"
                                    "uniform vec2 o;"
                                    "void main() { v = t; gl_Position = vec4(p + o, 0.0, 1.0); }"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float; uniform sampler2D s; varying vec2 v;"
                                    "void main() { gl_FragColor = texture2D(s, v); }"));
    // Locations take effect at link time, so they are bound before glLinkProgram; 0 and 1 are the
    // indices the vertex pointers use below.
    glBindAttribLocation(program, 0, "p");
    glBindAttribLocation(program, 1, "t");
    glLinkProgram(program);
    glUseProgram(program);
    const GLint offset = glGetUniformLocation(program, "o");

    const engine::Image brushImage = render_bench::roundBrush(kBrushSide);
    GLuint brush = 0;
    glGenTextures(1, &brush);
    glBindTexture(GL_TEXTURE_2D, brush);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded; without this line
    // the texture would be incomplete and sample as black with alpha 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kBrushSide, kBrushSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 brushImage.pixels.data());

    GLuint canvas = 0, framebuffer = 0;
    glGenTextures(1, &canvas);
    glBindTexture(GL_TEXTURE_2D, canvas);
    // Null reserves storage with undefined contents; the glClear below gives the canvas its colour
    // and an alpha of 1.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 960, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvas, 0);
    glViewport(0, 0, 640, 960);
    glClearColor(0.8f, 0.4f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The canvas was the last texture bound. Leaving it there would make the shader sample the
    // same texture it draws into.
    glBindTexture(GL_TEXTURE_2D, brush);

    // The brush quad in clip space: 64 x 64 pixels around the origin.
    const float w = kBrushSide / 640.0f, h = kBrushSide / 960.0f;
    // Four corners of x, y, u, v in strip order, 16 bytes each. Clip space is 2 wide over 640
    // pixels, so half the brush, 32 pixels, is 32 / 320 = 64 / 640 = 0.1. The v values put the
    // image's first row at the top.
    const float quad[] = {-w, -h, 0, 1, w, -h, 1, 1, -w, h, 0, 0, w, h, 1, 0};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glEnable(GL_BLEND);
    // The result is the canvas value times (1 - brush alpha): 0 where the brush is opaque,
    // unchanged where it is clear.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glFinish();
    float x = 0;
    for (auto _ : state) {
        x = x >= 640 ? 0 : x + 3;
        // Turns a pixel x into a clip-space shift: 0 gives -1, 320 gives 0, 640 gives 1. A y of 0
        // is the middle row, 480.
        glUniform2f(offset, x / 320.0f - 1.0f, 0);
        // Only alpha may change during the dab; with the colour channels open, the same blend
        // would turn the picture black under the brush.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &canvas);
    glDeleteTextures(1, &brush);
    glDeleteProgram(program);
}
BENCHMARK(BM_RawGlBrushDab)->Unit(benchmark::kMicrosecond);

}  // namespace
