// The seams the game's tests stand on: the random source, the shell's services and the sound recorder.
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using game::test::ShellRecorder;

TEST(GameRandom, AFixedSequenceRepeatsAndIgnoresSeeding)
{
    GameRandom::useSequence({ 4, 0, 9 });
    GameRandom::seed(123);
    int drawn[7];
    for (int& value : drawn) {
        value = GameRandom::next();
        GameRandom::seed(static_cast<unsigned>(value) + 1);
    }
    EXPECT_EQ(std::vector<int>(drawn, drawn + 7), (std::vector<int> { 4, 0, 9, 4, 0, 9, 4 }));

    // Installing again starts from the first value.
    GameRandom::useSequence({ 2, 3 });
    GameRandom::next();
    GameRandom::useSequence({ 2, 3 });
    EXPECT_EQ(GameRandom::next(), 2);
    GameRandom::useSequence({});
}

TEST(GameRandom, WithoutASequenceTheSystemGeneratorReplaysItsSeed)
{
    GameRandom::seed(77);
    const int first[3] = { GameRandom::next(), GameRandom::next(), GameRandom::next() };
    std::srand(77);
    for (int value : first)
        EXPECT_EQ(value, std::rand());
}

TEST(ShellServices, RequestsReachTheInstalledServicesInOrderAndNothingElse)
{
    // Nothing installed: the requests do nothing.
    hidePromoPanel();
    showAdInterstitial();
    {
        ShellRecorder shell;
        showPromoPanel();
        showAdBanner();
        showAdInterstitial();
        hideAdBanner();
        hideAdBanner();
        hidePromoPanel();
        EXPECT_EQ(shell.calls,
            (std::vector<std::string> { "showPromoPanel", "showAdBanner", "showAdInterstitial", "hideAdBanner",
                "hideAdBanner", "hidePromoPanel" }));
    }
    showAdBanner();  // the recorder has gone: nothing is reached
}

}  // namespace
