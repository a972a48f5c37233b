#pragma once
// The tutorial's hand: a pointing hand made of rounded blocks, lying face up with the
// finger forward, tipped toward the run camera so the player sees its palm side.
namespace engine {
class SceneObject;
}

/// Builds the hand under a new object "FTUHand" (under `parent`, or at the root) and
/// returns that object; its origin is the fingertip, where a swipe starts.
engine::SceneObject& BuildFTUHand(engine::SceneObject* parent = nullptr);
