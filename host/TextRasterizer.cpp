#include "host/TextRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/PrintableText.h"

namespace host {

namespace {

// The family fontconfig gives for a pattern, with its file.
struct FontMatch {
    std::string family;
    std::string file;
};

FontMatch matchFont(const std::string& pattern)
{
    FontMatch found;
    FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!request)
        return found;
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, request, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
            && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found.family = reinterpret_cast<const char*>(family);
            found.file = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(request);
    return found;
}

// Code points of UTF-8 text; an ill-formed byte reads as U+FFFD.
std::u32string decodeUTF8(const char* text)
{
    std::u32string codes;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        const int length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6       ? 2
            : (lead >> 4) == 0xE       ? 3
            : (lead >> 3) == 0x1E      ? 4
                                       : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        int read = 1;
        for (; read < length && (p[read] & 0xC0) == 0x80; ++read)
            code = (code << 6) | (p[read] & 0x3F);
        if (length == 0 || read < length) {
            codes.push_back(0xFFFD);
            p += std::max(read, 1);
            continue;
        }
        codes.push_back(code);
        p += length;
    }
    return codes;
}

// The bytes of a font file, and what tells the file apart from the same path rewritten.
struct FontFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    std::vector<FT_Byte> bytes;

    bool sameFile(const struct stat& status) const
    {
        return status.st_dev == device && status.st_ino == inode && status.st_size == size
            && status.st_mtim.tv_sec == modified.tv_sec && status.st_mtim.tv_nsec == modified.tv_nsec;
    }
};

// One face at one pixel size, over bytes it shares with the other sizes of its file, with the pen
// advances it gives.
class Face {
public:
    Face(FT_Library library, std::shared_ptr<const FontFile> file, int pixelSize)
        : _library(library), _file(std::move(file)), _pixelSize(pixelSize)
    {
        const auto size = static_cast<FT_Long>(_file->bytes.size());
        if (FT_New_Memory_Face(_library, _file->bytes.data(), size, 0, &_face) != 0
            || FT_Set_Pixel_Sizes(_face, 0, pixelSize) != 0) {
            if (_face)
                FT_Done_Face(_face);
            _face = nullptr;
        }
    }
    ~Face()
    {
        if (_face)
            FT_Done_Face(_face);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    const std::shared_ptr<const FontFile>& file() const { return _file; }
    int pixelSize() const { return _pixelSize; }
    bool valid() const { return _face != nullptr; }
    FT_Face face() const { return _face; }
    FT_Library library() const { return _library; }
    int lineHeight() const { return static_cast<int>(_face->size->metrics.height >> 6); }
    int ascender() const { return static_cast<int>(_face->size->metrics.ascender >> 6); }

    // Pen movement from the previous code to after this one.
    int step(char32_t previous, char32_t code) const
    {
        const FT_UInt index = FT_Get_Char_Index(_face, code);
        int kerning = 0;
        if (previous && FT_HAS_KERNING(_face)) {
            FT_Vector delta;
            if (FT_Get_Kerning(_face, FT_Get_Char_Index(_face, previous), index, FT_KERNING_DEFAULT, &delta) == 0)
                kerning = static_cast<int>(delta.x >> 6);
        }
        if (FT_Load_Glyph(_face, index, FT_LOAD_DEFAULT) != 0)
            return kerning;
        return kerning + static_cast<int>(_face->glyph->advance.x >> 6);
    }

    int measure(const std::u32string& text) const
    {
        int width = 0;
        char32_t previous = 0;
        for (char32_t code : text) {
            width += step(previous, code);
            previous = code;
        }
        return width;
    }

private:
    FT_Library _library = nullptr;
    std::shared_ptr<const FontFile> _file;
    int _pixelSize = 0;
    FT_Face _face = nullptr;
};

// Faces stay open from one text to the next: opening one (reading its file and tables, running its
// set-up programs for the size) costs more than laying out a short text, and a text is measured
// before it is drawn. The few faces used last are kept, by file and size; a file rewritten since is
// read again. Every use holds the lock, as FreeType's objects are not to be shared between threads.
class FaceCache {
public:
    static FaceCache& instance()
    {
        static FaceCache cache;
        return cache;
    }
    static std::mutex& lock()
    {
        static std::mutex mutex;
        return mutex;
    }

