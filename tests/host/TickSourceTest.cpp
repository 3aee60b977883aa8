/*
 * Tests TickSource, an action run by a shared refresh loop. schedule puts a source on the loop,
 * runRefresh runs one pass over it, and invalidate or destruction takes the source off. SetUp sets
 * the refresh rate to 0, so each test drives the passes itself with runRefresh.
 */
#include "host/TickSource.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace host {
namespace {

// The refresh loop without waiting for real time.
class TickSourceTest : public ::testing::Test {
protected:
    void SetUp() override { TickSource::setRefreshRate(0); }
};

TEST_F(TickSourceTest, TheActionRunsOnceEveryFrameIntervalRefreshesAndNeverMoreThanOncePerRefresh)
{
    const struct {
        int frameInterval;
        int actionsIn12Refreshes;
    } cases[] = { { 1, 12 }, { 2, 6 }, { 3, 4 }, { 5, 2 }, { 0, 12 }, { -4, 12 } };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.frameInterval);
        int actions = 0;
        TickSource source([&] { ++actions; });
        source.setFrameInterval(expected.frameInterval);
        source.schedule();
        for (int refresh = 0; refresh < 12; ++refresh)
            TickSource::runRefresh();
        EXPECT_EQ(actions, expected.actionsIn12Refreshes);
        EXPECT_GE(source.frameInterval(), 1);
    }
}

TEST_F(TickSourceTest, SchedulingTwiceKeepsOneEntryAndInvalidatingOrDestroyingTakesItOff)
{
    int actions = 0;
    {
        TickSource source([&] { ++actions; });
        source.schedule();
        source.schedule();
        EXPECT_EQ(TickSource::scheduledCount(), 1u);
        TickSource::runRefresh();
        EXPECT_EQ(actions, 1);

        source.invalidate();
        EXPECT_FALSE(source.isScheduled());
        TickSource::runRefresh();
        EXPECT_EQ(actions, 1);
        source.refresh();
        EXPECT_EQ(actions, 2) << "a test can still step an unscheduled source by hand";
        source.schedule();
    }
    // Leaving the scope destroys the rescheduled source, and that must leave nothing on the loop.
    EXPECT_EQ(TickSource::scheduledCount(), 0u);
}

TEST_F(TickSourceTest, AnActionMayDestroyItsOwnSourceAndOthersAndSchedulesForTheNextPass)
{
    std::vector<const char*> journal;
    std::unique_ptr<TickSource> second;
    std::unique_ptr<TickSource> late;
    std::unique_ptr<TickSource> first = std::make_unique<TickSource>([&] {
        journal.push_back("first");
        first.reset();
        second.reset();
        late = std::make_unique<TickSource>([&] { journal.push_back("late"); });
        late->schedule();
    });
    second = std::make_unique<TickSource>([&] { journal.push_back("second"); });
    first->schedule();
    second->schedule();

    // In the first pass, first's action destroys itself and also second before second runs, so
    // second never runs. late, scheduled during the pass, waits for the next pass.
    TickSource::runRefresh();
    EXPECT_EQ(journal, std::vector<const char*> { "first" });
    TickSource::runRefresh();
    EXPECT_EQ(journal, (std::vector<const char*> { "first", "late" }));
}

} // namespace
} // namespace host
