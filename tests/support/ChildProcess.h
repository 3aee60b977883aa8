#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace kite::test {

// Runs body in a child process that ends without any clean-up of this one (as a killed or finished
// earlier run of the program would), and expects it to end normally.
inline void inChild(const std::function<void()>& body)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Runs work, which never returns, in a child process and kills it (SIGKILL) the given time after work
// first calls started: a program ended part-way through what it was doing.
inline void killPartWay(
    std::chrono::microseconds wait, const std::function<void(const std::function<void()>& started)>& work)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        work([&pipeEnds] {
            if (pipeEnds[1] >= 0 && write(pipeEnds[1], "x", 1) == 1) {
                close(pipeEnds[1]);
                pipeEnds[1] = -1;
            }
        });
        _exit(1);
    }
    close(pipeEnds[1]);
    char byte;
    const bool started = read(pipeEnds[0], &byte, 1) == 1;
    close(pipeEnds[0]);
    if (started)
        std::this_thread::sleep_for(wait);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the work never got going";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A child process that waits, doing nothing, until this object goes: another program still at work.
class RunningProcess {
public:
    RunningProcess()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        _pid = fork();
        if (_pid == 0) {
            close(ends[1]);
            char byte;
            // Returns when the parent closes its end.
            [[maybe_unused]] const ssize_t ignored = read(ends[0], &byte, 1);
            _exit(0);
        }
        close(ends[0]);
        _release = ends[1];
    }
    ~RunningProcess()
    {
        close(_release);
        if (_pid > 0)
            waitpid(_pid, nullptr, 0);
    }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    pid_t pid() const { return _pid; }

private:
    pid_t _pid = -1;
    int _release = -1;
};

// The id of a process that has ended: a program killed earlier.
inline pid_t endedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return child;
}

}  // namespace kite::test
