#pragma once
// AdSettings: the tuning of the rewarded-ad service, one asset
// (assets/settings/Ads.json): whether it fetches at start-up and how the local test
// network behaves (how long an ad takes to load and how long it plays).
struct AdSettings {
  bool enabled = true;
  float testLoadSeconds = 1.0f;
  float testAdSeconds = 5.0f;

  /// The asset, read now; a missing or broken one logs what is wrong and gives the
  /// values above.
  static AdSettings Load();
};
