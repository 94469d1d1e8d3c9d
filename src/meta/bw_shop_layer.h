#pragma once
// The shop: three pages chosen by tabs. Cats (page 0): a swipeable carousel of the five launcher
// cats, buy an unlocked cat, upgrade an owned one to level 3, scroll to an owned cat to play with it.
// Props (page 1): packs of props. Gold (page 2): three social buttons that pay 300 gold once each.
#include "app/bw_dialog.h"
#include "engine/event.h"

namespace engine::ui { class Widget; class ImageView; enum class TouchEventType; }

class bwShopLayer : public bwDialog {
    BW_DIALOG_CLASS(bwShopLayer)
public:
    // Number of pages, of cats on the carousel, and the carousel's slot width.
    static constexpr int kPages = 3;
    static constexpr int kCats = 5;
    static constexpr float kSlot = 130;
    // Size of a cat's art on the carousel (the middle cat is drawn 1.67 times larger).
    static constexpr float kCatArtScale = 0.5f;
    // How far the art sits above the carousel's floor, so that the whole cat shows.
    static constexpr float kCatArtLift = 30;
    // Gold one social button pays, once per installation.
    static constexpr int kFreeGold = 300;
    // Tags of the lock and select marks on each carousel cat.
    static constexpr int kLockTag = 10001;
    static constexpr int kSelectTag = 10002;

    // Logs "bwShopLayer delete!!".
    ~bwShopLayer() override;
    // Loads "res/ui/shopUI.ExportJson", builds the three pages and opens on the cat page.
    bool init() override;
    // Starts the per-frame update (the carousel's glide).
    void onEnter() override;
    // While the cat page shows: the carousel glides to the nearest cat.
    void update(float dt) override;

    // Where the board grows out of and the shop shrinks back to; moves the board there.
    void setStartPosition(const engine::Vec2& p);
    // Shows page 0, 1 or 2 (others, and the page already shown, are ignored).
    void setToShopIndex(int index);

    // Widget handlers; all act on touch end except the carousel drag.
    void closeCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void shopIndexCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void buyCatCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void buyPropCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void freeGoldCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void catlistTouchCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The back key closes the shop.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Shows cat c's details (no-op when it is shown already); scrolling to an owned cat selects it.
    void changeCat(int c);
    // Cats near the middle of the carousel are drawn larger.
    void setCatlistScale();
    // Glides the carousel at up to 400 units a second until the nearest cat sits in the middle.
    void bounceCatlistToPos(float dt);
    // Lock and select marks and the grey tint of locked cats.
    void refreshCatSLimg();
    // The rise-and-fade of a bought prop's icon; `worldPos` is the buy button's world position.
    void showBuyPropSprite(const engine::Vec2& worldPos, int prop);

    // Page construction, once by init.
    void initCatShop();
    void initPropShop();
    void initGoldShop();

    // The carousel's cats (a holder node per cat, tag = cat index, with the armature in it) and its middle x.
    engine::Node* catNode(int i) const;
    float catlistMiddle() const;

    int shopIndex = 1;      // the page shown
    int shownCat = -1;      // the cat whose details show; -1 forces a redraw
    bool dragging = false;  // a finger moves the carousel
    float dragBase = 0;     // x of cat 0 when the drag began

private:
    // Replaces the image widget `name` under `parent` by one showing `frame`, same place, scale and name.
    engine::ui::ImageView* replaceImage(engine::Node* parent, const std::string& name, const std::string& frame, int z);
    // True when `price` can be paid; otherwise the gold page opens.
    bool canPay(int price);
    // After a purchase: the map's gold label shows what is left.
    void paid();

    engine::ui::Widget* root = nullptr;     // the loaded layout
    engine::ui::Widget* catlist = nullptr;  // the carousel panel
};
