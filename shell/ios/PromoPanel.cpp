/*
 * Fetches and shows the promotion panel. start launches one worker that downloads and parses the
 * list, then downloads and prepares each picture, gathering problems into one text. The result
 * returns through the scheduler's main-thread queue to build, which logs, makes the view, fills
 * the pictures that came and adds a tap listener. The shared Delivery lets a late result find the
 * panel gone, and show and hide only record and apply visibility.
 */
#include "shell/ios/PromoPanel.h"

#include "host/HttpClient.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/Log.h"
#include "kite/core/Scheduler.h"
#include "kite/core/Touch.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Node.h"
#include "shell/ios/AsyncImageView.h"
#include "shell/ios/PromoPanelView.h"
#include "shell/ios/PromoPicture.h"

#include <algorithm>
#include <array>

namespace {

// Reply caps: 64 KiB for the list, 1 MiB for each picture, at most three redirects.
constexpr size_t kMaxListBytes = 64 * 1024;
constexpr size_t kMaxPictureBytes = 1024 * 1024;
constexpr int kMaxRedirects = 3;

// The picture at address, ready for the main thread; null (with why) when it cannot be had.
PromoPicture fetchPicture(const std::string& address, const kite::Size& box, const host::HttpLimits& limits,
    const std::atomic<bool>& cancel, std::string& problem)
{
    const host::HttpReply reply = host::HttpClient::get(address, limits, &cancel);
    // A failed download keeps the transport error, while a failed preparation leaves its own text
    // in problem; either is prefixed with the address.
    PromoPicture picture = reply.ok ? preparePromoPicture(reply.body, box, problem) : nullptr;
    if (!reply.ok)
        problem = reply.error;
    if (!problem.empty())
        problem = address + ": " + problem;
    return picture;
}

// The pixels a picture's frame covers on the screen: the pictures are scaled to them on the worker.
kite::Size pictureBoxInPixels(kite::Director* director)
{
    // Measured once at start from entry 0's resting frame, so a later window resize does not
    // rescale the pictures.
    const kite::Size frame = PromoPanelView::restingFrame(director->getWinSize(), 0).size;
    const kite::GLView* view = director->getOpenGLView();
    // The larger axis scale is used: a 100x50 frame at scales 2 and 1.5 gives 200x100 pixels.
    // Without a GL view or a positive scale, design points are used.
    const float scale = view ? std::max(view->getScaleX(), view->getScaleY()) : 0.0f;
    return scale > 0 ? kite::Size(frame.width * scale, frame.height * scale) : frame;
}

}  // namespace

// What the worker found. Filled on the worker, read on the main thread after the hand-over.
struct PromoPanel::Fetched {
    std::optional<PromoEntries> entries;
    std::array<PromoPicture, kPromoEntryCount> pictures;
    // What went wrong, logged on the main thread (once, for the whole fetch).
    std::string problems;
};

struct PromoPanel::Delivery {
    // Nulled by the destructor; queued main-thread callbacks check it before calling build.
    PromoPanel* panel = nullptr;
};

PromoPanel::PromoPanel(Config config, kite::Node* parent, LinkOpener openLink)
    : _config(std::move(config)), _parent(parent), _openLink(std::move(openLink)),
      _delivery(std::make_shared<Delivery>())
{
    _delivery->panel = this;
    if (_parent)
        _parent->retain();
}

PromoPanel::~PromoPanel()
{
    // The worker is joined before Delivery is cleared, so nothing is queued after; a callback
    // already queued finds panel null.
    stop();
    _delivery->panel = nullptr;
    if (_tapListener) {
        if (kite::Director* director = kite::Director::getInstance())
            director->getEventDispatcher()->removeEventListener(_tapListener);
        _tapListener->release();
    }
    if (_view) {
        _view->removeFromParent();
        _view->release();
    }
    if (_parent)
        _parent->release();
}

