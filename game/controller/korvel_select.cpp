/*
 * Pages through a list of car cards and swaps whole screens by switching their container objects
 * on and off. OnCreate has to run before any switch, because it computes the last index on which
 * both directions wrap. A switch remembers the old index, moves itemIndex and leaves the visible
 * change to ShowCurrentCard. Load later passes that same itemIndex to KorvelGame.
 */
#include "game/controller/korvel_select.h"

#include "game/controller/korvel_game.h"

namespace korvel {

void KorvelSelect::OnCreate() {
    PublishInstance(Instance, *this);
    // Computed once, so the wrap point does not follow later changes to the list.
    maxIndex = selectItems.Count() - 1;
    selectItems[0]->SetActive(true);
    if (!selectItemsModels.empty()) selectItemsModels[0]->SetActive(true);
}

void KorvelSelect::BeforeFirstFrame() {
    ShowSelect();
}

void KorvelSelect::SwitchLeft() {
    // Saved before itemIndex moves, otherwise ShowCurrentCard could not tell which card to hide.
    prevIndex = itemIndex;
    // With 4 cards maxIndex is 3: left from 0 goes to 3, left from 3 goes to 2.
    itemIndex = itemIndex == 0 ? maxIndex : itemIndex - 1;
    ShowCurrentCard();
}

void KorvelSelect::SwitchRight() {
    prevIndex = itemIndex;
    itemIndex = itemIndex == maxIndex ? 0 : itemIndex + 1;
    ShowCurrentCard();
}

void KorvelSelect::ShowCurrentCard() {
    // Hiding comes first: with a single card both indexes are 0, and the reverse order would leave
    // that card hidden.
    selectItems[prevIndex]->SetActive(false);
    selectItems[itemIndex]->SetActive(true);
    if (!selectItemsModels.empty()) {
        selectItemsModels[prevIndex]->SetActive(false);
        selectItemsModels[itemIndex]->SetActive(true);
    }
}

void KorvelSelect::ShowSelect() {
    selectContainer->SetActive(true);
    gameContainer->SetActive(false);
    endGameContainer->SetActive(false);
}

// The end screen is not touched here; ShowSelect is what hides it.
void KorvelSelect::CloseSelect() {
    selectContainer->SetActive(false);
    gameContainer->SetActive(true);
}

void KorvelSelect::CloseSelect3D() {
    select3dContainer->SetActive(false);
}

void KorvelSelect::ShowEndGame() {
    gameContainer->SetActive(false);
    endGameContainer->SetActive(true);
}

void KorvelSelect::Load() {
    KorvelGame::Instance->Open(itemIndex);
    CloseSelect();
    CloseSelect3D();
}

void KorvelSelect::Describe(Fields<KorvelSelect>& f) {
    f.Field("selectContainer", &KorvelSelect::selectContainer);
    f.Field("gameContainer", &KorvelSelect::gameContainer);
    f.Field("endGameContainer", &KorvelSelect::endGameContainer);
    f.Field("select3dContainer", &KorvelSelect::select3dContainer);
    f.Field("itemIndex", &KorvelSelect::itemIndex);
    f.Field("selectItems", &KorvelSelect::selectItems);
    f.Field("selectItemsModels", &KorvelSelect::selectItemsModels);
    f.Operation("SwitchLeft", &KorvelSelect::SwitchLeft)
        .Operation("SwitchRight", &KorvelSelect::SwitchRight);
    f.Operation("ShowSelect", &KorvelSelect::ShowSelect)
        .Operation("CloseSelect", &KorvelSelect::CloseSelect);
    f.Operation("CloseSelect3D", &KorvelSelect::CloseSelect3D);
    f.Operation("ShowEndGame", &KorvelSelect::ShowEndGame).Operation("Load", &KorvelSelect::Load);
}

}  // namespace korvel
