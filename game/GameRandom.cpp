/*
 * Keeps the installed sequence and its cursor at file scope. next() walks that sequence when one
 * is set and otherwise calls std::rand, and seed reaches std::srand only while no sequence is
 * installed.
 */
#include "game/GameRandom.h"

#include <sys/time.h>

#include <cstdlib>
#include <utility>

namespace {

std::vector<int> s_sequence;
size_t s_nextInSequence = 0;

}  // namespace

void GameRandom::seed(unsigned int value)
{
    if (s_sequence.empty())
        std::srand(value);
}

void GameRandom::seedFromClock()
{
    timeval now {};
    gettimeofday(&now, nullptr);
    // Seconds and microseconds become milliseconds since the epoch; the conversion to unsigned int
    // keeps the low bits.
    seed(static_cast<unsigned int>(now.tv_sec * 1000 + now.tv_usec / 1000));
}

int GameRandom::next()
{
    if (s_sequence.empty())
        return std::rand();
    const int value = s_sequence[s_nextInSequence];
    // The cursor wraps to the first value after the last: with three values it runs 0, 1, 2, 0.
    s_nextInSequence = (s_nextInSequence + 1) % s_sequence.size();
    return value;
}

void GameRandom::useSequence(std::vector<int> values)
{
    s_sequence = std::move(values);
    s_nextInSequence = 0;
}
