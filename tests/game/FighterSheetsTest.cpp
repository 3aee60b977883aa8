// Every fighter drawn in each of its sixteen movements, halfway through, on one contact sheet per
// fighter (saved as PNG under the build folder, for people to look at): each pose shows the figure,
// and no two fighters look alike.
#include "game/ContentNames.h"
#include "game/HerosAnim.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/scene/LayerColor.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/Screenshots.h"
#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kCellWidth = 800 / kColumns;
constexpr int kCellHeight = 480 / kRows;
constexpr int kPosesPerScreen = kColumns * kRows;
const kite::Color4B kBackdrop(40, 40, 60, 255);

// How many pixels of a cell differ from the backdrop: the figure's drawn area.
int figurePixels(const kite::test::RgbaPicture& sheet, int top, int left)
{
    int count = 0;
    for (int y = top; y < top + kCellHeight; ++y) {
        for (int x = left; x < left + kCellWidth; ++x) {
            const uint8_t* p = &sheet.pixels[(size_t(y) * sheet.width + x) * 4];
            count += p[0] != kBackdrop.r || p[1] != kBackdrop.g || p[2] != kBackdrop.b;
        }
    }
    return count;
}

class FighterSheets : public game::test::GameSceneTest {
protected:
    // The fighter's sixteen poses, eight per screen, stacked into one picture.
    kite::test::RgbaPicture drawSheet(int heroId)
    {
        kite::test::RgbaPicture sheet;
        sheet.width = 800;
        for (size_t first = 0; first < content::movements.size(); first += kPosesPerScreen) {
            // A layer of its own per screen: the scene's own children (its camera) stay.
            if (board)
                board->removeFromParentAndCleanup(true);
            board = kite::LayerColor::createWithColor(kBackdrop);
            scene->addChild(board);
            for (int cell = 0; cell < kPosesPerScreen; ++cell) {
                HerosAnim* pose = HerosAnim::create(heroId);
                board->addChild(pose);
                // The armature's origin is at the figure's waist: the feet stand a little above the
                // cell's foot, the head below its top.
                pose->setScale(0.75f);
                pose->setPosition(kite::Vec2(
                    (cell % kColumns + 0.5f) * kCellWidth, 480 - (cell / kColumns + 1) * kCellHeight + 70.0f));
                auto* animation = pose->getAnimation();
                animation->play(content::movements[first + cell].name);
                animation->gotoAndPause(animation->getRawDuration() / 2);
            }
            frame();
            const auto screen = kite::test::readSurface(0, 0, 800, 480);
            sheet.pixels.insert(sheet.pixels.end(), screen.pixels.begin(), screen.pixels.end());
            sheet.height += 480;
        }
        return sheet;
    }

    kite::Node* board = nullptr;
};

TEST_F(FighterSheets, EveryFighterShowsInEveryMovementAndLooksItsOwn)
{
    std::vector<std::vector<uint8_t>> idlePoses;
    for (int heroId = 0; heroId < int(content::fighterNames.size()); ++heroId) {
        const char* name = content::fighterNames[heroId];
        SCOPED_TRACE(name);
        const auto sheet = drawSheet(heroId);
        game::test::saveScreenshot(std::string("fighters/") + name, sheet);
        for (int pose = 0; pose < int(content::movements.size()); ++pose) {
            const int top = pose / kColumns * kCellHeight, left = pose % kColumns * kCellWidth;
            EXPECT_GT(figurePixels(sheet, top, left), 2000) << content::movements[pose].name << " shows little";
        }
        // The idle pose (the top left cell), compared with every fighter's before.
        std::vector<uint8_t> idle;
        for (int y = 0; y < kCellHeight; ++y) {
            const auto row = sheet.pixels.begin() + size_t(y) * sheet.width * 4;
            idle.insert(idle.end(), row, row + kCellWidth * 4);
        }
        for (size_t other = 0; other < idlePoses.size(); ++other)
            EXPECT_NE(idle, idlePoses[other]) << "looks like " << content::fighterNames[other];
        idlePoses.push_back(idle);
    }
}

}  // namespace
