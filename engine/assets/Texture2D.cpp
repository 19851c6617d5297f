/*
 * Creates textures from memory, from a decode still in progress or as GPU canvases, and manages
 * how long their pixels stay in memory. Reads of the pixels go through finishDecode, which takes
 * over the pending result once and records either an image or a failure. Pixels let go after
 * upload can be read back through roots_, which is set for textures made by createDecoding.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <optional>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PictureDecoding.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrame.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image image, std::string path) {
    auto* texture = new Texture2D(std::move(image), std::move(path));
    texture->autorelease();
    return texture;
}

// The roots are kept by address, so they must outlive the texture. Negative sizes become 0.
Texture2D* Texture2D::createDecoding(int width, int height, std::string path,
                                     std::shared_ptr<PendingPicture> pending,
                                     const AssetRoots& roots) {
    auto* texture = new Texture2D(Image{}, std::move(path));
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    texture->pending_ = std::move(pending);
    texture->roots_ = &roots;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createRenderTarget(int width, int height, std::string name) {
    auto* texture = new Texture2D(Image{}, std::move(name));
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    texture->renderTarget_ = true;
    texture->flippedVertically = true;
    texture->autorelease();
    return texture;
}

// The sizes are read from image_, not from the moved-from parameter; this relies on image_ being
// declared before width_ and height_.
Texture2D::Texture2D(Image image, std::string path)
    : image_(std::move(image)),
      path_(std::move(path)),
      width_(image_.width),
      height_(image_.height) {}

Texture2D::~Texture2D() {
    if (gpuName != 0 && releaseGpu)
        releaseGpu(gpuName);
}

// Const because the const readers call it; the members it changes are mutable. Resetting pending_
// makes later calls return at once.
void Texture2D::finishDecode() const {
    if (!pending_)
        return;
    std::optional<Image> decoded = pending_->takeImage();
    pending_.reset();
    // A file whose header promised another size is not shown either.
    if (decoded && decoded->width == width_ && decoded->height == height_)
        image_ = std::move(*decoded);
    else
        decodeFailed_ = true;
}

const Image& Texture2D::image() const {
    finishDecode();
    return image_;
}

bool Texture2D::pixelsDecoded() const {
    // Takes the result over only once it is finished, so this query does not wait as image() may.
    if (pending_ && pending_->finished())
        finishDecode();
    return !pending_ && !decodeFailed_ && !image_.empty();
}

bool Texture2D::decodeFailed() const {
    finishDecode();
    return decodeFailed_;
}

void Texture2D::releasePixels() {
    // The decode is settled first; otherwise a pending result could fill image_ again after the
    // release.
    finishDecode();
    if (canReadPixelsAgain())
        image_ = {};
}

bool Texture2D::readPixelsAgain() {
    finishDecode();
    // Pictures made in memory and render targets have no roots_ and stop here.
    if (!roots_ || decodeFailed_)
        return false;
    if (!image_.empty())
        return true;
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = roots_->readFile(path_, &error);
    std::optional<Image> decoded;
    if (bytes)
        decoded = decodePng(bytes->data(), bytes->size(), &error);
    if (decoded && (decoded->width != width_ || decoded->height != height_))
        error = "the picture changed size since it was first read";
    // A size mismatch leaves decoded set but fills error, so both are tested.
    if (!decoded || !error.empty()) {
        warnAboutAsset(path_, "cannot be read again for the graphics context: " + error);
        return false;
    }
    image_ = std::move(*decoded);
    return true;
}

// The frame holds a reference to this texture, so the pointer back is a plain one; a counted one
// would form a cycle and keep both alive forever.
SpriteFrame* Texture2D::wholeFrame() {
    if (!wholeFrame_)
        wholeFrame_ = SpriteFrame::createWithTexture(this, path_);
    return wholeFrame_;
}

}  // namespace engine
