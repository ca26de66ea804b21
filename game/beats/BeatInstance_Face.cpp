/*
 * Passes a beat's questions and events on to its template and to the loop helpers, adding the
 * instance's own position or itself where they need it. Type, bounds and success are guarded
 * against a missing template, while the loop calls hand the template pointer on unchecked.
 */
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatTemplate.h"
#include "game/beats/LoopBeats.h"

int32_t BeatInstance::GetType() const { return m_template != nullptr ? m_template->GetType() : 0; }

// Without a template out keeps whatever the caller had in it, so fill it beforehand if that can
// happen.
void BeatInstance::GetBounds(float out[4]) const {
    if (m_template != nullptr) m_template->GetBounds(out);
}

void BeatInstance::Succeed(int playerIndex) {
    if (m_template != nullptr) m_template->OnSuccess(this, playerIndex);
}

Vector4 BeatInstance::GetLoopPoint(float t) const {
    return GetLoopPathOffset(m_template, m_position.x, m_position.y, t);
}

Vector4 BeatInstance::GetLoopNormal(float t) const { return GetLoopPathNormal(m_template, t); }

float BeatInstance::GetLoopAngle(float t) const { return GetLoopPathAngle(m_template, t); }

// The leading :: selects the free function; without it the name would find this member, which
// takes no argument.
Vector4 BeatInstance::GetLoopCenter() const { return ::GetLoopCenter(this); }

void BeatInstance::ShowLoopPrompts(int player) {
    ShowSquareLoopPromptRight(m_template, this, player);
    ShowSquareLoopPromptUp(m_template, this, player);
    ShowSquareLoopPromptLeft(m_template, this, player);
}

void BeatInstance::ShowLoopRating(int player, int rating, float t, LoopRatingPopup popup) {
    Material* material = GetLoopRatingTexture(rating);
    // A circle hit gets the large popup and a circle miss the small one; a value outside these
    // cases shows nothing.
    switch (popup) {
        case kLoopRatingCircleHit:
            ShowCircleLoopRatingLarge(m_template, this, player, nullptr, material, t);
            break;
        case kLoopRatingCircleMiss:
            ShowCircleLoopRatingSmall(m_template, this, player, nullptr, material, t);
            break;
        case kLoopRatingSquare:
            ShowSquareLoopRating(m_template, this, player, nullptr, material, t);
            break;
    }
}
