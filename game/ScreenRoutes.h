#pragma once

#include <functional>

namespace kite {
class Scene;
}

// The screens a screen can lead to by replacing the running scene.
enum class Screen { MainMenu, NormalPicker, ChallengePicker, Practice, Versus, Fight };

// Where the overlays (and later screens) send the player next. Each screen plugs in the function that
// builds its scene, so a screen leads on to another without knowing its class, and a test can plug in
// scenes of its own and see where the game went.
class ScreenRoutes {
public:
    using SceneMaker = std::function<kite::Scene*()>;
    // Wraps the new scene in the transition that shows it (a fade, a page turn).
    using TransitionMaker = std::function<kite::Scene*(kite::Scene*)>;

    // The function that builds the screen's scene from now on; an empty one removes it.
    static void setSceneMaker(Screen screen, SceneMaker maker);

    // Replaces the running scene with a new one of the screen (the switch shows at the start of the
    // next frame), at once or through the transition the given function wraps it in. A screen with no
    // scene to show is logged and nothing changes.
    static void goTo(Screen screen, const TransitionMaker& transition = nullptr);
};
