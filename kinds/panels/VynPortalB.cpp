/*
 * Starts the exit's back visual turning when its panel is created, like the entry's.
 */
#include "kinds/panels/VynPortalB.h"

#include "kinds/panels/PanelKindFx.h"

void VynPortalB::onPanelCreate(VynBoardPanel& bp) { panelkinds::spinBackPanel(bp); }
