/*
 * Tests the host audio session and the default notification center through their public calls.
 * sharedInstance() returns one object that every test shares, so each audio test calls reset()
 * first to clear the category, activation, delegate and counters left by earlier tests. The hooks
 * play the device's part: they raise interruptions that reach the delegate, force activations to
 * fail and flag other audio as playing. The notification test checks that a post reaches only
 * observers of that name, and that removing an observer, even from inside its own callback, takes
 * effect.
 */
#include <gtest/gtest.h>

#include "host/AudioSession.h"
#include "host/NotificationCenter.h"

namespace {

// Records callbacks as space-separated words, so one string comparison checks both that each
// callback ran and the order they ran in.
struct RecordingDelegate : host::AudioSessionDelegate {
    void beginInterruption() override { calls += "begin "; }
    void endInterruption() override { calls += "end "; }
    std::string calls;
};

TEST(AudioSession, AnswersLikeADeviceThatSharesItsSound)
{
    host::AudioSession& session = host::AudioSession::sharedInstance();
    session.reset();
    EXPECT_TRUE(session.setCategory(host::AVAudioSessionCategoryAmbient));
    EXPECT_EQ(session.category(), "AVAudioSessionCategoryAmbient");
    EXPECT_TRUE(session.setActive(true));
    EXPECT_TRUE(session.isActive());
    EXPECT_FALSE(session.isOtherAudioPlaying());
}

TEST(AudioSession, HooksPlayTheDevicesSide)
{
    host::AudioSession& session = host::AudioSession::sharedInstance();
    session.reset();
    RecordingDelegate delegate;
    session.setDelegate(&delegate);
    session.setActive(true);
    // Beginning an interruption deactivates the session and tells the delegate, which writes
    // "begin " before endInterruption adds "end ".
    session.beginInterruption();
    EXPECT_FALSE(session.isActive());
    session.endInterruption();
    EXPECT_EQ(delegate.calls, "begin end ");

    // Two forced failures make the next two setActive(true) calls return false and the third
    // succeed. activationAttempts is 4: the earlier successful call plus these three, so failed
    // calls are counted too.
    session.failNextActivations(2);
    EXPECT_FALSE(session.setActive(true));
    EXPECT_FALSE(session.setActive(true));
    EXPECT_TRUE(session.setActive(true));
    EXPECT_EQ(session.activationAttempts(), 4);
    session.setOtherAudioPlaying(true);
    EXPECT_TRUE(session.isOtherAudioPlaying());
    session.reset();
    // reset() also clears the delegate, so the shared session no longer points at this test's
    // stack object.
    EXPECT_EQ(session.delegate(), nullptr);
}

TEST(NotificationCenter, PostsToTheObserversOfTheName)
{
    host::NotificationCenter& center = host::NotificationCenter::defaultCenter();
    int a = 0, b = 0;
    center.addObserver(&a, "one", [&] { ++a; });
    center.addObserver(&b, "one", [&] {
        ++b;
        // b removes itself during the first "one" post. removeObserver takes only the observer
        // pointer, so its "two" observation goes as well, and b ends at 1 rather than 11.
        center.removeObserver(&b);
    });
    center.addObserver(&b, "two", [&] { b += 10; });
    center.post("one");
    center.post("one");
    center.post("two");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // Once a is removed, a further "one" post reaches nobody and a stays at 2.
    center.removeObserver(&a);
    center.post("one");
    EXPECT_EQ(a, 2);
}

}  // namespace
