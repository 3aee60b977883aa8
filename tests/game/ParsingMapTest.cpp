/*
 * Checks how ParsingMap reads the picker's tile map. The info object's type gives the number of
 * portrait spots e1 onward, clamped to the roster, and team spots a1 onward, a play spot and a
 * back spot are read beside them. Each y is counted down from the top of the 480-point map in the
 * file and flipped to count up. useMap from PickerTest swaps in a map made of the given object
 * lines, heroSpots writes such lines, and at returns the position ParsingMap computes for a spot.
 * The cases cover the bundled map, the count's parsing, axes an object lacks, and a missing group
 * or map.
 */
#include <gtest/gtest.h>

#include "kite/scene/TMXTiledMap.h"
#include "tests/game/PickerTestSupport.h"

namespace game::test {
namespace {

using ParsingMapTest = PickerTest;

// Turns a spot into a position, so that expectations read as plain points.
kite::Vec2 at(const ParsingMap::Spot& spot)
{
    return ParsingMap::positionOf(spot);
}

// Spot objects "e1" to "e<count>", each at x = 10 i and y = 5 (the reader counts y from the map's top).
std::string heroSpots(int count)
{
    // A count of 0 gives an empty string, so no spot objects are written.
    std::string objects;
    for (int i = 1; i <= count; ++i)
        objects += "  <object name=\"e" + std::to_string(i) + "\" x=\"" + std::to_string(10 * i) + "\" y=\"5\"/>\n";
    return objects;
}

TEST_F(ParsingMapTest, TheBundleMapHoldsTwelvePortraitSpotsThePreviewTheTeamAndTheItems)
{
    ParsingMap* map = ParsingMap::create();
    ASSERT_NE(map->tileMap, nullptr);
    EXPECT_EQ(map->tileMap->getParent(), map);
    // Thirteen hero spots: the twelve portraits and, last, the preview at (120, 150).
    EXPECT_EQ(map->spotCount, 13);
    ASSERT_EQ(map->heroSpots.size(), 13u);
    // The file's y counts down from the top of the 480-point map.
    EXPECT_EQ(at(map->heroSpots[0]), kite::Vec2(275, 370));
    EXPECT_EQ(at(map->heroSpots[11]), kite::Vec2(750, 270));
    EXPECT_EQ(at(map->heroSpots[12]), kite::Vec2(120, 150));
    ASSERT_EQ(map->teamSpots.size(), 3u);
    EXPECT_EQ(at(map->teamSpots[0]), kite::Vec2(370, 160));
    EXPECT_EQ(at(map->teamSpots[2]), kite::Vec2(560, 160));
    EXPECT_EQ(at(map->playSpot), kite::Vec2(700, 60));
    EXPECT_EQ(at(map->backSpot), kite::Vec2(100, 50));
    EXPECT_EQ(map->playSpot.size(), 2u);
}

TEST_F(ParsingMapTest, TheDeclaredSpotCountIsReadAsAWholeNumberWithinTheRoster)
{
    struct Case {
        const char* info;
        int spotsInFile;
        int expected;
    };
    // A type that is not a number, or is negative, reads as 0. A declared 20 is cut to 13, the
    // roster's size. A declared 3 with one object in the file still gives three spots.
    const Case cases[] = {
        { "<object name=\"info\" type=\"5\"/>", 5, 5 },
        { "<object name=\"info\" type=\"lots\"/>", 5, 0 },  // not a number
        { "", 5, 0 },  // no "info"
        { "<object name=\"info\" type=\"20\"/>", 20, 13 },  // more spots than heroes
        { "<object name=\"info\" type=\"-2\"/>", 5, 0 },
        { "<object name=\"info\" type=\"3\"/>", 1, 3 },  // spots the file lacks stand at (0, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        useMap(std::string("  ") + c.info + "\n" + heroSpots(c.spotsInFile));
        ParsingMap* map = ParsingMap::create();
        EXPECT_EQ(map->spotCount, c.expected);
        ASSERT_EQ(static_cast<int>(map->heroSpots.size()), c.expected);
        for (int i = 0; i < c.expected; ++i) {
            // y 5 counted from the top of the 480-point map comes out as 475.
            const kite::Vec2 expected = i < c.spotsInFile ? kite::Vec2(10.0f * (i + 1), 475) : kite::Vec2::ZERO;
            EXPECT_EQ(at(map->heroSpots[i]), expected) << i;
        }
    }
}

TEST_F(ParsingMapTest, AnAxisAnObjectLacksIsZero)
{
    // e1 lacks x, so its x is 0. e2 lacks y, so it reads as 0 from the top, which is 480. a1's 400
    // becomes 80 and play's 100 becomes 380.
    useMap("  <object name=\"info\" type=\"2\"/>\n"
           "  <object name=\"e1\" y=\"80\"/>\n"
           "  <object name=\"e2\" x=\"30\"/>\n"
           "  <object name=\"a1\" x=\"40\" y=\"400\"/>\n"
           "  <object name=\"play\" x=\"50\" y=\"100\"/>\n");
    ParsingMap* map = ParsingMap::create();
    ASSERT_EQ(map->heroSpots.size(), 2u);
    EXPECT_EQ(at(map->heroSpots[0]), kite::Vec2(0, 400));
    EXPECT_EQ(at(map->heroSpots[1]), kite::Vec2(30, 480));  // y 0 from the top is the map's height
    ASSERT_EQ(map->teamSpots.size(), 3u);
    EXPECT_EQ(at(map->teamSpots[0]), kite::Vec2(40, 80));
    EXPECT_EQ(at(map->teamSpots[1]), kite::Vec2::ZERO);  // no "a2" at all
    EXPECT_EQ(at(map->playSpot), kite::Vec2(50, 380));
    EXPECT_EQ(at(map->backSpot), kite::Vec2::ZERO);
}

TEST_F(ParsingMapTest, AMissingMapOrObjectGroupLeavesNoSpots)
{
    // The spot objects lie in a group named "elsewhere", so the map loads and keeps its tile map
    // but yields no spots.
    useMap("  <object name=\"info\" type=\"13\"/>\n" + heroSpots(13) + "  <object name=\"play\" x=\"5\" y=\"5\"/>\n",
        "elsewhere");
    ParsingMap* withoutGroup = ParsingMap::create();
    EXPECT_NE(withoutGroup->tileMap, nullptr);
    EXPECT_EQ(withoutGroup->spotCount, 0);
    EXPECT_TRUE(withoutGroup->heroSpots.empty());
    EXPECT_TRUE(withoutGroup->teamSpots.empty());
    EXPECT_TRUE(withoutGroup->playSpot.empty());

    // Without a map, create still returns a ParsingMap, with no tile map child, no spots, and the
    // back spot at zero.
    loseMap();
    ParsingMap* withoutMap = ParsingMap::create();
    EXPECT_EQ(withoutMap->tileMap, nullptr);
    EXPECT_EQ(withoutMap->getChildrenCount(), 0u);
    EXPECT_EQ(withoutMap->spotCount, 0);
    EXPECT_TRUE(withoutMap->heroSpots.empty());
    EXPECT_TRUE(withoutMap->teamSpots.empty());
    EXPECT_EQ(at(withoutMap->backSpot), kite::Vec2::ZERO);
}

}  // namespace
}  // namespace game::test
