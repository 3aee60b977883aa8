#include <gtest/gtest.h>

#include "kite/editor/ArmatureAnimation.h"
#include "kite/scene/TransitionFade.h"
#include "tests/game/PickerTestSupport.h"

namespace game::test {
namespace {

using SelectSceneTest = PickerTest;

// Any point will do here; heroPreviewPosition is checked only for the lift it adds to the point it
// is given.
const kite::Vec2 kPreviewSpot(120, 150);

TEST_F(SelectSceneTest, ShowsAPortraitPerHeroTheLockedOnesLockedWithPlayAndBackAtTheirSpots)
{
    // SetUp locks everything, so after this only heroes 1 and 8 to 11 are expected to show the
    // locked image (portrait 12).
    Global::getInstance()->heroLocks[1] = false;  // hero 3
    SelectScene* picker = show<SelectScene>();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->layoutMap, nullptr);
    EXPECT_EQ(picker->layoutMap->getParent(), picker);
    // With the menu at the origin, each item's position is compared directly with its spot's
    // position.
    EXPECT_EQ(picker->menu->getPosition(), kite::Vec2::ZERO);
    // Until a portrait is tapped there is no preview.
    EXPECT_EQ(picker->preview, nullptr);
    EXPECT_EQ(countPortraits(picker), 12);

    const std::vector<ParsingMap::Spot>& spots = picker->layoutMap->heroSpots;
    for (int heroId = 0; heroId < 12; ++heroId) {
        SCOPED_TRACE(heroId);
        kite::Node* item = portrait(picker, heroId);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), ParsingMap::positionOf(spots[heroId]));
        EXPECT_FLOAT_EQ(item->getScale(), 0.9f);
        const bool locked = heroId == 1 || heroId == 8 || heroId == 9 || heroId == 10 || heroId == 11;
        EXPECT_TRUE(shows(item, content::portraitPath(locked ? 12 : heroId)));
    }
    for (const ParsingMap::Spot* spot : { &picker->layoutMap->playSpot, &picker->layoutMap->backSpot }) {
        kite::Node* item = itemOn(picker, *spot);
        ASSERT_NE(item, nullptr);
        // Play and back are drawn at 0.8, a little smaller than the portraits at 0.9.
        EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    }
    EXPECT_TRUE(shows(itemOn(picker, picker->layoutMap->playSpot), "play.png"));
    EXPECT_TRUE(shows(itemOn(picker, picker->layoutMap->backSpot), "back.png"));
    // The last hero spot is the preview's: no portrait stands there.
    EXPECT_EQ(itemOn(picker, spots.back()), nullptr);
}

TEST_F(SelectSceneTest, StartsTheTuneWhenMusicIsOnAndHidesTheBanner)
{
    show<SelectScene>();
    // The second show, with music off, records no new tune, yet it still hides the banner again.
    EXPECT_EQ(music.paths, std::vector<std::string> { "Music/select.mp3" });
    EXPECT_EQ(shell.calls, std::vector<std::string> { "hideAdBanner" });

    Global::getInstance()->musicOn = false;
    show<SelectScene>();
    EXPECT_EQ(music.paths.size(), 1u);
    EXPECT_EQ(shell.calls, (std::vector<std::string> { "hideAdBanner", "hideAdBanner" }));
}

TEST_F(SelectSceneTest, APickedHeroStandsLiftedAtThePreviewSpotInItsReadyStance)
{
    std::fill(std::begin(Global::getInstance()->heroLocks), std::end(Global::getInstance()->heroLocks), false);
    SelectScene* picker = show<SelectScene>();
    // This is the upward shift for each hero. For hero 7 it is -20, so heroPreviewPosition gives
    // (120, 130) and the armature stands at (120, 150).
    const float lifts[12] = { 0, 0, -15, 15, 0, 15, 0, -20, 0, 10, 0, 0 };
    for (int heroId = 0; heroId < 12; ++heroId) {
        SCOPED_TRACE(heroId);
        EXPECT_EQ(SelectScene::heroPreviewPosition(kPreviewSpot, heroId), kPreviewSpot + kite::Vec2(0, lifts[heroId]));
        tapItem(portrait(picker, heroId));
        ASSERT_NE(picker->preview, nullptr);
        EXPECT_EQ(picker->preview->heroId, heroId);
        EXPECT_EQ(picker->preview->getParent(), picker);
        // The armature stands 20 points above the point it is placed at.
        EXPECT_EQ(picker->preview->getPosition(), kPreviewSpot + kite::Vec2(0, lifts[heroId] + 20));
        EXPECT_EQ(picker->preview->getAnimation()->getCurrentMovementID(), "zhunbei");
        EXPECT_EQ(Global::getInstance()->playerHero, heroId);
        EXPECT_EQ(countPreviews(picker), 1);
    }
    // Sound is on, so each of the twelve taps plays the press effect.
    EXPECT_EQ(effects.paths, std::vector<std::string>(12, "Music/press.mp3"));
    frames(2);  // the preview plays on
}

