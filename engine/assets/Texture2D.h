#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

// A decoded picture that sprites show. Its size is known without a graphics
// context; the renderer uploads the pixels on first use and keeps its handle
// here.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image, std::string path);
    // A texture that lives only on the GPU (a render texture's canvas): it
    // has a size but no pixels to upload; the renderer makes its storage.
    static Texture2D* createRenderTarget(int width, int height, std::string name);

    const std::string& path() const { return path_; }
    const Image& image() const { return image_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool isRenderTarget() const { return renderTarget_; }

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
    Texture2D(Image image, std::string path);

    Image image_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
};

}  // namespace engine
