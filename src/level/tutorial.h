#pragma once
// The guided step that some story levels open with: the board darkens, a cat with a hint picture
// appears and a paw points at what to touch (the board, the swap seat, the power button or a prop).
// Only the paw can be touched; each touch performs the pointed action for the player. When the step
// is done its progress is stored, the layer goes away and the level goes on with "ready-go".
#include "engine/math.h"
#include "engine/scene.h"

struct TutoData;
class GameLayer;
namespace engine {
class Event;
class Touch;
namespace ui {
class ImageView;
class Widget;
} // namespace ui
} // namespace engine

class Tutorial : public engine::ColorLayer {
public:
    // A step on `layer`; null (logged) when it cannot be built, e.g. a prop step with no item to point at.
    static Tutorial* creatWithType(GameLayer* layer, TutoData* step);
    // Logs "Tutorial delete!!".
    ~Tutorial() override;
    // Once the first touch is done the paw follows its board point as the board moves.
    void update(float dt) override;
    // Every touch that reaches the layer stops here while the step runs (the paw, drawn above it, gets
    // its own first).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    using engine::ColorLayer::init;
    // Transparent 480 x 800 layer, the darkened board, the paw and the cat with the hint.
    virtual bool init(GameLayer* layer, TutoData* step);

    // The paw's handler (acts on touch end).
    void touchCatHandCallback(engine::Ref* sender, int touchEvent);
    // The first touch of a step: the shot, the swap, the power button or the prop item.
    void sentEventToGame(int touchEvent, engine::Vec2 itemPoint, engine::Vec2 touchPoint);
    // Lifts the cat and its hint when the hint's card would cover the paw.
    void keepHintClearOfPaw();
    // A circle flash at the paw.
    void showLightCircl(engine::ui::ImageView* paw);
    // The step is dropped unfinished (a restart): the darkening and the cat go, nothing is stored.
    void dismiss();

    std::string getDescription() const override { return "Tutorial"; }

    GameLayer* game = nullptr;         // the level layer the step runs on
    int type = 0;                      // the step type (its position in the step list)
    int stepsDone = 0;                 // paw touches done
    int stepsNeeded = 2;               // paw touches the step needs
    engine::ui::ImageView* paw = nullptr; // "maozhang.png"
    engine::Vec2 target;               // where the paw points
    engine::Node* darkLayer = nullptr; // the darkened board (a child of the level layer; retained)
    engine::ui::Widget* catFigure = nullptr; // the level layer's "tutorialcat"

private:
    // The paw's place for the first touch of a prop step: the middle of the marked item.
    engine::Vec2 itemPoint() const;
    // The step is done: everything goes, the progress is stored, "ready-go" follows.
    void finish();
    // The darkening and the cat figure go.
    void removeDarkening();
};
