#pragma once

#include "shell/ios/PromoList.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kite {
class EventListenerTouchOneByOne;
class Node;
class Scheduler;
}  // namespace kite
class PromoPanelView;

// The promotion panel: four pictures of the maker's other apps, each opening its own store page when
// tapped. The list and the pictures are fetched on a worker thread (the launch never waits for them),
// checked, decoded and scaled there to the size they are shown at; the main thread only builds the
// panel from them when everything has arrived: whole or not at all.
// Off while it has no list address. Main thread only, except for its worker.
class PromoPanel {
public:
    struct Config {
        // Empty: the panel is off and nothing is fetched.
        std::string listAddress;
        // The only host the list comes from.
        std::string listHost;
        PromoRules rules;
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 10000;
    };
    // Opens a link of the panel (one that passed the checks).
    using LinkOpener = std::function<void(const std::string& link)>;

    enum class State {
        OFF,
        LOADING,
        SHOWN,
        // Nothing usable came: no panel.
        FAILED,
    };

    // The panel's view goes into parent once built.
    PromoPanel(Config config, kite::Node* parent, LinkOpener openLink);
    // Stops the worker (waits for it) and takes the panel off the screen.
    ~PromoPanel();

    PromoPanel(const PromoPanel&) = delete;
    PromoPanel& operator=(const PromoPanel&) = delete;

    // Starts fetching, once; returns at once.
    void start();
    // Cancels what is being fetched and joins the worker; the panel stays as it is.
    void stop();

    // The game's requests; remembered for a panel that is not built yet.
    void show();
    void hide();

    State state() const { return _state; }
    // Null until built.
    PromoPanelView* view() const { return _view; }

private:
    struct Delivery;
    struct Fetched;

    void build(Fetched& fetched);
    void listenForTaps();

    Config _config;
    kite::Node* _parent;  // retained
    LinkOpener _openLink;
    State _state = State::OFF;
    bool _hidden = false;
    PromoPanelView* _view = nullptr;  // retained
    kite::EventListenerTouchOneByOne* _tapListener = nullptr;  // retained
    int _pressedEntry = -1;

    std::thread _worker;
    std::atomic<bool> _cancel { false };
    // What the worker's result reaches on the main thread; cleared when the panel goes.
    std::shared_ptr<Delivery> _delivery;
};