TEST_F(SelectSceneTest, ALockedHeroTakesThePreviewAwayAndKeepsThePick)
{
    SelectScene* picker = show<SelectScene>();
    tapItem(portrait(picker, 4));
    HerosAnim* first = picker->preview;
    ASSERT_NE(first, nullptr);
    // The retain keeps the first preview alive after the picker drops it, so its parent can still
    // be checked.
    first->retain();
    // The same hero again: a new preview in place of the old one.
    tapItem(portrait(picker, 4));
    EXPECT_NE(picker->preview, first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(countPreviews(picker), 1);
    first->release();

    // A locked hero clears the preview but leaves playerHero at 4. All three presses so far
    // sounded.
    tapItem(portrait(picker, 8));  // locked
    EXPECT_EQ(picker->preview, nullptr);
    EXPECT_EQ(countPreviews(picker), 0);
    EXPECT_EQ(Global::getInstance()->playerHero, 4);
    EXPECT_EQ(effects.paths.size(), 3u);  // every press sounds

    // With sound off, the pick still changes but no effect is recorded.
    Global::getInstance()->soundOn = false;
    tapItem(portrait(picker, 6));
    EXPECT_EQ(Global::getInstance()->playerHero, 6);
    EXPECT_EQ(effects.paths.size(), 3u);
}

TEST_F(SelectSceneTest, PlayFadesToPracticeWithThePickInForceAndBackForgetsIt)
{
    SelectScene* picker = show<SelectScene>();
    tapItem(portrait(picker, 5));
    // Back routes to the menu, resets the pick to 0 and stops the music, which is recorded as an
    // empty path.
    tapItem(itemOn(picker, picker->layoutMap->backSpot));
    EXPECT_EQ(routes, std::vector<std::string> { "menu" });
    EXPECT_EQ(Global::getInstance()->playerHero, 0);
    EXPECT_EQ(music.paths, (std::vector<std::string> { "Music/select.mp3", "" }));
    frame();

    // Play with no pick in this picker: the player keeps the current hero, 0 after the back.
    picker = show<SelectScene>();
    tapItem(itemOn(picker, picker->layoutMap->playSpot));
    EXPECT_EQ(routes, (std::vector<std::string> { "menu", "practice" }));
    EXPECT_EQ(Global::getInstance()->playerHero, 0);
    EXPECT_EQ(music.paths.back(), "");
    frame();
    // Play wraps the practice scene in a fade, which is running one frame later.
    EXPECT_NE(dynamic_cast<kite::TransitionFade*>(director->getRunningScene()), nullptr);

    // A hero set from outside the picker survives play untouched.
    Global::getInstance()->playerHero = 7;
    picker = show<SelectScene>();
    tapItem(itemOn(picker, picker->layoutMap->playSpot));
    EXPECT_EQ(Global::getInstance()->playerHero, 7);
    frames(70);  // past the fade
}

TEST_F(SelectSceneTest, AMapWithTooManySpotsShowsTheTwelveHeroesAndAMissingMapNone)
{
    std::string objects = "  <object name=\"info\" type=\"20\"/>\n";
    // Twenty spots are more than the picker uses. Spot 13 (i = 12) lands at x 550 and y 150.
    for (int i = 0; i < 20; ++i) {  // rows of seven, 100 points apart
        objects += "  <object name=\"e" + std::to_string(i + 1) + "\" x=\"" + std::to_string(50 + 100 * (i % 7))
            + "\" y=\"" + std::to_string(50 + 100 * (i / 7)) + "\"/>\n";
    }
    useMap(objects);
    SelectScene* picker = show<SelectScene>();
    EXPECT_EQ(countPortraits(picker), 12);
    // Spots past the twelfth get no portrait, so the menu holds the 12 portraits plus play and
    // back.
    EXPECT_EQ(picker->menu->getChildrenCount(), 14u);  // and play and back
    tapItem(portrait(picker, 0));
    ASSERT_NE(picker->preview, nullptr);
    // 350 matches 480 - 150 + 20: the y of 150 measured down from the top of the 15-tile,
    // 32-point-high map, plus the armature's 20 points.
    EXPECT_EQ(picker->preview->getPosition(), kite::Vec2(550, 350));  // spot 13, 20 points up

    // The map lookup now points at an absent file. The picker is still built but places no
    // portraits.
    loseMap();
    picker = show<SelectScene>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(countPortraits(picker), 0);
    // Play and back are still there to leave by.
    EXPECT_EQ(picker->menu->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace game::test
