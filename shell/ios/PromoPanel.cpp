#include "shell/ios/PromoPanel.h"

#include "host/HttpClient.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/Log.h"
#include "kite/core/Scheduler.h"
#include "kite/core/Touch.h"
#include "kite/render/Image.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"
#include "shell/ios/AsyncImageView.h"
#include "shell/ios/PromoPanelView.h"

#include <array>
#include <cstring>
#include <new>

namespace {

constexpr size_t kMaxListBytes = 64 * 1024;
constexpr size_t kMaxPictureBytes = 1024 * 1024;
constexpr int kMaxPictureSide = 2048;
constexpr int kMaxRedirects = 3;

// Decoded pictures cross from the worker to the main thread in these; whoever drops the last copy
// releases the image (the main thread, where the panel takes or discards it).
using SharedImage = std::shared_ptr<kite::Image>;

bool isPngOrJpeg(const std::string& bytes)
{
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    static const char kJpeg[] = "\xff\xd8\xff";
    return bytes.compare(0, sizeof(kPng) - 1, kPng) == 0 || bytes.compare(0, sizeof(kJpeg) - 1, kJpeg) == 0;
}

// The picture at address, decoded; null (with why) when it cannot be had.
SharedImage fetchPicture(
    const std::string& address, const host::HttpLimits& limits, const std::atomic<bool>& cancel, std::string& problem)
{
    const host::HttpReply reply = host::HttpClient::get(address, limits, &cancel);
    if (!reply.ok) {
        problem = address + ": " + reply.error;
        return nullptr;
    }
    if (!isPngOrJpeg(reply.body)) {
        problem = address + ": not a PNG or JPEG picture";
        return nullptr;
    }
    SharedImage image(new (std::nothrow) kite::Image(), [](kite::Image* decoded) {
        if (decoded)
            decoded->release();
    });
    if (!image
        || !image->initFromMemory(
            reinterpret_cast<const unsigned char*>(reply.body.data()), static_cast<ssize_t>(reply.body.size()))
        || image->getWidth() > kMaxPictureSide || image->getHeight() > kMaxPictureSide) {
        problem = address + ": the picture does not decode (or is larger than 2048 pixels a side)";
        return nullptr;
    }
    return image;
}

}  // namespace

// What the worker found. Filled on the worker, read on the main thread after the hand-over.
struct PromoPanel::Fetched {
    std::optional<PromoEntries> entries;
    std::array<SharedImage, kPromoEntryCount> pictures;
    // What went wrong, logged on the main thread (once, for the whole fetch).
    std::string problems;
};

struct PromoPanel::Delivery {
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
    if (_state != State::OFF || _worker.joinable())
        return;
    if (_config.listAddress.empty()) {
        kite::log("PromoPanel: off (no promotion host is set)");
        return;
    }
    _state = State::LOADING;
    kite::Scheduler* scheduler = kite::Director::getInstance()->getScheduler();
    // The worker owns copies of everything it reads; it reaches the panel only through the scheduler's
    // queue, and the panel joins it before it goes.
    _worker = std::thread([config = _config, &cancel = _cancel, delivery = _delivery, scheduler] {
        auto fetched = std::make_shared<Fetched>();
        host::HttpLimits limits;
        limits.connectTimeoutMs = config.connectTimeoutMs;
        limits.totalTimeoutMs = config.totalTimeoutMs;
        limits.maxBytes = kMaxListBytes;
        limits.maxRedirects = kMaxRedirects;
        limits.allowedHosts = { config.listHost };
        const host::HttpReply list = host::HttpClient::get(config.listAddress, limits, &cancel);
        if (!list.ok)
            fetched->problems = "no promotion list from " + config.listAddress + ": " + list.error;
        else if (!(fetched->entries = parsePromoList(list.body.data(), list.body.size(), config.rules)))
            fetched->problems = "the promotion list from " + config.listAddress + " is not usable";
        if (fetched->entries) {
            limits.maxBytes = kMaxPictureBytes;
            limits.allowedHosts = config.rules.imageHosts;
            for (size_t i = 0; i < kPromoEntryCount && !cancel; ++i) {
                std::string problem;
                fetched->pictures[i] = fetchPicture((*fetched->entries)[i].image, limits, cancel, problem);
                if (!problem.empty())
                    fetched->problems += (fetched->problems.empty() ? "" : "; ") + problem;
            }
        }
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
    _tapListener->setSwallowTouches(true);
    _tapListener->onTouchBegan = [this](kite::Touch* touch, kite::Event*) {
        if (!_view || !_view->isVisible())
            return false;
        _pressedEntry = _view->entryAt(touch->getLocation());
        return _pressedEntry >= 0;
    };
    // A tap opens the link of the picture it began and ended on.
    _tapListener->onTouchEnded = [this](kite::Touch* touch, kite::Event*) {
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
