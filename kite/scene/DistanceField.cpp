#include "kite/scene/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kite {

namespace {

constexpr double kFar = 1000000.0;
constexpr double kSqrt2 = 1.4142136;
// A candidate must beat the current distance by more than this, so the passes settle.
constexpr double kEpsilon = 1e-3;
constexpr int32_t kSpread = 3;

// The distance of pixel c through the edge pixel found at its offset (xc, yc), measured along the
// candidate offset (xi, yi).
double pixelDistance(const std::vector<double>& img, const std::vector<double>& gx, const std::vector<double>& gy,
    int32_t width, int32_t c, int32_t xc, int32_t yc, int32_t xi, int32_t yi)
{
    const int32_t edge = c - xc - yc * width;
    const double a = std::clamp(img[edge], 0.0, 1.0);
    if (a == 0.0)
        return kFar;
    const double di = std::sqrt(static_cast<double>(xi * xi + yi * yi));
    if (di == 0.0)
        return di + edgeDistance(gx[edge], gy[edge], a);
    return di + edgeDistance(xi, yi, a);
}

// The state one transform works on, with the single step both passes repeat: pixel i tries the
// neighbour at (ox, oy) and takes its edge when that is nearer.
struct Transform {
    const std::vector<double>& img;
    const std::vector<double>& gx;
    const std::vector<double>& gy;
    int32_t width;
    std::vector<int16_t>& dx;
    std::vector<int16_t>& dy;
    std::vector<double>& dist;
    bool changed = false;

    void tryNeighbour(int32_t i, int32_t ox, int32_t oy)
    {
        const int32_t n = i + ox + oy * width;
        const int32_t newX = dx[n] - ox;
        const int32_t newY = dy[n] - oy;
        const double candidate = pixelDistance(img, gx, gy, width, n, dx[n], dy[n], newX, newY);
        if (candidate < dist[i] - kEpsilon) {
            dx[i] = static_cast<int16_t>(newX);
            dy[i] = static_cast<int16_t>(newY);
            dist[i] = candidate;
            changed = true;
        }
    }

    // Tries the neighbours in order, only while the pixel is away from an edge.
    void tryNeighbours(int32_t i, std::initializer_list<std::pair<int32_t, int32_t>> offsets)
    {
        if (dist[i] <= 0.0)
            return;
        for (const auto& offset : offsets)
            tryNeighbour(i, offset.first, offset.second);
    }
};

}  // namespace

void computeGradient(
    const std::vector<double>& img, int32_t width, int32_t height, std::vector<double>& gx, std::vector<double>& gy)
{
    gx.assign(img.size(), 0.0);
    gy.assign(img.size(), 0.0);
    for (int32_t y = 1; y < height - 1; ++y) {
        for (int32_t x = 1; x < width - 1; ++x) {
            const int32_t k = y * width + x;
            if (!(img[k] > 0.0 && img[k] < 1.0))
                continue;
            const int32_t w = width;
            double gradX = (img[k - w + 1] + kSqrt2 * img[k + 1] + img[k + w + 1])
                - (img[k - w - 1] + kSqrt2 * img[k - 1] + img[k + w - 1]);
            double gradY = (img[k + w - 1] + kSqrt2 * img[k + w] + img[k + w + 1])
                - (img[k - w - 1] + kSqrt2 * img[k - w] + img[k - w + 1]);
            const double length = gradX * gradX + gradY * gradY;
            if (length > 0.0) {
                gradX /= std::sqrt(length);
                gradY /= std::sqrt(length);
            }
            gx[k] = gradX;
            gy[k] = gradY;
        }
    }
}

double edgeDistance(double gx, double gy, double a)
{
    if (gx == 0.0 || gy == 0.0)
        return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    double g1 = std::fabs(gx / length);
    double g2 = std::fabs(gy / length);
    if (g1 < g2)
        std::swap(g1, g2);
    const double a1 = 0.5 * g2 / g1;
    if (a < a1)
        return 0.5 * (g1 + g2) - std::sqrt(2.0 * g1 * g2 * a);
    if (a < 1.0 - a1)
        return (0.5 - a) * g1;
    return -0.5 * (g1 + g2) + std::sqrt(2.0 * g1 * g2 * (1.0 - a));
}

void distanceTransform(const std::vector<double>& img, const std::vector<double>& gx, const std::vector<double>& gy,
    int32_t width, int32_t height, std::vector<int16_t>& dx, std::vector<int16_t>& dy, std::vector<double>& dist)
{
    const size_t count = img.size();
    dx.assign(count, 0);
    dy.assign(count, 0);
    dist.assign(count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        if (img[i] <= 0.0)
            dist[i] = kFar;
        else if (img[i] < 1.0)
            dist[i] = edgeDistance(gx[i], gy[i], img[i]);
    }
    if (width < 2 || height < 2)
        return;

    Transform t { img, gx, gy, width, dx, dy, dist };
    const int32_t w = width;
    do {
        t.changed = false;
        // Forward: rows top to bottom, from above and the left, then back from the right.
        for (int32_t y = 1; y < height; ++y) {
            const int32_t row = y * w;
            t.tryNeighbours(row, { { 0, -1 }, { 1, -1 } });
            for (int32_t x = 1; x < w - 1; ++x)
                t.tryNeighbours(row + x, { { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 } });
            t.tryNeighbours(row + w - 1, { { -1, 0 }, { -1, -1 }, { 0, -1 } });
            for (int32_t x = w - 2; x >= 0; --x)
                t.tryNeighbours(row + x, { { 1, 0 } });
        }
        // Backward: rows bottom to top, from below and the right, then back from the left.
        for (int32_t y = height - 2; y >= 0; --y) {
            const int32_t row = y * w;
            t.tryNeighbours(row + w - 1, { { 0, 1 }, { -1, 1 } });
            for (int32_t x = w - 2; x >= 1; --x)
                t.tryNeighbours(row + x, { { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 } });
            t.tryNeighbours(row, { { 1, 0 }, { 1, 1 }, { 0, 1 } });
            for (int32_t x = 1; x < w; ++x)
                t.tryNeighbours(row + x, { { -1, 0 } });
        }
    } while (t.changed);
}

std::vector<unsigned char> makeDistanceMap(const unsigned char* img, int32_t width, int32_t height)
{
    const int32_t outWidth = width + 2 * kSpread;
    const int32_t outHeight = height + 2 * kSpread;
    const size_t count = static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight);

    std::vector<double> data(count, 0.0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            data[static_cast<size_t>(y) * outWidth + x + kSpread] = img[y * width + x] / 255.0;
    }

    std::vector<double> gx;
    std::vector<double> gy;
    computeGradient(data, outWidth, outHeight, gx, gy);
    std::vector<int16_t> dx;
    std::vector<int16_t> dy;
    std::vector<double> outside;
    distanceTransform(data, gx, gy, outWidth, outHeight, dx, dy, outside);

    // The inverted image has the same unit gradients up to sign, and the edge distance only reads
    // their magnitudes, so the gradients are reused.
    for (double& value : data)
        value = 1.0 - value;
    std::vector<double> inside;
    distanceTransform(data, gx, gy, outWidth, outHeight, dx, dy, inside);

    std::vector<unsigned char> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double distance = std::max(outside[i], 0.0) - std::max(inside[i], 0.0);
        out[i] = static_cast<unsigned char>(std::clamp(128.0 - 16.0 * distance, 0.0, 255.0));
    }
    return out;
}

}  // namespace kite
