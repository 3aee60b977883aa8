#pragma once

#include "kite/scene/Action.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kite {
namespace test {

using ActionLog = std::vector<std::string>;

// An interval action that writes what is done to it into a log ("a start", "a 0.5", "a stop",
// "a gone") and can run code at the end of each of its steps.
class ProbeAction : public ActionInterval {
public:
    static ProbeAction* create(const std::string& name, float duration, ActionLog* log)
    {
        auto* probe = new ProbeAction(name, log);
        probe->initWithDuration(duration);
        probe->autorelease();
        return probe;
    }

    ~ProbeAction() override { note("gone"); }

    void startWithTarget(Node* target) override
    {
        note("start");
        ActionInterval::startWithTarget(target);
    }
    void update(float time) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", time);
        note(text);
        lastTime = time;
    }
    void stop() override
    {
        note("stop");
        ActionInterval::stop();
    }
    void step(float dt) override
    {
        ActionInterval::step(dt);
        if (onStep)
            onStep();
    }
    ProbeAction* clone() const override { return create(_name + "'", _duration, _log); }
    ProbeAction* reverse() const override { return create(_name + "~", _duration, _log); }

    std::function<void()> onStep;
    float lastTime = -1.0f;

private:
    ProbeAction(std::string name, ActionLog* log)
        : _name(std::move(name))
        , _log(log)
    {
    }

    void note(const std::string& what)
    {
        if (_log)
            _log->push_back(_name + " " + what);
    }

    std::string _name;
    ActionLog* _log;
};

} // namespace test
} // namespace kite
