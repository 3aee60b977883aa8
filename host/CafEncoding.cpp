#include "host/CafEncoding.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace host {

namespace {

struct CloseFile {
    void operator()(FILE* file) const { fclose(file); }
};

// Names of the compressed encodings a CAF file may hold.
const char* encodingName(const std::string& code)
{
    struct Name {
        const char* code;
        const char* name;
    };
    static const Name kNames[] = {
        { "ima4", "IMA ADPCM" }, { "alac", "ALAC" }, { "aac ", "AAC" }, { ".mp3", "MP3" }, { "opus", "Opus" },
        { "samr", "AMR" }, { "Qclp", "QCELP" }, { "MAC3", "MACE 3:1" }, { "MAC6", "MACE 6:1" },
    };
    for (const Name& name : kNames) {
        if (code == name.code)
            return name.name;
    }
    return nullptr;
}

}  // namespace

std::string cafEncodingName(const std::string& path)
{
    // The file header (8 bytes), then the description chunk, which comes first: its type and size
    // (12 bytes), the sample rate (8) and the encoding's four-character code.
    constexpr size_t kCodeOffset = 28;
    unsigned char header[kCodeOffset + 4];
    std::unique_ptr<FILE, CloseFile> file(fopen(path.c_str(), "rb"));
    if (!file || fread(header, 1, sizeof(header), file.get()) != sizeof(header) || memcmp(header, "caff", 4) != 0
        || memcmp(header + 8, "desc", 4) != 0)
        return {};
    std::string code;
    for (size_t i = kCodeOffset; i < sizeof(header); ++i)
        code += header[i] >= 0x20 && header[i] < 0x7F ? static_cast<char>(header[i]) : '?';
    const char* name = encodingName(code);
    return name ? std::string(name) + " ('" + code + "')" : "'" + code + "'";
}

}  // namespace host
