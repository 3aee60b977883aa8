/*
 * Tests the challenge team picker. Showing the picker starts a challenge run with three empty team
 * slots. Tapping a hero portrait fills the first empty slot and tapping a slot empties it. Play
 * loads the level's opponents and leaves for the versus screen only with a full team, and Back
 * ends the run. Each test shows a picker through the PickerTest fixture and checks Global's state,
 * the routes taken and the music, effects and shell calls it records.
 */
#include <gtest/gtest.h>

#include "tests/game/PickerTestSupport.h"

namespace game::test {
namespace {

class ChallengeSelectSceneTest : public PickerTest {
protected:
    // Taps the menu's items by tag in order: hero portraits 0 to 11, team slots 12 to 14.
    void tapTags(ChallengeSelectScene* picker, const std::vector<int>& tags)
    {
        for (int tag : tags)
            tapItem(picker->menu->getChildByTag(tag));
    }
    // Copies Global's three team entries into a vector so a whole team compares in one assertion;
    // -1 marks an empty slot.
    static std::vector<int> team()
    {
        const int32_t* members = Global::getInstance()->team;
        return { members[0], members[1], members[2] };
    }
    // Play is found by its position on the layout map rather than by a tag.
    void tapPlay(ChallengeSelectScene* picker) { tapItem(itemOn(picker, picker->layoutMap->playSpot)); }
};

TEST_F(ChallengeSelectSceneTest, StartsAChallengeRunWithThreeEmptySlots)
{
    Global* global = Global::getInstance();
    // Members set before showing, so the expected all -1 team proves that opening the picker
    // clears them.
    global->team[0] = 3;
    global->team[2] = 5;
    ChallengeSelectScene* picker = show<ChallengeSelectScene>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(global->isChallengeMode);
    EXPECT_EQ(team(), (std::vector<int> { -1, -1, -1 }));
    EXPECT_EQ(countPortraits(picker), 12);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        kite::MenuItemImage* item = picker->teamSlots[slot];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParent(), picker->menu);
        EXPECT_EQ(item->getTag(), 12 + slot);
        EXPECT_FLOAT_EQ(item->getScale(), 0.7f);
        EXPECT_EQ(item->getPosition(), ParsingMap::positionOf(picker->layoutMap->teamSpots[slot]));
        EXPECT_TRUE(shows(item, "l.png"));
    }
    EXPECT_NE(itemOn(picker, picker->layoutMap->playSpot), nullptr);
    EXPECT_NE(itemOn(picker, picker->layoutMap->backSpot), nullptr);
    EXPECT_EQ(music.paths, std::vector<std::string> { "Music/select.mp3" });
    EXPECT_EQ(shell.calls, std::vector<std::string> { "hideAdBanner" });
}

