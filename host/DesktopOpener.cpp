/*
 * Starts xdg-open with the address as its single argument and keeps each started process id, so
 * that later calls can reap the openers that have exited.
 */
#include "host/DesktopOpener.h"

#include "host/WebAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace host {
namespace {

// Openers started and not yet collected.
std::vector<pid_t>& runningOpeners()
{
    static std::vector<pid_t> openers;
    return openers;
}

void collectFinishedOpeners()
{
    std::vector<pid_t>& openers = runningOpeners();
    // waitpid with WNOHANG returns 0 for an opener still running, so only those stay; exited ones
    // are reaped, and an error also drops the id.
    openers.erase(std::remove_if(openers.begin(), openers.end(),
                      [](pid_t opener) { return waitpid(opener, nullptr, WNOHANG) != 0; }),
        openers.end());
}

}  // namespace

bool openInDesktop(const WebAddress& address)
{
    collectFinishedOpeners();
    std::string program = "xdg-open";
    std::string argument = address.text();
    char* arguments[] = { program.data(), argument.data(), nullptr };
    pid_t opener = 0;
    // posix_spawnp searches PATH and passes the current environment; when starting fails, nothing
    // is recorded.
    if (posix_spawnp(&opener, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    runningOpeners().push_back(opener);
    return true;
}

}  // namespace host
