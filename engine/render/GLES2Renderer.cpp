/*
 * Draws textured quads with OpenGL ES 2, gathering them into one batch. Quads pass through
 * joinBatch into quads_, and flush sends them in one draw call when the texture, blend or shading
 * changes, when the batch is full, or before a method changes the target, clip or colour mask.
 * Targets form a stack with the frame at the bottom and the current canvas on top. Textures are
 * uploaded on first use by textureName and carry the generation that made them, so after a lost
 * context they are uploaded anew. The remembered GL state must follow whatever the code binds.
 */
#include "engine/render/GLES2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"

namespace engine {
namespace {

// The attribute pointers describe two floats of position, two of texture coordinates and four
// colour bytes: 8 + 8 + 4 = 20. Padding would make the bytes sent by flush disagree with them.
static_assert(sizeof(QuadVertex) == 20, "QuadVertex is uploaded as it is");
static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex), "a Quad is four packed corners");

// linkProgram gives both programs these same numbers, so the attribute pointers set in
// applyPipelineState serve either one and need no change when flush switches programs.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;

// u_projection holds the scale in xy and the offset in zw, as applyTarget computes them, which is
// all a flat view without rotation needs in place of a matrix.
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

// OpenGL ES 2 has no default float precision in fragment shaders and makes highp optional there,
// hence the choice.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Distance-field pages: the field's value is 0.5 on the glyph's edge and
// runs over its range from 0 outside to 1 inside. Scaled by how many screen
// pixels that range covers, the edge is about one pixel soft at any size.
// Multi-channel fields keep three distances whose median is the one meant,
// which keeps corners sharp.
constexpr const char* kDistanceFieldShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform float u_multiChannel;
uniform float u_screenRange;
varying vec2 v_texCoord;
varying vec4 v_color;
float median(float a, float b, float c) {
    return max(min(a, b), min(max(a, b), c));
}
void main() {
    vec4 field = texture2D(u_texture, v_texCoord);
    float distance = mix(field.a, median(field.r, field.g, field.b), u_multiChannel);
    float coverage = clamp((distance - 0.5) * u_screenRange + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(v_color.rgb, v_color.a * coverage);
}
)";

// Stays quiet only when a current engine says not to log; with no engine at all the line is still
// written.
void logLine(const char* text, const char* detail = "") {
    const Engine* engine = Engine::current();
    if (engine && !engine->logsToStandardError())
        return;
    std::fprintf(stderr, "renderer: %s%s\n", text, detail);
}

// Returns 0 on failure, having deleted the shader. The driver's message is cut to the buffer, and
// the buffer starts zeroed so that it prints as an empty string if the driver writes nothing.
GLuint compileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        logLine("shader does not compile: ", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both shaders are compiled before either is tested, so one run logs the errors of both, and the
// one that did compile is deleted. Returns 0 when any step fails.
GLuint linkProgram(const char* fragmentShader) {
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentShader);
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        if (fragment)
            glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute numbers take effect at the next link, so they must be bound before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    // A shader attached to a program is only marked here and lives until the program is deleted,
    // so the linked program is not harmed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        logLine("shader program does not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// OpenGL ES 2 accepts the saturate factor as a source only. Other unknown values would raise a GL
// error and leave the previous blend in force, so applyBlend asks here first.
bool isBlendFactor(uint32_t factor, bool source) {
    switch (factor) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
        case GL_CONSTANT_COLOR:
        case GL_ONE_MINUS_CONSTANT_COLOR:
        case GL_CONSTANT_ALPHA:
        case GL_ONE_MINUS_CONSTANT_ALPHA:
            return true;
        case GL_SRC_ALPHA_SATURATE:
            return source;
        default:
            return false;
    }
}

void applyBlend(BlendFunc blend) {
    if (!isBlendFactor(blend.source, true) || !isBlendFactor(blend.destination, false)) {
        blend = BlendFunc::alphaBlend();  // a factor GL does not know: draw as usual
    }
    // With one pair of factors for all channels, alpha 0.5 drawn over 0.5 would leave 0.5 * 0.5 +
    // 0.5 * 0.5 = 0.5. The separate alpha factors leave 0.5 + 0.5 * 0.5 = 0.75, as coverage should
    // grow.
    if (blend == BlendFunc::alphaBlend()) {
        // Straight alpha: colour blends by source alpha, the destination alpha
        // accumulates coverage.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(blend.source, blend.destination);
    }
}

// Applies to the texture bound at the moment. OpenGL ES 2 samples a texture whose sides are not
// powers of two as black unless it is clamped to its edges and uses no mipmaps, so these settings
// are needed for pictures of any size.
void setTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

uint64_t freshGeneration() {
    // Textures remember the generation that uploaded them; a new renderer
    // (or a restored context) must never match an old one.
    std::random_device device;
    // Two draws fill the high and low halves. Zero is replaced by 1, so 0 never stands for a live
    // generation.
    const uint64_t generation = (uint64_t{device()} << 32) ^ device();
    return generation != 0 ? generation : 1;
}

}  // namespace

