/*
 * Shows one of up to three child images according to the item's state. Every image change goes
 * through replace, and every state change calls the base class first and then updateImages, which
 * reads the flags the base has just stored. The image pointers are plain, so the child list is
 * what ties the images to the item.
 */
#include "engine/MenuItemSprite.h"

#include <new>

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new (std::nothrow) MenuItemSprite();
    if (item && item->init()) {
        item->setCallback(std::move(callback));
        item->setNormalImage(normal);
        item->setSelectedImage(selected);
        item->setDisabledImage(disabled);
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

void MenuItemSprite::replace(Node*& slot, Node* image, int z) {
    if (slot == image) return;
    // The old image must leave the children before the slot is overwritten, as the slot is the
    // only handle to it here.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Images fill the item from its lower-left corner.
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image, z);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image, 0);
    // Runs even when the same node is set again, which picks up a changed size; a null image
    // leaves the last size in place.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replace(selectedImage_, image, 0); }

void MenuItemSprite::setDisabledImage(Node* image) { replace(disabled_, image, 0); }

// Disabled wins over selected. A state without its own image falls back to the normal one, so an
// item selected without a selected image looks unchanged.
void MenuItemSprite::updateImages() {
    const bool enabled = isEnabled();
    const bool showSelected = enabled && isSelected() && selectedImage_;
    const bool showDisabled = !enabled && disabled_;
    if (normal_) normal_->setVisible(!showSelected && !showDisabled);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
    if (disabled_) disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

}  // namespace engine
