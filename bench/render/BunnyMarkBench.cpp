// Bunnymark: sprites of one 16 x 16 picture moving every frame, whole
// 640 x 960 frames drawn through the director and the headless renderer,
// against a raw GLES2 program that draws the same quads, moved the same
// way, in one call: the vertex layout, shaders, texture, blending and frame
// are the ones our renderer uses, so the difference is what the engine adds
// (the scene walk, the sprites' quads, the batching). Both finish every
// frame with glFinish.
#include <GLES2/gl2.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/render/BenchEngine.h"
#include "engine/render/EglContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Both sides draw squares of this side, in pixels, from the same picture.
constexpr int kSide = 16;
constexpr float kWidth = 640, kHeight = 960;

// Where the bunnies are, in frame pixels with the origin bottom-left, each
// moved by its velocity every frame and bouncing off the edges. Both sides
// step a herd made from the same seed.
class Herd {
public:
    struct Bunny {
        float x, y, vx, vy;
    };

    explicit Herd(int count) {
        // The fixed seed and the fixed order of draws (x, y, vx, vy for each bunny) make two herds
        // of the same size identical, which the comparison rests on.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(0, kWidth), up(0, kHeight), speed(-3, 3);
        bunnies_.resize(static_cast<size_t>(count));
        for (Bunny& bunny : bunnies_) {
            bunny.x = across(random);
            bunny.y = up(random);
            bunny.vx = speed(random);
            bunny.vy = speed(random);
        }
    }

    void step() {
        for (Bunny& bunny : bunnies_) {
            bunny.x += bunny.vx;
            bunny.y += bunny.vy;
            // The velocity turns after the edge is crossed, so a bunny can be outside for one
            // frame: from 639 with vx 2 it goes to 641, turns, and is back at 639 on the next
            // step. Bunnies start inside, so one turn is enough to bring them back.
            if (bunny.x < 0 || bunny.x > kWidth)
                bunny.vx = -bunny.vx;
            if (bunny.y < 0 || bunny.y > kHeight)
                bunny.vy = -bunny.vy;
        }
    }

    const std::vector<Bunny>& bunnies() const { return bunnies_; }

private:
    std::vector<Bunny> bunnies_;
};

engine::Image bunnyImage() {
    return render_bench::filledImage(kSide, kSide, 240, 200, 255, 255);
}

void BM_BunnyMark(benchmark::State& state) {
    engine::Engine engine;
    if (!render_bench::setUpHeadless(engine, state))
        return;
    Herd herd(static_cast<int>(state.range(0)));
    // One texture object is shared by all the sprites, which is what lets their quads be drawn
    // together.
    engine::Texture2D* texture = engine::Texture2D::createWithImage(bunnyImage(), "bunny");
    engine::Scene* scene = engine::Scene::create();
    std::vector<engine::Sprite*> sprites;
    for (const Herd::Bunny& bunny : herd.bunnies()) {
        // Sprites are added in herd order, so sprite i belongs to bunny i in the loop below. The
        // vector holds plain pointers and relies on the scene to keep the sprites alive.
        sprites.push_back(engine::Sprite::createWithTexture(texture));
        sprites.back()->setPosition(bunny.x, bunny.y);
        scene->addChild(sprites.back());
    }
    engine.director().runWithScene(scene);
    engine.director().drawFrame();  // uploads the picture
    glFinish();
    engine::Renderer& renderer = *engine.renderer();
    // Reset after the warm-up frame; otherwise its calls would be added to the average per frame.
    renderer.resetDrawCallCount();
    for (auto _ : state) {
        herd.step();
        // Copies the new positions through the engine's own setter, so the cost of moving sprites
        // is part of the frame time.
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->setPosition(herd.bunnies()[i].x, herd.bunnies()[i].y);
        engine.director().drawFrame();
        glFinish();
    }
    state.counters["drawCalls/frame"] = benchmark::Counter(
        static_cast<double>(renderer.drawCallCount()) / static_cast<double>(state.iterations()));
    // This kind of counter multiplies by the iterations and divides by the time: 2000 sprites over
    // 100 frames in 0.5 s give 400,000 a second.
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BunnyMark)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The raw GLES2 peer ------------------------------------------------------------

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// The texture colour is multiplied by the vertex colour; the white vertices written below leave
// the picture as it is.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Four floats and four colour bytes, 20 bytes without padding. The size is also the stride of the
// vertex pointers, so a new field has to be matched there.
struct Vertex {
    float x, y, u, v;
    uint8_t color[4];
};
static_assert(sizeof(Vertex) == 20, "the renderer's vertex layout");

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint linkProgram() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    // Bound before linking, as they have no effect on a program already linked; the numbers match
    // the vertex attribute pointers set later.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A shader that failed to compile also makes the link fail, so this one check covers both; 0
    // tells the caller to skip.
    return linked ? program : 0;
}

