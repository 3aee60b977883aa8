#pragma once

#include "game/ChallengeSelectScene.h"
#include "game/ContentNames.h"
#include "game/Global.h"
#include "game/HerosAnim.h"
#include "game/ParsingMap.h"
#include "game/ScreenRoutes.h"
#include "game/SelectScene.h"
#include "kite/core/FileUtils.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Menu.h"
#include "kite/scene/MenuItemImage.h"
#include "kite/scene/Sprite.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

// A running scene for a hero picker to show on, with the game's state back at a first start's, the
// music, the shell's requests and the screens the picker leads to written down, and a way to swap the
// bundle's picker map for one the test writes.
class PickerTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // A route's scene switch releases the running scene; the test still tears it down.
        scene->retain();
        _searchPaths = kite::FileUtils::getInstance()->getSearchPaths();
        for (const auto& [screen, name] : kRecordedScreens) {
            ScreenRoutes::setSceneMaker(screen, [this, name = std::string(name)] {
                routes.push_back(name);
                return kite::Scene::create();
            });
        }
        Global* global = Global::getInstance();
        global->leaveChallengeRun();
        global->challengeLevel = 1;
        std::fill(std::begin(global->heroLocks), std::end(global->heroLocks), true);
        std::fill(std::begin(global->opponents), std::end(global->opponents), -1);
        global->musicOn = global->soundOn = true;
        global->playerHero = 0;
    }
    void TearDown() override
    {
        for (const auto& screen : kRecordedScreens)
            ScreenRoutes::setSceneMaker(screen.first, nullptr);
        kite::FileUtils* files = kite::FileUtils::getInstance();
        files->setSearchPaths(_searchPaths);
        files->setFilenameLookupDictionary({});
        GameSceneTest::TearDown();
        scene->release();
    }

    // A new picker of that kind on the running scene (the one a route led to last), entered.
    template <class Picker>
    Picker* show()
    {
        frame();
        Picker* picker = Picker::create();
        if (picker)
            director->getRunningScene()->addChild(picker);
        frame();
        return picker;
    }

    // Makes the pickers read a map with only the object group "data" holding the given objects (and no
    // group at all for groupName other than "data"), written to a scratch folder searched first.
    void useMap(const std::string& objects, const std::string& groupName = "data")
    {
        if (!_mapFolder) {
            _mapFolder.emplace("picker");
            std::filesystem::create_directories(_mapFolder->path() / "SelectScene");
        }
        std::ofstream(_mapFolder->path() / content::pickerMap)
            << "<?xml version=\"1.0\"?>\n"
               "<map version=\"1.0\" orientation=\"orthogonal\" width=\"25\" height=\"15\" tilewidth=\"32\" "
               "tileheight=\"32\">\n <objectgroup name=\""
            << groupName << "\">\n"
            << objects << " </objectgroup>\n</map>\n";
        kite::FileUtils::getInstance()->setSearchPaths({ _mapFolder->path().string() });
    }
    // Makes the pickers' map file missing.
    static void loseMap()
    {
        kite::FileUtils::getInstance()->setFilenameLookupDictionary(
            { { content::pickerMap, kite::Value("SelectScene/absent.tmx") } });
    }

    // A touch put down and lifted on the middle of a menu item.
    void tapItem(kite::Node* item)
    {
        ASSERT_NE(item, nullptr);
        const kite::Size size = item->getContentSize();
        tapAt(item->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2)));
    }
    static kite::Node* portrait(HeroPicker* picker, int heroId) { return picker->menu->getChildByTag(heroId); }
    // The menu's item standing on the spot (the play and back items have no tag).
    static kite::Node* itemOn(HeroPicker* picker, const ParsingMap::Spot& spot)
    {
        for (kite::Node* child : picker->menu->getChildren()) {
            if (child->getPosition() == ParsingMap::positionOf(spot))
                return child;
        }
        return nullptr;
    }
    static int countPortraits(HeroPicker* picker)
    {
        int count = 0;
        // Tags past the pickable heroes are the challenge team's slots.
        for (int tag = 0; tag < ParsingMap::kMaxHeroSpots - 1; ++tag)
            count += portrait(picker, tag) ? 1 : 0;
        return count;
    }
    // The previews among the picker's children.
    static int countPreviews(HeroPicker* picker)
    {
        const auto& children = picker->getChildren();
        return static_cast<int>(std::count_if(children.begin(), children.end(),
            [](kite::Node* child) { return dynamic_cast<HerosAnim*>(child) != nullptr; }));
    }
    // True when the node is a sprite of the image file.
    static bool isImage(kite::Node* node, const std::string& file)
    {
        auto* sprite = dynamic_cast<kite::Sprite*>(node);
        kite::Texture2D* texture = kite::Director::getInstance()->getTextureCache()->getTextureForKey(file);
        return sprite && texture && sprite->getTexture() == texture;
    }
    // True when the item's normal look is the image file.
    static bool shows(kite::Node* item, const std::string& file)
    {
        return isImage(static_cast<kite::MenuItemSprite*>(item)->getNormalImage(), file);
    }

    MusicRecorder music;
    ShellRecorder shell;
    std::vector<std::string> routes;

private:
    static constexpr std::pair<Screen, const char*> kRecordedScreens[] = {
        { Screen::MainMenu, "menu" },
        { Screen::Practice, "practice" },
        { Screen::Versus, "versus" },
    };
    std::vector<std::string> _searchPaths;
    std::optional<kite::test::ScratchFolder> _mapFolder;
};

}  // namespace game::test
