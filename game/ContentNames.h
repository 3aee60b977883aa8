#pragma once
// Every name the game looks up in its bundle: screen layouts with the widgets each screen binds,
// the fighters and their movements, sounds, and images loaded by name. The game and the bundle's
// checks both read these tables, so a renamed widget or file shows up as a failing check.
#include <array>
#include <cstddef>
#include <string>

namespace content {

enum class WidgetClass { Layout, Button, ImageView, LoadingBar, TextAtlas };

struct WidgetName {
    const char* name;
    WidgetClass widgetClass;
    bool touchable;
};

struct LayoutFile {
    const char* path;
    bool rootTouchable;  // overlays swallow every touch that reaches them
    const WidgetName* widgets;
    std::size_t widgetCount;
};

constexpr WidgetName mainMenuWidgets[] = {
    {"start", WidgetClass::Button, true},
    {"challenge", WidgetClass::Button, true},
    {"bgMusic", WidgetClass::Button, true},
    {"sound", WidgetClass::Button, true},
};

constexpr WidgetName controlWidgets[] = {
    {"moveBg", WidgetClass::Layout, false},
    {"yuan", WidgetClass::ImageView, false},
    {"up", WidgetClass::Layout, false},
    {"down", WidgetClass::Layout, false},
    {"right", WidgetClass::Layout, false},
    {"left", WidgetClass::Layout, false},
    {"right_up", WidgetClass::Layout, false},
    {"right_down", WidgetClass::Layout, false},
    {"left_up", WidgetClass::Layout, false},
    {"left_down", WidgetClass::Layout, false},
    {"qingji", WidgetClass::Button, true},
    {"zhongji", WidgetClass::Button, true},
    {"ti", WidgetClass::Button, true},
    {"fangyu", WidgetClass::Button, true},
    {"fight", WidgetClass::Button, true},
    {"introduce", WidgetClass::ImageView, false},
    {"guideMoveIntroduce", WidgetClass::ImageView, false},
    {"guideAtkIntroduce", WidgetClass::ImageView, false},
};

constexpr WidgetName fightWidgets[] = {
    {"touxiang1", WidgetClass::ImageView, false},
    {"touxiang2", WidgetClass::ImageView, false},
    {"playerHp", WidgetClass::LoadingBar, false},
    {"playerMp", WidgetClass::LoadingBar, false},
    {"AIHp", WidgetClass::LoadingBar, false},
    {"AIMp", WidgetClass::LoadingBar, false},
    {"playerMpFull1", WidgetClass::ImageView, false},
    {"playerMpFull2", WidgetClass::ImageView, false},
    {"AIMpFull1", WidgetClass::ImageView, false},
    {"AIMpFull2", WidgetClass::ImageView, false},
    {"pause", WidgetClass::Button, true},
    {"comboPicture", WidgetClass::ImageView, false},
    {"comboNum", WidgetClass::TextAtlas, false},
};

constexpr WidgetName pauseWidgets[] = {
    {"resume", WidgetClass::Button, true},
    {"menu", WidgetClass::Button, true},
};

constexpr WidgetName challengeFailureWidgets[] = {
    {"gameOver", WidgetClass::ImageView, false},
    {"youLost", WidgetClass::ImageView, false},
    {"continue", WidgetClass::Button, true},
};

constexpr WidgetName challengePassWidgets[] = {
    {"stars1", WidgetClass::ImageView, false},
    {"stars2", WidgetClass::ImageView, false},
    {"stars3", WidgetClass::ImageView, false},
    {"unlockHero1", WidgetClass::ImageView, false},
    {"unlockHero2", WidgetClass::ImageView, false},
    {"continue", WidgetClass::Button, true},
};

constexpr WidgetName challengeWinWidgets[] = {
    {"stars1", WidgetClass::ImageView, false},
    {"stars2", WidgetClass::ImageView, false},
    {"stars3", WidgetClass::ImageView, false},
    {"comboNum", WidgetClass::TextAtlas, false},
    {"continue", WidgetClass::Button, true},
};

constexpr WidgetName normalFailureWidgets[] = {
    {"restart", WidgetClass::Button, true},
    {"menu", WidgetClass::Button, true},
};

constexpr WidgetName normalWinWidgets[] = {
    {"stars1", WidgetClass::ImageView, false},
    {"stars2", WidgetClass::ImageView, false},
    {"stars3", WidgetClass::ImageView, false},
    {"comboNum", WidgetClass::TextAtlas, false},
    {"menu", WidgetClass::Button, true},
};

template <std::size_t N>
constexpr LayoutFile layout(const char* path, bool rootTouchable, const WidgetName (&widgets)[N]) {
    return {path, rootTouchable, widgets, N};
}

constexpr LayoutFile mainMenuLayout = layout("MainScene/MainScene_1.ExportJson", false, mainMenuWidgets);
constexpr LayoutFile controlsLayout = layout("ControllerScene/ControllerScene_1.ExportJson", false, controlWidgets);
constexpr LayoutFile fightLayout = layout("FightScene/FightScene_1.ExportJson", false, fightWidgets);
constexpr LayoutFile pauseLayout = layout("PauseLayer/PauseLayer_1.ExportJson", true, pauseWidgets);

// The result overlays, in the order of the result kinds.
constexpr std::array<LayoutFile, 5> resultLayouts = {
    layout("EndScene/ChallengeFailure/ChallengeFailure_1.ExportJson", true, challengeFailureWidgets),
    layout("EndScene/ChallengePass/ChallengePass_1.ExportJson", true, challengePassWidgets),
    layout("EndScene/ChallengeWin/ChallengeWin_1.ExportJson", true, challengeWinWidgets),
    layout("EndScene/NormalFailure/NormalFailure_1.ExportJson", true, normalFailureWidgets),
    layout("EndScene/NormalWin/NormalWin_1.ExportJson", true, normalWinWidgets),
};

constexpr std::array<LayoutFile, 9> allLayouts = {
    mainMenuLayout, controlsLayout, fightLayout, pauseLayout,
    resultLayouts[0], resultLayouts[1], resultLayouts[2], resultLayouts[3], resultLayouts[4],
};

// Fighter names by id; each has "Heros/<name>/<name>.ExportJson". Id 12 is the boss.
constexpr std::array<const char*, 13> fighterNames = {
    "heirenwushi", "dajiannan", "zuizi", "caomaoren", "huangyi", "shuangjiegun", "liandao",
    "shanzinv", "mojingnan", "dadao", "liandaonv", "heshang", "boss",
};

struct MovementName {
    const char* name;
    bool loops;
};

// Movements by fighter state; the idle stance comes first in every armature.
constexpr std::array<MovementName, 16> movements = {{
    {"zhunbei", true}, {"zou", false}, {"fangun", false}, {"kongzhongti", false},
    {"xia", false}, {"xiachuji", false}, {"dao", false}, {"jizhong", false},
    {"qingji", false}, {"ti", false}, {"zhongji", false}, {"dazhao", false},
    {"fangyu", false}, {"bingdong", true}, {"fly", true}, {"jingu", true},
}};

// Each fighter's sounds, "Music/<id>/<name>.mp3".
constexpr std::array<const char*, 5> fighterSounds = {"ti", "jizhong", "qingji", "zhongji", "dazhao"};

// The jingle a fight starts with.
constexpr const char* fightBeginSound = "Music/begin.mp3";
// The versus splash's sound.
constexpr const char* versusSound = "Music/vs.mp3";

// The main menu's music, and the normal images of its music and sound switches, on and off.
constexpr const char* menuMusic = "Music/bg.mp3";
constexpr const char* musicOnImage = "l1.png";
constexpr const char* musicOffImage = "l2.png";
constexpr const char* soundOnImage = "y1.png";
constexpr const char* soundOffImage = "y2.png";

constexpr std::array<const char*, 10> sounds = {
    menuMusic, "Music/select.mp3", "Music/press.mp3", versusSound, fightBeginSound,
    "Music/victory.mp3", "Music/failure.mp3", "Music/hit_fangyu.mp3", "Music/zou.mp3", "Music/fangun.mp3",
};

constexpr const char* pickerMap = "SelectScene/selectScene.tmx";
constexpr const char* pickerSpots = "data";

// Portraits "SelectScene/Hero/r<id + 1>.png"; the last one is also the locked and the boss portrait.
constexpr int portraitCount = 13;

inline std::string portraitPath(int heroId)
{
    return "SelectScene/Hero/r" + std::to_string(heroId + 1) + ".png";
}
// The hero whose portrait (the boss's) also stands for a locked hero.
constexpr int lockedPortraitHero = portraitCount - 1;

// The hero pickers' tune, the sound of a pick, their item images and the challenge team's empty slot.
constexpr const char* pickerMusic = "Music/select.mp3";
constexpr const char* pressSound = "Music/press.mp3";
constexpr const char* playImage = "play.png";
constexpr const char* backImage = "back.png";
constexpr const char* emptySlotImage = "l.png";

// The fight's stages, "1.jpg" to "4.jpg", and the banners that start it.
constexpr int fightBackgroundCount = 4;
constexpr const char* readyBanner = "ready.png";
constexpr const char* fightBanner = "fight.png";

// The practice stage's background and wooden dummy, and the versus splash's background.
constexpr const char* practiceBackground = "TrainingScene/TrainingSceneBg.jpg";
constexpr const char* practiceDummy = "muzhuang.png";
constexpr const char* versusBackground = "vs.jpg";

constexpr std::array<const char*, 17> images = {
    "1.jpg", "2.jpg", "3.jpg", "4.jpg", practiceBackground, readyBanner, fightBanner,
    versusBackground, musicOnImage, musicOffImage, soundOnImage, soundOffImage, "play.png", "back.png", "l.png",
    practiceDummy, "shareicon.jpg",
};

}  // namespace content
