// The three screens of a driving scene: the car selection screen (one card, and optionally one
// 3D model, shown at a time; paged with wrap-around), the in-game screen and the end screen.
// Widgets call the switches and Load; the game controller shows the end screen.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class KorvelSelect : public Component {
  public:
    // The screens of the current scene (the last one created wins).
    static inline Ref<KorvelSelect> Instance;

    Ref<SceneObject> selectContainer;
    Ref<SceneObject> gameContainer;
    Ref<SceneObject> endGameContainer;
    Ref<SceneObject> select3dContainer;
    int itemIndex = 0;                         // the card shown, and the car Load starts
    List<Ref<SceneObject>> selectItems;        // one card per car, in the controller's order
    List<Ref<SceneObject>> selectItemsModels;  // one 3D model per card; may be empty

    void OnCreate() override;
    void BeforeFirstFrame() override;

    void SwitchLeft();
    void SwitchRight();
    void ShowSelect();
    void CloseSelect();
    void CloseSelect3D();
    void ShowEndGame();
    // Starts the game with the shown car and swaps the selection screen for the in-game one.
    void Load();

    static void Describe(Fields<KorvelSelect>& f);

  private:
    // Hides the card (and model) at prevIndex and shows the one at itemIndex.
    void ShowCurrentCard();

    int maxIndex = 0;   // number of cards - 1
    int prevIndex = 0;  // the card shown before the last switch
};

}  // namespace korvel
