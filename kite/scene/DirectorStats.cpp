/*
 * Builds three statistics labels from a built-in character image and updates and draws them each
 * frame. createStatsLabel makes a texture from that image under a fixed cache key and builds the
 * labels from it, carrying over the old texts when rebuilding. The labels are created and released
 * together, so showStats draws only when all three exist. File-scope values keep the smoothed
 * frame time and the last counts shown across rebuilds.
 */
#include "kite/core/FileUtils.h"
#include "kite/render/Image.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/FpsImage.h"
#include "kite/scene/LabelAtlas.h"

#include <cstdio>
#include <new>
#include <string>

namespace kite {

namespace {

// The cache key is removed on a rebuild, so a new texture is made from the image.
const char* const kFpsImageKey = "/kt_fps_images";
// The cell size the labels are built with.
constexpr int32_t kCellWidth = 12;
constexpr int32_t kCellHeight = 32;

// Kept for the whole process, across label rebuilds.
float g_smoothedFrameTime = 0.016f;
// A label's text is set only when its count changes.
unsigned long g_shownDrawnBatches = 0;
unsigned long g_shownDrawnVertices = 0;

// Takes the field by reference so it is left null.
void releaseLabel(LabelAtlas*& label)
{
    if (label)
        label->release();
    label = nullptr;
}

}  // namespace

void Director::releaseStatsLabels()
{
    releaseLabel(_FPSLabel);
    releaseLabel(_drawnBatchesLabel);
    releaseLabel(_drawnVerticesLabel);
}

void Director::createStatsLabel()
{
    std::string fpsText = "00.0";
    std::string batchesText = "000";
    std::string verticesText = "00000";
    // Texts carry over only when all three labels exist.
    if (_FPSLabel && _drawnBatchesLabel && _drawnVerticesLabel) {
        fpsText = _FPSLabel->getString();
        batchesText = _drawnBatchesLabel->getString();
        verticesText = _drawnVerticesLabel->getString();
        releaseStatsLabels();
        _textureCache->removeTextureForKey(kFpsImageKey);
        FileUtils::getInstance()->purgeCachedEntries();
    }

    const Texture2D::PixelFormat previousFormat = Texture2D::getDefaultAlphaPixelFormat();
    // RGBA4444 applies only while this texture is made; the old format is restored on each path
    // out.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    auto* image = new (std::nothrow) Image();
    Texture2D* texture = nullptr;
    if (image && image->initFromMemory(kFpsImage, getFpsImageLength()))
        texture = _textureCache->addImage(image, kFpsImageKey);
    // Released whether or not the texture was made.
    if (image)
        image->release();
    if (!texture) {
        Texture2D::setDefaultAlphaPixelFormat(previousFormat);
        return;
    }

    // With content scale factor 2, the labels are drawn at half scale.
    const float scale = 1.0f / _contentScaleFactor;
    const auto makeLabel = [&](const std::string& text) -> LabelAtlas* {
        LabelAtlas* label = LabelAtlas::create();
        if (!label)
            return nullptr;
        // Each label is retained here and released in releaseStatsLabels.
        label->retain();
        label->setIgnoreContentScaleFactor(true);
        label->initWithString(text, texture, kCellWidth, kCellHeight, '.');
        label->setScale(scale);
        return label;
    };
    _FPSLabel = makeLabel(fpsText);
    _drawnBatchesLabel = makeLabel(batchesText);
    _drawnVerticesLabel = makeLabel(verticesText);
    Texture2D::setDefaultAlphaPixelFormat(previousFormat);
    // If one label fails, all three go, so they are either all present or all null.
    if (!_FPSLabel || !_drawnBatchesLabel || !_drawnVerticesLabel) {
        releaseStatsLabels();
        return;
    }

    // Truncated to whole points: a factor of 1.5 gives 22 / 1.5 ≈ 14.67, so 14.
    const auto spacing = static_cast<float>(static_cast<int32_t>(22.0f / _contentScaleFactor));
    const Vec2 origin = getVisibleOrigin();
    _drawnVerticesLabel->setPosition(Vec2(0, 2 * spacing) + origin);
    _drawnBatchesLabel->setPosition(Vec2(0, spacing) + origin);
    _FPSLabel->setPosition(origin);
}

void Director::showStats()
{
    // Accumulated before the label check, so it keeps growing while the labels are missing.
    _accumDt += _deltaTime;
    if (!_displayStats || !_FPSLabel || !_drawnBatchesLabel || !_drawnVerticesLabel)
        return;

    // Weight 0.1: a smoothed 0.016 s and a 0.033 s frame give 0.0177 s, a rate of about 56.5.
    g_smoothedFrameTime = _deltaTime * 0.1f + g_smoothedFrameTime * 0.9f;
    _frameRate = 1.0f / g_smoothedFrameTime;

    char text[64];
    // Refreshes the frame-rate text at most about ten times a second.
    if (_accumDt > 0.1f) {
        std::snprintf(
            text, sizeof(text), "%.1f / %.3f", static_cast<double>(_frameRate), static_cast<double>(_secondsPerFrame));
        _FPSLabel->setString(text);
        _accumDt = 0.0f;
    }
    const auto batches = static_cast<unsigned long>(_renderer->getDrawnBatches());
    if (batches != g_shownDrawnBatches) {
        std::snprintf(text, sizeof(text), "GL calls:%6lu", batches);
        _drawnBatchesLabel->setString(text);
        g_shownDrawnBatches = batches;
    }
    const auto vertices = static_cast<unsigned long>(_renderer->getDrawnVertices());
    if (vertices != g_shownDrawnVertices) {
        std::snprintf(text, sizeof(text), "GL verts:%6lu", vertices);
        _drawnVerticesLabel->setString(text);
        g_shownDrawnVertices = vertices;
    }

    // Visited with the identity each frame, before drawScene calls render, so the labels draw in
    // that frame.
    _drawnVerticesLabel->visit(_renderer, Mat4::IDENTITY, 0);
    _drawnBatchesLabel->visit(_renderer, Mat4::IDENTITY, 0);
    _FPSLabel->visit(_renderer, Mat4::IDENTITY, 0);
}

}  // namespace kite
