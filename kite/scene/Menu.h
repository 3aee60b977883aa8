#pragma once

#include "kite/core/Vector.h"
#include "kite/scene/Layer.h"

namespace kite {

class MenuItem;

// A full-window layer whose menu-item children are selected, highlighted and activated by one touch at
// a time. It claims (and swallows) only touches that begin on an enabled, visible item.
class Menu : public Layer {
public:
    enum class State : int32_t {
        WAITING = 0,
        TRACKING_TOUCH = 1,
    };

    // No items.
    static Menu* create();
    // The items up to the first null.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    Menu() = default;
    ~Menu() override;

    std::string getDescription() const override;
    bool init() override;
    // Adds the items with local Z 0, 1, 2, ... and registers the touch listener.
    bool initWithArray(const Vector<MenuItem*>& items);

    // Forgets child when it is the selected item.
    void removeChild(Node* child, bool cleanup = true) override;
    // Drops a touch being tracked.
    void onExit() override;
    void setOpacityModifyRGB(bool) override { }
    bool isOpacityModifyRGB() const override { return false; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // A disabled menu refuses new touches; a touch being tracked goes on.
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }

    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

protected:
    // The enabled, visible item under the touch, the last child in list order first; else null.
    MenuItem* getItemForTouch(Touch* touch);
    // The menu and every ancestor are visible.
    bool isShownWithAncestors() const;

    bool _enabled = false;
    State _state = State::WAITING;
    // Not retained: a child of this menu, forgotten when removed.
    MenuItem* _selectedItem = nullptr;
};

}  // namespace kite
