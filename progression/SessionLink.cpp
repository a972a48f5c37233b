#include "progression/SessionLink.h"

// The session (Game) is not part of the build yet; until it is, a run never happens and
// these report an idle session.
int SessionLink::Score() { return 0; }
bool SessionLink::IsPlaying() { return false; }
void SessionLink::ScorePoints(int) {}
bool SessionLink::DebugMode() { return false; }
void SessionLink::SwitchCharacter() {}
void SessionLink::SetPowerPelletTemplate(Poolable*) {}
void SessionLink::SubscribeGameEnd(PlayerManager&) {}
void SessionLink::UnsubscribeGameEnd(PlayerManager&) {}
void SessionLink::SubscribePlayerDie(CharacterManager&) {}
void SessionLink::UnsubscribePlayerDie(CharacterManager&) {}
