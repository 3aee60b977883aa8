// JPEG through libjpeg(-turbo), read from memory.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>
#include <string>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

// Working memory a decode may use (progressive images keep every coefficient); more than any image
// of the largest accepted side needs except a progressive one no texture could hold anyway.
constexpr long kMaxWorkingMemory = 512L * 1024 * 1024;

struct JpegErrorManager {
    jpeg_error_mgr manager;
    jmp_buf jump;
    // libjpeg's message for the error that ended the decode.
    char message[JMSG_LENGTH_MAX];
    // Set when the decode ended at a scan past kMaxJpegScans instead.
    bool tooManyScans;
};

// Errors are kept for the refusal and jump back into the decoder; nothing is printed.
void jpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegErrorManager*>(info->err);
    error->manager.format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings that mean pixels are missing or made up fail the decode: a truncated or corrupt file must
// not pass as an image. Other warnings and trace messages are ignored.
void jpegEmitMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
        jpegErrorExit(info);
        break;
    default:
        break;
    }
}

// libjpeg calls this before each part of the input it decodes, scan after scan: a scan past the limit
// ends the decode before its pass over the picture is paid for.
void jpegCountScans(j_common_ptr common)
{
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number <= int(imagebytes::kMaxJpegScans))
        return;
    auto* error = reinterpret_cast<JpegErrorManager*>(info->err);
    error->tooManyScans = true;
    std::longjmp(error->jump, 1);
}

// What one decode holds; it lives outside the function that sets the jump point, so nothing it holds
// is lost when libjpeg jumps back.
struct JpegDecode {
    jpeg_decompress_struct info {};
    JpegErrorManager error {};
    jpeg_progress_mgr progress {};
    unsigned char* pixels = nullptr;
    size_t pixelBytes = 0;
    bool created = false;
    // Why the decode failed.
    std::string refusal;

    ~JpegDecode()
    {
        std::free(pixels);
        if (created)
            jpeg_destroy_decompress(&info);
    }

    bool fail(std::string why)
    {
        refusal = std::move(why);
        return false;
    }
};

// What ended the decode means for the file.
std::string libraryRefusal(const JpegErrorManager& error)
{
    if (error.tooManyScans)
        return "the JPEG has more than " + std::to_string(imagebytes::kMaxJpegScans) + " scans";
    // Working memory beyond the limit would need a backing store, which the library has not.
    if (error.manager.msg_code == JERR_NO_BACKING_STORE)
        return "the JPEG needs more than " + std::to_string(kMaxWorkingMemory / (1024 * 1024)) + " MB to decode";
    return std::string("the JPEG does not decode (libjpeg: ") + error.message + ")";
}

bool readJpeg(JpegDecode& decode, const unsigned char* data, size_t dataLen)
{
    jpeg_decompress_struct& info = decode.info;
    info.err = jpeg_std_error(&decode.error.manager);
    decode.error.manager.error_exit = jpegErrorExit;
    decode.error.manager.emit_message = jpegEmitMessage;
    if (setjmp(decode.error.jump))
        return decode.fail(libraryRefusal(decode.error));

    jpeg_create_decompress(&info);
    decode.created = true;
    info.mem->max_memory_to_use = kMaxWorkingMemory;
    decode.progress.progress_monitor = jpegCountScans;
    info.progress = &decode.progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(dataLen));
    jpeg_read_header(&info, TRUE);
    if (imagebytes::tooLargeToDecode(info.image_width, info.image_height))
        return decode.fail(imagebytes::oversizeRefusal("JPEG", info.image_width, info.image_height));
    // The library turns no four-channel colour into RGB.
    if (info.jpeg_color_space == JCS_CMYK)
        return decode.fail("the JPEG is CMYK, which is not read");
    if (info.jpeg_color_space == JCS_YCCK)
        return decode.fail("the JPEG is YCCK, which is not read");
    if (info.jpeg_color_space != JCS_GRAYSCALE)
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const size_t rowBytes = size_t(info.output_width) * info.output_components;
    decode.pixelBytes = rowBytes * info.output_height;
    decode.pixels = static_cast<unsigned char*>(std::malloc(decode.pixelBytes > 0 ? decode.pixelBytes : 1));
    if (!decode.pixels)
        return decode.fail("no memory for the JPEG's " + std::to_string(decode.pixelBytes) + " bytes of pixels");
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = decode.pixels + info.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return decode.fail("the JPEG ends early");
    }
    return true;
}

} // namespace

bool Image::initWithJpgData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen <= 0)
        return refuse("the JPEG is empty");
    JpegDecode decode;
    if (!readJpeg(decode, data, size_t(dataLen)))
        return refuse("%s", decode.refusal.c_str());

    _renderFormat = decode.info.out_color_space == JCS_GRAYSCALE ? PixelFormat::I8 : PixelFormat::RGB888;
    _width = int(decode.info.output_width);
    _height = int(decode.info.output_height);
    _data = decode.pixels;
    decode.pixels = nullptr;
    _dataLen = ssize_t(decode.pixelBytes);
    _hasPremultipliedAlpha = false;
    return true;
}

} // namespace kite