// For a context that the caller owns: it must be current already, because context_ stays null and
// makeCurrent then reports success without switching anything.
GLES2Renderer::GLES2Renderer(uint32_t framebuffer, int viewWidth, int viewHeight)
    : frameFramebuffer_(framebuffer), viewWidth_(viewWidth), viewHeight_(viewHeight) {
    createObjects();
}

GLES2Renderer::GLES2Renderer(std::unique_ptr<GraphicsContext> context, int viewWidth,
                             int viewHeight)
    : context_(std::move(context)), viewWidth_(viewWidth), viewHeight_(viewHeight) {
    // When the context cannot be made current no objects are made and life_ stays null, which is
    // why the destructor tests it.
    if (context_ && context_->makeCurrent()) {
        frameFramebuffer_ = context_->framebuffer();
        createObjects();
    }
}

// The link to the textures is cut first, so a release call-back that comes later finds no renderer
// to call.
GLES2Renderer::~GLES2Renderer() {
    if (life_)
        life_->renderer = nullptr;
    if (makeCurrent())
        destroyObjects();
}

bool GLES2Renderer::makeCurrent() {
    return !context_ || context_->makeCurrent();
}

// Makes everything that belongs to one context, and runs again after a context is lost. A failed
// picture shader ends it early with program_ at 0, which the drawing methods test; a failed
// distance-field shader only makes drawDistanceFieldQuads fall back to plain pictures.
void GLES2Renderer::createObjects() {
    life_ = std::make_shared<Life>();
    life_->renderer = this;
    generation_ = freshGeneration();
    designSize_ = {static_cast<float>(viewWidth_), static_cast<float>(viewHeight_)};
    // The buffer gets its full size here and batches do not grow it, so startQuadRun can hand out
    // pointers into it.
    quads_.assign(static_cast<size_t>(kMaxQuadsPerBatch), Quad{});

    program_ = linkProgram(kFragmentShader);
    if (!program_)
        return;
    pictureProgram_ = {program_, glGetUniformLocation(program_, "u_projection")};
    if (const GLuint distance = linkProgram(kDistanceFieldShader)) {
        distanceProgram_ = {distance, glGetUniformLocation(distance, "u_projection"),
                            glGetUniformLocation(distance, "u_multiChannel"),
                            glGetUniformLocation(distance, "u_screenRange")};
        // glUniform1i writes to the program in use, so this one is made current just for its
        // sampler. applyPipelineState switches back to the picture program below and records that
        // in usedProgram_.
        glUseProgram(distance);
        glUniform1i(glGetUniformLocation(distance, "u_texture"), 0);
    } else {
        logLine("distance-field fonts are drawn as plain pictures");
    }

    std::vector<GLushort> indices(static_cast<size_t>(kMaxQuadsPerBatch) * 6);
    for (size_t quad = 0; quad < static_cast<size_t>(kMaxQuadsPerBatch); ++quad) {
        // Corners bottom-left, bottom-right, top-left, top-right: two triangles.
        const auto first = static_cast<GLushort>(quad * 4);
        // Quad 2 starts at corner 8 and gives 8, 9, 10 and 10, 9, 11. Indices are 16 bits wide, so
        // a batch can hold no more than 65536 / 4 = 16384 quads.
        const GLushort pattern[6] = {first,
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 3)};
        std::copy(pattern, pattern + 6, indices.begin() + static_cast<ptrdiff_t>(quad * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex storage is made once at its largest size; each batch only
    // replaces its start, so no frame reallocates it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(Quad)), nullptr,
                 GL_STREAM_DRAW);

    // The shader multiplies texture by vertex colour, so this white texel leaves the colour as it
    // is. textureName returns it for a null texture, which lets plain coloured quads use the same
    // program and batch.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    setTextureParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
    applyPipelineState();
    variantsWarmed_ = false;
}

void GLES2Renderer::warmUpShaderVariants() {
    // A driver compiles a shader for real, for the blend and the kind of
    // texture it is drawn with, at the first draw that needs it, and the
    // first draw of a context costs the most. Drawing nothing (every corner
    // on one point) with the picture shader, the usual blend and textures of
    // each kind of side has that done at the first frame, while the workers
    // are still decoding the launch pictures, rather than in the first frame
    // that shows them. Other blends and the distance-field shader cost little
    // more when a screen first needs them.
    variantsWarmed_ = true;
    // Sides of a power of two or not, across and down.
    const int sides[4][2] = {{1, 1}, {3, 3}, {1, 3}, {3, 1}};
    GLuint textures[4] = {};
    glGenTextures(4, textures);
    // Nine pixels are enough for the largest texture, 3 by 3; the others read only the start.
    const uint8_t clear[9 * 4] = {};
    for (int kind = 0; kind < 4; ++kind) {
        glBindTexture(GL_TEXTURE_2D, textures[kind]);
        setTextureParameters();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sides[kind][0], sides[kind][1], 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, clear);
    }
    const QuadVertex nowhere[4] = {};
    // This overwrites the start of the vertex storage, which loses nothing, since waiting quads
    // are held in quads_ and flush uploads them before drawing.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof nowhere, nowhere);
    useProgram(pictureProgram_);
    applyBlend(BlendFunc::alphaBlend());
    for (const GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    // GL may give the deleted names out again, so the remembered binding is dropped with them. The
    // blend was set without recording it in appliedBlend_, so flush is made to set it again.
    glDeleteTextures(4, textures);
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTexture_ = 0;
    blendApplied_ = false;
}

// Needs the context to be current. The names are zeroed afterwards, so methods that test program_
// return early instead of using deleted objects.
void GLES2Renderer::destroyObjects() {
    for (const TargetStorage& storage : targetStorage_) {
        glDeleteFramebuffers(1, &storage.framebuffer);
    }
    targetStorage_.clear();
    if (whiteTexture_)
        glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
    if (program_)
        glDeleteProgram(program_);
    if (distanceProgram_.name)
        glDeleteProgram(distanceProgram_.name);
    whiteTexture_ = vertexBuffer_ = indexBuffer_ = program_ = 0;
    pictureProgram_ = distanceProgram_ = {};
}

// Texture2D objects stay usable across the change: createObjects draws a new generation, so
// textureName sees that a texture's old name is out of date and makes it again at its next use.
bool GLES2Renderer::restoreContext(std::unique_ptr<GraphicsContext> context) {
    // The old objects went with the old context; nothing to delete. Release
    // call-backs of textures uploaded there now do nothing.
    if (life_)
        life_->renderer = nullptr;
    targetStorage_.clear();
    whiteTexture_ = vertexBuffer_ = indexBuffer_ = program_ = 0;
    pictureProgram_ = distanceProgram_ = {};
    usedProgram_ = 0;
    targets_.clear();
    // Quads still waiting refer to textures of the lost context, so they are dropped, not flushed.
    // An open run is closed first, or settling it later would bring the count back.
    closeQuadRun();
    quadCount_ = 0;
    frameDrawn_ = false;
    // Null keeps the context held so far. A renderer without a context of its own relies on the
    // caller having made the new one current.
    if (context)
        context_ = std::move(context);
    if (!makeCurrent())
        return false;
    if (context_)
        frameFramebuffer_ = context_->framebuffer();
    createObjects();
    return valid();
}

// What was drawn into a canvas exists only on the GPU, so this has to run while the old context
// still works. Waiting quads are flushed first to be part of the copy. Rows are kept bottom-up, as
// GL reads them, so createTargetStorage can upload them again without turning them.
void GLES2Renderer::keepRenderTargets() {
    if (!program_ || !makeCurrent())
        return;
    flush();
    for (const TargetStorage& storage : targetStorage_) {
        Texture2D& target = *storage.owner;
        std::vector<uint8_t> rows =
            readRows(storage.framebuffer, target.pixelsWide(), target.pixelsHigh());
        target.keptPixels = {target.pixelsWide(), target.pixelsHigh(), std::move(rows)};
    }
    // readRows leaves the canvas it read bound, so drawing is pointed back at the current target.
    glBindFramebuffer(GL_FRAMEBUFFER,
                      targets_.empty() ? frameFramebuffer_ : targets_.back().framebuffer);
}

void GLES2Renderer::dropKeptRenderTargets() {
    for (const TargetStorage& storage : targetStorage_)
        storage.owner->keptPixels = {};
}

// Sets the whole GL state that drawing relies on instead of trusting what is there, since other
// code may share the context between frames. beginFrame calls it each time.
void GLES2Renderer::applyPipelineState() {
    if (!program_)
        return;
    glUseProgram(program_);
    usedProgram_ = program_;
    // glVertexAttribPointer remembers the buffer bound when it is called, so the vertex buffer has
    // to be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    // textureName's 0 means not drawable and such quads are turned away, so 0 matches no batch and
    // the next flush is sure to bind its texture.
    boundTexture_ = 0;
    blendApplied_ = false;
}

// --- Targets -------------------------------------------------------------------

GLES2Renderer::Target GLES2Renderer::frameTarget() const {
    Target target;
    target.framebuffer = frameFramebuffer_;
    target.pixelsWide = viewWidth_;
    target.pixelsHigh = viewHeight_;
    // The frame is drawn in design units that are stretched over the view's pixels, whereas
    // beginRenderTarget makes a canvas's units its own pixels.
    target.spaceWidth = designSize_.width;
    target.spaceHeight = designSize_.height;
    return target;
}

// Opens the frame as the bottom target when something is drawn before beginFrame, so callers may
// count on a target being there. The context must be current, as applyTarget issues GL calls.
GLES2Renderer::Target& GLES2Renderer::currentTarget() {
    if (targets_.empty()) {
        targets_.push_back(frameTarget());
        applyTarget();
    }
    return targets_.back();
}

void GLES2Renderer::applyTarget() {
    const Target& target = targets_.back();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.pixelsWide, target.pixelsHigh);
    // Maps 0 to the target's width onto -1 to 1, and the same for height. In a space 480 wide, x =
    // 120 becomes 120 * 2 / 480 - 1 = -0.5.
    const float projection[4] = {2.0f / target.spaceWidth, 2.0f / target.spaceHeight, -1.0f, -1.0f};
    std::copy(projection, projection + 4, projection_);
    // Uniforms belong to a program, so the two programs can hold different projections. The new
    // serial marks both as out of date; the one in use gets its update at once below, the other
    // when useProgram next picks it.
    ++projectionSerial_;
    if (program_)
        useProgram(distanceProgram_.name != 0 && usedProgram_ == distanceProgram_.name
                       ? distanceProgram_
                       : pictureProgram_);
    applyScissor();
}

