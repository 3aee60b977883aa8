#pragma once

#include "kite/core/Ref.h"

#include <sys/select.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kite {

class Node;

// The director's debug console: a table of text commands that inspect or steer the running engine
// (configuration, scene graph, textures, files, projection, resolution, director, simulated touches,
// file upload), each answering on its client's socket, and the log messages kept for the clients
// while forwarding is on (off at start).
//
// Nothing listens for clients yet, so nothing calls the commands but code that reaches them through
// getCommands(). A command runs on the console's side and hands engine work to the main thread
// through the director's scheduler; it runs at the main thread's next scheduler update.
class Console : public Ref {
public:
    using Callback = std::function<void(int socket, const std::string& arguments)>;
    struct Command {
        std::string name;
        std::string help;
        Callback callback;
    };

    Console();
    ~Console() override;

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Keeps a copy of text when forwarding is on. Any thread.
    void log(const char* text);

    void setForwardDebugMessages(bool forward) { _forwardDebugMessages = forward; }
    bool isForwardingDebugMessages() const { return _forwardDebugMessages; }

    // A copy of the messages kept so far. Any thread.
    std::vector<std::string> getDebugMessages() const;

    // The commands by name.
    const std::map<std::string, Command>& getCommands() const { return _commands; }

    // The text printf-style to the socket, without its terminator; cut to the 16,385 characters the
    // buffer holds.
    static void sendFormatted(int socket, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Reads up to maxLength bytes one at a time. Answers 0 at the end of the stream, the position of a
    // newline (stored), or -1 on an error; an interrupted read is retried but counts as an attempt.
    // When all the attempts pass without any of these, sets *more and answers maxLength.
    static ssize_t readBytes(int socket, char* buffer, size_t maxLength, bool* more);
    // The words between single blanks: two blanks in a row give an empty word.
    static std::vector<std::string> splitArguments(const std::string& text);
    // True when the whole text is one float, with no leading blank.
    static bool isFloat(const std::string& text);

    // Sends a line for node and each node below it, indented by dashes; answers how many nodes.
    static int printSceneGraph(int socket, Node* node, int level);
    // The running scene's tree with its node count, then the prompt. Main thread.
    static void printSceneGraphToFd(int socket);
    // Search paths, resolution order, writable path and the full-path cache, then the prompt. Main thread.
    void printFileUtils(int socket);

    // Queues work for the main thread's next scheduler update; nothing without a director.
    static void runInMainThread(std::function<void()> work);

private:
    void addCommand(const char* name, const char* help, void (Console::*handler)(int, const std::string&));

    void commandConfig(int socket, const std::string& arguments);
    void commandDebugMsg(int socket, const std::string& arguments);
    void commandExit(int socket, const std::string& arguments);
    void commandFileUtils(int socket, const std::string& arguments);
    void commandFps(int socket, const std::string& arguments);
    void commandHelp(int socket, const std::string& arguments);
    void commandProjection(int socket, const std::string& arguments);
    void commandResolution(int socket, const std::string& arguments);
    void commandSceneGraph(int socket, const std::string& arguments);
    void commandTextures(int socket, const std::string& arguments);
    void commandDirector(int socket, const std::string& arguments);
    void commandTouch(int socket, const std::string& arguments);
    void commandUpload(int socket, const std::string& arguments);
    void commandVersion(int socket, const std::string& arguments);

    // Simulated touches; the words after "tap" or "swipe".
    void simulateTap(int socket, const std::vector<std::string>& words);
    void simulateSwipe(int socket, const std::vector<std::string>& words);
    // A fresh identifier for the next simulated touch.
    intptr_t nextTouchId();

    // The client side: a listener, when one is added, fills these and starts the thread.
    std::vector<int> _clientSockets;
    std::thread _thread;
    fd_set _readSet;
    std::atomic<bool> _running { false };
    std::atomic<bool> _endThread { false };

    std::string _writablePath;
    std::map<std::string, Command> _commands;

    // Switched from the console's side while any thread logs.
    std::atomic<bool> _forwardDebugMessages { false };
    mutable std::mutex _debugMessagesMutex;
    std::vector<std::string> _debugMessages;

    intptr_t _touchId = 0;
};

}  // namespace kite
