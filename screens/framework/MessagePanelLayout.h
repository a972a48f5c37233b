#pragma once
// The message box's layout: a card on a dimmed backdrop, the text, two buttons and the
// waiting spinner.
namespace engine {
class SceneObject;
}

/// Builds the message box panel (inactive) under the interface root `ui`.
void BuildMessagePanel(engine::SceneObject& ui);
