#include "progression/GaragePlayer.h"

#include "engine/anim/Animator.h"
#include "world/Layer.h"
#include "world/Tag.h"

int GaragePlayer::DefaultLayer() const { return Layer::Default; }

int GaragePlayer::FlashingLayer() const { return Layer::Default; }

std::string_view GaragePlayer::DefaultTag() const { return Tag::Untagged; }

void GaragePlayer::OnSetRig() {
  Vehicle::OnSetRig();
  if (engine::Animator* rigAnimator = PlayableAnimator()) rigAnimator->SetBool("IsIdle", true);
}

void GaragePlayer::TriggerAnimation(std::string_view animationTrigger) {
  if (engine::Animator* rigAnimator = PlayableAnimator()) rigAnimator->SetTrigger(animationTrigger);
}

engine::Animator* GaragePlayer::PlayableAnimator() const {
  // The animator found at the last rig change goes with its rig: without a rig there is
  // nothing to animate, and a rig that is switched off plays nothing.
  if (!rig || !animator || !animator->IsActiveAndEnabled()) return nullptr;
  return animator;
}
