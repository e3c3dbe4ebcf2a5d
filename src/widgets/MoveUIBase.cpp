/*
 * Runs an element's entry and exit as tweens on its own object. Awake fills in unset settings,
 * moves a sliding element off its resting place and keeps the resting coordinate in _val.
 * CallStart then plays the chosen effects, and Call brings the slide back to _val. Fades are value
 * tweens whose callbacks write the alpha of the label or the picture, as IsText selects. Awake
 * must come first, since the other methods rely on the values it leaves in _val, time and
 * _textColor.
 */
#include "widgets/MoveUIBase.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

tl::Text* MoveUIBase::Label() const { return GetComponent<tl::Text>(); }

tl::Graphic* MoveUIBase::Picture() const {
    // A text is a graphic too, so it has to be passed over to find the picture.
    for (tl::Graphic* g : gameObject()->GetComponents<tl::Graphic>()) {
        if (!dynamic_cast<tl::Text*>(g)) return g;
    }
    return nullptr;
}

void MoveUIBase::SetLabelAlpha(float a) {
    if (tl::Text* t = Label()) t->color.a = a;
}

void MoveUIBase::SetPictureAlpha(float a) {
    if (tl::Graphic* p = Picture()) p->color.a = a;
}

void MoveUIBase::Awake() {
    // Positions are read in screen pixels, so the canvas must already fit the screen.
    tl::Canvas::ForceUpdateCanvases();
    tl::Transform* t = transform();

    // Zero means unset for these four fields. An unset pop-up start is the current x scale less
    // 0.5, so an element at scale 1 pops up from 0.5.
    if (_val == 0.0f) _val = t->localScale().x - 0.5f;
    if (addValue == 0) addValue = 1;
    if (alphaVal == 0.0f) alphaVal = 1.0f;
    if (time == 0.0f) time = 1.0f;

    // For a slide, _val holds the resting coordinate instead of a scale. An element at x 300 with
    // left set and addValue 50 waits at 250, and Call later moves it to 300.
    if (xDir) {
        glm::vec3 p = t->position();
        _val = p.x;
        p.x = left ? p.x - static_cast<float>(addValue) : p.x + static_cast<float>(addValue);
        t->SetPosition(p);
    }
    if (yDir) {
        glm::vec3 p = t->position();
        _val = p.y;
        p.y = up ? p.y + static_cast<float>(addValue) : p.y - static_cast<float>(addValue);
        t->SetPosition(p);
    }

    // Comes after the offsets above, so that the slide has a distance to cover.
    if (directPlay) CallStart();

    // _textColor has two uses: for a fading text it supplies the colour, applied here with alpha
    // 0; otherwise it records the picture's own colour, whose alpha Reverse fades towards.
    if (IsText && alphaFade) {
        if (tl::Text* label = Label()) {
            label->color = _textColor.WithAlpha(0.0f);
        } else {
            tl::Log::Warning("MoveUIBase on " + gameObject()->name + " fades a text but has no text label");
        }
    } else if (tl::Graphic* picture = Picture()) {
        _textColor = picture->color;
    }
}

void MoveUIBase::CallStart() {
    tl::GameObject* g = gameObject();
    auto settings = [this](tl::TweenHandle h) {
        return h.setDelay(delay).setLoopType(loopType).setEase(effectType);
    };
    if (popup) {
        // The scale at the time of this call is the goal, and z is kept out of the effect.
        const glm::vec3 now = transform()->localScale();
        settings(tl::Tween::Scale(g, now, time)).setFrom(glm::vec3(_val, _val, now.z));
    }
    if (scale) {
        settings(tl::Tween::Scale(g, transform()->localScale() + glm::vec3(-0.5f, -0.5f, 0.0f), time));
    }
    if (alphaFade) {
        if (IsText) {
            if (tl::Text* label = Label()) {
                // The fade starts from the alpha the label has now. The callbacks test a Ref to
                // this component, so one that arrives after the component has gone does nothing.
                settings(tl::Tween::Value(g, label->color.a, alphaVal, time))
                    .setOnUpdate([self = tl::Ref<MoveUIBase>(this)](float v) { if (self) self->TextFade(v); })
                    .setOnComplete([self = tl::Ref<MoveUIBase>(this)] { if (self) self->OnTextFadeComplete(); });
            }
        } else if (tl::Graphic* picture = Picture()) {
            settings(tl::Tween::Value(g, picture->color.a, alphaVal, time))
                .setOnUpdate([self = tl::Ref<MoveUIBase>(this)](float v) { if (self) self->SpriteFade(v); })
                .setOnComplete([self = tl::Ref<MoveUIBase>(this)] { if (self) self->OnSpriteFadeComplete(); });
        }
    }
    if (moveToPos) settings(tl::Tween::Move(g, _pos, time));
    // The slide is started here only for elements that do not fade.
    if (!alphaFade) Call();
}

void MoveUIBase::Call() {
    tl::GameObject* g = gameObject();
    if (xDir) tl::Tween::MoveX(g, _val, time).setDelay(delay).setLoopType(loopType).setEase(effectType);
    if (yDir) tl::Tween::MoveY(g, _val, time).setDelay(delay).setLoopType(loopType).setEase(effectType);
}

// Covers the slide and the fade only; scale changes and a move to _pos are not undone. It waits
// revdelay instead of delay, but shares time, loop type and ease with the entry.
void MoveUIBase::Reverse() {
    tl::GameObject* g = gameObject();
    auto settings = [this](tl::TweenHandle h) {
        return h.setDelay(revdelay).setLoopType(loopType).setEase(effectType);
    };
    if (xDir) settings(tl::Tween::MoveX(g, left ? _val - 1.0f : _val + 1.0f, time));
    if (yDir) settings(tl::Tween::MoveY(g, up ? _val + 1.0f : _val - 1.0f, time));
    if (alphaFade) {
        if (IsText) {
            if (tl::Text* label = Label()) {
                settings(tl::Tween::Value(g, label->color.a, 0.0f, time))
                    .setOnUpdate([self = tl::Ref<MoveUIBase>(this)](float v) { if (self) self->TextFade(v); })
                    .setOnComplete([self = tl::Ref<MoveUIBase>(this)] { if (self) self->OnTextFadeReverseComplete(); });
            }
        } else if (tl::Graphic* picture = Picture()) {
            settings(tl::Tween::Value(g, picture->color.a, _textColor.a, time))
                .setOnUpdate([self = tl::Ref<MoveUIBase>(this)](float v) { if (self) self->SpriteFade(v); })
                .setOnComplete([self = tl::Ref<MoveUIBase>(this)] { if (self) self->OnSpriteFadeReverseComplete(); });
        }
    }
}

void MoveUIBase::CallWithReverse() {
    Call();
    // The wait counts from this call and leaves delay out: with time 0.5 and delay 0.2 the slide
    // ends at 0.7 s and Reverse is called at 1.5 s, after which revdelay still applies.
    Invoke("Reverse", time + 1.0f, [this] { Reverse(); });
}

void MoveUIBase::TextFade(float value) { SetLabelAlpha(value); }
void MoveUIBase::SpriteFade(float value) { SetPictureAlpha(value); }
// The completion callbacks write the end value outright, so the final alpha does not depend on the
// last update step.
void MoveUIBase::OnTextFadeComplete() { SetLabelAlpha(alphaVal); }
void MoveUIBase::OnSpriteFadeComplete() { SetPictureAlpha(alphaVal); }
void MoveUIBase::OnTextFadeReverseComplete() { SetLabelAlpha(0.0f); }
void MoveUIBase::OnSpriteFadeReverseComplete() { SetPictureAlpha(0.0f); }