// Takes the record by reference, because it notes there which projection the program has received.
// Repeated calls with nothing changed issue no GL call.
void GLES2Renderer::useProgram(Program& program) {
    if (usedProgram_ != program.name) {
        glUseProgram(program.name);
        usedProgram_ = program.name;
    }
    if (program.projectionSerial != projectionSerial_) {
        glUniform4f(program.projection, projection_[0], projection_[1], projection_[2],
                    projection_[3]);
        program.projectionSerial = projectionSerial_;
    }
}

// Clips belong to a target, so switching targets also switches to the clip that was in force
// there. An empty list means the whole target can be drawn on.
void GLES2Renderer::applyScissor() {
    const Target& target = targets_.back();
    if (target.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelBox& box = target.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
}

void GLES2Renderer::beginFrame(int viewWidth, int viewHeight, Size designSize) {
    if (!makeCurrent() || !program_)
        return;
    // Quads queued since the last flush still belong to the old target and size, so they go out
    // before either changes.
    flush();
    if (viewWidth > 0 && viewHeight > 0 && (viewWidth != viewWidth_ || viewHeight != viewHeight_)) {
        if (context_) {
            context_->resizeView(viewWidth, viewHeight);
            // The name is asked for again after the resize, since a context is free to answer with
            // another framebuffer.
            frameFramebuffer_ = context_->framebuffer();
        }
        viewWidth_ = viewWidth;
        viewHeight_ = viewHeight;
    }
    // A design size with an empty side would make the projection divide by zero, so drawing then
    // uses pixels as its units.
    designSize_ = designSize.width > 0 && designSize.height > 0
                      ? designSize
                      : Size(static_cast<float>(viewWidth_), static_cast<float>(viewHeight_));
    targets_.clear();
    targets_.push_back(frameTarget());
    applyPipelineState();
    // Each frame starts with every channel writable.
    colorMask_[0] = colorMask_[1] = colorMask_[2] = colorMask_[3] = true;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    if (!variantsWarmed_)
        warmUpShaderVariants();
    // A clear obeys the colour mask and the scissor. The mask was opened above and the fresh frame
    // target has no clips, so the whole view is cleared to opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLES2Renderer::endFrame() {
    if (!program_)
        return;
    flush();
    if (targets_.size() > 1) {
        // A render target left open: back to the frame.
        targets_.resize(1);
        applyTarget();
    }
    // Lets readFrame answer from now on; restoreContext takes it back, because the new context's
    // frame has not been drawn yet.
    frameDrawn_ = true;
    uploadDecodedPictures();
    if (flushesEachFrame_)
        glFlush();
}

void GLES2Renderer::uploadDecodedPictures() {
    // Pictures the workers have decoded for what is not drawn yet (a screen
    // just made, a picture shown later) go to the GPU after a frame's
    // drawing, a few megabytes a frame, rather than all in the first frame
    // that shows them. Nothing is drawn, and what frames show is unchanged.
    Engine* engine = Engine::current();
    if (!engine)
        return;
    constexpr size_t kBytesPerFrame = 4u << 20;
    size_t uploaded = 0;
    for (Texture2D* texture : engine->textureCache().decodedNotUploaded()) {
        const size_t bytes = static_cast<size_t>(texture->pixelsWide()) *
                             static_cast<size_t>(texture->pixelsHigh()) * 4;
        // The first picture goes up whatever its size, or one over the limit would hold up the
        // queue for good. A picture of 1024 by 1024 takes 4 MB and uses up the whole allowance, so
        // the next one waits for another frame.
        if (uploaded > 0 && uploaded + bytes > kBytesPerFrame)
            break;
        // Called for the upload it does on the way; the name is not needed here.
        textureName(texture);
        uploaded += bytes;
    }
}

// Makes the canvas's storage if it has none yet, then puts it on top of the target stack. A false
// answer leaves the stack as it was, so the caller must not call endRenderTarget for it.
bool GLES2Renderer::beginRenderTarget(Texture2D& target) {
    if (!makeCurrent() || !program_ || !target.isRenderTarget())
        return false;
    const uint32_t name = textureName(&target);
    const uint32_t framebuffer = framebufferOf(name);
    if (!framebuffer)
        return false;
    // Quads waiting so far were meant for the target now on top, so they are drawn before it
    // changes.
    flush();
    // Outside a frame nothing has set up the GL state yet. currentTarget then puts the frame
    // underneath, so endRenderTarget has something to return to.
    if (targets_.empty())
        applyPipelineState();
    currentTarget();
    Target canvas;
    canvas.framebuffer = framebuffer;
    canvas.pixelsWide = target.pixelsWide();
    canvas.pixelsHigh = target.pixelsHigh();
    canvas.spaceWidth = static_cast<float>(canvas.pixelsWide);
    canvas.spaceHeight = static_cast<float>(canvas.pixelsHigh);
    targets_.push_back(std::move(canvas));
    applyTarget();
    return true;
}

void GLES2Renderer::endRenderTarget() {
    // The bottom entry is the frame and stays, so one call too many does nothing.
    if (targets_.size() <= 1)
        return;
    flush();
    targets_.pop_back();
    applyTarget();
}

void GLES2Renderer::clearTarget(Color4F color) {
    if (!makeCurrent() || !program_)
        return;
    // Quads queued before the clear must be drawn before it, or a later flush would put them on
    // top of the cleared target.
    flush();
    currentTarget();
    // The clear is meant for the whole target and all channels, so clip and mask are lifted for it
    // and put back afterwards.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    applyScissor();
}

uint32_t GLES2Renderer::framebufferOf(uint32_t textureName) const {
    if (textureName == 0)
        return 0;
    for (const TargetStorage& storage : targetStorage_) {
        if (storage.texture == textureName)
            return storage.framebuffer;
    }
    return 0;
}

// --- Clips and masks -------------------------------------------------------------

void GLES2Renderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    const bool mask[4] = {red, green, blue, alpha};
    // Leaving before the flush when nothing changes keeps the batch together.
    if (std::equal(mask, mask + 4, colorMask_))
        return;
    flush();
    std::copy(mask, mask + 4, colorMask_);
    if (makeCurrent())
        glColorMask(red, green, blue, alpha);
}

