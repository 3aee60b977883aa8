/*
 * Implements the check box widget with five plain sprites held in _images, one slot per
 * ImageIndex. Each slot also holds the file name and kind it loaded and an adapt-dirty flag. The
 * press-state handlers swap the background images and the crosses. Selection controls only the
 * front cross. releaseUpEvent flips the selection and fires the event to a typed callback, a
 * generic callback and a target/selector pair, in that order. The widget's size follows the
 * background image.
 */
#include "kite/ui/CheckBox.h"

#include "kite/scene/Sprite.h"
#include "kite/ui/Create.h"
#include "kite/ui/WidgetImage.h"

namespace kite::ui {

namespace {

const ClassNameRegistration<CheckBox> registration("CheckBox");

}  // namespace

CheckBox* CheckBox::create()
{
    return createAutoreleased<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
    const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
    TextureResType type)
{
    return createAutoreleased<CheckBox>(
        backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, type);
}

CheckBox::CheckBox()
{
    setTouchEnabled(true);
}

CheckBox::~CheckBox()
{
    _checkBoxEventSelector = nullptr;
}

std::string CheckBox::getDescription() const
{
    return "CheckBox";
}

bool CheckBox::init()
{
    if (!Widget::init())
        return false;
    // A box that is still selected at init is cleared and its cross hidden.
    if (_isSelected) {
        _isSelected = false;
        setImageVisible(FRONT_CROSS, false);
    }
    return true;
}

bool CheckBox::init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
    const std::string& backGroundDisabled, const std::string& frontCrossDisabled, TextureResType type)
{
    if (!init())
        return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, type);
    return true;
}

void CheckBox::initRenderer()
{
    for (Image& image : _images) {
        // One plain sprite per slot, created in index order, all at z-order -1.
        image.renderer = Sprite::create();
        addProtectedChild(image.renderer, -1, -1);
    }
}

// ---- Images ----

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
    const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
    TextureResType type)
{
    loadTextureBackGround(backGround, type);
    loadTextureBackGroundSelected(backGroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backGroundDisabled, type);
    loadTextureFrontCrossDisabled(frontCrossDisabled, type);
}

