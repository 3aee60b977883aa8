#pragma once

#include "kite/render/DeviceHooks.h"

#include <functional>
#include <utility>

namespace kite::test {

// Counts the system-font texts the device draws while it lives (measuring is not drawing), passing
// each on to the platform's own drawing.
class TextRenderCounter {
public:
    TextRenderCounter() : _platform(deviceHooks().textureDataForText)
    {
        deviceHooks().textureDataForText = [this](const char* text, const FontDefinition& definition, int alignment,
                                               int& width, int& height, bool& premultiplied) {
            ++_count;
            return _platform(text, definition, alignment, width, height, premultiplied);
        };
    }
    ~TextRenderCounter() { deviceHooks().textureDataForText = std::move(_platform); }

    TextRenderCounter(const TextRenderCounter&) = delete;
    TextRenderCounter& operator=(const TextRenderCounter&) = delete;

    int count() const { return _count; }

private:
    std::function<Data(const char*, const FontDefinition&, int, int&, int&, bool&)> _platform;
    int _count = 0;
};

}  // namespace kite::test