// Takes the rectangle in the target's own units. Edges are rounded rather than sizes, so clips
// that share an edge also share the pixel. With a design width of 480 on 960 pixels, a rectangle
// from x = 10 to 110 covers pixels 20 to 220.
void GLES2Renderer::pushScissor(const Rect& rect) {
    if (!makeCurrent() || !program_)
        return;
    flush();
    Target& target = currentTarget();
    const float toPixelsX = static_cast<float>(target.pixelsWide) / target.spaceWidth;
    const float toPixelsY = static_cast<float>(target.pixelsHigh) / target.spaceHeight;
    const auto pixel = [](float value) { return static_cast<int>(std::lround(value)); };
    int x0 = pixel(rect.minX() * toPixelsX);
    int y0 = pixel(rect.minY() * toPixelsY);
    int x1 = pixel(rect.maxX() * toPixelsX);
    int y1 = pixel(rect.maxY() * toPixelsY);
    const PixelBox outer = target.scissors.empty()
                               ? PixelBox{0, 0, target.pixelsWide, target.pixelsHigh}
                               : target.scissors.back();
    // A clip can only narrow the one around it. Clamping x1 from x0 upward keeps the width from
    // going negative, which glScissor refuses: a rectangle at 150 to 200 inside an outer box of 0
    // to 100 becomes an empty box at 100, and nothing shows.
    x0 = std::clamp(x0, outer.x, outer.x + outer.width);
    x1 = std::clamp(x1, x0, outer.x + outer.width);
    y0 = std::clamp(y0, outer.y, outer.y + outer.height);
    y1 = std::clamp(y1, y0, outer.y + outer.height);
    target.scissors.push_back({x0, y0, x1 - x0, y1 - y0});
    applyScissor();
}

