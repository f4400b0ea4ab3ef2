// Registers the component types of the driving game's controller side — the game controller,
// the selection screens, checkpoint gates, the best-score record and the traffic switch — so
// scene files can name them.
#pragma once

namespace korvel {

void RegisterControllerComponents();

}  // namespace korvel
