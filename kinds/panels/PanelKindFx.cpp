/*
 * Carries out the feedback and wear that panel kinds delegate here. playHitFx reaches the audio
 * player and the effects through the panel's cell and its manager, so a panel without either stays
 * silent. splashAsHit leads there through the kind's own playAudioVisuals.
 */
#include "kinds/panels/PanelKindFx.h"

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynPanelDefinition.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "presentation/VynAudioPlayer.h"

namespace panelkinds {

void playHitFx(VynBoardPanel& bp, HitSound sound, VynanimType anim) {
    if (!bp.master || !bp.master->gm) return;
    VynGameManager& gm = *bp.master->gm;
    if (VynAudioPlayer* ap = gm.audioScript) {
        switch (sound) {
            case HitSound::Rock: ap->rockPanelHitFx.play(); break;
            case HitSound::Shaded: ap->shadedPanelHitFx.play(); break;
            case HitSound::Ice: ap->icePanelHitFx.play(); break;
            case HitSound::Locked: ap->lockedPanelHitFx.play(); break;
        }
    }
    if (gm.animScript) gm.animScript->doAnim(anim, bp.master->arrayRef);
}

bool splashAsHit(VynPanelDefinition& kind, VynBoardPanel& bp) {
    // The durability falls first, so playAudioVisuals already sees the new value.
    bp.durability -= 1;
    kind.playAudioVisuals(bp);
    return true;
}

void spinBackPanel(VynBoardPanel& bp) {
    if (!bp.backPanel || !bp.master || !bp.master->gm) return;
    engine::Tweener& tweens = bp.master->gm->engine().tweens();
    const engine::TweenId spin = tweens.rotateAround(*bp.backPanel, {0, 0, -1}, 359, 3);
    // Restart begins each turn from the same start, so the visual keeps turning one way instead of
    // swinging back.
    tweens.setLoop(spin, engine::LoopMode::Restart);
}

}  // namespace panelkinds
