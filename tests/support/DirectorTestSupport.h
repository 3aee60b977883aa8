#pragma once

#include "kite/core/FrameEnd.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Scene.h"
#include "tests/support/GLTestFixture.h"

#include <functional>
#include <new>
#include <string>
#include <sys/time.h>
#include <vector>

namespace kite::test {

// A time of day that moves only when told to, so frame times are exact.
class FakeClock {
public:
    // Moves the clock by whole microseconds (what the time of day can tell apart).
    void advanceMicroseconds(long microseconds)
    {
        long total = _now.tv_usec + microseconds;
        _now.tv_sec += total / 1000000;
        _now.tv_usec = total % 1000000;
        if (_now.tv_usec < 0) {
            _now.tv_usec += 1000000;
            _now.tv_sec -= 1;
        }
    }
    void setFailing(bool failing) { _failing = failing; }

    Director::TimeOfDaySource source()
    {
        return [this](timeval* now) {
            if (_failing)
                return false;
            *now = _now;
            return true;
        };
    }

private:
    timeval _now { 1000, 0 };
    bool _failing = false;
};

// A scene that writes "<name>:<callback>" to a shared journal for every life-cycle call.
class JournalScene : public Scene {
public:
    static JournalScene* create(std::vector<std::string>* journal, const std::string& name)
    {
        auto* scene = new (std::nothrow) JournalScene(journal, name);
        if (scene && scene->init()) {
            scene->autorelease();
            return scene;
        }
        delete scene;
        return nullptr;
    }

    void onEnter() override
    {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        note("enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        note("cleanup");
        Scene::cleanup();
    }

protected:
    JournalScene(std::vector<std::string>* journal, const std::string& name)
        : _journal(journal)
        , _name(name)
    {
    }
    void note(const char* what) { _journal->push_back(_name + ":" + what); }

private:
    std::vector<std::string>* _journal;
    std::string _name;
};

// A GL view over the test fixture's surface (its context is already current): counts the frames it
// presents and tells when the director ends it.
class TestGLView : public GLView {
public:
    // A view whose frame is width x height pixels and whose design resolution fits it exactly.
    static TestGLView* create(float width, float height)
    {
        auto* view = new (std::nothrow) TestGLView();
        if (!view)
            return nullptr;
        view->setFrameSize(width, height);
        view->autorelease();
        return view;
    }

    void end() override
    {
        ++ends;
        if (onEnd)
            onEnd();
        release();
    }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { ++swaps; }
    void setIMEKeyboardState(bool) override { }

    int swaps = 0;
    int ends = 0;
    std::function<void()> onEnd;
};

// A director on a fake clock, with a GL context current for the frames it draws.
class DirectorTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        director = Director::getInstance();
        director->setTimeOfDaySource(clock.source());
    }

    // One display tick after the clock moved by the given time (default: one 60 Hz refresh): the
    // scene drawn and the frame ended. The main loop's pool drain is left out: tests hold autoreleased
    // objects across frames.
    void frame(long microseconds = 16667)
    {
        clock.advanceMicroseconds(microseconds);
        director->drawScene();
        endFrame();
    }

    FakeClock clock;
    Director* director = nullptr;
};

// A plain scene running on an 800x480 view cleared to black, ready to draw children added to it.
class RunningSceneTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        view = TestGLView::create(800.0f, 480.0f);
        director->setOpenGLView(view);
        scene = Scene::create();
        director->runWithScene(scene);
        frame();
        frame();
    }

    TestGLView* view = nullptr;
    Scene* scene = nullptr;
};

} // namespace kite::test