    ~FaceCache()
    {
        _faces.clear();
        if (_library)
            FT_Done_FreeType(_library);
    }

    // The face of the font file at the size; null when the file cannot be read or FreeType cannot use
    // it at that size.
    std::shared_ptr<const Face> face(const std::string& path, int pixelSize)
    {
        struct stat status { };
        if (stat(path.c_str(), &status) != 0 || (!_library && FT_Init_FreeType(&_library) != 0)) {
            _library = nullptr;
            return nullptr;
        }
        std::shared_ptr<const FontFile> file;
        for (auto entry = _faces.begin(); entry != _faces.end();) {
            const std::shared_ptr<const Face> cached = *entry;
            if (cached->file()->path == path && !cached->file()->sameFile(status)) {
                entry = _faces.erase(entry);
                continue;
            }
            if (cached->file()->path == path && cached->pixelSize() == pixelSize) {
                _faces.splice(_faces.begin(), _faces, entry);
                return cached;
            }
            if (cached->file()->path == path)
                file = cached->file();
            ++entry;
        }
        if (!file)
            file = readFontFile(path, status);
        if (!file)
            return nullptr;
        auto opened = std::make_shared<const Face>(_library, file, pixelSize);
        if (!opened->valid())
            return nullptr;
        _faces.push_front(opened);
        if (_faces.size() > kCapacity)
            _faces.pop_back();
        return opened;
    }

private:
    static constexpr size_t kCapacity = 8;

    static std::shared_ptr<const FontFile> readFontFile(const std::string& path, const struct stat& status)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream.is_open())
            return nullptr;
        auto file = std::make_shared<FontFile>();
        file->bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        file->path = path;
        file->device = status.st_dev;
        file->inode = status.st_ino;
        file->size = status.st_size;
        file->modified = status.st_mtim;
        return file;
    }

    FT_Library _library = nullptr;
    std::list<std::shared_ptr<const Face>> _faces;  // the one used last first
};

void trimTrailingSpaces(std::u32string& line)
{
    while (!line.empty() && line.back() == U' ')
        line.pop_back();
}

// Breaks one paragraph into lines no wider than maxWidth, at spaces when a line has one, else inside
// the word; maxWidth 0 keeps it whole.
void wrapParagraph(const Face& face, const std::u32string& paragraph, int maxWidth, std::vector<std::u32string>& lines)
{
    if (maxWidth <= 0) {
        lines.push_back(paragraph);
        return;
    }
    size_t start = 0;
    do {
        int width = 0;
        size_t end = start;
        size_t lastSpace = std::u32string::npos;
        char32_t previous = 0;
        for (; end < paragraph.size(); ++end) {
            const char32_t code = paragraph[end];
            const int next = width + face.step(previous, code);
            if (code == U' ')
                lastSpace = end;
            else if (next > maxWidth && end > start)
                break;
            width = next;
            previous = code;
        }
        if (end >= paragraph.size()) {
            lines.push_back(paragraph.substr(start));
            return;
        }
        const size_t cut = lastSpace != std::u32string::npos && lastSpace > start ? lastSpace : end;
        std::u32string line = paragraph.substr(start, cut - start);
        trimTrailingSpaces(line);
        lines.push_back(line);
        start = cut;
        while (start < paragraph.size() && paragraph[start] == U' ')
            ++start;
    } while (start < paragraph.size());
}

// A box side in whole pixels: 0 (free) for nothing, a negative size or not a number, and at most the
// bitmap's cap, so a huge request cannot ask for a huge bitmap.
int boxSide(float side)
{
    if (!(side > 0.0f))
        return 0;
    return side >= TextRasterizer::kMaxBitmapSide ? TextRasterizer::kMaxBitmapSide : static_cast<int>(side);
}

// One coverage byte a pixel, width x height, top row first: what glyphs are drawn into.
struct Coverage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;

    Coverage(int w, int h) : pixels(static_cast<size_t>(w) * h, 0), width(w), height(h) { }
    // Keeps the larger of what is there and what is drawn, so overlapping glyphs do not add up.
    void add(int x, int y, uint8_t value)
    {
        uint8_t& dst = pixels[static_cast<size_t>(y) * width + x];
        dst = std::max(dst, value);
    }
};

