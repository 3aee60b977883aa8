#include "kite/scene/ActionGrid.h"
#include "kite/scene/Grid.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kite {

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize)
{
    auto* action = new (std::nothrow) PageTurn3D();
    return finishCreate(action, action && action->initWithDuration(duration, gridSize));
}

GridBase* PageTurn3D::getGrid()
{
    Grid3D* grid = Grid3D::create(_gridSize);
    if (grid)
        grid->setNeedDepthTestForBlit(true);
    return grid;
}

PageTurn3D* PageTurn3D::clone() const
{
    return PageTurn3D::create(_duration, _gridSize);
}

// Each point of the flat page is bent onto a cone whose apex sits below the page at (0, ay) and
// whose opening angle theta closes as time goes on, so the page curls from its right edge.
void PageTurn3D::update(float time)
{
    // Eased times may leave 0..1; before 0 the square root below has no value.
    const float t = std::clamp(time, 0.0f, 1.0f);
    const float late = std::max(0.0f, t - 0.25f);
    const float ay = -100.0f - late * late * 500.0f;

    constexpr float halfPi = 1.5707964f;
    const float theta = halfPi - halfPi * std::sqrt(t);
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);

    const int across = static_cast<int>(_gridSize.width);
    const int up = static_cast<int>(_gridSize.height);
    for (int i = 0; i <= across; ++i) {
        for (int j = 0; j <= up; ++j) {
            const Vec2 position(static_cast<float>(i), static_cast<float>(j));
            const Vec3 p = getOriginalVertex(position);
            const float R = std::sqrt(p.x * p.x + (p.y - ay) * (p.y - ay));
            Vec3 bent(0.0f, R + ay, 0.5f);
            // At the end the cone has closed (sin theta is 0) and every point lies on its axis, as
            // set above; the general formula would divide by zero there.
            if (sinTheta != 0.0f) {
                const float r = R * sinTheta;
                const float alpha = std::asin(p.x / R);
                const float beta = alpha / sinTheta;
                const float cosBeta = std::cos(beta);
                bent.x = static_cast<double>(beta) <= M_PI ? r * std::sin(beta) : 0.0f;
                bent.y = R + ay - r * (1.0f - cosBeta) * sinTheta;
                bent.z = std::max(0.5f, r * (1.0f - cosBeta) * cosTheta / 7.0f);
            }
            setVertex(position, bent);
        }
    }
}

}  // namespace kite
