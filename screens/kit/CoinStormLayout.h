#pragma once
// The coin storm's layout: a full-screen rectangle over the screens with the two coin
// sprites it flies (plain gold and the purple bonus coin) and its chimes.
namespace engine {
class SceneObject;
}

/// Builds the coin storm under the interface root `ui`; build it after the screens it
/// flies over.
void BuildCoinStorm(engine::SceneObject& ui);
