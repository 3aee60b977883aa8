/*
 * Holds the console's command table and the helpers its commands share: socket output, line reads,
 * argument splitting, float checks, and the scene-graph and file listings. The constructor fills a
 * name-ordered map with member-function handlers, each wrapped in a callback bound to this
 * console. log and getDebugMessages share one message list behind a single mutex. Answers go out
 * through sendFormatted, which writes straight to the client's socket from whichever thread calls
 * it.
 */
#include "kite/scene/Console.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Scheduler.h"
#include "kite/scene/Director.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <sstream>

namespace kite {

namespace {

// What one formatted answer may hold, terminator included.
constexpr size_t kSendBufferSize = 16386;

}  // namespace

Console::Console()
{
    // Starts the read set empty, so only descriptors added later are watched.
    FD_ZERO(&_readSet);
    // The map is keyed by name, so a repeated name replaces the earlier entry, and help lists
    // commands alphabetically rather than in this order.
    addCommand("config", "Print the Configuration object", &Console::commandConfig);
    addCommand("debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]",
        &Console::commandDebugMsg);
    addCommand("exit", "Close connection to the console", &Console::commandExit);
    addCommand("fileutils", "Flush or print the FileUtils info. Args: [flush | ] ", &Console::commandFileUtils);
    addCommand("fps", "Turn on / off the FPS. Args: [on | off] ", &Console::commandFps);
    addCommand("help", "Print this message", &Console::commandHelp);
    addCommand("projection", "Change or print the current projection. Args: [2d | 3d]", &Console::commandProjection);
    addCommand("resolution", "Change or print the window resolution. Args: [width height resolution_policy | ]",
        &Console::commandResolution);
    addCommand("scenegraph", "Print the scene graph", &Console::commandSceneGraph);
    addCommand("texture", "Flush or print the TextureCache info. Args: [flush | ] ", &Console::commandTextures);
    addCommand("director", "director commands, type -h or [director help] to list supported directives",
        &Console::commandDirector);
    addCommand("touch", "simulate touch event via console, type -h or [touch help] to list supported directives",
        &Console::commandTouch);
    addCommand("upload", "upload file. Args: [filename base64_encoded_data]", &Console::commandUpload);
    addCommand("version", "print version string ", &Console::commandVersion);

    // The writable path is read once here; printFileUtils and uploads use this copy, which stays
    // empty when there is no FileUtils.
    if (FileUtils* files = FileUtils::getInstance())
        _writablePath = files->getWritablePath();
}

Console::~Console()
{
    // The thread is joined only when it was marked running; a std::thread that was never started
    // is not joinable and needs nothing.
    if (_running) {
        _endThread = true;
        if (_thread.joinable())
            _thread.join();
    }
}

void Console::addCommand(const char* name, const char* help, void (Console::*handler)(int, const std::string&))
{
    // The lambda captures this, so each callback is valid only while this console lives; copying
    // is deleted, so no copy can hold callbacks bound to another object.
    _commands[name] = Command { name, help,
        [this, handler](int socket, const std::string& arguments) { (this->*handler)(socket, arguments); } };
}

void Console::runInMainThread(std::function<void()> work)
{
    if (Director* director = Director::getInstance())
        director->getScheduler()->performInMainThread(std::move(work));
}

void Console::log(const char* text)
{
    // The flag is checked before locking, so with forwarding off a log line takes no lock and
    // stores nothing.
    if (!_forwardDebugMessages)
        return;
    std::lock_guard<std::mutex> lock(_debugMessagesMutex);
    _debugMessages.emplace_back(text);
}

std::vector<std::string> Console::getDebugMessages() const
{
    std::lock_guard<std::mutex> lock(_debugMessagesMutex);
    // Returns a copy made under the lock, so callers read it without holding the mutex.
    return _debugMessages;
}

void Console::sendFormatted(int socket, const char* format, ...)
{
    char buffer[kSendBufferSize];
    va_list args;
    va_start(args, format);
    // For a 20000-character text, wanted is 20000 and the length sent becomes 16385, the buffer
    // size minus its terminator.
    const int wanted = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // A negative result is an encoding error and zero is empty text; in either case nothing is
    // sent.
    if (wanted <= 0)
        return;
    // vsnprintf answers the length the whole text would have had: send only what the buffer holds.
    const size_t length = std::min(static_cast<size_t>(wanted), sizeof(buffer) - 1);
    // A client that went away must not end the process with SIGPIPE.
    send(socket, buffer, length, MSG_NOSIGNAL);
}

ssize_t Console::readBytes(int socket, char* buffer, size_t maxLength, bool* more)
{
    *more = false;
    char* next = buffer;
    // Each recv, whether it succeeds or is interrupted, uses one of the maxLength attempts; the
    // bytes are stored with no terminator.
    for (size_t attempt = 0; attempt < maxLength; ++attempt) {
        char byte;
        const ssize_t received = recv(socket, &byte, 1, 0);
        if (received == 1) {
            *next++ = byte;
            // Answers the newline's index, so "ab\n" gives 2 with all three bytes stored, and a
            // newline as the first byte gives 0, the same value as end of stream.
            if (byte == '\n')
                return static_cast<ssize_t>(attempt);
        } else if (received == 0) {
            // End of stream answers 0 even when bytes were already stored.
            return 0;
        } else if (errno != EINTR) {
            return -1;
        }
    }
    *more = true;
    // Reached only when every attempt passed without a newline, end of stream or error, for
    // example four plain bytes with maxLength 4.
    return static_cast<ssize_t>(maxLength);
}

std::vector<std::string> Console::splitArguments(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    // "tap 10 20" gives "tap", "10" and "20"; "a  b" gives "a", "" and "b".
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', start)) {
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    // A trailing blank adds no empty last word, and empty text gives no words.
    if (start < text.size())
        words.push_back(text.substr(start));
    return words;
}

bool Console::isFloat(const std::string& text)
{
    std::istringstream stream(text);
    float value;
    // noskipws makes " 1" fail, the eof test rejects trailing text such as "1.5x", and empty text
    // fails extraction; "1e3" passes.
    stream >> std::noskipws >> value;
    return stream.eof() && !stream.fail();
}

int Console::printSceneGraph(int socket, Node* node, int level)
{
    // Level 0 prints no dashes, only the leading blank; a child of the root gets one dash.
    sendFormatted(socket, "%s %s\n", std::string(level, '-').c_str(), node->getDescription().c_str());
    int count = 1;
    // Recursion goes as deep as the tree; a root with two leaf children answers 3.
    for (Node* child : node->getChildren())
        count += printSceneGraph(socket, child, level + 1);
    return count;
}

void Console::printSceneGraphToFd(int socket)
{
    sendFormatted(socket, "\n");
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    // The tree lines are sent while this argument is evaluated, so they come before the total;
    // with no director or running scene, only "Total Nodes: 0" appears.
    sendFormatted(socket, "Total Nodes: %d\n", scene ? printSceneGraph(socket, scene, 0) : 0);
    sendFormatted(socket, "> ");
}

void Console::printFileUtils(int socket)
{
    FileUtils* files = FileUtils::getInstance();
    // Without FileUtils, only the prompt is sent.
    if (files) {
        sendFormatted(socket, "\nSearch Paths:\n");
        for (const std::string& path : files->getSearchPaths())
            sendFormatted(socket, "%s\n", path.c_str());
        sendFormatted(socket, "\nResolution Order:\n");
        for (const std::string& order : files->getSearchResolutionsOrder())
            sendFormatted(socket, "%s\n", order.c_str());
        sendFormatted(socket, "\nWriteble Path:\n");
        sendFormatted(socket, "%s\n", _writablePath.c_str());
        sendFormatted(socket, "\nFull Path Cache:\n");
        for (const auto& [name, fullPath] : files->getFullPathCache())
            sendFormatted(socket, "%s -> %s\n", name.c_str(), fullPath.c_str());
    }
    sendFormatted(socket, "> ");
}

}  // namespace kite
