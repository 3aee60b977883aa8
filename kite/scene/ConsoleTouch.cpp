// Touches simulated from the console: a tap, or a swipe drawn as a line of moves, delivered to the GL
// view on the main thread as if the platform had reported them.

#include "kite/scene/Console.h"

#include "kite/core/Utils.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace kite {

namespace {

// A swipe moves one pixel a step; a longer one takes longer steps, so that no swipe queues more moves
// than this for the main thread.
constexpr double kMaxSwipeMoves = 4096;

using TouchHandler = void (GLView::*)(int32_t, const int64_t[], const float[], const float[]);

// Queues one touch phase at (x, y) for the view of the director.
void queueTouch(TouchHandler handler, intptr_t id, double x, double y)
{
    Console::runInMainThread(
        [handler, id = static_cast<int64_t>(id), x = static_cast<float>(x), y = static_cast<float>(y)] {
            if (GLView* view = Director::getInstance()->getOpenGLView())
                (view->*handler)(1, &id, &x, &y);
        });
}

// How far a step of length step goes from start toward end: nowhere when they are equal.
double toward(double start, double end, double step)
{
    return start < end ? step : (start > end ? -step : 0.0);
}

}  // namespace

void Console::commandTouch(int socket, const std::string& arguments)
{
    if (arguments == "help" || arguments == "-h") {
        sendFormatted(socket,
            "available touch directives:\n"
            "\ttap x y: simulate touch tap at (x,y)\n"
            "\tswipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).\n");
        return;
    }
    const std::vector<std::string> words = splitArguments(arguments);
    if (words.empty())
        return;
    if (words[0] == "tap")
        simulateTap(socket, words);
    else if (words[0] == "swipe")
        simulateSwipe(socket, words);
}

intptr_t Console::nextTouchId()
{
    // A generator of our own: reseeding the process-wide one would disturb everything else that draws
    // random numbers.
    std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
    _touchId = static_cast<intptr_t>(generator());
    return _touchId;
}

void Console::simulateTap(int socket, const std::vector<std::string>& words)
{
    if (words.size() != 3 || !isFloat(words[1]) || !isFloat(words[2])) {
        sendFormatted(socket, "touch: invalid arguments.\n");
        return;
    }
    const double x = utils::atof(words[1].c_str());
    const double y = utils::atof(words[2].c_str());
    const intptr_t id = nextTouchId();
    queueTouch(&GLView::handleTouchesBegin, id, x, y);
    queueTouch(&GLView::handleTouchesEnd, id, x, y);
}

void Console::simulateSwipe(int socket, const std::vector<std::string>& words)
{
    if (words.size() != 5 || !std::all_of(words.begin() + 1, words.end(), isFloat)) {
        sendFormatted(socket, "touch: invalid arguments.\n");
        return;
    }
    const double x1 = utils::atof(words[1].c_str());
    const double y1 = utils::atof(words[2].c_str());
    const double x2 = utils::atof(words[3].c_str());
    const double y2 = utils::atof(words[4].c_str());
    const intptr_t id = nextTouchId();
    queueTouch(&GLView::handleTouchesBegin, id, x1, y1);

    // The longer axis advances a whole step each move; the other covers the rest of its distance
    // divided by the steps left on the longer one.
    double dx = std::fabs(x1 - x2);
    double dy = std::fabs(y1 - y2);
    double x = x1;
    double y = y1;
    if (dx > dy) {
        const double step = std::max(1.0, dx / kMaxSwipeMoves);
        while (dx > step) {
            x += toward(x1, x2, step);
            y += toward(y1, y2, dy * step / dx);
            queueTouch(&GLView::handleTouchesMove, id, x, y);
            dx -= step;
        }
    } else {
        const double step = std::max(1.0, dy / kMaxSwipeMoves);
        while (dy > step) {
            x += toward(x1, x2, dx * step / dy);
            y += toward(y1, y2, step);
            queueTouch(&GLView::handleTouchesMove, id, x, y);
            dy -= step;
        }
    }
    queueTouch(&GLView::handleTouchesEnd, id, x2, y2);
}

}  // namespace kite