void GLES2Renderer::popScissor() {
    if (targets_.empty() || targets_.back().scissors.empty())
        return;
    // Flushed while the inner clip is still set, since the waiting quads were drawn under it.
    flush();
    targets_.back().scissors.pop_back();
    if (makeCurrent())
        applyScissor();
}

// --- Quads -------------------------------------------------------------------------

void GLES2Renderer::drawQuad(Texture2D* texture, const Quad& quad, BlendFunc blend) {
    if (!program_)
        return;
    const uint32_t name = textureName(texture);
    if (name == 0)
        return;
    appendQuads(&quad, 1, name, texture && texture->flippedVertically, blend, Shading{});
}

void GLES2Renderer::drawQuads(Texture2D* texture, const std::vector<Quad>& quads, BlendFunc blend) {
    if (!program_ || quads.empty())
        return;
    const uint32_t name = textureName(texture);
    if (name == 0)
        return;
    appendQuads(quads.data(), quads.size(), name, texture && texture->flippedVertically, blend,
                Shading{});
}

void GLES2Renderer::drawDistanceFieldQuads(Texture2D* texture, const std::vector<Quad>& quads,
                                           BlendFunc blend, DistanceFieldShading shading) {
    if (!program_ || quads.empty() || !texture)
        return;
    // Without the distance-field program the glyphs are drawn from the page as an ordinary
    // picture.
    if (!distanceProgram_.name) {
        drawQuads(texture, quads, blend);
        return;
    }
    const uint32_t name = textureName(texture);
    if (name == 0)
        return;
    // One scale for the call: a label's glyphs share their transform.
    const float screenRange =
        std::max(1.0f, shading.range * screenPixelsPerTexel(quads.front(), *texture));
    // A range of 4 at 2 screen pixels per texel gives 8. At 0.1 it would give 0.4, and a field
    // value of 0, well outside the glyph, would still get a coverage of 0.5 - 0.5 * 0.4 = 0.3, a
    // faint box around each letter. The lower limit of 1 makes that 0.
    const Shading distanceField{true, shading.multiChannel, screenRange};
    appendQuads(quads.data(), quads.size(), name, texture->flippedVertically, blend, distanceField);
}

