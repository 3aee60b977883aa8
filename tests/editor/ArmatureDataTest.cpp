/*
 * Checks the plain data classes built from armature files. BaseData::subtract computes the change
 * from one pose to another. FrameData::copy takes the pose and timing but not the identity or
 * events. AnimationData finds movements by name while keeping a list of names in the order they
 * were added.
 */
#include "kite/editor/ArmatureData.h"
#include "kite/editor/BaseData.h"
#include "kite/editor/MovementData.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kite;
using namespace kite::editor;

namespace {

TEST(ArmatureDataTest, SubtractGivesTheChangeWithExtraTurns)
{
    BaseData from;
    BaseData to;
    from.x = 1;
    to.x = 4;
    to.scaleY = 3;
    // tweenRotate 1 adds one extra turn: skewX gains +2π and skewY gains -2π on top of their zero
    // difference.
    to.tweenRotate = 1;
    BaseData delta;
    delta.zOrder = 7;
    delta.subtract(&from, &to, false);
    // Traced as to minus from: x is 4 - 1 = 3, and scaleY is 3 - 1 = 2 with from at its default
    // scale of 1.
    EXPECT_FLOAT_EQ(delta.x, 3.0f);
    EXPECT_FLOAT_EQ(delta.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(delta.skewX, static_cast<float>(2 * M_PI));
    EXPECT_FLOAT_EQ(delta.skewY, static_cast<float>(-2 * M_PI));
    EXPECT_EQ(delta.zOrder, 7) << "the receiver's z is left alone";
}

TEST(ArmatureDataTest, SubtractWithLimitTakesTheShortWayRound)
{
    BaseData from;
    BaseData to;
    to.skewX = 3.5f;
    to.skewY = -3.5f;
    BaseData delta;
    // With the limit set, a difference beyond π is wrapped by a full turn: 3.5 becomes 3.5 - 2π,
    // about -2.78, and -3.5 becomes -3.5 + 2π.
    delta.subtract(&from, &to, true);
    EXPECT_FLOAT_EQ(delta.skewX, 3.5f - 6.2831855f);
    EXPECT_FLOAT_EQ(delta.skewY, -3.5f + 6.2831855f);
}

TEST(ArmatureDataTest, SubtractCarriesColourWhenAnyPoseHasIt)
{
    BaseData plain;
    BaseData delta;
    delta.subtract(&plain, &plain, false);
    EXPECT_FALSE(delta.hasColor);
    EXPECT_EQ(delta.getColor(), Color4B(0, 0, 0, 0));

    BaseData coloured;
    coloured.hasColor = true;
    coloured.setColor(Color4B(100, 255, 255, 55));
    // Traced: plain holds 255 in each channel, so the change from (100, 255, 255, 55) to it is r
    // 155 and a 200.
    delta.subtract(&coloured, &plain, false);
    EXPECT_TRUE(delta.hasColor);
    EXPECT_EQ(delta.r, 155);
    EXPECT_EQ(delta.a, 200);

    BaseData receiver;
    receiver.hasColor = true;
    // A receiver that already has colour keeps hasColor even when neither pose has it, while r
    // comes out 0.
    receiver.subtract(&plain, &plain, false);
    EXPECT_TRUE(receiver.hasColor);
    EXPECT_EQ(receiver.r, 0);
}

TEST(ArmatureDataTest, FrameCopyTakesTimingButNotIndexOrEvents)
{
    FrameData source;
    source.x = 5;
    source.frameID = 9;
    source.duration = 4;
    source.displayIndex = 2;
    source.isTween = false;
    source.blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    source.strEvent = "hit";
    source.setEasingParams({ 1, 2, 3 });
    FrameData copy;
    copy.copy(&source);
    EXPECT_FLOAT_EQ(copy.x, 5.0f);
    // frameID is reset to 0 and strEvent is not copied, while the pose, timing, display index,
    // tween flag, blend and easing are.
    EXPECT_EQ(copy.frameID, 0);
    EXPECT_EQ(copy.duration, 4);
    EXPECT_EQ(copy.displayIndex, 2);
    EXPECT_FALSE(copy.isTween);
    EXPECT_EQ(copy.blendFunc, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_TRUE(copy.strEvent.empty());
    EXPECT_EQ(copy.easingParams, (std::vector<float> { 1, 2, 3 }));

    source.easingParamNumber = 0;  // the count decides, whatever the array holds
    copy.copy(&source);
    EXPECT_EQ(copy.getEasingParams(), nullptr);

    BaseData pose;
    pose.y = 3;
    // Copying from a plain BaseData takes only the pose, so duration keeps its 4.
    copy.copy(&pose);
    EXPECT_FLOAT_EQ(copy.y, 3.0f);
    EXPECT_EQ(copy.duration, 4) << "a plain pose carries no timing";
}

TEST(ArmatureDataTest, AMovementOfARepeatedNameReplacesTheFirstAndIsListedTwice)
{
    AnimationData animation;
    auto* first = new MovementData();
    first->name = "run";
    auto* second = new MovementData();
    second->name = "run";
    animation.addMovement(first);
    // A second movement named "run" makes getMovement return the second one, while movementNames
    // lists the name twice.
    animation.addMovement(second);
    EXPECT_EQ(animation.getMovement("run"), second);
    EXPECT_EQ(animation.movementNames, (std::vector<std::string> { "run", "run" }));
    EXPECT_EQ(animation.getMovement("walk"), nullptr);
    // The test made both movements with new, so it drops its own references here.
    first->release();
    second->release();
}

}  // namespace
