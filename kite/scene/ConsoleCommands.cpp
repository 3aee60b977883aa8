// The console's commands that read or steer the engine. Work on engine state goes to the main thread;
// the few that only flip a flag or forget cached paths act at once.

#include "kite/scene/Console.h"

#include "kite/core/Configuration.h"
#include "kite/core/FileUtils.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace kite {

namespace {

const char* onOff(bool on)
{
    return on ? "on" : "off";
}

// "unknown" is reached only for a value outside the three named enumerators.
const char* projectionName(Director::Projection projection)
{
    switch (projection) {
    case Director::Projection::_2D:
        return "2d";
    case Director::Projection::_3D:
        return "3d";
    case Director::Projection::CUSTOM:
        return "custom";
    }
    return "unknown";
}

void sendUnsupportedFlushArgument(int socket, const std::string& arguments)
{
    // Unlike the other replies, this one ends without a newline.
    Console::sendFormatted(
        socket, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing", arguments.c_str());
}

}  // namespace

void Console::commandConfig(int socket, const std::string&)
{
    // The arguments are ignored; the info and the prompt are queued as one task, so they reach the
    // socket together and in order, after any work queued earlier.
    runInMainThread([socket] {
        sendFormatted(socket, "%s", Configuration::getInstance()->getInfo().c_str());
        sendFormatted(socket, "> ");
    });
}

void Console::commandDebugMsg(int socket, const std::string& arguments)
{
    // Only the exact words "on" and "off" switch forwarding; the atomic flag flips at once on the
    // calling thread with no reply, while anything else, empty included, reports the current
    // state.
    if (arguments == "on" || arguments == "off")
        _forwardDebugMessages = arguments == "on";
    else
        sendFormatted(socket, "Debug message is: %s\n", onOff(_forwardDebugMessages));
}

void Console::commandExit(int socket, const std::string&)
{
    // FD_CLR is only defined for descriptors in [0, FD_SETSIZE), hence the range check before
    // touching the set.
    if (socket >= 0 && socket < FD_SETSIZE)
        FD_CLR(socket, &_readSet);
    // Every copy of the socket is removed from the list, and both the set and the list forget it
    // before the descriptor is closed.
    _clientSockets.erase(std::remove(_clientSockets.begin(), _clientSockets.end(), socket), _clientSockets.end());
    close(socket);
}

void Console::commandFileUtils(int socket, const std::string& arguments)
{
    if (arguments == "flush") {
        // The flush runs at once on the calling thread; only the listing is queued.
        if (FileUtils* files = FileUtils::getInstance())
            files->purgeCachedEntries();
    } else if (arguments.empty()) {
        // The task captures this, so the console must outlive the queued work.
        runInMainThread([this, socket] { printFileUtils(socket); });
    } else {
        sendUnsupportedFlushArgument(socket, arguments);
    }
}

void Console::commandFps(int socket, const std::string& arguments)
{
    if (arguments == "on" || arguments == "off") {
        const bool on = arguments == "on";
        // Setting is queued, while the query below reads the director directly on the calling
        // thread.
        runInMainThread([on] { Director::getInstance()->setDisplayStats(on); });
    } else {
        sendFormatted(socket, "FPS is: %s\n", onOff(Director::getInstance()->isDisplayStats()));
    }
}

void Console::commandHelp(int socket, const std::string&)
{
    sendFormatted(socket, "\nAvailable commands:\n");
    for (const auto& [name, command] : _commands) {
        // Tab stops of eight: the help texts line up for names shorter than 24 characters.
        const int tabs = 3 - static_cast<int>(name.size() / 8);
        // "fps" has 3 characters and gets 3 tabs, "scenegraph" has 10 and gets 2, and a name of 32
        // or more gets none; no prompt follows the list.
        sendFormatted(
            socket, "\t%s%s%s\n", name.c_str(), std::string(std::max(tabs, 0), '\t').c_str(), command.help.c_str());
    }
}

void Console::commandProjection(int socket, const std::string& arguments)
{
    if (arguments == "2d" || arguments == "3d") {
        // Only "2d" and "3d" can be set; "custom" can only be reported by the query.
        const auto projection = arguments == "2d" ? Director::Projection::_2D : Director::Projection::_3D;
        runInMainThread([projection] { Director::getInstance()->setProjection(projection); });
    } else if (!arguments.empty()) {
        sendFormatted(socket, "Unsupported argument: '%s'. Supported arguments: '2d' or '3d'\n", arguments.c_str());
    } else {
        // The query reads the projection at once on the calling thread.
        sendFormatted(socket, "Current projection: %s\n", projectionName(Director::getInstance()->getProjection()));
    }
}

void Console::commandResolution(int socket, const std::string& arguments)
{
    if (!arguments.empty()) {
        // "1024 768 2" scans three numbers and queues the change; "1024 768" scans only two and
        // returns with no reply; text after the third number, as in "1 2 3 x", is ignored.
        int width = 0;
        int height = 0;
        int policy = 0;
        // Only three whole numbers with a policy the view knows; anything else would set sizes nobody gave.
        if (std::sscanf(arguments.c_str(), "%d %d %d", &width, &height, &policy) != 3 || policy < 0
            || policy > static_cast<int>(ResolutionPolicy::UNKNOWN))
            return;
        runInMainThread([width, height, policy] {
            // The view is looked up again when the task runs, so a view removed in the meantime
            // turns the change into a no-op.
            if (GLView* view = Director::getInstance()->getOpenGLView())
                view->setDesignResolutionSize(
                    static_cast<float>(width), static_cast<float>(height), static_cast<ResolutionPolicy>(policy));
        });
        return;
    }
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    const Size points = director->getWinSize();
    const Size pixels = director->getWinSizeInPixels();
    // Without a view, the design size and visible rect are zero and the policy printed is
    // UNKNOWN's number; all values are cut toward zero, so 480.7 prints as 480.
    const Size design = view ? view->getDesignResolutionSize() : Size::ZERO;
    const int policy = static_cast<int>(view ? view->getResolutionPolicy() : ResolutionPolicy::UNKNOWN);
    const Rect visible = view ? view->getVisibleRect() : Rect::ZERO;
    sendFormatted(socket,
        "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design resolution)\nResolution "
        "Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
        static_cast<int>(points.width), static_cast<int>(points.height), static_cast<int>(pixels.width),
        static_cast<int>(pixels.height), static_cast<int>(design.width), static_cast<int>(design.height), policy,
        static_cast<int>(visible.origin.x), static_cast<int>(visible.origin.y), static_cast<int>(visible.size.width),
        static_cast<int>(visible.size.height));
}

void Console::commandSceneGraph(int socket, const std::string&)
{
    // The listing and its prompt run on the main thread; the arguments are ignored.
    runInMainThread([socket] { printSceneGraphToFd(socket); });
}

void Console::commandTextures(int socket, const std::string& arguments)
{
    if (arguments == "flush") {
        // Both the flush and the listing are queued, unlike the FileUtils flush, which acts at
        // once.
        runInMainThread([] { Director::getInstance()->getTextureCache()->removeAllTextures(); });
    } else if (arguments.empty()) {
        runInMainThread([socket] {
            sendFormatted(socket, "%s", Director::getInstance()->getTextureCache()->getCachedTextureInfo().c_str());
            sendFormatted(socket, "> ");
        });
    } else {
        sendUnsupportedFlushArgument(socket, arguments);
    }
}

void Console::commandDirector(int socket, const std::string& arguments)
{
    // The director is fetched once for the directives that call it directly.
    Director* director = Director::getInstance();
    if (arguments == "help" || arguments == "-h") {
        sendFormatted(socket,
            "available director directives:\n"
            "\tpause, pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption\n"
            "\tend, exit this app.\n"
            "\tresume, resume all scheduled timers\n"
            "\tstop, Stops the animation. Nothing will be drawn.\n"
            "\tstart, Restart the animation again, Call this function only if [director stop] was called "
            "earlier\n");
    } else if (arguments == "pause") {
        // pause and stop are queued; resume, start and end below run at once on the calling
        // thread.
        runInMainThread([] { Director::getInstance()->pause(); });
    } else if (arguments == "resume") {
        director->resume();
    } else if (arguments == "stop") {
        runInMainThread([] { Director::getInstance()->stopAnimation(); });
    } else if (arguments == "start") {
        director->startAnimation();
    } else if (arguments == "end") {
        // Any other argument, empty included, gets no reply.
        director->end();
    }
}

void Console::commandVersion(int socket, const std::string&)
{
    // Takes no arguments and sends no prompt.
    sendFormatted(socket, "%s\n", getEngineVersion());
}

}  // namespace kite