// Adds a rendered glyph's coverage at (x, y), cutting whatever falls outside.
void blit(const FT_Bitmap& bitmap, int x, int y, Coverage& coverage)
{
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int py = y + row;
        if (py < 0 || py >= coverage.height)
            continue;
        const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                     : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
        for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
            const int px = x + column;
            if (px >= 0 && px < coverage.width)
                coverage.add(px, py, src[column]);
        }
    }
}

// The whole pixels an outline's raster covers, as FreeType sizes the bitmap it renders it into, with
// the outline's origin at (penX, baseline) of the coverage (y down).
struct PixelBox {
    FT_Pos left;
    FT_Pos top;
    FT_Pos right;
    FT_Pos bottom;
};

PixelBox pixelBox(const FT_Outline& outline, int penX, int baseline)
{
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    return { penX + (box.xMin >> 6), baseline - ((box.yMax + 63) >> 6), penX + ((box.xMax + 63) >> 6),
        baseline - (box.yMin >> 6) };
}

void addSpans(int y, int count, const FT_Span* spans, void* user)
{
    auto& coverage = *static_cast<Coverage*>(user);
    const int row = coverage.height - 1 - y;
    for (const FT_Span* span = spans; span < spans + count; ++span) {
        for (int x = span->x; x < span->x + span->len; ++x)
            coverage.add(x, row, span->coverage);
    }
}

// Draws the part of an outline that falls inside the coverage, with its origin at (penX, baseline):
// FreeType's rasteriser clipped to the coverage hands over its rows, so a glyph far larger than the
// bitmap costs no more memory than the bitmap. The pixels are those of a whole render, cut (but for
// the extra smoothing the renderer gives outlines marked as overlapping themselves).
void drawVisiblePart(FT_Library library, FT_Outline& outline, int penX, int baseline, Coverage& coverage)
{
    // Whole-pixel moves keep every pixel's coverage: the coverage's bottom-left corner becomes the
    // origin, as the rasteriser counts rows upwards.
    FT_Outline_Translate(&outline, FT_Pos(penX) * 64, (FT_Pos(coverage.height) - baseline) * 64);
    FT_Raster_Params params {};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = addSpans;
    params.user = &coverage;
    params.clip_box = { 0, 0, coverage.width, coverage.height };
    FT_Outline_Render(library, &outline, &params);
}

// Draws glyph (consumed) at the pen. FreeType renders a glyph whole, and one larger than the bitmap (a
// huge font size) would take a raster of its full size: only the visible part of such a glyph is drawn.
void drawGlyph(FT_Library library, FT_Glyph glyph, int penX, int baseline, Coverage& coverage)
{
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        const PixelBox box = pixelBox(outline, penX, baseline);
        const bool visible = box.right > 0 && box.left < coverage.width && box.bottom > 0 && box.top < coverage.height;
        const bool fits = box.right - box.left <= coverage.width && box.bottom - box.top <= coverage.height;
        if (!visible || !fits) {
            if (visible)
                drawVisiblePart(library, outline, penX, baseline, coverage);
            FT_Done_Glyph(glyph);
            return;
        }
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        blit(bitmapGlyph->bitmap, penX + bitmapGlyph->left, baseline - bitmapGlyph->top, coverage);
    }
    FT_Done_Glyph(glyph);
}

std::string defaultFontFile()
{
    return matchFont("sans-serif").file;
}

// "name" and the file it resolved to, or only the file when the name is that file.
// For a log line: the name comes from content, so it is shown safely.
std::string describeFont(const std::string& name, const std::string& file)
{
    return name == file ? printable(file) : "\"" + printable(name) + "\" (" + printable(file) + ")";
}

// Whether the font of that name at that size is met here for the first time: what is said about it is
// said once, however often the text is measured and drawn.
bool firstMention(const std::string& fontName, int fontSize)
{
    static std::mutex lock;
    static std::set<std::pair<std::string, int>> mentioned;
    const std::lock_guard<std::mutex> guard(lock);
    return mentioned.emplace(fontName, fontSize).second;
}

