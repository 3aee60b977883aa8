#pragma once

#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"

#include <string>

namespace kite {

class Texture2D;

// One region of a texture: where it lies, whether the sheet stores it turned by 90 degrees, and how it
// was trimmed (the offset of the trimmed centre from the untrimmed centre, and the untrimmed size).
// Geometry is given in pixels and kept in points as well, divided by the content scale factor in force
// at initialisation. The rect's size is that of the upright region: a rotated region covers height by
// width pixels of the texture.
class SpriteFrame : public Ref, public Clonable {
public:
    // An autoreleased frame; null when memory runs out.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
        const Size& originalSizeInPixels);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    // The texture (may be null) is retained.
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
        const Size& originalSizeInPixels);
    // The texture is loaded from the file whenever it is asked for.
    bool initWithTextureFilename(const std::string& filename, const Rect& rectInPixels, bool rotated,
        const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    // The stored texture, else the texture cache's for the file name (not kept here), else null.
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }

    const Rect& getRect() const { return _rect; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // An autoreleased frame of the same file, texture and geometry.
    SpriteFrame* clone() const override;

private:
    void setGeometry(
        const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Vec2 _offset;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
};

} // namespace kite
