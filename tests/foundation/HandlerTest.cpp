// Handler: listener identity by target and operation, duplicates, and invocation over
// the listeners subscribed when it began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Allocations.h"
#include "foundation/Handler.h"
#include "foundation/Observable.h"

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnEvent() { log->push_back(name); }
  void OnOther() { log->push_back(name + ".other"); }
  void OnValue(int v, bool b) { log->push_back(name + ":" + std::to_string(v) + (b ? "t" : "f")); }
};

// Subscribes an operation it inherits; unsubscribing must find it again.
struct DerivedListener : Listener {
  int extra = 0;
};

std::vector<std::string>* g_freeLog = nullptr;
void FreeListener() { g_freeLog->push_back("free"); }

TEST(HandlerTest, InvokesInSubscriptionOrderWithArguments) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Handler<int, bool> event;
  event.Invoke(1, true);  // nobody listening: nothing happens
  event.AddListener(&a, &Listener::OnValue);
  event.AddListener(&b, &Listener::OnValue);
  event.Invoke(7, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:7f", "b:7f"}));
}

TEST(HandlerTest, EqualityIsByTargetAndOperation) {
  std::vector<std::string> log;
  g_freeLog = &log;
  Listener a{&log, "a"}, b{&log, "b"};
  Handler<> event;
  event.AddListener(&a, &Listener::OnEvent);
  event.AddListener(&a, &Listener::OnOther);
  event.AddListener(&b, &Listener::OnEvent);
  event.AddListener(Callback<>(&FreeListener));

  // Freshly built callbacks remove the matching subscription only.
  event.RemoveListener(&a, &Listener::OnEvent);
  event.RemoveListener(Callback<>(&FreeListener));
  event.RemoveListener(&b, &Listener::OnOther);  // never subscribed: no change
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a.other", "b"}));
  EXPECT_TRUE(Callback<>(&a, &Listener::OnEvent) == Callback<>(&a, &Listener::OnEvent));

  DerivedListener d{{&log, "d"}};
  Handler<> inherited;
  inherited.AddListener(&d, &DerivedListener::OnEvent);
  inherited.RemoveListener(&d, &Listener::OnEvent);
  EXPECT_FALSE(inherited.HasListeners());
  EXPECT_FALSE(Callback<>(&a, &Listener::OnEvent) == Callback<>(&b, &Listener::OnEvent));
}

TEST(HandlerTest, DuplicatesRunTwiceAndRemoveTakesTheLatestOne) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Handler<> event;
  event.AddListener(&a, &Listener::OnEvent);
  event.AddListener(&b, &Listener::OnEvent);
  event.AddListener(&a, &Listener::OnEvent);
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
  log.clear();
  event.RemoveListener(&a, &Listener::OnEvent);
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(HandlerTest, TokenListenersAreIdentifiedByTheirToken) {
  int calls = 0;
  int tokenA = 0, tokenB = 0;
  Handler<> event;
  event.AddListener(&tokenA, [&] { calls += 1; });
  event.AddListener(&tokenB, [&] { calls += 10; });
  event.RemoveListener(&tokenA);
  event.Invoke();
  EXPECT_EQ(calls, 10);
}

TEST(HandlerTest, ChangesDuringInvocationApplyFromTheNextOne) {
  std::vector<std::string> log;
  Listener late{&log, "late"}, victim{&log, "victim"};
  Handler<> event;
  int token = 0;
  event.AddListener(&token, [&] {
    log.push_back("first");
    event.AddListener(&late, &Listener::OnEvent);
    event.RemoveListener(&victim, &Listener::OnEvent);
  });
  event.AddListener(&victim, &Listener::OnEvent);
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "victim"}));
  log.clear();
  event.RemoveListener(&token);
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(HandlerTest, ACopyIsASeparateEvent) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Handler<> original;
  original.AddListener(&a, &Listener::OnEvent);
  Handler<> copy = original;
  copy.AddListener(&b, &Listener::OnEvent);
  original.RemoveListener(&a, &Listener::OnEvent);
  original.Invoke();
  EXPECT_TRUE(log.empty());
  copy.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// Scores and coin counts change many times a second: raising events must not allocate.
TEST(HandlerTest, InvokingAndChangingObservablesAllocateNothing) {
  std::vector<std::string> log;
  log.reserve(4096);
  Listener a{&log, "a"};
  Handler<int, bool> event;
  event.AddListener(&a, &Listener::OnValue);
  Observable<int> score;
  int seen = 0;
  score.AddObserver(&seen, [&] { seen = score.Value(); });
  const auto before = engine::Allocations::Count();
  for (int i = 1; i <= 100; ++i) {
    event.Invoke(i, true);
    score.SetValue(i);
  }
  EXPECT_EQ(engine::Allocations::Count() - before, 0u);
  EXPECT_EQ(seen, 100);
}

// Cars subscribe to the session's events on every spawn and leave on every despawn,
// many times a minute: once the list has its working size that must stay off the heap.
TEST(HandlerTest, SubscribingAndUnsubscribingReuseTheListAfterWarmUp) {
  std::vector<std::string> log;
  std::vector<Listener> cars(40, Listener{&log, "car"});
  Handler<> gameStart;
  auto cycle = [&] {
    for (auto& car : cars) gameStart.AddListener(&car, &Listener::OnEvent);
    for (auto& car : cars) gameStart.RemoveListener(&car, &Listener::OnEvent);
  };
  cycle();  // warm-up: the list grows to 40 once
  const auto before = engine::Allocations::Count();
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(engine::Allocations::Count() - before, 0u);
  EXPECT_FALSE(gameStart.HasListeners());
}

// A listener that subscribes many others while the list is full must not move the list
// under the invocation that is walking it.
TEST(HandlerTest, ManySubscriptionsDuringAnInvocationJoinAfterIt) {
  std::vector<std::string> log;
  std::vector<Listener> joiners(100, Listener{&log, "joiner"});
  Handler<> event;
  int token = 0;
  bool added = false;
  event.AddListener(&token, [&] {
    log.push_back("host");
    if (added) return;
    added = true;
    for (auto& j : joiners) event.AddListener(&j, &Listener::OnEvent);
  });
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"host"}));
  EXPECT_EQ(event.ListenerCount(), 101u);
  log.clear();
  event.Invoke();
  ASSERT_EQ(log.size(), 101u);
  EXPECT_EQ(log.front(), "host");
  EXPECT_EQ(log.back(), "joiner");
}

}  // namespace