// The face text is drawn with: the style's font, else the default one when that cannot be used at the
// size asked (a bitmap-only face has only the sizes of its strikes); null when neither can.
std::shared_ptr<const Face> openFace(const TextStyle& style)
{
    const std::string file = TextRasterizer::resolveFontFile(style.fontName);
    if (file.empty())
        return nullptr;
    std::shared_ptr<const Face> face = FaceCache::instance().face(file, style.fontSize);
    if (face)
        return face;
    const std::string fallback = defaultFontFile();
    const bool hasFallback = !fallback.empty() && fallback != file;
    if (hasFallback) {
        face = FaceCache::instance().face(fallback, style.fontSize);
        if (face) {
            if (firstMention(style.fontName, style.fontSize))
                std::fprintf(stderr, "host: TextRasterizer: the font %s cannot be used at %d pixels; using %s\n",
                    describeFont(style.fontName, file).c_str(), style.fontSize, fallback.c_str());
            return face;
        }
    }
    if (firstMention(style.fontName, style.fontSize))
        std::fprintf(stderr, "host: TextRasterizer: the font %s cannot be used at %d pixels%s%s\n",
            describeFont(style.fontName, file).c_str(), style.fontSize, hasFallback ? ", nor the default " : "",
            hasFallback ? fallback.c_str() : "");
    return nullptr;
}

// The text's lines as they are drawn: hard breaks, then word wrap at the box width, with the width
// of each line and of the whole.
struct Layout {
    std::vector<std::u32string> lines;
    std::vector<int> lineWidths;
    int width = 0;
    int height = 0;
};

Layout layOut(const Face& face, const std::u32string& text, int boxWidth)
{
    Layout layout;
    size_t start = 0;
    for (size_t end = text.find(U'\n');; end = text.find(U'\n', start)) {
        wrapParagraph(face, text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start),
            boxWidth, layout.lines);
        if (end == std::u32string::npos)
            break;
        start = end + 1;
    }
    for (const std::u32string& line : layout.lines) {
        layout.lineWidths.push_back(face.measure(line));
        layout.width = std::max(layout.width, layout.lineWidths.back());
    }
    layout.height = face.lineHeight() * static_cast<int>(layout.lines.size());
    return layout;
}

// The face and the lines that measuring and drawing share; false without a text or a usable font.
bool layOutText(const char* utf8, const TextStyle& style, std::shared_ptr<const Face>& face, Layout& layout)
{
    if (!utf8 || !*utf8 || style.fontSize <= 0)
        return false;
    face = openFace(style);
    if (!face)
        return false;
    layout = layOut(*face, decodeUTF8(utf8), boxSide(style.boxWidth));
    return true;
}

// What the bitmap holds: the box and the text, and the stroke around both, up to the size cap (text
// beyond it is cut off).
struct BitmapArea {
    int stroke = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    int width = 0;
    int height = 0;

    bool drawn() const { return width > 0 && height > 0; }
};

BitmapArea bitmapArea(const TextStyle& style, const Layout& layout)
{
    BitmapArea area;
    area.stroke = style.stroke ? boxSide(std::ceil(style.strokeSize)) : 0;
    area.areaWidth = std::max(boxSide(style.boxWidth), layout.width);
    area.areaHeight = std::max(boxSide(style.boxHeight), layout.height);
    area.width = std::min(area.areaWidth + 2 * area.stroke, TextRasterizer::kMaxBitmapSide);
    area.height = std::min(area.areaHeight + 2 * area.stroke, TextRasterizer::kMaxBitmapSide);
    return area;
}

// A text as it is drawn: its face, its lines and its bitmap.
struct TextDrawing {
    std::shared_ptr<const Face> face;
    Layout layout;
    BitmapArea area;
};

// False when nothing would be drawn: no text, no usable font, or a bitmap of no size.
bool planDrawing(const char* utf8, const TextStyle& style, TextDrawing& drawing)
{
    if (!layOutText(utf8, style, drawing.face, drawing.layout))
        return false;
    drawing.area = bitmapArea(style, drawing.layout);
    return drawing.area.drawn();
}

int horizontalCode(int alignment)
{
    return alignment & 0x0F;
}

int verticalCode(int alignment)
{
    return (alignment >> 4) & 0x0F;
}

}  // namespace