// Measures how large the texture appears on the target. Lengths come from hypot, so a turned quad
// measures the same as an upright one, and the texture spans are taken without sign, so a mirrored
// one does too. An edge 64 units long at 2 pixels a unit, showing a quarter of a 256-texel page,
// gives 128 / 64 = 2.
float GLES2Renderer::screenPixelsPerTexel(const Quad& quad, const Texture2D& texture) {
    const Target& target = currentTarget();
    const float pixelsX = static_cast<float>(target.pixelsWide) / target.spaceWidth;
    const float pixelsY = static_cast<float>(target.pixelsHigh) / target.spaceHeight;
    // Along the quad's bottom edge (u) and its left edge (v), averaged.
    const auto across = [&](const QuadVertex& from, const QuadVertex& to, float texels) {
        const float x = (to.position.x - from.position.x) * pixelsX;
        const float y = (to.position.y - from.position.y) * pixelsY;
        return texels > 0 ? std::hypot(x, y) / texels : 0.0f;
    };
    const QuadVertex* corners = quad.corners;
    const float alongU =
        across(corners[0], corners[1],
               std::abs(corners[1].u - corners[0].u) * static_cast<float>(texture.pixelsWide()));
    const float alongV =
        across(corners[0], corners[2],
               std::abs(corners[2].v - corners[0].v) * static_cast<float>(texture.pixelsHigh()));
    // An edge without length or texture span measures 0 and is left out of the average; if both
    // are 0, the scale falls back to 1.
    const float scale = alongU > 0 && alongV > 0 ? (alongU + alongV) / 2 : std::max(alongU, alongV);
    return scale > 0 ? scale : 1.0f;
}

// Prepares the batch for quads of one texture, blend and shading, and returns false when there is
// no target and no context to open one in. Quads written through a run are counted first, or the
// comparison below would act on a count that is too low.
bool GLES2Renderer::joinBatch(uint32_t textureName, bool flipped, BlendFunc blend,
                              Shading shading) {
    settleQuadRun();
    if (targets_.empty()) {
        if (!makeCurrent())
            return false;
        currentTarget();
    }
    // The flipped flag is not compared: appendQuads turns v while copying, so flipped and plain
    // quads can share a draw call.
    if (quadCount_ > 0 &&
        (textureName != batchTexture_ || blend != batchBlend_ || shading != batchShading_))
        flush();
    batchTexture_ = textureName;
    batchFlipped_ = flipped;
    batchBlend_ = blend;
    batchShading_ = shading;
    return true;
}

// Copies the quads in pieces, so a list longer than the room left is spread over several draw
// calls in its own order. A flush in the loop leaves the batch's texture, blend and shading as
// joinBatch set them, so the remaining quads carry on with the same ones. The caller's quads are
// not altered; v is turned in the copy.
void GLES2Renderer::appendQuads(const Quad* quads, size_t count, uint32_t textureName, bool flipped,
                                BlendFunc blend, Shading shading) {
    if (!joinBatch(textureName, flipped, blend, shading))
        return;
    const auto capacity = static_cast<size_t>(kMaxQuadsPerBatch);
    while (count > 0) {
        if (quadCount_ == capacity)
            flush();
        const size_t taken = std::min(capacity - quadCount_, count);
        Quad* destination = quads_.data() + quadCount_;
        std::copy(quads, quads + taken, destination);
        if (flipped) {
            // Framebuffer rows are stored bottom-up.
            for (size_t i = 0; i < taken; ++i) {
                for (QuadVertex& corner : destination[i].corners)
                    corner.v = 1.0f - corner.v;
            }
        }
        quadCount_ += taken;
        quads += taken;
        count -= taken;
    }
}

