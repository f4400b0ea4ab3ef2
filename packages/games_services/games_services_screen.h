// The local backend's part of the frame: completes due sign-ins every frame, and draws the
// open leaderboard or achievements screen over the game in the GUI pass, in the HUD's font:
// a panel with a title, a scrollable list (rank, player, score; the player's own row
// highlighted) or the achievements with their locked and unlocked states, and a close button.
// The list scrolls with its Up and Down buttons or by dragging it.
#pragma once

#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "packages/games_services/local_games_services.h"

namespace korvel {

class GamesServicesScreen : public Component {
  public:
    LocalGamesServices* client = nullptr;  // set by the client, which outlives the engine
    int firstRow = 0;                      // the top row shown of the list
    // What the client shows, as of this frame (read-outs for the dump).
    ServicesScreen shown = ServicesScreen::None;
    bool signedIn = false;

    void EveryFrame() override;
    void GuiPass() override;

    // Where the parts of the screen stand on a screen of this size (pixels, top left origin).
    struct Layout {
        Rect panel, title, close, list, up, down;
        float rowHeight = 0;
        int visibleRows = 0;
    };
    static Layout LayoutFor(float screenWidth, float screenHeight, bool achievements);

    static void Describe(Fields<GamesServicesScreen>& f);

  private:
    void DrawLeaderboard(const Layout& l, int& rows);
    void DrawAchievements(const Layout& l, int& rows);
    void Scroll(const Layout& l, int rows);

    bool dragging_ = false;
    float dragStartY_ = 0;
    int dragStartRow_ = 0;
};

}  // namespace korvel