bool CheckBox::loadImage(ImageIndex index, const std::string& name, TextureResType type)
{
    Image& image = _images[index];
    // An empty name, or the name and kind already loaded, leaves the slot unchanged and answers
    // false.
    if (name.empty() || (name == image.fileName && type == image.type))
        return false;
    image.fileName = name;
    image.type = type;
    showImage(image.renderer, name, type);
    refreshColorAndOpacity();
    image.adaptDirty = true;
    return true;
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type)
{
    // Only the background image drives the widget's size.
    if (loadImage(BACK_GROUND, name, type))
        updateSizeFromRenderer(getRendererSize());
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type)
{
    loadImage(BACK_GROUND_SELECTED, name, type);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type)
{
    loadImage(FRONT_CROSS, name, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type)
{
    loadImage(BACK_GROUND_DISABLED, name, type);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type)
{
    loadImage(FRONT_CROSS_DISABLED, name, type);
}

void CheckBox::setImageVisible(ImageIndex index, bool visible) const
{
    _images[index].renderer->setVisible(visible);
}

// ---- State and looks ----

void CheckBox::setSelected(bool selected)
{
    if (selected == _isSelected)
        return;
    _isSelected = selected;
    // Only the front cross follows selection here; the disabled cross is handled by
    // onPressStateChangedToDisabled.
    setImageVisible(FRONT_CROSS, selected);
}

void CheckBox::onPressStateChangedToNormal()
{
    setImageVisible(BACK_GROUND, true);
    setImageVisible(BACK_GROUND_SELECTED, false);
    setImageVisible(BACK_GROUND_DISABLED, false);
    setImageVisible(FRONT_CROSS_DISABLED, false);
    // An unselected box needs no hiding here, because setSelected already hid the cross.
    if (_isSelected)
        setImageVisible(FRONT_CROSS, true);
}

void CheckBox::onPressStateChangedToPressed()
{
    // The front cross keeps its current visibility while the box is pressed.
    setImageVisible(BACK_GROUND_SELECTED, true);
    setImageVisible(BACK_GROUND, false);
    setImageVisible(BACK_GROUND_DISABLED, false);
    setImageVisible(FRONT_CROSS_DISABLED, false);
}

void CheckBox::onPressStateChangedToDisabled()
{
    setImageVisible(BACK_GROUND_DISABLED, true);
    setImageVisible(BACK_GROUND, false);
    setImageVisible(BACK_GROUND_SELECTED, false);
    // The active cross is swapped for the disabled one, which shows only while selected.
    setImageVisible(FRONT_CROSS, false);
    if (_isSelected)
        setImageVisible(FRONT_CROSS_DISABLED, true);
}

// ---- Touch and events ----

void CheckBox::releaseUpEvent()
{
    // Base release handling runs first. The selection then flips and the event reports the new
    // state: an unselected box becomes selected and fires SELECTED.
    Widget::releaseUpEvent();
    setSelected(!_isSelected);
    fireCheckBoxEvent(_isSelected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::setCheckBoxEventTarget(Ref* target, EventSelector selector)
{
    _checkBoxEventListener = target;
    _checkBoxEventSelector = selector;
}

void CheckBox::fireCheckBoxEvent(EventType type)
{
    // Unlike the other widgets, the check box tells its target last.
    KeepAlive keep(this);
    // Each receiver is called only when set. The generic callback gets the event type as an int.
    if (_checkBoxEventCallback)
        _checkBoxEventCallback(this, type);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(type));
    if (_checkBoxEventListener && _checkBoxEventSelector)
        (_checkBoxEventListener->*_checkBoxEventSelector)(this, type);
}

// ---- Size and drawing ----

Node* CheckBox::getRendererNode()
{
    // The background image stands for the whole widget in size and rendering queries.
    return _images[BACK_GROUND].renderer;
}

Size CheckBox::getRendererSize() const
{
    return _images[BACK_GROUND].renderer->getContentSize();
}

void CheckBox::onSizeChanged()
{
    Widget::onSizeChanged();
    // Every one of the five images is refitted on the next adaptRenderers.
    for (Image& image : _images)
        image.adaptDirty = true;
}

void CheckBox::adaptRenderers()
{
    for (Image& image : _images) {
        if (!image.adaptDirty)
            continue;
        // Each image is fitted using its own sprite's content size.
        fitRendererToContent(image.renderer, image.renderer->getContentSize());
        image.adaptDirty = false;
    }
}

// ---- Cloning ----

Widget* CheckBox::createCloneInstance()
{
    return create();
}

void CheckBox::copySpecialProperties(Widget* source)
{
    auto* box = dynamic_cast<CheckBox*>(source);
    if (!box)
        return;
    // Binds by reference to the source's array, so nothing is copied.
    const Image(&from)[IMAGE_COUNT] = box->_images;
    // The background loads first, because it is the only image that resizes the box.
    loadTextureBackGround(from[BACK_GROUND].fileName, from[BACK_GROUND].type);
    loadTextureBackGroundSelected(from[BACK_GROUND_SELECTED].fileName, from[BACK_GROUND_SELECTED].type);
    loadTextureFrontCross(from[FRONT_CROSS].fileName, from[FRONT_CROSS].type);
    loadTextureBackGroundDisabled(from[BACK_GROUND_DISABLED].fileName, from[BACK_GROUND_DISABLED].type);
    loadTextureFrontCrossDisabled(from[FRONT_CROSS_DISABLED].fileName, from[FRONT_CROSS_DISABLED].type);
    setSelected(box->_isSelected);
    // The clone reports to the same listener, selector and callbacks as the source.
    _checkBoxEventListener = box->_checkBoxEventListener;
    _checkBoxEventSelector = box->_checkBoxEventSelector;
    _checkBoxEventCallback = box->_checkBoxEventCallback;
    _eventCallback = box->_eventCallback;
}

}  // namespace kite::ui