void BM_RawGles2Quads(benchmark::State& state) {
    std::string error;
    const auto context = engine::EglContext::create(640, 960, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    const GLuint program = linkProgram();
    if (!program) {
        state.SkipWithError("the shaders did not link");
        return;
    }
    const size_t count = static_cast<size_t>(state.range(0));
    glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
    glViewport(0, 0, 640, 960);
    glUseProgram(program);
    // Scale in xy and shift in zw, from pixels to clip space: x = 0 gives -1, 320 gives 0 and 640
    // gives 1, with y going up from the bottom edge.
    glUniform4f(glGetUniformLocation(program, "u_projection"), 2 / kWidth, 2 / kHeight, -1, -1);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    const engine::Image image = bunnyImage();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps linear filtering at the border from mixing in texels of the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());

    std::vector<GLushort> indices(count * 6);
    for (size_t quad = 0; quad < count; ++quad) {
        // Indices are 16 bits wide, so at most 16,384 quads fit. The largest case here, 10,000
        // quads, ends at index 39,999; a larger count would wrap round to earlier vertices.
        const auto first = static_cast<GLushort>(quad * 4);
        // Two triangles, 0-1-2 and 2-1-3, share the diagonal of the quad. This relies on place()
        // writing the corners as bottom left, bottom right, top left, top right.
        const GLushort corners[6] = {first,
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 3)};
        std::copy(corners, corners + 6, indices.begin() + static_cast<ptrdiff_t>(quad * 6));
    }
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    // Stays bound through the loop, because glDrawElements takes its indices from the bound
    // element buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    std::vector<Vertex> vertices(count * 4);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Reserves the full size once; each frame then overwrites the contents without allocating
    // again.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so buffers[0]
    // has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: alpha 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    Herd herd(static_cast<int>(count));
    // Rewrites all the corners from the herd's current positions. The herd and the vertex array
    // are both sized from count, so the running pointer ends exactly at the end of the array.
    const auto place = [&] {
        constexpr float half = kSide / 2.0f;
        Vertex* corner = vertices.data();
        for (const Herd::Bunny& bunny : herd.bunnies()) {
            // The bunny's position is the centre of its quad: x = 100 covers 92 to 108.
            const float left = bunny.x - half, bottom = bunny.y - half;
            *corner++ = {left, bottom, 0, 1, {255, 255, 255, 255}};
            *corner++ = {left + kSide, bottom, 1, 1, {255, 255, 255, 255}};
            *corner++ = {left, bottom + kSide, 0, 0, {255, 255, 255, 255}};
            *corner++ = {left + kSide, bottom + kSide, 1, 0, {255, 255, 255, 255}};
        }
    };
    place();
    // Lets the uploads and other setup finish before the clock starts.
    glFinish();
    for (auto _ : state) {
        herd.step();
        place();
        glClear(GL_COLOR_BUFFER_BIT);
        // glBufferSubData copies the data before it returns, so place() may write over the array
        // in the next frame.
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
        // With an element buffer bound, the null pointer means offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                       nullptr);
        glFinish();
    }
    // The context is still alive here, as it is destroyed only when the function returns.
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RawGles2Quads)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
