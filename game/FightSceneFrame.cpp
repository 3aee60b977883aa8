// The fight's per-frame state: the player's idle and facing, the bars, the energy stocks, the
// knock-out and the result it leads to.
#include "game/FightScene.h"

#include "game/ControllerScene.h"
#include "game/EndScene.h"
#include "game/GameOverlay.h"
#include "game/Global.h"
#include "game/Hero.h"
#include "game/HeroAI.h"
#include "game/HerosAnim.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/ui/LoadingBar.h"

namespace {

// The loser lies down (and the winner stands) for this many frames; the result comes on the next.
constexpr int kKnockOutPoseFrames = 41;

// States the player keeps when its movement has ended: they end by themselves or by the controls.
constexpr unsigned kKeptWhenStill = stateSet(HS_CROUCH, HS_GUARD, HS_KNOCKED_DOWN, HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND);

bool isPlaying(const Hero* hero)
{
    return hero->anim->getAnimation()->isPlaying();
}

float percentOf(float value, float maximum)
{
    return value / maximum * 100.0f;
}

// A fighter's full energy bar becomes its first stock, or its second when the first is held; the
// energy starts again from 0. With both held the energy goes on growing.
void updateStocks(Hero* hero, kite::ui::Widget* stock1, kite::ui::Widget* stock2)
{
    // A stock used since the last frame hides its indicator.
    if (!hero->energyStock1)
        stock1->setVisible(false);
    if (!hero->energyStock2)
        stock2->setVisible(false);
    if (percentOf(hero->mp, hero->maxMp) < 100.0f)
        return;
    if (!stock1->isVisible()) {
        stock1->setVisible(true);
        hero->energyStock1 = true;
        hero->mp = 0.0f;
    } else if (!stock2->isVisible()) {
        hero->energyStock2 = true;
        stock2->setVisible(true);
        hero->mp = 0.0f;
    }
}

}  // namespace

void FightScene::update(float)
{
    updateFightState();
    resolveHits();
}

void FightScene::updateFightState()
{
    if (!isPlaying(player)) {
        if (!isIn(player->state, kKeptWhenStill))
            player->setState(HS_IDLE);
        player->hitDone = false;
        turnToFace(player, player->getPositionX() <= ai->getPositionX());
    }
    setBars();
    updateEnergyStocks();
    updateKnockOut();
}

void FightScene::setBars()
{
    playerHpBar->setPercent(percentOf(player->hp, player->maxHp));
    aiHpBar->setPercent(percentOf(ai->hp, ai->maxHp));
    playerMpBar->setPercent(percentOf(player->mp, player->maxMp));
    aiMpBar->setPercent(percentOf(ai->mp, ai->maxMp));
}

void FightScene::updateEnergyStocks()
{
    updateStocks(player, playerStock1, playerStock2);
    updateStocks(ai, aiStock1, aiStock2);
}

void FightScene::updateKnockOut()
{
    // Hits go on landing under the pause menu; a knock-out waits until the fight is resumed.
    if (GameOverlay::isShownOn(this))
        return;
    // The opponent is tested first: when both fall in one frame, the player wins.
    Hero* loser = ai->hp <= 0.0f ? static_cast<Hero*>(ai) : player->hp <= 0.0f ? player : nullptr;
    if (!loser)
        return;
    Hero* winner = loser == ai ? player : static_cast<Hero*>(ai);
    if (!knockedOut) {
        knockedOut = true;
        pauseButton->setEnabled(false);
    }
    if (koFrames < kKnockOutPoseFrames) {
        winner->setState(HS_IDLE);
        loser->setState(HS_KNOCKED_DOWN);
        ++koFrames;
        return;
    }
    // The loser's pose freezes where it is.
    loser->anim->pause();
    koFrames = 0;
    if (loser == ai)
        opponentKnockedOut();
    else
        playerKnockedOut();
    blockRight = blockLeft = false;
}

void FightScene::opponentKnockedOut()
{
    Global* global = Global::getInstance();
    const int stars = starsFor(maxCombo, player->hp, player->maxHp);
    pauseFighters();
    int kind = RK_NORMAL_WON;
    if (global->isChallengeMode) {
        const int beaten = global->nextOpponentPlace();
        global->opponents[beaten] = -1;
        if (beaten == Global::opponentCount(global->challengeLevel) - 1) {
            kind = RK_LEVEL_PASSED;
            global->carriedStats[0] = global->carriedStats[1] = -1.0f;
        } else {
            kind = RK_OPPONENT_BEATEN;
            global->carriedStats[0] = player->hp;
            global->carriedStats[1] = player->mp;
        }
        global->carriedStats[2] = global->carriedStats[3] = -1.0f;
    } else {
        global->isChallengeMode = false;
    }
    showResult(kind, stars, static_cast<int>(maxCombo));
    maxCombo = 0.0f;
}

void FightScene::playerKnockedOut()
{
    Global* global = Global::getInstance();
    pauseFighters();
    maxCombo = 0.0f;
    if (global->isChallengeMode) {
        global->team[global->nextTeamPlace()] = -1;
        if (global->nextTeamPlace() != -1) {
            // The next member starts fresh against the opponent as this fight left it.
            global->carriedStats[0] = global->carriedStats[1] = -1.0f;
            global->carriedStats[2] = ai->hp;
            global->carriedStats[3] = ai->mp;
        } else {
            global->leaveChallengeRun();
        }
        showResult(RK_CHALLENGE_LOST, 0, 0);
    } else {
        global->isChallengeMode = false;
        showResult(RK_NORMAL_LOST, 0, 0);
    }
}

void FightScene::showResult(int kind, int stars, int bestCombo)
{
    unscheduleAllCallbacks();
    EndScene::showOn(this, kind, stars, bestCombo);
}

int FightScene::starsFor(float bestCombo, float hp, float maxHp)
{
    // Each combo hit is worth a tenth of the player's health; the sum is formed in single precision and
    // compared with 0.6 in double, so that 0.1f + 0.5f (a little above 0.6) earns two stars.
    const float score = bestCombo / 10.0f + hp / maxHp;
    if (static_cast<double>(score) <= 0.6)
        return 1;
    return score < 1.0f ? 2 : 3;
}
