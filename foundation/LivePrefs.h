#pragma once
// LivePrefs: every persisted value alive right now. Each ObservablePref joins when it is
// bound to its key and leaves when it is destroyed, so wiping the saved progress can
// also put every value in memory back to its default: nothing the game still holds
// writes an old coin count or level back into the emptied store.
//
// The values form an intrusive list: joining and leaving allocate nothing, whenever a
// value is made.

class LivePref {
 public:
  LivePref() = default;
  LivePref(const LivePref&) = delete;
  LivePref& operator=(const LivePref&) = delete;

  /// Puts the held value back to its default without writing it, telling its observers.
  virtual void ResetToDefault() = 0;

 protected:
  ~LivePref() { Leave(); }
  /// Joins the list (once; joining again does nothing).
  void Join();
  void Leave();

 private:
  friend class LivePrefs;
  LivePref* prev_ = nullptr;
  LivePref* next_ = nullptr;
  bool joined_ = false;
};

class LivePrefs {
 public:
  /// How many persisted values are alive.
  static int Count();
  /// Every live value back to its default, in the order they were made. A value made or
  /// destroyed by an observer meanwhile is safe: the walk follows the list as it stands
  /// (a value made during the walk is reset too, holding its default already).
  static void ResetAllToDefaults();
};
