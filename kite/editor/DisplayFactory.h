#pragma once

namespace kite {
class ParticleSystem;
}

namespace kite::editor {

class Bone;
class DecorativeDisplay;
class Skin;

// Builds the node of a display entry from its definition and keeps the shown node in step with its
// bone every frame.
class DisplayFactory {
public:
    static void createDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateDisplay(Bone* bone, float dt, bool dirty);

    static void createSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void initSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, const char* displayName, Skin* skin);
    // A nested armature; one that would contain itself (or nest too deep) is refused.
    static void createArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    // A particle system from the definition's property list; the bone moves, scales and steps it.
    static void createParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateParticleDisplay(Bone* bone, ParticleSystem* system, float dt);
};

}  // namespace kite::editor
