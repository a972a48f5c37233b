// Observable: notification only on a real change, and Find's resolution of
// "Type.Property" texts with its exact failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/Observable.h"
#include "foundation/Singleton.h"

namespace {

// Reads the value back from the source inside the callback, so seen records what an observer finds
// at the moment it is told. The source must be set before the first notification.
struct Watcher {
  const Observable<int>* source = nullptr;
  std::vector<int> seen;
  void OnChanged() { seen.push_back(source->Value()); }
};

TEST(ObservableTest, NotifiesOnlyOnARealChangeAndObserversSeeTheNewValue) {
  Observable<int> coins(5);
  Watcher a{&coins}, b{&coins};
  coins.AddObserver(&a, &Watcher::OnChanged);
  coins.AddObserver(&b, &Watcher::OnChanged);
  coins.SetValue(5);
  EXPECT_TRUE(a.seen.empty());
  coins.SetValue(6);
  EXPECT_EQ(a.seen, std::vector<int>{6});
  EXPECT_EQ(b.seen, std::vector<int>{6});
  EXPECT_EQ(static_cast<int>(coins), 6);
}

TEST(ObservableTest, ObserverAddedTwiceRunsTwiceUntilRemovedOnce) {
  Observable<int> value;
  Watcher w{&value};
  value.AddObserver(&w, &Watcher::OnChanged);
  value.AddObserver(&w, &Watcher::OnChanged);
  value.SetValue(1);
  // Removing takes away one of the two equal subscriptions, not both: the change to 1 is recorded
  // twice, the change to 2 once.
  value.RemoveObserver(&w, &Watcher::OnChanged);
  value.SetValue(2);
  EXPECT_EQ(w.seen, (std::vector<int>{1, 1, 2}));
}

TEST(ObservableTest, RealsCompareByValueWithNaNEqualToNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Observable<float> value(nan);
  int calls = 0;
  value.AddObserver(&calls, [&] { ++calls; });
  // A NaN with a different payload, set over a NaN. A plain != would call them different and
  // notify each time, as NaN never equals itself.
  value.SetValue(std::nanf("1"));
  EXPECT_EQ(calls, 0);
  value.SetValue(0.5f);
  value.SetValue(0.5f);
  value.SetValue(nan);
  // The two calls are NaN to 0.5 and 0.5 back to NaN; the repeated 0.5 in between adds none.
  EXPECT_EQ(calls, 2);
}

TEST(ObservableTest, TextForms) {
  EXPECT_EQ(Observable<int>(-42).ToString(), "-42");
  EXPECT_EQ(Observable<bool>(true).ToString(), "True");
  EXPECT_EQ(Observable<float>(0.5f).ToString(), "0.5");
  EXPECT_EQ(Observable<std::string>("abc").ToString(), "abc");
  EXPECT_EQ(Observable<int>().Value(), 0);
}

// ---- Find ----

struct Wallet : Singleton<Wallet> {
  // The members cover the ways a property can be registered: a data member, an accessor returning
  // a reference, and a function returning a pointer that may be null.
  Observable<int> coins{3};
  std::unique_ptr<Observable<int>> gems = std::make_unique<Observable<int>>(1);
  Observable<int>& Gems() const { return *gems; }
  Observable<int>* missing = nullptr;
};

// Observables of a derived kind resolve too.
struct CountedInt : Observable<int> {};
struct Stats : Singleton<Stats> {
  CountedInt best;
};

struct Plain {};  // no Instance

// Has an Instance function that returns null, unlike Plain, which has none. Find reports the two
// cases with different messages.
struct WalletOnly {
  static WalletOnly* Instance() { return nullptr; }
};

class FindTest : public ::testing::Test {
 protected:
  FindTest() {
    engine.Time().fixedStep = true;
    // The type is reachable under both its short and its qualified name, but error messages use
    // the qualified one. Gems is registered as Gemstones, and only the registered name counts in a
    // lookup.
    ObservableRegistry::Register<Wallet>("Wallet", "Game.Money.Wallet")
        .Property("Coins", &Wallet::coins)
        .Property("Gemstones", &Wallet::Gems)
        .Property("Missing", [](Wallet& w) { return w.missing; })
        .Property("Broken", [](Wallet&) -> Observable<int>* { throw std::runtime_error("broken"); });
    ObservableRegistry::Register<Stats>("Stats").Property("Best", &Stats::best);
    ObservableRegistry::RegisterWithoutInstance("Plain");
    ObservableRegistry::Register<WalletOnly>("Idle").Property("X",
                                                              [](WalletOnly&) -> Observable<int>* { return nullptr; });
  }
  ~FindTest() override {
    // The registrations are static and outlive the fixture, so they are taken out here to keep
    // them from reaching the next test. The short name is enough for Wallet too.
    for (const char* name : {"Wallet", "Stats", "Plain", "Idle"}) ObservableRegistry::Unregister(name);
  }
  engine::Engine engine;
};

TEST_F(FindTest, ReturnsTheVeryObservableThePropertyHolds) {
  Wallet& wallet = engine::SceneObject::Create("wallet").AddComponent<Wallet>();
  Observable<int>& found = Observable<int>::Find("Wallet.Coins");
  // Compares addresses: Find must return the object itself, since observers added to a copy would
  // never hear the wallet change.
  EXPECT_EQ(&found, &wallet.coins);
  // Splits at the last dot: a qualified type name works too.
  EXPECT_EQ(&Observable<int>::Find(std::string("Game.Money.Wallet.Coins")), &wallet.coins);
  EXPECT_EQ(&Observable<int>::Find("Wallet.Gemstones"), wallet.gems.get());
  Stats& stats = engine::SceneObject::Create("stats").AddComponent<Stats>();
  // best is a CountedInt, yet it is found as an Observable<int> at the same address.
  EXPECT_EQ(&Observable<int>::Find("Stats.Best"), &stats.best);
}

TEST_F(FindTest, FailuresCarryTheirExactMessages) {
  engine::SceneObject::Create("wallet").AddComponent<Wallet>();
  // Turns the outcome of a lookup into one string whose prefix names the error type, so a right
  // message on the wrong type still fails. Other exception types are not caught and fail the test.
  // For an invalid argument it also checks the parameter name.
  auto messageOf = [](auto find) -> std::string {
    try {
      find();
    } catch (const InvalidArgumentError& e) {
      EXPECT_EQ(e.ParamName(), "parameter");
      return "invalid: " + e.Message();
    } catch (const NullValueError& e) {
      return "null: " + e.Message();
    } catch (const BadCastError& e) {
      return "cast: " + e.Message();
    }
    return "no error";
  };
  struct Case {
    const char* parameter;
    std::string expected;
  };
  // Ordered roughly by how far the lookup gets: splitting the text, finding the type, its
  // Instance, then the property. In the Broken case the getter throws a runtime_error, which must
  // come out as a cast error that names Instance, not Broken.
  const Case cases[] = {
      {"Coins", "invalid: Parameter must be of the form (Type.Property)"},
      {"Nowhere.Coins", "invalid: Type (Nowhere) not defined"},
      {"Plain.Coins", "invalid: No public static property (Instance) found in (Plain)"},
      {"Idle.X", "null: Property (Instance) in (Idle) was null"},
      {"Wallet.Gems", "invalid: No public property (Gems) found in (Game.Money.Wallet)"},
      {"Wallet.Broken", "cast: Property (Instance) in (Game.Money.Wallet) could not be cast to (Game.Money.Wallet)"},
      {"Wallet.Missing", "null: Property (Missing) in (Game.Money.Wallet) was null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    EXPECT_EQ(messageOf([&] { Observable<int>::Find(c.parameter); }), c.expected);
  }
  // The name resolves, but the value type differs, so this message names the property and both
  // observable types.
  EXPECT_EQ(messageOf([] { Observable<bool>::Find("Wallet.Coins"); }),
            "cast: Property (Coins) in (Game.Money.Wallet) of type (Observable<int>) could not be cast to "
            "(Observable<bool>)");
  EXPECT_THROW(Observable<int>::Find(static_cast<const char*>(nullptr)), MissingArgumentError);
}

TEST_F(FindTest, SingletonWithoutARegisteredInstanceIsNull) {
  try {
    // The type is registered, but no Wallet component was created in this test, so the failure is
    // a null Instance and not an undefined type.
    Observable<int>::Find("Wallet.Coins");
    FAIL() << "expected an error";
  } catch (const NullValueError& e) {
    EXPECT_STREQ(e.what(), "Property (Instance) in (Game.Money.Wallet) was null");
  }
}

}  // namespace
