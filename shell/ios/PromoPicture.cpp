/*
 * Turns the bytes of a promotion picture into a scaled, premultiplied RGBA image for the panel.
 * preparePromoPicture checks the parsed header against the side and scan limits before decoding,
 * then requires the decoded image to match the header's size and to have a format PixelSummer
 * reads. scaledRgba then box-averages the pixels, with PixelSummer premultiplying and summing each
 * source pixel, into a second image made by makePicture. Each failure returns null and sets
 * problem.
 */
#include "shell/ios/PromoPicture.h"

#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/ImageHeader.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

using PixelFormat = kite::Texture2D::PixelFormat;

// Adds the premultiplied RGBA of a decoded pixel to sum.
class PixelSummer {
public:
    explicit PixelSummer(const kite::Image& image)
        : _pixels(image.getData()), _format(image.getRenderFormat()), _premultiplied(image.hasPremultipliedAlpha())
    {
    }

    bool knowsFormat() const
    {
        // These are the layouts add indexes by; callers must check this first, because add treats
        // any other format as four bytes a pixel.
        return _format == PixelFormat::I8 || _format == PixelFormat::AI88 || _format == PixelFormat::RGB888
            || _format == PixelFormat::RGBA8888;
    }

    void add(size_t index, uint32_t sum[4]) const
    {
        switch (_format) {
        case PixelFormat::I8:
            // One grey byte stands for all three colours, fully opaque.
            addRgba(_pixels[index], _pixels[index], _pixels[index], 255, sum);
            break;
        case PixelFormat::AI88: {
            const unsigned char* pixel = _pixels + index * 2;
            addRgba(pixel[0], pixel[0], pixel[0], pixel[1], sum);
            break;
        }
        case PixelFormat::RGB888: {
            const unsigned char* pixel = _pixels + index * 3;
            addRgba(pixel[0], pixel[1], pixel[2], 255, sum);
            break;
        }
        default: {
            const unsigned char* pixel = _pixels + index * 4;
            addRgba(pixel[0], pixel[1], pixel[2], pixel[3], sum);
            break;
        }
        }
    }

private:
    void addRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t sum[4]) const
    {
        // The image's own rounding: (c x (a + 1)) >> 8.
        if (!_premultiplied && a != 255) {
            r = r * (a + 1) >> 8;
            g = g * (a + 1) >> 8;
            b = b * (a + 1) >> 8;
        }
        // These uint32 sums cannot overflow: at most 2048 x 2048 source pixels of 255 each add up
        // to about 1.07e9.
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
        sum[3] += a;
    }

    const unsigned char* _pixels;
    PixelFormat _format;
    bool _premultiplied;
};

// The image's pixels averaged down to width x height: each one the mean of the source rectangle it
// covers, so that no source pixel is skipped.
std::vector<unsigned char> scaledRgba(const kite::Image& image, const PixelSummer& summer, int width, int height)
{
    const auto sourceWidth = size_t(image.getWidth());
    const auto sourceHeight = size_t(image.getHeight());
    std::vector<unsigned char> scaled(size_t(width) * height * 4);
    for (size_t row = 0; row < size_t(height); ++row) {
        const size_t top = row * sourceHeight / height;
        const size_t bottom = std::max(top + 1, (row + 1) * sourceHeight / height);
        for (size_t column = 0; column < size_t(width); ++column) {
            const size_t left = column * sourceWidth / width;
            // Spans abut, since one column's right is the next one's left: 1000 source columns
            // into 300 give 0-3, 3-6, 6-10, of three or four pixels each; max keeps at least one
            // pixel when a span would be empty.
            const size_t right = std::max(left + 1, (column + 1) * sourceWidth / width);
            uint32_t sum[4] = {};
            for (size_t y = top; y < bottom; ++y) {
                for (size_t x = left; x < right; ++x)
                    summer.add(y * sourceWidth + x, sum);
            }
            const uint32_t count = uint32_t((bottom - top) * (right - left));
            unsigned char* pixel = &scaled[(row * width + column) * 4];
            for (int channel = 0; channel < 4; ++channel)
                pixel[channel] = static_cast<unsigned char>((sum[channel] + count / 2) / count);
        }
    }
    return scaled;
}

PromoPicture makePicture()
{
    // std::nothrow may give null, so the deleter accepts null, and callers test the pointer before
    // use.
    return PromoPicture(new (std::nothrow) kite::Image(), [](kite::Image* image) {
        if (image)
            image->release();
    });
}

}  // namespace

PromoPicture preparePromoPicture(const std::string& bytes, const kite::Size& box, std::string& problem)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::optional<kite::ImageHeader> header = kite::ImageHeader::read(data, bytes.size());
    if (!header) {
        problem = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (header->width > kMaxPromoPictureSide || header->height > kMaxPromoPictureSide) {
        problem = "declares " + std::to_string(header->width) + " x " + std::to_string(header->height)
            + " pixels, more than " + std::to_string(kMaxPromoPictureSide) + " a side; not decoded";
        return nullptr;
    }
    // The decoder stops at the same limit; counted in the header, the scans refuse the picture before any
    // of it is decoded.
    if (header->scans > kite::imagebytes::kMaxJpegScans) {
        problem = "has " + std::to_string(header->scans) + " scans, more than "
            + std::to_string(kite::imagebytes::kMaxJpegScans) + "; not decoded";
        return nullptr;
    }

    const PromoPicture decoded = makePicture();
    if (!decoded) {
        problem = "no memory to decode the picture";
        return nullptr;
    }
    if (!decoded->initFromMemory(data, static_cast<ssize_t>(bytes.size()))) {
        problem = "the picture does not decode: " + decoded->getRefusal();
        return nullptr;
    }
    const PixelSummer summer(*decoded);
    // Matching the header keeps the side limit, checked before decoding, true of what is scaled;
    // the format check keeps PixelSummer's indexing right.
    if (uint32_t(decoded->getWidth()) != header->width || uint32_t(decoded->getHeight()) != header->height
        || !summer.knowsFormat()) {
        problem = "the picture decodes to other pixels than its header declares";
        return nullptr;
    }

    const float width = float(header->width);
    const float height = float(header->height);
    // fit only shrinks: 1024 x 512 into a 200 x 150 box gives fit = 0.195 and 200 x 100, while a
    // 100 x 50 picture stays 100 x 50.
    const float fit = std::min({ box.width / width, box.height / height, 1.0f });
    const int scaledWidth = std::max(1, int(std::lround(width * fit)));
    // A very thin picture, 2048 x 1 in that box, would round to 0 rows; max keeps at least one.
    const int scaledHeight = std::max(1, int(std::lround(height * fit)));
    const std::vector<unsigned char> pixels = scaledRgba(*decoded, summer, scaledWidth, scaledHeight);
    const PromoPicture scaled = makePicture();
    if (!scaled
        || !scaled->initWithRawRGBA(pixels.data(), ssize_t(pixels.size()), scaledWidth, scaledHeight, 8, true)) {
        problem = "no memory for the scaled picture";
        return nullptr;
    }
    return scaled;
}
