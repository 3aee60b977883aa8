#include "kite/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace kite {

bool Renderer::cullingWindow(Size& winSize) const
{
    // Only the running scene's default camera culls.
    if (_frameSource.visitsOtherCamera && _frameSource.visitsOtherCamera())
        return false;
    if (!_frameSource.winSize)
        return false;
    winSize = _frameSource.winSize();
    return true;
}

void Renderer::beginVisit()
{
    _visitCulling.read = true;
    _visitCulling.culls = cullingWindow(_visitCulling.winSize);
}

bool Renderer::checkVisibility(const Mat4& transform, const Size& size) const
{
    Size winSize = _visitCulling.winSize;
    if (!(_visitCulling.read ? _visitCulling.culls : cullingWindow(winSize)))
        return true;

    const float halfWindowWidth = winSize.width / 2.0f;
    const float halfWindowHeight = winSize.height / 2.0f;
    const float hx = size.width / 2.0f;
    const float hy = size.height / 2.0f;
    const float* m = transform.m;

    // The content box's centre in world space, relative to the window's centre.
    const float centreX = m[0] * hx + m[4] * hy + m[12] - halfWindowWidth;
    const float centreY = m[1] * hx + m[5] * hy + m[13] - halfWindowHeight;
    // Half the extent of the transformed box along each axis.
    const float extentX = std::max(std::fabs(hx * m[0] + hy * m[4]), std::fabs(hx * m[0] - hy * m[4]));
    const float extentY = std::max(std::fabs(hx * m[1] + hy * m[5]), std::fabs(hx * m[1] - hy * m[5]));

    return std::fabs(centreX) - extentX < halfWindowWidth && std::fabs(centreY) - extentY < halfWindowHeight;
}

} // namespace kite