// Hands out a place in the batch so that the caller can write a quad directly without a copy. Null
// means this way cannot be used and the quad has to be drawn by another method; undrawnQuad_ takes
// quads that cannot be drawn and is not sent.
Quad* GLES2Renderer::startQuadRun(Texture2D* texture, BlendFunc blend) {
    settleQuadRun();
    // A flipped texture's v is turned as its quads are copied in.
    if (!program_ || (texture && texture->flippedVertically))
        return nullptr;
    const uint32_t name = textureName(texture);
    if (name == 0 || !joinBatch(name, false, blend, Shading{}))
        return &undrawnQuad_;
    const auto capacity = static_cast<size_t>(kMaxQuadsPerBatch);
    if (quadCount_ == capacity)
        flush();
    // The rest of the batch's room goes to the quads of this texture and
    // blend that follow, until something else reaches the batch.
    Quad* next = quads_.data() + quadCount_;
    // The returned place is already taken, so the run's next free one is the quad after it, and
    // the run ends where the batch's storage ends.
    openQuadRun(texture, blend, next + 1, quads_.data() + capacity);
    return next;
}

void GLES2Renderer::settleQuadRun() {
    if (Quad* next = quadRunNext()) {
        // While a run is open quadCount_ lags behind, as quads are written without telling it. The
        // distance from the start of the storage is the true count: a next place at index 7 means
        // 7 quads are filled.
        quadCount_ = static_cast<size_t>(next - quads_.data());
        closeQuadRun();
    }
}

// Sends the waiting quads to the current target, doing only those bindings that differ from the
// remembered ones. It has to be called before GL state that affects the waiting quads is changed.
void GLES2Renderer::flush() {
    settleQuadRun();
    if (quadCount_ == 0)
        return;
    if (!makeCurrent()) {
        // Without a context the quads cannot be drawn, so they are dropped; kept, they would fill
        // the batch and turn up later.
        quadCount_ = 0;
        return;
    }
    if (batchShading_.distanceField) {
        // The program is chosen before its uniforms are set, because glUniform1f writes to the
        // program in use.
        useProgram(distanceProgram_);
        glUniform1f(distanceProgram_.multiChannel, batchShading_.multiChannel ? 1.0f : 0.0f);
        glUniform1f(distanceProgram_.screenRange, batchShading_.screenRange);
    } else {
        useProgram(pictureProgram_);
    }
    if (boundTexture_ != batchTexture_) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        boundTexture_ = batchTexture_;
    }
    if (!blendApplied_ || appliedBlend_ != batchBlend_) {
        applyBlend(batchBlend_);
        appliedBlend_ = batchBlend_;
        blendApplied_ = true;
    }
    // Only the filled part is uploaded. The index buffer already lists six indices for each quad
    // place, so the count alone decides how many are drawn.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadCount_ * sizeof(Quad)),
                    quads_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount_ * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    quadCount_ = 0;
}

// --- Textures ------------------------------------------------------------------------

uint32_t GLES2Renderer::textureName(Texture2D* texture) {
    if (!texture)
        return whiteTexture_;
    // A name is just a number, and one from a lost context may by now stand for another texture in
    // this one. The generation tells them apart.
    if (texture->gpuName != 0 && texture->gpuGeneration == generation_)
        return texture->gpuName;
    // A result of 0 means the texture cannot be drawn now, and callers skip its quads. Nothing is
    // marked as failed here, so a later call tries again.
    if (!makeCurrent())
        return 0;
    return texture->isRenderTarget() ? createTargetStorage(*texture) : uploadImage(*texture);
}

bool GLES2Renderer::fitsTexture(int width, int height) {
    if (width > 0 && height > 0 && width <= maxTextureSide_ && height <= maxTextureSide_) {
        return true;
    }
    // A texture that is turned away is asked for again whenever it is drawn, so only the first
    // refusal is logged. uploadImage shares the flag.
    if (!refusedTextureLogged_) {
        refusedTextureLogged_ = true;
        logLine("a texture of no size or too large is not drawn");
    }
    return false;
}

