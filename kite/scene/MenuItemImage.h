#pragma once

#include "kite/scene/MenuItemSprite.h"

#include <string>

namespace kite {

// A sprite item whose three images are sprites loaded from image files. An empty name, or a file that
// cannot be loaded, leaves that image out.
class MenuItemImage : public MenuItemSprite {
public:
    // Null only when allocation fails.
    static MenuItemImage* create(
        const std::string& normalImage, const std::string& selectedImage, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
        const std::string& disabledImage, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
        const std::string& disabledImage, const MenuCallback& callback);

    MenuItemImage() = default;
    ~MenuItemImage() override;

    // No images, no callback.
    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
        const std::string& disabledImage, Ref* target, SEL_MenuHandler selector);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
        const std::string& disabledImage, const MenuCallback& callback);
};

}  // namespace kite