std::string TextRasterizer::resolveFontFile(const std::string& fontName)
{
    if (!fontName.empty() && access(fontName.c_str(), R_OK) == 0)
        return fontName;
    std::string family = fontName.substr(fontName.rfind('/') + 1);
    family = family.substr(0, family.rfind('.'));
    if (!family.empty()) {
        const FontMatch match = matchFont(family);
        if (!match.file.empty() && strcasecmp(match.family.c_str(), family.c_str()) == 0)
            return match.file;
    }
    return defaultFontFile();
}

bool TextRasterizer::measure(const char* utf8, const TextStyle& style, int& width, int& height)
{
    const std::lock_guard<std::mutex> guard(FaceCache::lock());
    std::shared_ptr<const Face> face;
    Layout layout;
    if (!layOutText(utf8, style, face, layout))
        return false;
    width = layout.width;
    height = layout.height;
    return true;
}

bool TextRasterizer::bitmapSize(const char* utf8, const TextStyle& style, int& width, int& height)
{
    const std::lock_guard<std::mutex> guard(FaceCache::lock());
    TextDrawing drawing;
    if (!planDrawing(utf8, style, drawing))
        return false;
    width = drawing.area.width;
    height = drawing.area.height;
    return true;
}

bool TextRasterizer::render(const char* utf8, const TextStyle& style, TextBitmap& out)
{
    const std::lock_guard<std::mutex> guard(FaceCache::lock());
    TextDrawing drawing;
    if (!planDrawing(utf8, style, drawing))
        return false;
    const Face* face = drawing.face.get();
    const Layout& layout = drawing.layout;
    const auto [stroke, areaWidth, areaHeight, width, height] = drawing.area;

    int top = 0;
    if (areaHeight > layout.height) {
        if (verticalCode(style.alignment) == 2)
            top = areaHeight - layout.height;
        else if (verticalCode(style.alignment) == 3)
            top = (areaHeight - layout.height) / 2;
    }

    FT_Stroker stroker = nullptr;
    if (stroke > 0 && FT_Stroker_New(face->library(), &stroker) == 0)
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::min(style.strokeSize, float(stroke)) * 32),
            FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    Coverage fillCoverage(width, height);
    Coverage strokeCoverage(stroker ? width : 0, stroker ? height : 0);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        int penX = stroke;
        if (horizontalCode(style.alignment) == 2)
            penX += areaWidth - layout.lineWidths[i];
        else if (horizontalCode(style.alignment) == 3)
            penX += (areaWidth - layout.lineWidths[i]) / 2;
        const int baseline = stroke + top + static_cast<int>(i) * face->lineHeight() + face->ascender();
        if (baseline - face->ascender() >= height)
            break;  // this line and those after it fall below the cut
        char32_t previous = 0;
        for (char32_t code : layout.lines[i]) {
            const int stepWidth = face->step(previous, code);  // leaves the glyph loaded
            const int kerning = stepWidth - static_cast<int>(face->face()->glyph->advance.x >> 6);
            penX += kerning;
            FT_Glyph glyph = nullptr;
            if (FT_Get_Glyph(face->face()->glyph, &glyph) == 0) {
                FT_Glyph strokeGlyph = nullptr;
                if (stroker && FT_Glyph_Copy(glyph, &strokeGlyph) == 0) {
                    if (FT_Glyph_Stroke(&strokeGlyph, stroker, 1) == 0)
                        drawGlyph(face->library(), strokeGlyph, penX, baseline, strokeCoverage);
                    else
                        FT_Done_Glyph(strokeGlyph);
                }
                drawGlyph(face->library(), glyph, penX, baseline, fillCoverage);
            }
            penX += stepWidth - kerning;
            previous = code;
        }
    }
    if (stroker)
        FT_Stroker_Done(stroker);

    // The fill over the stroke, premultiplied.
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < fillCoverage.pixels.size(); ++i) {
        const float fill = fillCoverage.pixels[i] / 255.0f;
        const float under = (strokeCoverage.pixels.empty() ? 0.0f : strokeCoverage.pixels[i] / 255.0f) * (1.0f - fill);
        for (int c = 0; c < 3; ++c)
            out.rgba[i * 4 + c]
                = static_cast<uint8_t>(std::lround(style.fill[c] * fill + style.strokeColor[c] * under));
        out.rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(255.0f * (fill + under)));
    }
    return true;
}

}  // namespace host
