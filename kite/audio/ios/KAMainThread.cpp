#include "kite/audio/ios/KAMainThread.h"

#include <memory>

#include "kite/core/Scheduler.h"
#include "kite/scene/Director.h"

namespace kite::audio::ios {

KAMainThreadPoster mainThreadPoster()
{
    Director* director = Director::getInstance();
    if (!director)
        return {};
    Scheduler* scheduler = director->getScheduler();
    scheduler->retain();
    // Released by whichever copy of the poster goes last, on the main thread where posters are dropped.
    std::shared_ptr<Scheduler> kept(scheduler, [](Scheduler* s) { s->release(); });
    return [kept](std::function<void()> function) { kept->performInMainThread(std::move(function)); };
}

}  // namespace kite::audio::ios
