/*
 * Reads the picker layout. The constructor loads the tile map, adds it as a child, finds the spot
 * group and hands it to readSpots. readSpots takes the hero-spot count from the "info" object,
 * then reads objects e1 to eN, a1 to a3, "play" and "back", in that order, into the lists the
 * pickers read. Any absent value reads as 0.
 */
#include "game/ParsingMap.h"

#include <algorithm>

#include "game/ContentNames.h"
#include "kite/core/Log.h"
#include "kite/scene/TMXObjectGroup.h"
#include "kite/scene/TMXTiledMap.h"

namespace {

ParsingMap::Spot readSpot(const kite::TMXObjectGroup& group, const std::string& name)
{
    const kite::ValueMap object = group.getObject(name);
    ParsingMap::Spot spot;
    for (const char* axis : { "x", "y" }) {
        const auto value = object.find(axis);
        // An axis missing from the object reads as 0, so an object absent from the group gives (0,
        // 0).
        spot[axis] = value == object.end() ? 0.0f : value->second.asFloat();
    }
    return spot;
}

}  // namespace

ParsingMap* ParsingMap::create()
{
    // The constructor cannot fail: a failed load only leaves the lists empty.
    auto* map = new ParsingMap();
    map->autorelease();
    return map;
}

ParsingMap::ParsingMap()
{
    tileMap = kite::TMXTiledMap::create(content::pickerMap);
    if (!tileMap) {
        kite::log("ParsingMap: no picker layout %s; the pickers show no spots", content::pickerMap);
        return;
    }
    addChild(tileMap);
    const kite::TMXObjectGroup* group = tileMap->getObjectGroup(content::pickerSpots);
    if (!group) {
        kite::log("ParsingMap: %s has no object group \"%s\"; the pickers show no spots", content::pickerMap,
            content::pickerSpots);
        return;
    }
    readSpots(*group);
}

ParsingMap::~ParsingMap() = default;

kite::Vec2 ParsingMap::positionOf(const Spot& spot)
{
    const auto x = spot.find("x");
    const auto y = spot.find("y");
    return kite::Vec2(x == spot.end() ? 0.0f : x->second, y == spot.end() ? 0.0f : y->second);
}

void ParsingMap::readSpots(const kite::TMXObjectGroup& group)
{
    const kite::ValueMap info = group.getObject("info");
    const auto type = info.find("type");
    // The info object's "type" value declares the hero-spot count; without it no hero spot is
    // read.
    const int declared = type == info.end() ? 0 : type->second.asInt();
    // Spots past the roster would name portraits that do not exist.
    spotCount = std::clamp(declared, 0, kMaxHeroSpots);
    // Example: a declared 15 becomes 13 and is logged; a declared -2 becomes 0.
    if (spotCount != declared)
        kite::log("ParsingMap: %s declares %d hero spots; %d are used", content::pickerMap, declared, spotCount);

    // Names start at 1: "e1" is hero 0's portrait, and the last read is the preview's place.
    for (int i = 1; i <= spotCount; ++i)
        heroSpots.push_back(readSpot(group, "e" + std::to_string(i)));
    for (int i = 1; i <= kTeamSpots; ++i)
        teamSpots.push_back(readSpot(group, "a" + std::to_string(i)));
    playSpot = readSpot(group, "play");
    backSpot = readSpot(group, "back");
}
