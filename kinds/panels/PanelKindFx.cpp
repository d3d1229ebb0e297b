#include "kinds/panels/PanelKindFx.h"

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynDefaultAnimations.h"
#include "board/VynGameManager.h"
#include "board/VynPanelDefinition.h"
#include "engine/Engine.h"
#include "engine/Tween.h"

namespace panelkinds {

void playHitFx(VynBoardPanel& bp, VynAudioPlayer::customAudio VynAudioPlayer::*sound, VynanimType anim) {
    if (!bp.master || !bp.master->gm) return;
    VynGameManager& gm = *bp.master->gm;
    if (gm.audioScript) (gm.audioScript->*sound).play();
    if (gm.animScript) gm.animScript->doAnim(anim, bp.master->arrayRef);
}

bool splashAsHit(VynPanelDefinition& kind, VynBoardPanel& bp) {
    bp.durability -= 1;
    kind.playAudioVisuals(bp);
    return true;
}

void spinBackPanel(VynBoardPanel& bp) {
    if (!bp.backPanel || !bp.master || !bp.master->gm) return;
    engine::Tweener& tweens = bp.master->gm->engine().tweens();
    const engine::TweenId spin = tweens.rotateAround(*bp.backPanel, {0, 0, -1}, 359, 3);
    tweens.setLoop(spin, engine::LoopMode::Restart);
}

}  // namespace panelkinds
