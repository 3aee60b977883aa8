#include "kite/core/AutoreleasePool.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace kite;

// Eased moves and fades back and forth, repeated so the work stays the same in every frame.
Action* easedRoundTrip()
{
    return RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f))),
        EaseQuadraticActionOut::create(FadeTo::create(0.5f, 60)),
        EaseBackIn::create(MoveBy::create(1.0f, Vec2(-100.0f, 0.0f))), EaseExponentialOut::create(FadeIn::create(0.5f)),
        nullptr));
}

// One frame of the action manager with one running sequence per node.
void BM_StepEasedSequences(benchmark::State& state)
{
    const auto nodeCount = static_cast<int>(state.range(0));
    auto* manager = new ActionManager();
    std::vector<Node*> nodes;
    nodes.reserve(static_cast<size_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = Node::create();
        node->retain();
        manager->addAction(easedRoundTrip(), node, false);
        nodes.push_back(node);
    }
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();

    for (auto _ : state)
        manager->update(1.0f / 60.0f);

    // Inverted rate: seconds per action and frame.
    state.counters["per_action"]
        = benchmark::Counter(nodeCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    manager->release();
    for (Node* node : nodes)
        node->release();
}
BENCHMARK(BM_StepEasedSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
