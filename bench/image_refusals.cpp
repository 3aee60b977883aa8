// What refusing a file costs: each file named is decoded from memory, and the time the decode took and
// how much the process's peak resident memory grew over it are printed. Meant for the hostile files of
// tests/files/images/refusals (huge_*), which declare about a gigabyte they do not hold, and for the
// costly files its generator writes on request, too large to keep: a run-length TGA that fills
// 32,768 x 32,768 pixels from 42 MB, and progressive JPEGs of 4,096 x 4,096 and 16,384 x 8,192 pixels
// with from 10 to 10,000 scans, each scan a pass over every block.
//
//   bench_image_refusals FILE...
//   python3 tests/files/images/refusals/make_refusals.py --large /tmp/large-refusals
//
// Peak memory only grows, so a file that allocates shows only when it is the first to: give one file
// a run for figures of each (for f in tests/files/images/refusals/huge_* /tmp/large-refusals/*; do
// bench_image_refusals $f; done).

#include "kite/render/Image.h"
#include "tests/support/PeakMemory.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto* image = new kite::Image();
        const long before = kite::test::peakResidentKilobytes();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded
            = image->initFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), ssize_t(bytes.size()));
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        const long grown = kite::test::peakResidentKilobytes() - before;
        std::printf("%s (%zu bytes): %s in %.3f ms, peak resident memory +%.1f MB%s%s\n", argv[i], bytes.size(),
            loaded ? "decoded" : "refused", took.count(), grown / 1024.0, loaded ? "" : ": ",
            image->getRefusal().c_str());
        image->release();
    }
    return 0;
}
