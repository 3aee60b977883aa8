#pragma once

#include <string>

// Small builders for the armature files the tests write: each returns one JSON element.
namespace kite::test::json {

// A sprite display of a "parts" frame, placed at the bone (no skew: a skin's skews default to 1).
inline std::string sprite(const std::string& frame)
{
    return R"({ "displayType": 0, "name": ")" + frame + R"(", "skin_data": [{ "x": 0, "y": 0, "kX": 0, "kY": 0 }] })";
}

inline std::string bone(const std::string& name, const std::string& parent, float x, float y, int z = 0,
    const std::string& displays = sprite("red.png"), const std::string& extra = "")
{
    return R"({ "name": ")" + name + R"(", "parent": ")" + parent + R"(", "x": )" + std::to_string(x) + R"(, "y": )"
        + std::to_string(y) + R"(, "z": )" + std::to_string(z) + R"(, "display_data": [ )" + displays + " ]" + extra
        + " }";
}

// A key frame at index fi; extra holds more members (leading comma included).
inline std::string keyFrame(int fi, const std::string& extra = "")
{
    return R"({ "fi": )" + std::to_string(fi) + extra + " }";
}

inline std::string track(const std::string& boneName, const std::string& frames, const std::string& extra = "")
{
    return R"({ "name": ")" + boneName + R"(", "frame_data": [ )" + frames + " ]" + extra + " }";
}

inline std::string movement(const std::string& name, int duration, int durationTo, bool loop, const std::string& tracks,
    const std::string& extra = "")
{
    return R"({ "name": ")" + name + R"(", "dr": )" + std::to_string(duration) + R"(, "to": )"
        + std::to_string(durationTo) + R"(, "lp": )" + (loop ? "true" : "false") + R"(, "mov_bone_data": [ )" + tracks
        + " ]" + extra + " }";
}

// The "parts" squares as sub-textures anchored at their centres.
inline std::string partsTextures()
{
    std::string textures;
    for (const char* name : { "red", "green", "blue", "white", "half" }) {
        if (!textures.empty())
            textures += ", ";
        textures += R"({ "name": ")" + std::string(name) + R"(", "width": 16, "height": 16, "pX": 0.5, "pY": 0.5 })";
    }
    return textures;
}

// An armature file: the armature and its animation under one name, the "parts" sheet and textures.
inline std::string armatureFile(
    const std::string& name, const std::string& bones, const std::string& movements, const std::string& version = "1.0")
{
    return R"({ "armature_data": [{ "name": ")" + name + R"(", "version": )" + version + R"(, "bone_data": [ )" + bones
        + R"( ] }], "animation_data": [{ "name": ")" + name + R"(", "mov_data": [ )" + movements
        + R"( ] }], "texture_data": [ )" + partsTextures() + R"( ], "config_file_path": ["parts.png"] })";
}

}  // namespace kite::test::json
