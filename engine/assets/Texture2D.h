#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class AssetRoots;
class PendingPicture;
class SpriteFrame;

// A picture that sprites show. Its size is known without a graphics context
// and before its pixels are decoded (a picture file's header gives it); the
// renderer uploads the pixels on first use and keeps its handle here.
//
// A picture read from the assets may let its pixels go once the GPU has
// them: should the graphics context be lost, they are read from the asset
// again. A picture made from pixels in memory keeps them.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image, std::string path);
    // A picture of `width` x `height` whose pixels `pending` is decoding,
    // read again through `roots` at `path` when they are wanted after
    // they were let go.
    static Texture2D* createDecoding(int width, int height, std::string path,
                                     std::shared_ptr<PendingPicture> pending,
                                     const AssetRoots& roots);
    // A texture that lives only on the GPU (a render texture's canvas): it
    // has a size but no pixels to upload; the renderer makes its storage.
    static Texture2D* createRenderTarget(int width, int height, std::string name);

    const std::string& path() const { return path_; }
    // The pixels, waiting for the decode if it is still going on (or
    // decoding them here if no worker has begun). Empty when the file did
    // not decode, and after releasePixels.
    const Image& image() const;
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool isRenderTarget() const { return renderTarget_; }

    // The pixels are here (decoded, or made in memory) and can be had
    // without waiting.
    bool pixelsDecoded() const;
    // The file's pixels did not decode: the texture shows nothing.
    bool decodeFailed() const;
    // Whether the pixels can be read from the asset again.
    bool canReadPixelsAgain() const { return roots_ != nullptr; }
    // Lets the decoded pixels go when they can be read again (the GPU has
    // them); pixels made in memory stay.
    void releasePixels();
    // Reads and decodes the asset again, for a GPU that lost its copy. False
    // (with the pixels left empty) when the file no longer gives a picture
    // of this size.
    bool readPixelsAgain();

    // The frame showing the whole picture, shared by every sprite that shows
    // it; made on first use, and made again after the last one let it go.
    SpriteFrame* wholeFrame();

    // Renderer-owned state: the GPU handle, and how to free it.
    uint32_t gpuName = 0;
    uint64_t gpuGeneration = 0;
    std::function<void(uint32_t)> releaseGpu;
    // Rows stored bottom-up on the GPU (what a framebuffer writes): the
    // renderer flips v when it samples this texture.
    bool flippedVertically = false;
    // A render target's pixels, read back while the graphics context may be
    // lost (rows bottom-up, as the GPU keeps them), so that storage made
    // again in a new context starts with them. Empty otherwise.
    Image keptPixels;

protected:
    ~Texture2D() override;

private:
    friend class SpriteFrame;

    Texture2D(Image image, std::string path);
    void finishDecode() const;

    mutable Image image_;
    mutable std::shared_ptr<PendingPicture> pending_;
    mutable bool decodeFailed_ = false;
    const AssetRoots* roots_ = nullptr;
    SpriteFrame* wholeFrame_ = nullptr;  // not owned: the frame tells us when it goes
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
};

}  // namespace engine
