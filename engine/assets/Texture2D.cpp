#include "engine/assets/Texture2D.h"

#include <algorithm>

namespace engine {

Texture2D* Texture2D::createWithImage(Image image, std::string path) {
    auto* texture = new Texture2D(std::move(image), std::move(path));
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

Texture2D::Texture2D(Image image, std::string path)
    : image_(std::move(image)),
      path_(std::move(path)),
      width_(image_.width),
      height_(image_.height) {}

Texture2D::~Texture2D() {
    if (gpuName != 0 && releaseGpu)
        releaseGpu(gpuName);
}

}  // namespace engine
