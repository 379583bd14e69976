// Drawing into an image: a translate-only transform, one rectangular clip, aliased shapes blended
// source-over, image blits and one-line text. Stroked shapes follow the convention that pixel centres
// lie on whole coordinates, so the outline of (x, y, w, h) covers columns x to x + w and rows y to
// y + h; fills cover x to x + w - 1.
#pragma once

#include "Platform/Graphics/ImageSurface.h"

#include <cstdint>
#include <string_view>

struct _cairo;

namespace Platform
{

class TextFont;
class VectorPath;

// A rectangle in drawing coordinates.
struct DrawRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

enum class ImageFilter
{
    Nearest,
    // Bilinear over the source rectangle alone, its edge pixels repeated outwards: no neighbouring
    // pixels of a shared sheet bleed in and the edges do not fade.
    Bilinear,
};

class Canvas
{
public:
    explicit Canvas(ImageSurface& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    ImageSurface& GetTarget() const { return mTarget; }
    // false once a drawing call failed (out of memory, an invalid argument); failures are kept.
    bool IsValid() const;

    // The transform becomes a translation by (x, y) (replacing the one before).
    void SetTranslation(double x, double y);
    double GetTranslationX() const { return mTranslationX; }
    double GetTranslationY() const { return mTranslationY; }
    // Replaces the clip by the rectangle, given in the coordinates of the translation in force.
    void SetClip(const DrawRect& clip);
    void ResetClip();
    // No translation and no clip.
    void ResetState();
    // The clip in image pixels, when there is one.
    bool GetDeviceClip(DrawRect& clip) const
    {
        clip = mDeviceClip;
        return mHasClip;
    }
    // The same translation and the same clip on the image as the other canvas has.
    void CopyStateFrom(const Canvas& other);

    // Colours are straight ARGB.
    void FillRect(const DrawRect& rect, uint32_t argb);
    void StrokeRect(const DrawRect& rect, uint32_t argb, double lineWidth);
    void DrawLine(double x1, double y1, double x2, double y2, uint32_t argb, double lineWidth);
    // The path's points are scaled by (scaleX, scaleY); the pen is not. Fills use the even-odd rule.
    void StrokePath(const VectorPath& path, uint32_t argb, double lineWidth, double scaleX = 1,
                    double scaleY = 1);
    void FillPath(const VectorPath& path, uint32_t argb, double scaleX = 1, double scaleY = 1);

    // The source rectangle of the image, unscaled, with its top-left corner at (x, y).
    void DrawImage(const ImageSurface& image, const PixelRect& source, double x, double y);
    // The source rectangle stretched onto the destination rectangle.
    void DrawImageScaled(const ImageSurface& image, const DrawRect& source, const DrawRect& destination,
                         ImageFilter filter);
    // The destination rectangle filled with copies of the source rectangle, the first copy at its
    // top-left corner.
    void DrawImageTiled(const ImageSurface& image, const PixelRect& source, const DrawRect& destination);

    // Every pixel inside the clip becomes the colour, replacing what was there.
    void Clear(uint32_t argb);

    // The image counts as wholly transparent from now on: it is cleared just before the next drawing
    // call touches it, unless a drawing that replaces every pixel with opaque ones comes first and
    // says so (DropOwedClear), which spares writing every pixel twice.
    void OweClear() { mClearOwed = true; }
    bool IsClearOwed() const { return mClearOwed; }
    // The clear owed, done now (before the image is read or written other than through the canvas).
    void PayOwedClear();
    // The next drawing replaces every pixel of the image with opaque ones: the clear owed is not needed.
    void DropOwedClear() { mClearOwed = false; }

    // One line of text with the top of its line box at (x, y).
    void DrawText(const TextFont& font, std::u16string_view text, double x, double y, uint32_t argb);

private:
    // A rectangle in image pixels, edges included on the left and top.
    struct DeviceBox
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };

    void SetColor(uint32_t argb);
    // The translation and the clip are handed to cairo only when something is drawn, and only when
    // they differ from what cairo already has: most clips are replaced before anything is drawn.
    // Before drawing in the coordinates of the translation, under the clip.
    void PrepareTransformedDrawing();
    // Before drawing a box given in image pixels, already cut to the clip: cairo draws with no
    // translation and with no clip, or one that holds the box.
    void PrepareDeviceDrawing(const DeviceBox& box);
    void ApplyMatrix(double x, double y);
    // The box of the rectangle (in the coordinates of the translation) in image pixels cut to the clip,
    // when its edges and the clip's are whole pixels in the range cairo holds (so that cutting it here
    // covers exactly the pixels cairo's clip would leave); false otherwise.
    bool ClipWholePixelBox(const DrawRect& inside, DeviceBox& box) const;

    ImageSurface& mTarget;
    _cairo* mCairo;
    double mTranslationX = 0;
    double mTranslationY = 0;
    // The clip in image pixels (a clip stays where it was set when the translation changes later).
    bool mHasClip = false;
    DrawRect mDeviceClip;
    // What cairo has been given: its translation, and its clip in image pixels.
    double mCairoTranslationX = 0;
    double mCairoTranslationY = 0;
    bool mCairoHasClip = false;
    DrawRect mCairoClip;
    bool mClearOwed = false;
};

} // namespace Platform