void PromoPanel::start()
{
    // Runs only from OFF with no live worker, so a FAILED or SHOWN panel is never fetched again.
    if (_state != State::OFF || _worker.joinable())
        return;
    if (_config.listAddress.empty()) {
        kite::log("PromoPanel: off (no promotion host is set)");
        return;
    }
    _state = State::LOADING;
    kite::Director* director = kite::Director::getInstance();
    kite::Scheduler* scheduler = director->getScheduler();
    const kite::Size box = pictureBoxInPixels(director);
    // The worker owns copies of everything it reads; it reaches the panel only through the scheduler's
    // queue, and the panel joins it before it goes.
    _worker = std::thread([config = _config, &cancel = _cancel, delivery = _delivery, scheduler, box] {
        auto fetched = std::make_shared<Fetched>();
        host::HttpLimits limits;
        limits.connectTimeoutMs = config.connectTimeoutMs;
        limits.totalTimeoutMs = config.totalTimeoutMs;
        limits.maxBytes = kMaxListBytes;
        limits.maxRedirects = kMaxRedirects;
        // The list may only come from listHost, and the pictures are limited to the image hosts
        // further down.
        limits.allowedHosts = { config.listHost };
        const host::HttpReply list = host::HttpClient::get(config.listAddress, limits, &cancel);
        if (!list.ok)
            fetched->problems = "no promotion list from " + config.listAddress + ": " + list.error;
        else if (!(fetched->entries = parsePromoList(list.body.data(), list.body.size(), config.rules)))
            fetched->problems = "the promotion list from " + config.listAddress + " is not usable";
        if (fetched->entries) {
            limits.maxBytes = kMaxPictureBytes;
            limits.allowedHosts = config.rules.imageHosts;
            // Stops between pictures once cancelled; a failed picture leaves its slot null and the
            // rest are still tried.
            for (size_t i = 0; i < kPromoEntryCount && !cancel; ++i) {
                std::string problem;
                fetched->pictures[i] = fetchPicture((*fetched->entries)[i].image, box, limits, cancel, problem);
                if (!problem.empty())
                    fetched->problems += (fetched->problems.empty() ? "" : "; ") + problem;
            }
        }
        // A cancelled fetch delivers nothing, so a stopped panel stays LOADING.
        if (cancel)
            return;
        scheduler->performInMainThread([delivery, fetched] {
            if (delivery->panel)
                delivery->panel->build(*fetched);
        });
    });
}

void PromoPanel::stop()
{
    _cancel = true;
    if (_worker.joinable())
        _worker.join();
}

void PromoPanel::build(Fetched& fetched)
{
    if (!fetched.problems.empty())
        kite::log("PromoPanel: %s", fetched.problems.c_str());
    if (!fetched.entries) {
        _state = State::FAILED;
        return;
    }
    const kite::Size screen = kite::Director::getInstance()->getWinSize();
    _view = PromoPanelView::create(screen, *fetched.entries);
    // On this path the new view is never retained and the panel stays FAILED.
    if (!_view || !_parent) {
        _view = nullptr;
        _state = State::FAILED;
        return;
    }
    _view->retain();
    for (size_t i = 0; i < kPromoEntryCount; ++i) {
        // A picture that did not come leaves its frame empty; its tap still opens the link.
        if (fetched.pictures[i])
            _view->imageView(i)->showImage(fetched.pictures[i].get());
    }
    // Applies a show or hide request that came while loading.
    _view->setVisible(!_hidden);
    _parent->addChild(_view);
    listenForTaps();
    _state = State::SHOWN;
}

void PromoPanel::listenForTaps()
{
    _tapListener = kite::EventListenerTouchOneByOne::create();
    if (!_tapListener)
        return;
    _tapListener->retain();
    // Touches that began on a picture are kept from other listeners.
    _tapListener->setSwallowTouches(true);
    _tapListener->onTouchBegan = [this](kite::Touch* touch, kite::Event*) {
        if (!_view || !_view->isVisible())
            return false;
        _pressedEntry = _view->entryAt(touch->getLocation());
        // Claims the touch only when it starts on an entry of a visible panel; a negative entryAt
        // result means no entry.
        return _pressedEntry >= 0;
    };
    // A tap opens the link of the picture it began and ended on.
    _tapListener->onTouchEnded = [this](kite::Touch* touch, kite::Event*) {
        // A touch that ends on another entry, or off the panel, opens nothing.
        if (_view->entryAt(touch->getLocation()) != _pressedEntry)
            return;
        kite::log("exit pressed");
        if (_openLink)
            _openLink(_view->imageView(static_cast<size_t>(_pressedEntry))->getLinkURL());
    };
    kite::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_tapListener, -1);
}

void PromoPanel::show()
{
    _hidden = false;
    if (_view)
        _view->setVisible(true);
}

void PromoPanel::hide()
{
    _hidden = true;
    if (_view)
        _view->setVisible(false);
}
