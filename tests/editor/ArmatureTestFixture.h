#pragma once

#include "kite/core/AutoreleasePool.h"
#include "kite/editor/Armature.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/Bone.h"
#include "kite/scene/SpriteFrameCache.h"
#include "tests/editor/ArmatureFiles.h"
#include "tests/editor/ArmatureJson.h"
#include "tests/support/DirectorTestSupport.h"

#include <memory>
#include <string>

namespace kite::test {

// A running scene in the 800 x 480 window and a folder for armature files (with the "parts" sheet).
class ArmatureTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
        scene = Scene::create();
        director->runWithScene(scene);
        frame();  // the zero frame a start begins with
        files = std::make_unique<ArmatureFiles>();
    }
    void TearDown() override
    {
        scene->removeAllChildrenWithCleanup(true);
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
        files.reset();
        SpriteFrameCache::destroyInstance();
    }

    // Registers the file text as name.ExportJson and builds the armature of that name.
    editor::Armature* load(const std::string& name, const std::string& text)
    {
        files->add(name + ".ExportJson", text);
        return editor::Armature::create(name);
    }

    // n updates of 1/60 s.
    static void step(editor::Armature* armature, int n)
    {
        for (int i = 0; i < n; ++i)
            armature->update(1.0f / 60.0f);
    }

    // Where the bone's origin is in armature space.
    static Vec2 worldPosition(editor::Armature* armature, const std::string& bone)
    {
        const Mat4& world = armature->getBone(bone)->getWorldTransform();
        return Vec2(world.m[12], world.m[13]);
    }

    Scene* scene = nullptr;
    std::unique_ptr<ArmatureFiles> files;
};

}  // namespace kite::test
