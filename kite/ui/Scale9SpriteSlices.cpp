// Cutting the nine slices of a nine-slice sprite out of its source region, and placing them for the
// content size.

#include "kite/scene/Sprite.h"
#include "kite/ui/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

namespace kite::ui {

namespace {

// a cut to b; width and height not below 0.
Rect intersection(const Rect& a, const Rect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(maxX - minX, 0.0f), std::max(maxY - minY, 0.0f));
}

// The slice's stretch for the space left between the caps; a slice with no extent stretches by 0.
float stretch(float space, float extent)
{
    return extent > 0.0f ? space / extent : 0.0f;
}

}  // namespace

void Scale9Sprite::cleanupSlicedSprites()
{
    for (Sprite** slice :
        { &_topLeft, &_top, &_topRight, &_left, &_centre, &_right, &_bottomLeft, &_bottom, &_bottomRight }) {
        if (!*slice)
            continue;
        if ((*slice)->isRunning())
            (*slice)->onExit();
        (*slice)->release();
        *slice = nullptr;
    }
    _protectedChildren.clear();
}

void Scale9Sprite::createSlicedSprites()
{
    const float w = _originalSize.width;
    const float h = _originalSize.height;

    // Where the trimmed region sits inside the untrimmed box (y downward).
    const float px = std::ceil(_offset.x + (w - _spriteRect.size.width) * 0.5f);
    const float py = std::ceil(_offset.y + (h - _spriteRect.size.height) * 0.5f);

    // Insets left empty fall back to centred thirds: a 90x60 box gets (30, 20, 30, 20), so all
    // three columns are 30 wide and all three rows 20 high.
    if (_capInsetsInternal.equals(Rect()))
        _capInsetsInternal = Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    const Rect& insets = _capInsetsInternal;

    // Texture position of the untrimmed box's corner; a rotated region swaps the roles of px and
    // py because it is stored turned.
    const float ox = _spriteFrameRotated ? _spriteRect.origin.x - py : _spriteRect.origin.x - px;
    const float oy = _spriteFrameRotated ? _spriteRect.origin.y - px : _spriteRect.origin.y - py;

    const float lw = insets.origin.x;
    const float cw = insets.size.width;
    // The right column and bottom row take whatever the insets leave, so insets wider than w make
    // them negative.
    const float rw = w - (lw + cw);
    const float th = insets.origin.y;
    const float ch = insets.size.height;
    const float bh = h - (th + ch);

    // The nine rectangles in the untrimmed box, rows top to bottom, columns left to right.
    const float rowY[] = { 0.0f, th, th + ch };
    const float rowH[] = { th, ch, bh };
    const float columnX[] = { 0.0f, lw, lw + cw };
    const float columnW[] = { lw, cw, rw };
    Rect cells[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            cells[row][column] = Rect(columnX[column], rowY[row], columnW[column], rowH[row]);
    }
    // Kept before clipping so the centre's shift from trimming can be measured below.
    const Rect unclippedCentre = cells[1][1];
    // Strict comparison: insets ending exactly at w and h still count as not covering, so the
    // cells are clipped.
    const bool insetsCoverAll = insets.origin.x + insets.size.width > w && insets.origin.y + insets.size.height > h;
    if (!insetsCoverAll) {
        const Rect trimmed(px, py, _spriteRect.size.width, _spriteRect.size.height);
        for (auto& row : cells) {
            for (Rect& cell : row)
                cell = intersection(cell, trimmed);
        }
    }

    // Into texture space; a rotated region is stored turned by a quarter, its size kept unrotated.
    auto toTexture = [&](const Rect& r) {
        if (_spriteFrameRotated)
            return Rect(ox + h - r.origin.y - r.size.height, oy + r.origin.x, r.size.width, r.size.height);
        return Rect(ox + r.origin.x, oy + r.origin.y, r.size.width, r.size.height);
    };
    for (auto& row : cells) {
        for (Rect& cell : row)
            cell = toTexture(cell);
    }

    // These sizes come from the insets, not the clipped cells, so updatePositions lays the slices
    // out on the untrimmed grid even when a slice is smaller or missing.
    _topLeftSize = Size(lw, th);
    _centerSize = Size(cw, ch);
    _bottomRightSize = Size(rw, bh);

    const Rect& m = cells[1][1];
    const Rect m0 = toTexture(unclippedCentre);
    // Centre offset is the clipped centre's midpoint minus the unclipped one; the unrotated y is
    // negated (m0 minus m) because cells count y downward while nodes count it upward, and a
    // rotated region reads its axes swapped.
    if (_spriteFrameRotated)
        _centerOffset = Vec2((m.origin.y + m.size.width / 2) - (m0.origin.y + m0.size.width / 2),
            (m.origin.x + m.size.height / 2) - (m0.origin.x + m0.size.height / 2));
    else
        _centerOffset = Vec2((m.origin.x + m.size.width / 2) - (m0.origin.x + m0.size.width / 2),
            (m0.origin.y + m0.size.height / 2) - (m.origin.y + m.size.height / 2));

    Texture2D* texture = _scale9Image->getTexture();
    // Empty rectangles create nothing and leave the slot as it is; each created slice holds a
    // retain that cleanupSlicedSprites releases, and the dirty flag makes sortAllProtectedChildren
    // sort it in.
    auto makeSlice = [&](Sprite*& slice, const Rect& rect) {
        if (rect.size.width <= 0.0f || rect.size.height <= 0.0f)
            return;
        slice = Sprite::createWithTextureRect(texture, rect, _spriteFrameRotated);
        slice->retain();
        _protectedChildren.pushBack(slice);
        _reorderProtectedChildDirty = true;
    };
    // Push order is centre, edges, corners; the stable sort in sortAllProtectedChildren keeps this
    // order among slices with equal z-order.
    makeSlice(_centre, cells[1][1]);
    makeSlice(_top, cells[0][1]);
    makeSlice(_bottom, cells[2][1]);
    makeSlice(_left, cells[1][0]);
    makeSlice(_right, cells[1][2]);
    makeSlice(_topLeft, cells[0][0]);
    makeSlice(_topRight, cells[0][2]);
    makeSlice(_bottomLeft, cells[2][0]);
    makeSlice(_bottomRight, cells[2][2]);
}

