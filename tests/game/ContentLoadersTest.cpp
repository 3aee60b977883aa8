// The bundle read through the engine's own loaders, as the game reads it: every image becomes a
// texture, every sound decodes, the picker map gives its spots, and the fighters' sprite sheets can
// share the one sprite-frame cache.
#include "game/ContentNames.h"

#include "kite/audio/ios/KASoundFileDecoder.h"
#include "kite/core/FileUtils.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/TMXObjectGroup.h"
#include "kite/scene/TMXTiledMap.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path bundle = std::filesystem::path(KITE_TEST_FILES_DIR) / "../../resources";

// Paths below the bundle, of the files whose extension is one of extensions, in a stable order.
std::vector<std::string> bundleFiles(const std::set<std::string>& extensions)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            found.push_back(std::filesystem::relative(entry.path(), bundle).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class ContentLoaders : public kite::test::UITest { };

TEST_F(ContentLoaders, EveryImageOfTheBundleBecomesATexture)
{
    const auto images = bundleFiles({ ".png", ".jpg" });
    ASSERT_GT(images.size(), 100u);
    for (const auto& image : images) {
        kite::Texture2D* texture = director->getTextureCache()->addImage(image);
        ASSERT_NE(texture, nullptr) << image;
        EXPECT_GT(texture->getPixelsWide() * texture->getPixelsHigh(), 0) << image;
    }
}

// Backgrounds scroll under the fighters, so they are wider than the screen by the scrolling range.
TEST_F(ContentLoaders, BackgroundsCoverTheirScreens)
{
    struct Background {
        const char* path;
        int minWidth;
    };
    for (const Background& background : { Background { "1.jpg", 1980 }, Background { "2.jpg", 1980 },
             Background { "3.jpg", 1980 }, Background { "4.jpg", 1980 },
             Background { "TrainingScene/TrainingSceneBg.jpg", 1980 }, Background { "vs.jpg", 800 } }) {
        kite::Texture2D* texture = director->getTextureCache()->addImage(background.path);
        ASSERT_NE(texture, nullptr) << background.path;
        EXPECT_GE(texture->getPixelsWide(), background.minWidth) << background.path;
        EXPECT_GE(texture->getPixelsHigh(), 480) << background.path;
    }
}

TEST(ContentSounds, EverySoundOfTheBundleDecodes)
{
    const auto sounds = bundleFiles({ ".mp3", ".wav" });
    ASSERT_GE(sounds.size(), content::sounds.size() + content::fighterNames.size() * content::fighterSounds.size());
    for (const auto& sound : sounds) {
        kite::audio::ios::KADecodedSound decoded;
        std::string error;
        ASSERT_TRUE(kite::audio::ios::decodeSoundFile((bundle / sound).string(), &decoded, &error))
            << sound << ": " << error;
        EXPECT_GT(decoded.samples.size(), 0u) << sound;
        EXPECT_GT(decoded.frequency, 0u) << sound;
    }
}

// The pickers read "info" (how many heroes), e1..e13 (the last is the preview), the team slots a1..a3,
// and the two buttons, all inside the 800 x 480 screen.
TEST_F(ContentLoaders, ThePickerMapGivesItsSpotsThroughTheMapLoader)
{
    kite::TMXTiledMap* map = kite::TMXTiledMap::create(content::pickerMap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), kite::Size(800, 480));
    kite::TMXObjectGroup* spots = map->getObjectGroup(content::pickerSpots);
    ASSERT_NE(spots, nullptr);
    EXPECT_EQ(spots->getObject("info")["type"].asInt(), content::portraitCount);

    std::vector<std::string> names { "a1", "a2", "a3", "play", "back" };
    for (int i = 1; i <= content::portraitCount; ++i)
        names.push_back("e" + std::to_string(i));
    std::set<std::pair<float, float>> places;
    for (const auto& name : names) {
        const kite::ValueMap spot = spots->getObject(name);
        ASSERT_FALSE(spot.empty()) << name;
        const float x = spot.at("x").asFloat(), y = spot.at("y").asFloat();
        EXPECT_TRUE(x > 0 && x < 800 && y > 0 && y < 480) << name << " at " << x << ", " << y;
        EXPECT_TRUE(places.insert({ x, y }).second) << name << " shares its place with another spot";
    }
}

// The sprite-frame cache is shared by every fighter on screen, so a frame name two sheets define
// would show one fighter's parts on the other. Each armature also shows only frames of its own sheet.
TEST(ContentFighters, SpriteFramesNeverCollideBetweenFighters)
{
    std::map<std::string, std::string> ownerOfFrame;
    for (const char* name : content::fighterNames) {
        SCOPED_TRACE(name);
        const std::string folder = std::string("Heros/") + name + "/";
        rapidjson::Document document;
        document.Parse(kite::FileUtils::getInstance()->getStringFromFile(folder + name + ".ExportJson").c_str());
        ASSERT_FALSE(document.HasParseError());

        std::set<std::string> ownFrames;
        for (const auto& sheet : document["config_file_path"].GetArray()) {
            const kite::ValueMap plist
                = kite::FileUtils::getInstance()->getValueMapFromFile(folder + sheet.GetString());
            ASSERT_TRUE(plist.count("frames")) << sheet.GetString();
            for (const auto& frame : plist.at("frames").asValueMap()) {
                const auto [owner, added] = ownerOfFrame.emplace(frame.first, name);
                EXPECT_TRUE(added) << frame.first << " is also a frame of " << owner->second;
                ownFrames.insert(frame.first);
            }
        }
        ASSERT_FALSE(ownFrames.empty());
        for (const auto& bone : document["armature_data"][0]["bone_data"].GetArray()) {
            for (const auto& display : bone["display_data"].GetArray()) {
                EXPECT_TRUE(ownFrames.count(display["name"].GetString()))
                    << bone["name"].GetString() << " shows " << display["name"].GetString();
            }
        }
    }
}

}  // namespace
