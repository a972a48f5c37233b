/*
 * Turns the run's game and crash cameras on or off, skipping any that is not set.
 */
#include "world/RunCameras.h"

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

void RunCameras::ShowGame(bool show) {
  if (gameCamera) gameCamera->SetEnabled(show);
  if (gameVirtualCamera) gameVirtualCamera->SetEnabled(show);
}

void RunCameras::ShowCrash(bool show) {
  if (crashVirtualCamera) crashVirtualCamera->SetEnabled(show);
}

// Also false when there is no game camera.
bool RunCameras::GameCameraEnabled() const { return gameCamera && gameCamera->Enabled(); }
