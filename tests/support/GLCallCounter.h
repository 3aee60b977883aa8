#pragma once

#include <string>

namespace kite::test {

// Counts the calls this test program makes to a few GL entry points while each call still reaches the
// real GL. The entry points are defined again in GLCallCounter.cpp (so the engine's calls land there
// first) and forward to the driver's own; see that file for the list.
//
// Counting runs while a counter is alive; one at a time.
class GLCallCounter {
public:
    GLCallCounter();
    ~GLCallCounter();
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    // Calls to the named function (such as "glUseProgram") since construction or the last reset.
    int count(const std::string& function) const;
    // Calls to any counted function.
    int total() const;
    void reset();
};

}  // namespace kite::test
