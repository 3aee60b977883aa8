/*
 * Checks the frame-end queue. runAtFrameEnd refuses work before openFrames and after closeFrames.
 * Otherwise the work waits for endFrame, which runs it in the order it was queued. Work queued
 * while a batch runs waits for the next endFrame, and closeFrames runs whatever is still waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/core/FrameEnd.h"

namespace kite {
namespace {

class FrameEndTest : public ::testing::Test {
protected:
    // Closing after every test runs anything a test left queued, so the next test starts with
    // frames closed.
    void TearDown() override { closeFrames(); }

    std::vector<std::string> done;
};

TEST_F(FrameEndTest, WithoutFramesNothingIsPutOff)
{
    EXPECT_FALSE(runAtFrameEnd([this] { done.push_back("late"); }));
    openFrames();
    endFrame();
    EXPECT_TRUE(done.empty()) << "work that was refused is not kept";
}

TEST_F(FrameEndTest, WorkWaitsForTheEndOfItsFrameAndRunsInOrder)
{
    openFrames();
    EXPECT_TRUE(runAtFrameEnd([this] { done.push_back("first"); }));
    EXPECT_TRUE(runAtFrameEnd([this] {
        done.push_back("second");
        // This is queued while the first endFrame's batch runs, so it is held for the second
        // endFrame instead of joining the current batch.
        runAtFrameEnd([this] { done.push_back("next frame"); });
    }));
    EXPECT_TRUE(done.empty());
    endFrame();
    EXPECT_EQ(done, (std::vector<std::string> { "first", "second" }));
    endFrame();
    EXPECT_EQ(done.back(), "next frame");
    endFrame();
    EXPECT_EQ(done.size(), 3u) << "each piece of work runs once";
}

TEST_F(FrameEndTest, ClosingRunsWhatWaitsAndLaterWorkIsRefused)
{
    openFrames();
    runAtFrameEnd([this] {
        done.push_back("waiting");
        // Frames have stopped: this must be done at once by whoever asks.
        if (!runAtFrameEnd([] {}))
            done.push_back("refused while closing");
    });
    // Closing runs the waiting work, and during that run frames already count as stopped.
    closeFrames();
    EXPECT_EQ(done, (std::vector<std::string> { "waiting", "refused while closing" }));
    EXPECT_FALSE(runAtFrameEnd([] {}));
}

}  // namespace
}  // namespace kite
