#pragma once

#include "kite/scene/MenuItem.h"

namespace kite {

// An item showing one of three image nodes by its state: normal, selected (while touched) and disabled.
// The images are children of the item (tags 1, 2, 3); the item takes the normal image's size.
class MenuItemSprite : public MenuItem {
public:
    enum ImageTag : int32_t {
        NORMAL_TAG = 1,
        SELECTED_TAG = 2,
        DISABLED_TAG = 3,
    };

    // Any image may be null.
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Shows the image that matches the enabled state.
    virtual void updateImagesVisibility();

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

protected:
    MenuItemSprite() = default;
    // Puts image in slot as the child of that tag, dropping the one it replaces.
    void replaceImage(Node*& slot, Node* image, int32_t tag);

    // Held through the children list.
    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace kite