uint32_t GLES2Renderer::uploadImage(Texture2D& texture) {
    // Waits for the picture's decode if a worker is still at it.
    if (texture.decodeFailed())
        return 0;
    // Pixels let go after an earlier upload are read again (the context
    // that had them was lost).
    if (texture.image().empty() && texture.canReadPixelsAgain() && !texture.readPixelsAgain())
        return 0;
    const Image& image = texture.image();
    if (!fitsTexture(image.width, image.height))
        return 0;
    const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    // glTexImage2D reads width * height * 4 bytes and cannot know the buffer's size, so a short
    // one would be read past its end.
    if (image.pixels.size() < bytes) {
        if (!refusedTextureLogged_) {
            refusedTextureLogged_ = true;
            logLine("a texture with fewer pixels than its size is not drawn");
        }
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The upload changes the binding while a batch with another texture may be waiting. Recording
    // it here makes flush see the difference and bind the right one again.
    boundTexture_ = name;
    setTextureParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    adopt(texture, name);
    // The GPU has its copy now; a picture from the assets is read again
    // should the context be lost.
    texture.releasePixels();
    return name;
}

// Makes a canvas's texture and framebuffer, possibly in the middle of a frame, so the framebuffer,
// clip and mask in force are put back before it returns. On failure both objects are deleted and 0
// is returned.
uint32_t GLES2Renderer::createTargetStorage(Texture2D& texture) {
    if (!fitsTexture(texture.pixelsWide(), texture.pixelsHigh()))
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    setTextureParameters();
    // Pixels kept from a lost context are the canvas's; else it starts empty.
    const Image& kept = texture.keptPixels;
    // Kept pixels are used only if they fit the canvas exactly, as GL would otherwise read too few
    // bytes or rows of the wrong length.
    const bool restoring = kept.width == texture.pixelsWide() &&
                           kept.height == texture.pixelsHigh() &&
                           kept.pixels.size() == static_cast<size_t>(kept.width) * kept.height * 4;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.pixelsWide(), texture.pixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, restoring ? kept.pixels.data() : nullptr);
    texture.keptPixels = {};
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && !restoring) {
        // A new canvas is transparent.
        glDisable(GL_SCISSOR_TEST);
        // Clip and mask limit a clear, so both are opened first; otherwise parts of the new canvas
        // would keep undefined contents.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    }
    // Back to where drawing was going.
    glBindFramebuffer(GL_FRAMEBUFFER,
                      targets_.empty() ? frameFramebuffer_ : targets_.back().framebuffer);
    if (!targets_.empty())
        applyScissor();
    if (!complete) {
        logLine("a render texture's framebuffer is incomplete");
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &name);
        boundTexture_ = 0;
        return 0;
    }
    // The entry points to the texture without owning it, and keepRenderTargets follows that
    // pointer, so it must be removed by releaseTexture before the texture goes away.
    targetStorage_.push_back({name, framebuffer, &texture});
    adopt(texture, name);
    return name;
}

// Ties the texture to this renderer and generation. The call-back holds only a weak link, since a
// texture may outlive the renderer, and it carries the generation of the upload, so it cannot
// delete a newer object that happens to have the same name.
void GLES2Renderer::adopt(Texture2D& texture, uint32_t name) {
    texture.gpuName = name;
    texture.gpuGeneration = generation_;
    texture.releaseGpu = [life = std::weak_ptr<Life>(life_),
                          generation = generation_](uint32_t released) {
        if (const std::shared_ptr<Life> alive = life.lock(); alive && alive->renderer) {
            alive->renderer->releaseTexture(released, generation);
        }
    };
}

void GLES2Renderer::releaseTexture(uint32_t name, uint64_t generation) {
    if (generation != generation_ || !makeCurrent())
        return;
    // Quads waiting with this texture are drawn while it still exists.
    if (batchTexture_ == name)
        flush();
    // GL may give the same name to the next texture. Still remembered as bound, that one would not
    // be bound when flush needs it.
    if (boundTexture_ == name)
        boundTexture_ = 0;
    const auto target =
        std::find_if(targetStorage_.begin(), targetStorage_.end(),
                     [name](const TargetStorage& storage) { return storage.texture == name; });
    if (target != targetStorage_.end()) {
        glDeleteFramebuffers(1, &target->framebuffer);
        targetStorage_.erase(target);
    }
    glDeleteTextures(1, &name);
}

// --- Reading back ---------------------------------------------------------------------

std::vector<uint8_t> GLES2Renderer::readRows(uint32_t framebuffer, int width, int height) {
    // Leaves this framebuffer bound; the callers bind the drawing target again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool GLES2Renderer::readPixels(uint32_t framebuffer, int width, int height, Image& out) {
    if (width <= 0 || height <= 0)
        return false;
    // Waiting quads must reach their target before it is read, or they would be absent from the
    // picture.
    flush();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels = readRows(framebuffer, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER,
                      targets_.empty() ? frameFramebuffer_ : targets_.back().framebuffer);
    // GL reads rows from the bottom up; images list them from the top.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        // Rows are swapped in pairs from the outside in: with a height of 5, rows 0 and 4, then 1
        // and 3, while row 2 stays where it is.
        std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(rowBytes * top),
                         pixels.begin() + static_cast<ptrdiff_t>(rowBytes * (top + 1)),
                         pixels.begin() + static_cast<ptrdiff_t>(rowBytes * bottom));
    }
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

bool GLES2Renderer::readFrame(Image& out) {
    // Refuses until endFrame has finished a frame in this context, as there is no complete picture
    // before that.
    if (!frameDrawn_ || !program_ || !makeCurrent())
        return false;
    if (!readPixels(frameFramebuffer_, viewWidth_, viewHeight_, out))
        return false;
    // A screen is opaque: what the blends left in the frame's alpha is not shown.
    for (size_t alpha = 3; alpha < out.pixels.size(); alpha += 4)
        out.pixels[alpha] = 255;
    return true;
}

bool GLES2Renderer::readRenderTarget(Texture2D& target, Image& out) {
    if (!program_ || !target.isRenderTarget() || !makeCurrent())
        return false;
    // textureName makes the storage if the canvas has none yet, so a canvas that was never drawn
    // on reads as transparent.
    const uint32_t framebuffer = framebufferOf(textureName(&target));
    if (!framebuffer)
        return false;
    return readPixels(framebuffer, target.pixelsWide(), target.pixelsHigh(), out);
}

}  // namespace engine
