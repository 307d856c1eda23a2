#include "scenes/SceneWidgets.h"

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/Button.h"
#include "gwk/CheckBox.h"
#include "gwk/Dialog.h"

namespace {

Sprite* FindState(const SpriteCollection& sprites, const char* name) {
    return name != nullptr ? sprites.Find(name) : nullptr;
}

}  // namespace

const SpriteAnim* FindLayoutAnim(const SpriteCollection& sprites, const char* sprite, const char* anim) {
    const Sprite* s = sprites.Find(sprite);
    if (s == nullptr)
        return nullptr;
    if (anim == nullptr || *anim == '\0')
        return s->GetAnim(0);
    return s->FindAnim(anim);
}

const SpriteLayer* FindLayoutLayer(const SpriteCollection& sprites, const char* sprite, const char* anim,
                                   int layer) {
    const SpriteAnim* a = FindLayoutAnim(sprites, sprite, anim);
    return a != nullptr ? a->GetLayer(layer) : nullptr;
}

const SpriteLayer* FindLastLayer(const SpriteCollection& sprites, const char* sprite, const char* anim) {
    const SpriteAnim* a = FindLayoutAnim(sprites, sprite, anim);
    return a != nullptr ? a->GetLayer(a->GetLayerCount() - 1) : nullptr;
}

bool LayerBounds(const SpriteLayer* layer, Rect* out) {
    return layer != nullptr && layer->GetBounds(out, 0.0f) != 0;
}

ImageButton* AddImageButton(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                            const StateSprites& names, const SpriteLayer* place, PressOffset offset,
                            const char* caption) {
    ImageButton* button = new ImageButton;
    button->m_nId = nId;
    button->SetNormalSprite(FindState(sprites, names.normal));
    button->SetHighlightSprite(FindState(sprites, names.over));
    button->SetPressedSprite(FindState(sprites, names.click));
    button->SetPositionFromFrame(place);
    button->FitToImage();
    if (offset == PressOffset::kMenu)
        button->SetPressOffset(Vec2(-3.0f, 3.0f));
    if (caption != nullptr)
        button->SetText(caption);
    parent->AddChild(button);
    return button;
}

ImageCheckBox* AddImageCheckBox(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                                const StateSprites& names, const SpriteLayer* place, const char* caption,
                                int checked) {
    ImageCheckBox* box = new ImageCheckBox;
    box->m_nId = nId;
    box->SetNormalSprite(FindState(sprites, names.normal));
    box->SetPressedSprite(FindState(sprites, names.over));
    box->SetCheckedSprite(FindState(sprites, names.click));
    box->SetPositionFromFrame(place);
    box->FitToImage();
    if (caption != nullptr)
        box->SetText(caption);
    box->m_bChecked = checked ? 1 : 0;
    parent->AddChild(box);
    return box;
}

ImageDialog* AddImageDialog(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                            const char* background, const SpriteLayer* place) {
    ImageDialog* dialog = new ImageDialog;
    dialog->m_nId = nId;
    dialog->SetBackground(sprites.Find(background));
    dialog->SetPositionFromFrame(place);
    dialog->FitToImage();
    parent->AddChild(dialog);
    return dialog;
}

ImageDialog* AddImageDialogOnAnim(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                                  const char* background, const SpriteAnim* place) {
    ImageDialog* dialog = AddImageDialog(parent, nId, sprites, background, nullptr);
    Rect bounds;
    if (place != nullptr && place->GetBounds(&bounds, 0.0f))
        dialog->SetPosition(Vec2(static_cast<float>(bounds.left), static_cast<float>(bounds.top)));
    return dialog;
}
