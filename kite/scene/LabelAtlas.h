#pragma once

#include "kite/scene/AtlasNode.h"
#include "kite/scene/LabelProtocol.h"

#include <string>

namespace kite {

// A light text node over a character map: each byte of its text picks the cell (byte - first code,
// modulo 256) of the map and becomes one quad. The director's statistics use it.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // Uninitialised; initWithString gives it a map and a text.
    static LabelAtlas* create();

    ~LabelAtlas() override;

    // False when the texture atlas cannot be made.
    bool initWithString(
        const std::string& string, Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);

    std::string getDescription() const override;
    void updateColor() override;
    void updateAtlasValues() override;

    void setString(const std::string& label) override;
    const std::string& getString() const override { return _string; }

protected:
    LabelAtlas() = default;

    std::string _string;
    int32_t _mapStartChar = 0;
};

}  // namespace kite