void Scale9Sprite::updatePositions()
{
    const Size size = _contentSize;
    // Example: content 150 wide with 30-wide caps and a 30-wide centre leaves 90 points, so hs =
    // 90 / 30 = 3.
    const float hs = stretch(size.width - _topLeftSize.width - _bottomRightSize.width, _centerSize.width);
    const float vs = stretch(size.height - _topLeftSize.height - _bottomRightSize.height, _centerSize.height);
    if (_centre)
        _centre->setScale(hs, vs);

    // Stretched centre size; l and b are the left and bottom cap sizes, measured from the node's
    // bottom-left corner.
    const float sw = _centerSize.width * hs;
    const float sh = _centerSize.height * vs;
    const float l = _topLeftSize.width;
    const float b = _bottomRightSize.height;
    // The centre offset is scaled with the centre, so a clipped centre stays where its part of the
    // unclipped one would be.
    const Vec2 shift(_centerOffset.x * hs, _centerOffset.y * vs);

    auto place = [](Sprite* slice, const Vec2& anchor, const Vec2& position) {
        if (!slice)
            return;
        slice->setAnchorPoint(anchor);
        slice->setPosition(position);
    };
    // Each corner is anchored at its inner corner, so it grows outward from the centre: with l =
    // 30, b = 20 and sw = 90, the bottom-right slice's top-left corner sits at (120, 20).
    place(_bottomLeft, Vec2(1.0f, 1.0f), Vec2(l, b));
    place(_bottomRight, Vec2(0.0f, 1.0f), Vec2(l + sw, b));
    place(_topLeft, Vec2(1.0f, 0.0f), Vec2(l, b + sh));
    place(_topRight, Vec2(0.0f, 0.0f), Vec2(l + sw, b + sh));
    place(_left, Vec2(1.0f, 0.5f), Vec2(l, b + sh / 2 + shift.y));
    place(_right, Vec2(0.0f, 0.5f), Vec2(l + sw, b + sh / 2 + shift.y));
    place(_top, Vec2(0.5f, 0.0f), Vec2(l + sw / 2 + shift.x, b + sh));
    place(_bottom, Vec2(0.5f, 1.0f), Vec2(l + sw / 2 + shift.x, b));
    place(_centre, Vec2(0.5f, 0.5f), Vec2(l + sw / 2 + shift.x, b + sh / 2 + shift.y));
    // Edges stretch only along the centre's stretched axis; corners are never scaled.
    if (_left)
        _left->setScaleY(vs);
    if (_right)
        _right->setScaleY(vs);
    if (_top)
        _top->setScaleX(hs);
    if (_bottom)
        _bottom->setScaleX(hs);

    if (_scale9Image) {
        const Vec2& anchor = _scale9Image->getAnchorPoint();
        // Placed at the anchor's fraction of the content size: anchor (0.5, 0.5) on 200x100 gives
        // (100, 50).
        _scale9Image->setPosition(size.width * anchor.x, size.height * anchor.y);
    }
}

void Scale9Sprite::sortAllProtectedChildren()
{
    // Positions are recomputed lazily here, before the sort, rather than at each size change.
    if (_positionsAreDirty) {
        updatePositions();
        _positionsAreDirty = false;
    }
    if (_reorderProtectedChildDirty) {
        std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(), nodeComparisonLess);
        _reorderProtectedChildDirty = false;
    }
}

}  // namespace kite::ui
