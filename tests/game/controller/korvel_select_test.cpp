// The selection screen: paging with wrap-around at both ends, the start of a game with the
// card shown, and the screen switches.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/controller/game_scene.h"

using namespace korvel;
using namespace korvel::test_support;

namespace {

// Uses the full scene because Load has to reach a real controller. The paging tests below it use
// LoneSelection, which can have any number of cards.
class Selection : public GameScene {
  protected:
    // Which of the objects are active.
    static std::vector<bool> Active(const std::vector<SceneObject*>& objects) {
        // One flag for each object in list order, so a single comparison checks both that the
        // right card is shown and that the others are hidden.
        std::vector<bool> a;
        for (SceneObject* o : objects) a.push_back(o->activeSelf());
        return a;
    }
};

TEST_F(Selection, PagesWrapAroundAtBothEndsWithTheirModels) {
    engine.Frame(0.25f);
    using V = std::vector<bool>;
    EXPECT_EQ(Active(cards), (V{true, false, false}));
    // Index 0 - 1 wraps to 2, the last of three, and the step right from there wraps back to 0.
    // The cards and the models have to move together.
    select->SwitchLeft();  // from the first to the last
    EXPECT_EQ(select->itemIndex, 2);
    EXPECT_EQ(Active(cards), (V{false, false, true}));
    EXPECT_EQ(Active(models), (V{false, false, true}));
    select->SwitchRight();  // from the last to the first
    EXPECT_EQ(select->itemIndex, 0);
    EXPECT_EQ(Active(cards), (V{true, false, false}));
    EXPECT_EQ(Active(models), (V{true, false, false}));
    select->SwitchRight();
    EXPECT_EQ(Active(cards), (V{false, true, false}));
    EXPECT_EQ(Active(models), (V{false, true, false}));
}

TEST_F(Selection, LoadStartsTheCardShownAndSwapsTheScreens) {
    // In 3D the card index is also the car index, so the car driven afterwards shows which card
    // Load used. In 2D it would be car 0 for every card.
    game->spaceType = SpaceType::space3D;
    engine.Frame(0.25f);
    EXPECT_TRUE(selectScreen->activeSelf());
    EXPECT_FALSE(gameScreen->activeSelf());
    EXPECT_FALSE(endScreen->activeSelf());
    // The index goes 0, 2, 1, 2, 1: both directions and two wraps are in the path before Load
    // reads it.
    select->SwitchLeft();
    select->SwitchLeft();
    select->SwitchRight();
    select->SwitchLeft();  // card 1
    select->Load();
    EXPECT_EQ(game->car.get(), cars[1]);
    EXPECT_TRUE(game->isStart);
    EXPECT_FALSE(selectScreen->activeSelf());
    EXPECT_TRUE(gameScreen->activeSelf());
    EXPECT_FALSE(stage->activeSelf());

    select->ShowEndGame();
    EXPECT_FALSE(gameScreen->activeSelf());
    EXPECT_TRUE(endScreen->activeSelf());
    // ShowSelect switches screens only. The models' stage stays hidden, and the running game is
    // neither closed nor restarted.
    select->ShowSelect();  // back, without the stage and without touching the game
    EXPECT_TRUE(selectScreen->activeSelf());
    EXPECT_FALSE(endScreen->activeSelf());
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_TRUE(game->isStart);
}

// A selection screen on its own, with `cards` cards and `withModels` a model per card.
struct LoneSelection {
    // The scene has no KorvelGame, so only paging can be tried here, not Load. The scene is
    // suspended while the lists are filled, because the creation callback already needs the cards
    // to show the first one.
    explicit LoneSelection(int count, bool withModels) {
        Scene& s = engine.scene();
        s.Suspend();
        select = &s.CreateObject("Screens").AddComponent<KorvelSelect>();
        // Goes through the addresses of the four members, so each gets its own object although all
        // carry the same name.
        for (SceneObject** screen : {&selectScreen, &gameScreen, &endScreen, &stage})
            *screen = &s.CreateObject("Screen");
        select->selectContainer = selectScreen;
        select->gameContainer = gameScreen;
        select->endGameContainer = endScreen;
        select->select3dContainer = stage;
        for (int i = 0; i < count; ++i) {
            cards.push_back(&s.CreateObject("Card"));
            cards.back()->SetActive(false);
            select->selectItems.push_back(cards.back());
            // Leaves selectItemsModels empty and not filled with nulls, which is the form of a
            // selection without models.
            if (!withModels) continue;
            models.push_back(&s.CreateObject("Model"));
            models.back()->SetActive(false);
            select->selectItemsModels.push_back(models.back());
        }
        s.ResumeCallbacks();
    }
    Engine engine;
    KorvelSelect* select = nullptr;
    SceneObject *selectScreen = nullptr, *gameScreen = nullptr, *endScreen = nullptr,
                *stage = nullptr;
    std::vector<SceneObject*> cards, models;
};

// With a single card, both directions wrap to index 0. The card must not be hidden as the old
// choice after being shown as the new one.
TEST(SelectionAlone, OneCardStaysShownWhicheverWayThePlayerPages) {
    LoneSelection one(1, true);
    one.select->SwitchLeft();
    one.select->SwitchRight();
    one.select->SwitchRight();
    EXPECT_EQ(one.select->itemIndex, 0);
    EXPECT_TRUE(one.cards[0]->activeSelf());
    EXPECT_TRUE(one.models[0]->activeSelf());
}

// The models list is shorter than the cards list here, so paging must not index it with the card's
// index.
TEST(SelectionAlone, WithoutModelsOnlyTheCardsChange) {
    LoneSelection two(2, false);
    two.select->SwitchRight();
    EXPECT_FALSE(two.cards[0]->activeSelf());
    EXPECT_TRUE(two.cards[1]->activeSelf());
}

TEST(SelectionAlone, NoCardsAtAllIsOneErrorOnCreationAndPagingStaysAnError) {
    // The error raised in the creation callback does not leave this constructor. The object
    // remains usable enough for the calls below, each of which must raise its own error.
    LoneSelection none(0, false);  // the dispatcher reports the creation's error and goes on
    EXPECT_THROW(none.select->SwitchRight(), EngineError);
    EXPECT_THROW(none.select->SwitchLeft(), EngineError);
}

}  // namespace
