#pragma once

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Renderer;
struct Image;

// An off-screen canvas of a fixed size in pixels, shown by its sprite child
// (centred on the node). Between begin and end, nodes drawn with drawNode go
// into the canvas at their own positions, in canvas pixels with the origin at
// the bottom-left; their parents' transforms do not apply. The drawing goes
// to the renderer at once. Without a renderer every operation does nothing
// (said once in the log).
class RenderTexture : public Node {
public:
    static constexpr int kMaximumSide = 4096;

    // Null, with a log line, for a side that is not in 1..kMaximumSide.
    static RenderTexture* create(int pixelsWide, int pixelsHigh);
    bool initWithSize(int pixelsWide, int pixelsHigh);
    std::string_view typeName() const override { return "RenderTexture"; }

    void begin();
    // Colour components 0 to 1.
    void beginWithClear(float red, float green, float blue, float alpha);
    void drawNode(Node* node);
    void end();
    bool isDrawing() const { return drawing_ != nullptr; }

    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }

    // The canvas as RGBA rows from the top down.
    bool readPixels(Image& out);
    // Writes the canvas as a PNG into the writable directory (a leading '/'
    // is that directory's root) and traces `save "NAME"`.
    bool saveToFile(const std::string& name);

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

private:
    Renderer* renderer();

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    Renderer* drawing_ = nullptr;  // the renderer between begin and end
    bool reportedNoRenderer_ = false;
};

}  // namespace engine
