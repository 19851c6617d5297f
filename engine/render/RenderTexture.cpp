/*
 * Draws nodes into a texture of fixed size, shows it through a child sprite and can save it as a
 * PNG. A successful begin keeps the engine's renderer in drawing_; clearing, drawNode and end act
 * through that pointer, so they do nothing when begin got no target. Reading and saving look the
 * renderer up afresh and need no open begin.
 */
#include "engine/render/RenderTexture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

void logLine(const std::string& text) {
    const Engine* engine = Engine::current();
    if (engine && !engine->logsToStandardError())
        return;
    std::fprintf(stderr, "render texture: %s\n", text.c_str());
}

// The file a save name stands for, or nothing when the name is empty or
// climbs out of the writable directory.
std::filesystem::path savePath(const std::filesystem::path& directory, const std::string& name) {
    std::filesystem::path relative(name);
    // Dropping the root matters: joined as it stands, an absolute name would replace the
    // directory. Normalising folds "/a/../b.png" to "b.png", so a ".." left for the loop below is
    // one that climbs out.
    relative = relative.relative_path().lexically_normal();
    if (relative.empty() || !relative.has_filename())
        return {};
    for (const std::filesystem::path& part : relative) {
        if (part == "..")
            return {};
    }
    return directory / relative;
}

}  // namespace

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
    auto* canvas = new RenderTexture();
    if (!canvas->initWithSize(pixelsWide, pixelsHigh)) {
        // Drops the reference that came with new. On success autorelease leaves that reference to
        // the pool instead, so a caller who keeps the canvas must hold it.
        canvas->release();
        return nullptr;
    }
    canvas->autorelease();
    return canvas;
}

bool RenderTexture::initWithSize(int pixelsWide, int pixelsHigh) {
    if (pixelsWide < 1 || pixelsHigh < 1 || pixelsWide > kMaximumSide ||
        pixelsHigh > kMaximumSide) {
        logLine(formatString("a canvas of %d x %d pixels cannot be made", pixelsWide, pixelsHigh));
        return false;
    }
    texture_ = Texture2D::createRenderTarget(pixelsWide, pixelsHigh, "render texture");
    const Size size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    sprite_ = Sprite::createWithTexture(texture_.get());
    // A 200 x 100 canvas puts its sprite at (100, 50).
    sprite_->setPosition(size.width / 2, size.height / 2);
    addChild(sprite_.get());
    return true;
}

RenderTexture::~RenderTexture() {
    // Otherwise the renderer would keep as its target a texture about to be released.
    if (drawing_)
        end();
}

Renderer* RenderTexture::renderer() {
    Engine* engine = Engine::current();
    // A result that is not null also means texture_ is set, which begin and readPixels rely on
    // when they dereference it.
    Renderer* renderer = engine && texture_ ? engine->renderer() : nullptr;
    if (!renderer && !reportedNoRenderer_) {
        reportedNoRenderer_ = true;
        logLine("no renderer: drawing into the canvas is skipped");
    }
    return renderer;
}

void RenderTexture::begin() {
    // A second begin is not counted: the first end closes the canvas.
    if (drawing_)
        return;
    Renderer* target = renderer();
    if (target && target->beginRenderTarget(*texture_))
        drawing_ = target;
}

void RenderTexture::beginWithClear(float red, float green, float blue, float alpha) {
    begin();
    if (drawing_)
        drawing_->clearTarget({red, green, blue, alpha});
}

void RenderTexture::drawNode(Node* node) {
    if (drawing_ && node)
        node->visit(*drawing_, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawing_)
        return;
    drawing_->endRenderTarget();
    drawing_ = nullptr;
}

bool RenderTexture::readPixels(Image& out) {
    Renderer* source = renderer();
    return source && source->readRenderTarget(*texture_, out);
}

bool RenderTexture::saveToFile(const std::string& name) {
    Engine* engine = Engine::current();
    if (!engine)
        return false;
    const std::filesystem::path path = savePath(engine->writableDirectory(), name);
    if (path.empty()) {
        logLine("cannot save to \"" + name + "\": not a file name in the writable directory");
        return false;
    }
    Image image;
    if (!readPixels(image))
        return false;
    // A directory that cannot be made shows up as a failed write, which logs its own reason.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!writePngFile(image, path.string(), &error)) {
        logLine("cannot save \"" + path.string() + "\": " + error);
        return false;
    }
    engine->trace().event("save " + Trace::quote(name));
    return true;
}

}  // namespace engine
