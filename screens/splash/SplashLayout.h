#pragma once
// The splash scene's layout: the picture (one for tall screens, one for the rest), the
// version, the terms-of-use gate and the notification prompt.

/// Builds the splash scene's objects in the active scene (the scene "Splash").
void BuildSplashScene();