TEST_F(ChallengeSelectSceneTest, PicksFillTheFirstEmptySlotOnceAndATappedSlotEmpties)
{
    struct Case {
        const char* what;
        std::vector<int> taps;  // portraits 0 to 11, slots 12 to 14
        std::vector<int> team;
        int previewHero;  // -1 for none
    };
    // Tracing "a gap refilled first": taps 0, 2 and 4 fill the slots in order, tag 12 empties slot
    // 0, and hero 5 then goes into that first gap, giving {5, 2, 4}. A hero already on the team is
    // never added twice. The preview follows the last hero added. Tapping a locked hero leaves no
    // preview.
    const Case cases[] = {
        { "the same hero twice", { 0, 0 }, { 0, -1, -1 }, 0 },
        { "a fourth pick", { 0, 2, 4, 5 }, { 0, 2, 4 }, 5 },
        { "a gap refilled first", { 0, 2, 4, 12, 5 }, { 5, 2, 4 }, 5 },
        { "a middle gap", { 0, 2, 13, 6 }, { 0, 6, -1 }, 6 },
        { "an emptied slot tapped again", { 0, 2, 13, 13 }, { 0, -1, -1 }, 2 },
        { "a member leaving and coming back", { 0, 2, 4, 12, 4, 0 }, { 0, 2, 4 }, 0 },
        { "a locked hero", { 0, 1 }, { 0, -1, -1 }, -1 },
        { "an empty slot tapped", { 14 }, { -1, -1, -1 }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChallengeSelectScene* picker = show<ChallengeSelectScene>();
        tapTags(picker, c.taps);
        EXPECT_EQ(team(), c.team);
        for (int slot = 0; slot < 3; ++slot) {
            const int member = c.team[slot];
            EXPECT_TRUE(shows(picker->teamSlots[slot], member < 0 ? "l.png" : content::portraitPath(member))) << slot;
            // Pressed, every slot shows the empty look.
            EXPECT_TRUE(isImage(picker->teamSlots[slot]->getSelectedImage(), "l.png")) << slot;
        }
        if (c.previewHero < 0) {
            EXPECT_EQ(picker->preview, nullptr);
        } else {
            ASSERT_NE(picker->preview, nullptr);
            EXPECT_EQ(picker->preview->heroId, c.previewHero);
            EXPECT_EQ(Global::getInstance()->playerHero, c.previewHero);
        }
        // Each case removes its picker, so the next case starts from a fresh one.
        picker->removeFromParentAndCleanup(true);
    }
}

TEST_F(ChallengeSelectSceneTest, PlayLoadsTheLevelsOpponentsForAFullTeamOnly)
{
    Global* global = Global::getInstance();
    struct Case {
        int level;
        std::vector<int> opponents;  // after play; 9 marks an entry left as it was
        bool leaves;
    };
    // Each level loads a fixed opponent list, and entries it does not set keep the 9 filled in
    // below. Level 4 sets only the first entry. Levels 0 and 5 set none and do not leave.
    const Case cases[] = {
        { 1, { 0, 6, 2, 9, 9 }, true },
        { 2, { 3, 4, 8, 11, 9 }, true },
        { 3, { 0, 1, 5, 10, 9 }, true },
        { 4, { 12, 9, 9, 9, 9 }, true },
        { 0, { 9, 9, 9, 9, 9 }, false },  // not a level: the picker stays
        { 5, { 9, 9, 9, 9, 9 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        routes.clear();
        global->challengeLevel = c.level;
        std::fill(std::begin(global->opponents), std::end(global->opponents), 9);
        ChallengeSelectScene* picker = show<ChallengeSelectScene>();
        tapTags(picker, { 0, 2, 4 });
        // Counted after the picks, so only a tune started by Play is added to it.
        const std::size_t tunes = music.paths.size();
        tapPlay(picker);
        EXPECT_EQ(std::vector<int>(std::begin(global->opponents), std::end(global->opponents)), c.opponents);
        EXPECT_EQ(routes, c.leaves ? std::vector<std::string> { "versus" } : std::vector<std::string> {});
        EXPECT_EQ(music.paths.size(), tunes + (c.leaves ? 1 : 0));
        EXPECT_EQ(team(), (std::vector<int> { 0, 2, 4 }));
        EXPECT_TRUE(global->isChallengeMode);
        picker->removeFromParentAndCleanup(true);
    }
}

TEST_F(ChallengeSelectSceneTest, PlayWithTwoMembersDoesNothingAtAll)
{
    Global* global = Global::getInstance();
    global->challengeLevel = 4;  // the boss alone still needs a team of three
    ChallengeSelectScene* picker = show<ChallengeSelectScene>();
    // Tag 13 empties the middle slot, leaving two members.
    tapTags(picker, { 0, 2, 4, 13 });
    // Cleared so that any sound Play makes would show.
    effects.paths.clear();
    tapPlay(picker);
    EXPECT_TRUE(routes.empty());
    EXPECT_TRUE(effects.paths.empty());
    EXPECT_EQ(music.paths, std::vector<std::string> { "Music/select.mp3" });
    // The first opponent still reads -1, so nothing was loaded.
    EXPECT_EQ(global->opponents[0], -1);
}

TEST_F(ChallengeSelectSceneTest, BackForgetsTheRunForTheMenu)
{
    Global* global = Global::getInstance();
    global->challengeLevel = 3;
    ChallengeSelectScene* picker = show<ChallengeSelectScene>();
    tapTags(picker, { 0, 2 });
    // Set to 50 so the reset to -1 done by Back can be seen.
    std::fill(std::begin(global->carriedStats), std::end(global->carriedStats), 50.0f);
    tapItem(itemOn(picker, picker->layoutMap->backSpot));
    EXPECT_EQ(routes, std::vector<std::string> { "menu" });
    EXPECT_EQ(team(), (std::vector<int> { -1, -1, -1 }));
    EXPECT_FALSE(global->isChallengeMode);
    for (float stat : global->carriedStats)
        EXPECT_EQ(stat, -1.0f);
    // Back keeps the level reached, while the team, the mode and the carried stats are cleared.
    EXPECT_EQ(global->challengeLevel, 3);
    EXPECT_EQ(music.paths, (std::vector<std::string> { "Music/select.mp3", "" }));
}

}  // namespace
}  // namespace game::test
