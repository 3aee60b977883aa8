#pragma once

#include "kite/editor/Armature.h"

// The armature of one hero of the roster, loaded from the hero's file in the bundle. A fighter
// carries one; the hero pickers show one alone as a preview.
class HerosAnim : public kite::editor::Armature {
public:
    static constexpr int kRosterSize = 13;

    // True for a hero id of the roster (0 to 12).
    static constexpr bool isOnRoster(int heroId) { return heroId >= 0 && heroId < kRosterSize; }

    // Null for an id outside the roster (0 to 12).
    static HerosAnim* create(int heroId);

    ~HerosAnim() override;

    // Registers the hero's armature file (read on first use) and builds its armature. False for an id
    // outside the roster; a missing or broken file leaves an empty armature, as the loader reports.
    bool init(int heroId);
    using kite::editor::Armature::init;

    // Places the armature 20 points above p: the figure's feet then rest on the fighter's base.
    void setOffsetPosition(const kite::Vec2& p);

    int heroId = 0;
};
