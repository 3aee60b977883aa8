/*
 * Reads pixels back from the GL surface and saves them as PNG files for tests. readSurface turns
 * GL's bottom-up rows into a top-row-first RgbaPicture. encodePng runs that picture through libpng
 * into an in-memory string. writePng encodes first, makes the folder, then writes the bytes in one
 * go. An empty string from encodePng is the only failure signal passed between the two.
 */
#include "tests/support/PngFile.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace kite::test {

RgbaPicture readSurface(int x, int y, int width, int height)
{
    RgbaPicture picture;
    picture.width = width;
    picture.height = height;
    std::vector<uint8_t> bottomUp(size_t(width) * height * 4);
    // With a pack alignment of 1, GL pads no row, so each row in bottomUp is exactly width * 4
    // bytes, as the flip loop assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL gives the bottom row first; pictures keep the top row first.
    picture.pixels.resize(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int line = 0; line < height; ++line)
        std::copy_n(&bottomUp[(height - 1 - line) * row], row, &picture.pixels[line * row]);
    return picture;
}

std::string encodePng(const RgbaPicture& picture)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this setjmp, which then returns nonzero. Both
    // structs are freed and the empty string tells the caller it failed. A null png or info struct
    // takes the same path.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, png_size_t length) {
            // The io pointer is &bytes, set just above, so each chunk libpng emits is appended to
            // the result string. The flush callback is null.
            static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int line = 0; line < picture.height; ++line)
        png_write_row(png, &picture.pixels[size_t(line) * picture.width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool writePng(const std::string& path, const RgbaPicture& picture)
{
    // Encoding comes before any file or folder is made, so a libpng failure leaves nothing on
    // disk.
    const std::string bytes = encodePng(picture);
    if (bytes.empty()) {
        std::fprintf(stderr, "writePng: libpng failed on %s\n", path.c_str());
        return false;
    }
    std::error_code error;
    // A failure here is ignored. If the folder is still missing, fopen fails and that error is the
    // one reported.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // fclose runs when file leaves scope, on both return paths.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        std::fprintf(stderr, "writePng: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace kite::test
