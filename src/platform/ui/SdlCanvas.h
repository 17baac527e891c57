// The Canvas views draw their content on, implemented over an SDL renderer.
// The renderer sets the transform and opacity for each view; with a
// recorder set, primitives are recorded into the view's frame stamp
// instead of drawn, so measuring and drawing walk the same code.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/FrameStamp.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/TextCache.h"

#include <SDL.h>

#include <string>

namespace zvp {

class SdlCanvas final : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, ImageCache& images, TextCache& texts, float pixelScale);

    AffineTransform transform;  // the current view's bounds space to pixels
    float opacity = 1;          // the current view's alpha times its ancestors'
    Recorder* recorder = nullptr;  // set while measuring: primitives are recorded, not drawn

    void fillRect(Rect rect, Color color) override;
    void fillRoundedRect(Rect rect, float radius, Color color) override;
    void strokeRect(Rect r, Color color, float w) override;
    void fillGradient(Rect rect, Color top, Color bottom) override;
    void drawImage(const ImageSource& image, Rect rect) override;
    void drawText(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
                  TextAlignment alignment, TextOrigin origin = TextOrigin::Program) override;
    void drawTextLine(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
                      TextAlignment alignment, TextOrigin origin = TextOrigin::Program) override;

private:
    // Whether any of rect, in the current space, lies within the clip in force.
    bool mayShow(Rect rect) const;
    SDL_Vertex vertex(Point p, SDL_Color c, SDL_FPoint uv) const;
    void quad(Rect r, SDL_Color top, SDL_Color bottom, const Texture* image);
    void geometry(const Texture* image, const SDL_Vertex* v, int count, const int* indices, int indexCount);
    void text_(const std::string& text, Rect box, const std::string& fontName, float fontSize, Color color,
               TextAlignment alignment, TextOrigin origin, bool wrap);
    bool outsideText(const std::string& text, Rect box, const std::string& fontName, int pixelSize, Color color,
                     TextAlignment alignment, bool wrap);
    void textImage(const Texture& texture, Point topLeft, SDL_Color tint);

    SDL_Renderer* renderer_;
    ImageCache& images_;
    TextCache& texts_;
    float pixelScale_;
};

}  // namespace zvp
