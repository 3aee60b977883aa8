#pragma once

// A white square sprite frame on a texture of its own, for benchmarks that draw images without files.

#include "kite/core/Value.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/SpriteFrameCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Adds the frame name, size x size points, to the sprite-frame cache.
inline void addWhiteFrame(const std::string& name, int size)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4), 255);
    auto* texture = new kite::Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), kite::Texture2D::PixelFormat::RGBA8888,
        size, size, kite::Size(static_cast<float>(size), static_cast<float>(size)));
    kite::ValueMap entry { { "x", kite::Value(0) }, { "y", kite::Value(0) }, { "width", kite::Value(size) },
        { "height", kite::Value(size) }, { "originalWidth", kite::Value(size) },
        { "originalHeight", kite::Value(size) } };
    kite::ValueMap frames { { name, kite::Value(entry) } };
    kite::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(
        { { "frames", kite::Value(frames) } }, texture);
    texture->release();
}

}  // namespace bench
