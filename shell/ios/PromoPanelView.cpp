/*
 * Builds a node holding one AsyncImageView per promotion entry, each placed from restingFrame's
 * top-left-origin frame through centreOf into engine coordinates. init creates the views below the
 * screen, starts a delayed elastic rise for each, then schedules btnScaleChange every
 * kScaleChangeSeconds; that callback picks one of the first four views and passes it to
 * btnScaleAni. entryAt hit-tests the same views, so it relies on init having filled _imageViews.
 */
#include "shell/ios/PromoPanelView.h"

#include "kite/core/Log.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "shell/ios/AsyncImageView.h"

#include <cmath>
#include <new>
#include <random>

namespace {

// Left edges of the pictures, as parts of the screen width.
constexpr float kLeftEdges[kPromoEntryCount] = { 0.26f, 0.37f, 0.48f, 0.59f };
// The pictures start below the screen and rise to 47/56 of its height.
constexpr float kStartTop = 1.75f;
constexpr float kRestingTop = 47.0f / 56.0f;
constexpr float kScaleChangeSeconds = 3.0f;

// The centre of a frame given with the origin at the top left, in the engine's coordinates.
kite::Vec2 centreOf(const kite::Rect& frame, const kite::Size& screen)
{
    // Flips y: with H = 560 and a frame at y = 470 that is 80 high, the centre lands 560 - 470 -
    // 40 = 50 above the bottom.
    return kite::Vec2(frame.origin.x + frame.size.width / 2, screen.height - frame.origin.y - frame.size.height / 2);
}

}  // namespace

PromoPanelView* PromoPanelView::create(const kite::Size& screen, const PromoEntries& entries)
{
    auto* view = new (std::nothrow) PromoPanelView();
    if (view && view->init(screen, entries)) {
        view->autorelease();
        return view;
    }
    // init failed before autorelease, so the object is deleted directly; delete on null does
    // nothing.
    delete view;
    return nullptr;
}

kite::Rect PromoPanelView::restingFrame(const kite::Size& screen, size_t index)
{
    return kite::Rect(
        screen.width * kLeftEdges[index], screen.height * kRestingTop, screen.width / 6, screen.height / 7);
}

bool PromoPanelView::init(const kite::Size& screen, const PromoEntries& entries)
{
    if (!Node::init())
        return false;
    _screen = screen;
    for (size_t i = 0; i < kPromoEntryCount; ++i) {
        const kite::Rect frame = restingFrame(screen, i);
        AsyncImageView* view = AsyncImageView::create(frame.size, entries[i].link);
        if (!view)
            return false;
        kite::Rect start = frame;
        // At kStartTop the frame lies wholly below the bottom edge: with H = 560 and 80-high
        // pictures the centre y is 560 - 980 - 40 = -460.
        start.origin.y = screen.height * kStartTop;
        view->setPosition(centreOf(start, screen));
        addChild(view);
        _imageViews[i] = view;
        springAnimationForView(view, frame);
    }
    schedule(static_cast<kite::ScheduleMemberCallback>(&PromoPanelView::btnScaleChange), kScaleChangeSeconds);
    return true;
}

int PromoPanelView::entryAt(const kite::Vec2& point) const
{
    for (size_t i = 0; i < kPromoEntryCount; ++i) {
        // Children's bounding boxes are in this node's space, so the point is converted into it;
        // where boxes overlap, the lowest index wins.
        if (_imageViews[i]->getBoundingBox().containsPoint(convertToNodeSpace(point)))
            return static_cast<int>(i);
    }
    return -1;
}

void PromoPanelView::springAnimationForView(AsyncImageView* view, const kite::Rect& frame)
{
    auto* rise = kite::EaseElasticOut::create(kite::MoveTo::create(1.0f, centreOf(frame, _screen)));
    // Half a second of stillness, then one second of elastic movement to the resting centre.
    view->runAction(kite::Sequence::create(kite::DelayTime::create(0.5f), rise, nullptr));
}

void PromoPanelView::btnScaleChange(float)
{
    static std::minstd_rand random { std::random_device {}() };
    // One engine, seeded once, serves every panel; the low two bits give an index from 0 to 3.
    const unsigned picked = random() & 3u;
    kite::log("Timer called");
    kite::log("随机数：%u", picked);
    kite::log("btn_%u ani", picked + 1);
    btnScaleAni(_imageViews[picked]);
}

void PromoPanelView::btnScaleAni(kite::Node* view)
{
    // A turn of 140 radians, which ends where its remainder of a full turn does.
    const float turn = std::fmod(140.0f * 180.0f / static_cast<float>(M_PI), 360.0f);
    // 140 radians are about 8021.4 degrees, so the turn is about 101.4; the whole sequence lasts
    // 0.8 s, well inside the 3 s between picks.
    auto* shrink = kite::Spawn::create(kite::RotateTo::create(0.3f, turn), kite::ScaleTo::create(0.3f, 0.2f), nullptr);
    auto* restore = kite::Spawn::create(kite::RotateTo::create(0.3f, 0.0f), kite::ScaleTo::create(0.3f, 1.0f), nullptr);
    view->runAction(
        kite::Sequence::create(kite::DelayTime::create(0.1f), shrink, kite::DelayTime::create(0.1f), restore, nullptr));
}
