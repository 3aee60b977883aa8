#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kite/core/math/Vec2.h"
#include "kite/scene/Layer.h"

namespace kite {
class TMXObjectGroup;
class TMXTiledMap;
}  // namespace kite

// The hero pickers' layout, drawn with a tile-map editor: the map's tile layers are the pickers'
// background, and the objects of its group "data" mark where the portraits, the hero preview, the
// challenge team's slots and the play and back items stand. The map is shown as this node's child and
// the positions are kept for the picker that owns it. A plain holder node: it takes no touches.
class ParsingMap : public kite::Layer {
public:
    // A position read from the map: the object's values under "x" and "y".
    using Spot = std::map<std::string, float>;

    // A portrait spot for each of the twelve pickable heroes, then the preview's spot.
    static constexpr int kMaxHeroSpots = 13;
    static constexpr int kTeamSpots = 3;

    static ParsingMap* create();

    // Loads the bundle's picker map and reads its spots. A missing map or object group is logged and
    // leaves every list empty; a missing object reads as (0, 0).
    ParsingMap();
    ~ParsingMap() override;

    // The spot's point; an axis the spot lacks is 0.
    static kite::Vec2 positionOf(const Spot& spot);

    // Hero spots 1 to spotCount: the portraits of heroes 0, 1, ... and, last, the preview's place.
    std::vector<Spot> heroSpots;
    // "a1" to "a3".
    std::vector<Spot> teamSpots;
    Spot playSpot;
    Spot backSpot;
    // The loaded map, a child of this node; null when the file cannot be read.
    kite::TMXTiledMap* tileMap = nullptr;
    int32_t spotCount = 0;

private:
    void readSpots(const kite::TMXObjectGroup& group);
};
