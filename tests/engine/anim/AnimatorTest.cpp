/*
 * Drives the animator through whole engine frames and checks what it leaves behind: the current
 * state, pending triggers, fired events, moved child objects and logged messages. Controllers come
 * either from the sample asset files or from small JSON texts parsed in place, and an Animator
 * added to a scene object then plays them. The fixture switches its engine to a fixed step, so a
 * frame count stands for an exact time, 60 frames to the second. Small components and a state
 * behaviour defined here record what the animator calls on them, and the tests compare those
 * records after stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Animator;
using engine::AnimatorControllers;
using engine::SceneObject;

// Counts the animation events that reach the animator's object.
struct EventRecorder : engine::Component {
  std::vector<std::string> events;
  // Returning true marks the event as taken.
  bool OnAnimationEvent(std::string_view name) override {
    events.emplace_back(name);
    return true;
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
};

// Declines every event: the next component must get it.
struct Deaf : engine::Component {
  // Counts the offers, so a test can tell that this component was asked before the event went on
  // to the next one.
  int heard = 0;
  bool OnAnimationEvent(std::string_view) override {
    ++heard;
    return false;
  }
};

// Gives null when the text is rejected. The fixed name "test.json" stands in for a file path and
// is what the error messages must quote.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& json) {
  return AnimatorControllers::Parse(json, "test.json");
}

// Builds one engine per test and captures its log. The three pointers stay null until MakeDoor has
// run, and they point at objects of the scene, which this class does not own.
class AnimatorTest : public ::testing::Test {
 protected:
  // Without the fixed step a frame would not last exactly 1/60 s, and the times worked out from
  // frame counts below would not hold.
  AnimatorTest() { engine.Time().fixedStep = true; }

  // A door: Left, Right, Right/Handle, Right/Light under one object with an animator.
  Animator& MakeDoor() {
    door = &SceneObject::Create("Door");
    SceneObject::Create("Left", door);
    SceneObject& right = SceneObject::Create("Right", door);
    SceneObject::Create("Handle", &right);
    SceneObject::Create("Light", &right);
    // The order of these two lines matters: events are offered to components in the order they
    // were added, so the one that declines must come before the recorder.
    deaf = &door->AddComponent<Deaf>();
    recorder = &door->AddComponent<EventRecorder>();
    Animator& animator = door->AddComponent<Animator>();
    animator.SetController(AnimatorControllers::Load("animations/Samples/Door.json"));
    return animator;
  }
  // Reads through the door pointer, so MakeDoor must have been called first.
  float LeftX() const { return door->FindChild("Left")->GetTransform().LocalPosition().x; }

  // The member shares its name with the namespace. Both work inside the tests, because a name in
  // front of :: is looked up only among namespaces and types, while engine.StepFrames finds this
  // member.
  engine::Engine engine;
  testsupport::LogCapture log;
  SceneObject* door = nullptr;
  Deaf* deaf = nullptr;
  EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, SampleControllersLoad) {
  for (const char* path : {"animations/Samples/Door.json", "animations/Samples/Panel.json"})
    EXPECT_NE(AnimatorControllers::Load(path), nullptr) << path;
  // Compares the two shared pointers, not the contents: loading the same path twice must give the
  // same controller object.
  EXPECT_EQ(AnimatorControllers::Load("animations/Samples/Door.json"),
            AnimatorControllers::Load("animations/Samples/Door.json"));  // cached
  EXPECT_TRUE(log.Errors().empty());
}

// The left door slides from -2 to -0.5 in 0.4 s. After 12 frames, 0.2 s, it is halfway: -2 + 0.5 *
// 1.5 = -1.25. The tolerance of 0.03 is a little under the distance of half a frame, 0.0313.
// Twenty more frames bring the total to about 0.53 s, past the end of the slide.
TEST_F(AnimatorTest, DoorClosesFiresItsEventsInOrderAndMovesOnAtItsExitTime) {
  Animator& animator = MakeDoor();
  engine.StepFrames(5);
  EXPECT_EQ(animator.CurrentStateName(), "Open");
  EXPECT_FLOAT_EQ(LeftX(), -2.0f);
  animator.SetTrigger("Close");
  engine.StepFrames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Closing");
  EXPECT_FALSE(animator.IsTriggerSet("Close"));  // consumed
  engine.StepFrames(12);                         // 0.2 s into the 0.4 s slide
  EXPECT_NEAR(LeftX(), -1.25f, 0.03f);
  EXPECT_TRUE(recorder->events.empty());
  engine.StepFrames(20);
  EXPECT_EQ(animator.CurrentStateName(), "Closed");
  const std::vector<std::string> expected = {"DoorsClosedInAnim", "TransitionCompleteInAnim"};
  ASSERT_GE(recorder->events.size(), 2u);
  // Only the first two events are compared, so events that the Closed state might add later do not
  // disturb the check of the order.
  EXPECT_EQ(std::vector<std::string>(recorder->events.begin(), recorder->events.begin() + 2), expected);
  EXPECT_EQ(deaf->heard, static_cast<int>(recorder->events.size()));  // asked first, declined
  EXPECT_FLOAT_EQ(LeftX(), -0.5f);
}

// 190 frames are 3.17 passes of the loop, with its middle crossed at 0.5, 1.5 and 2.5. A single
// step of 4 s then ends at 7.17 and crosses 3.5, 4.5, 5.5 and 6.5, which makes seven events in
// all. An animator that looked only at the position at the end of a step would miss them.
TEST_F(AnimatorTest, EventsFireOncePerPassAcrossLoopsAndLongFrames) {
  Animator& animator = MakeDoor();
  animator.Play("Closed");         // a 1 s loop with "Blink" at its middle
  engine.StepFrames(60 * 3 + 10);  // three passes and a bit
  EXPECT_EQ(recorder->Count("Blink"), 3);
  // One long step across four more passes fires four more.
  animator.Step(4.0f);
  EXPECT_EQ(recorder->Count("Blink"), 7);
  EXPECT_NEAR(animator.CurrentNormalizedTime(), 7.0f + 10.0f / 60.0f, 1e-3f);
  // The light blinks with the loop (an active track is stepped).
  SceneObject* light = door->FindChild("Right")->FindChild("Light");
  // Moves from 7.17 to 7.67, in the second half of the pass where the light is off. The next half
  // second ends at 8.17, early in a new pass, where it is on again.
  animator.Step(0.5f);
  EXPECT_FALSE(light->ActiveSelf());
  animator.Step(0.5f);
  EXPECT_TRUE(light->ActiveSelf());
}

// A trigger stays set until a transition uses it or ResetTrigger clears it. While Locked is true
// the Close transition cannot run, so the trigger waits. It is reset before the door is unlocked,
// because otherwise the waiting trigger would close the door at once.
TEST_F(AnimatorTest, PendingTriggerWaitsForItsTransitionAndResetClearsIt) {
  Animator& animator = MakeDoor();
  animator.SetBool("Locked", true);
  animator.SetTrigger("Close");
  engine.StepFrames(10);
  EXPECT_EQ(animator.CurrentStateName(), "Open");
  EXPECT_TRUE(animator.IsTriggerSet("Close"));  // still pending while locked
  animator.ResetTrigger("Close");
  animator.SetBool("Locked", false);
  engine.StepFrames(10);
  EXPECT_EQ(animator.CurrentStateName(), "Open");
  animator.SetTrigger("Close");
  engine.StepFrames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Closing");
}

// Builds a two-state controller for each row, with one parameter and one condition, and sees
// whether the animator gets from A to B. The transition has no exit time, so the condition alone
// decides. The rows sit on both sides of each limit: Greater 2 passes for 3 but not for 2, and
// Less 2 passes for 1 but not for 2, so both comparisons are strict.
TEST_F(AnimatorTest, ConditionsByParameterType) {
  struct Case {
    const char* type;
    const char* mode;
    float threshold;
    const char* setTo;  // applied through the matching setter
    bool transitions;
  };
  const Case cases[] = {
      {"bool", "True", 0, "1", true},          {"bool", "True", 0, "0", false},
      {"bool", "False", 0, "0", true},         {"bool", "False", 0, "1", false},
      {"int", "Greater", 2, "3", true},        {"int", "Greater", 2, "2", false},
      {"int", "Less", 2, "1", true},           {"int", "Less", 2, "2", false},
      {"int", "Equals", 2, "2", true},         {"int", "Equals", 2, "3", false},
      {"int", "NotEqual", 2, "3", true},       {"int", "NotEqual", 2, "2", false},
      {"float", "Greater", 0.5f, "0.6", true}, {"float", "Greater", 0.5f, "0.5", false},
      {"float", "Less", 0.5f, "0.4", true},    {"float", "Less", 0.5f, "0.5", false},
  };
  for (const Case& c : cases) {
    engine::Engine local;
    // The fixture set the fixed step on its own engine only, so this one needs it as well.
    local.Time().fixedStep = true;
    // std::to_string writes a threshold of 2 as 2.000000, so the parser has to accept a decimal
    // number for an int parameter too.
    const std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                             R"("}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
        "conditions": [{"parameter": "P", "mode": ")" +
                             c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
    auto controller = Controller(json);
    ASSERT_NE(controller, nullptr) << json;
    Animator& a = SceneObject::Create("o").AddComponent<Animator>();
    a.SetController(controller);
    const std::string type = c.type;
    // The parameter must be set through the setter of its own type, since a setter of another type
    // only warns and changes nothing.
    if (type == "bool") a.SetBool("P", std::string(c.setTo) == "1");
    if (type == "int") a.SetInteger("P", std::stoi(c.setTo));
    if (type == "float") a.SetFloat("P", std::stof(c.setTo));
    local.StepFrames(2);
    EXPECT_EQ(a.CurrentStateName(), c.transitions ? "B" : "A") << c.type << " " << c.mode << " " << c.setTo;
  }
}

// A state without a clip lasts 1 s here, so normalized time equals seconds. Go is set at 0.7,
// after the exit point at 0.5 went by. At 52 frames, 0.87, the state must still be Loop, and at 92
// frames, 1.53, the exit point of the second pass has been crossed with Go set.
TEST_F(AnimatorTest, ExitTimeBelowOneWaitsForTheNextPass) {
  auto controller = Controller(R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "states": [{"name": "Loop", "loop": true}, {"name": "Next"}],
    "transitions": [{"from": "Loop", "to": "Next", "hasExitTime": true, "exitTime": 0.5,
                     "conditions": [{"parameter": "Go", "mode": "True"}]}]})");
  ASSERT_NE(controller, nullptr);
  Animator& a = SceneObject::Create("o").AddComponent<Animator>();
  a.SetController(controller);
  engine.StepFrames(42);  // 0.7 of the first pass: its exit point went by without Go
  a.SetBool("Go", true);
  engine.StepFrames(10);
  EXPECT_EQ(a.CurrentStateName(), "Loop");
  engine.StepFrames(40);  // past 1.5
  EXPECT_EQ(a.CurrentStateName(), "Next");
}

// Hide can be taken from any state, but not from Hidden into itself. If the second Hide restarted
// the state, the normalized time would be close to zero again one frame later instead of above
// 0.5.
TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
  auto& panel = SceneObject::Create("Panel");
  SceneObject::Create("Background", &panel);
  Animator& a = panel.AddComponent<Animator>();
  a.SetController(AnimatorControllers::Load("animations/Samples/Panel.json"));
  engine.StepFrames(30);
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f);
  a.SetTrigger("Hide");
  engine.StepFrames(1);
  EXPECT_EQ(a.CurrentStateName(), "Hidden");
  engine.StepFrames(10);
  a.SetTrigger("Hide");
  engine.StepFrames(1);
  EXPECT_EQ(a.CurrentStateName(), "Hidden");
  EXPECT_GT(a.CurrentNormalizedTime(), 0.5f);  // not restarted
  EXPECT_TRUE(a.IsTriggerSet("Hide"));         // and not consumed
}

// Records the hooks every instance sees, in one shared list.
std::vector<std::string> g_hooks;
// Writes each hook as a word and the state name. Updates that repeat directly after each other
// become one entry, so the list does not depend on how many frames a state lasted.
struct RecordingBehaviour : engine::StateBehaviour {
  void OnStateEnter(Animator&, const engine::AnimatorStateInfo& s) override {
    g_hooks.push_back("enter " + std::string(s.name));
  }
  void OnStateUpdate(Animator&, const engine::AnimatorStateInfo& s) override {
    if (g_hooks.empty() || g_hooks.back() != "update " + std::string(s.name))
      g_hooks.push_back("update " + std::string(s.name));
  }
  void OnStateExit(Animator&, const engine::AnimatorStateInfo& s) override {
    g_hooks.push_back("exit " + std::string(s.name));
  }
};

// The behaviour must be registered before the controller is parsed, because the parser rejects a
// behaviour name it does not know. The list is global and shared between tests, hence the clear. A
// is left at 0.5 s, frame 30, and the rest of the 35 frames give B its updates.
TEST_F(AnimatorTest, BehavioursSeeEnterUpdatesAndExitInOrder) {
  engine::StateBehaviours::Register<RecordingBehaviour>("RecordingBehaviour");
  g_hooks.clear();
  auto controller = Controller(R"({
    "states": [{"name": "A", "behaviours": ["RecordingBehaviour"]}, {"name": "B", "behaviours": ["RecordingBehaviour"]}],
    "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5}]})");
  ASSERT_NE(controller, nullptr);
  Animator& a = SceneObject::Create("o").AddComponent<Animator>();
  a.SetController(controller);
  EXPECT_TRUE(g_hooks.empty());  // the default state is entered on the first step
  engine.StepFrames(35);
  const std::vector<std::string> expected = {"enter A", "update A", "exit A", "enter B", "update B"};
  EXPECT_EQ(g_hooks, expected);
}

// With the time scale at zero the unscaled animator still advances 30 frames, half of its 1 s
// loop. The scaled one takes its transition, because the trigger needs no time to pass, but then
// stays at the very start of Closing.
TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZero) {
  Animator& scaled = MakeDoor();
  SceneObject& other = SceneObject::Create("Other");
  Animator& unscaled = other.AddComponent<Animator>();
  unscaled.SetController(Controller(R"({"states": [{"name": "Idle", "loop": true}]})"));
  unscaled.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  engine::Time::SetTimeScale(0.0f);
  scaled.SetTrigger("Close");
  engine.StepFrames(30);
  EXPECT_NEAR(unscaled.CurrentNormalizedTime(), 0.5f, 1e-4f);
  EXPECT_EQ(scaled.CurrentStateName(), "Closing");  // the switch needs no time
  EXPECT_FLOAT_EQ(scaled.CurrentNormalizedTime(), 0.0f);
}

// Switching the object off and on drops both the state chosen with Play and the parameter values,
// so Locked is back to false. Callers that hide an animated object must set its parameters again.
TEST_F(AnimatorTest, DisablingRestartsFromTheDefaultState) {
  Animator& animator = MakeDoor();
  animator.SetBool("Locked", true);
  animator.Play("Closed");
  engine.StepFrames(3);
  door->SetActive(false);
  engine.StepFrames(3);
  door->SetActive(true);
  engine.StepFrames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Open");
  EXPECT_FALSE(animator.GetBool("Locked"));
}

// The copy has no animator of its own: the clip finds the children by name under whatever object
// it is given. At 0.25 s of 0.4 s the left door has covered 0.625 of its way: -2 + 0.625 * 1.5 =
// -1.0625.
TEST_F(AnimatorTest, SampleClipPosesWithoutPlaying) {
  MakeDoor();
  auto controller = AnimatorControllers::Load("animations/Samples/Door.json");
  const engine::AnimationClip* close = controller->FindClip("Close");
  ASSERT_NE(close, nullptr);
  SceneObject& copy = SceneObject::Create("Copy");
  SceneObject::Create("Left", &copy);
  SceneObject& right = SceneObject::Create("Right", &copy);
  SceneObject& handle = SceneObject::Create("Handle", &right);
  Animator::SampleClip(copy, *close, 0.25f);
  EXPECT_NEAR(copy.FindChild("Left")->GetTransform().LocalPosition().x, -1.0625f, 1e-4f);
  EXPECT_NEAR(right.GetTransform().LocalPosition().x, 1.0625f, 1e-4f);
  EXPECT_NEAR(handle.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
  Animator::SampleClip(copy, *close, 5.0f);  // past the end: the last keys hold
  EXPECT_NEAR(handle.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
}

// A component with one float channel, counting how often it is asked.
struct Fader : engine::Component, engine::AnimatedProperties {
  std::string accepts;
  // Starts outside the expected value, so a channel that was never written can be told from one
  // that reached 1.
  float alpha = -1.0f;
  int asked = 0;
  explicit Fader(std::string channel) : accepts(std::move(channel)) {}
  bool SetAnimatedFloat(std::string_view property, float value) override {
    ++asked;
    if (property != accepts) return false;
    alpha = value;
    return true;
  }
};

// Three components sit on the animated child. The first refuses "alpha" and is asked once, the
// second accepts it, and the search ends there. From then on the animator writes straight to the
// one it found, so 30 frames give exactly 30 calls, the binding call included.
TEST_F(AnimatorTest, FloatChannelsBindOnceToTheFirstComponentThatAcceptsThem) {
  auto& panel = SceneObject::Create("Panel");
  auto& background = SceneObject::Create("Background", &panel);
  Fader& other = background.AddComponent<Fader>("color.r");
  Fader& image = background.AddComponent<Fader>("alpha");
  Fader& second = background.AddComponent<Fader>("alpha");
  Animator& a = panel.AddComponent<Animator>();
  a.SetController(AnimatorControllers::Load("animations/Samples/Panel.json"));
  engine.StepFrames(30);
  EXPECT_FLOAT_EQ(image.alpha, 1.0f);
  EXPECT_EQ(image.asked, 30);
  EXPECT_EQ(other.asked, 1);   // asked once while binding, never again
  EXPECT_EQ(second.asked, 0);  // the first taker keeps the channel
}

// Each broken text must give no controller and exactly one error that names the file and the
// cause. In the first row the column is that of the closing brace after the stray comma: four
// spaces, then {"name": "A", fills columns 5 to 17, so the brace is in column 18.
TEST_F(AnimatorTest, BrokenFilesGiveOneErrorLineAndNoController) {
  engine::StateBehaviours::Register<RecordingBehaviour>("RecordingBehaviour");
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {"{\n  \"states\": [\n    {\"name\": \"A\",}\n  ]\n}", "line 3, column 18"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "hasExitTime": true}]})",
       "unknown state \"Nowhere\""},
      {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
          "conditions": [{"parameter": "Missing", "mode": "True"}]}]})",
       "unknown parameter \"Missing\""},
      {R"({"states": [{"name": "A", "behaviours": ["NoSuchBehaviour"]}]})",
       "unknown state behaviour \"NoSuchBehaviour\""},
      {R"({"states": [{"name": "A", "clip": "Gone"}]})", "unknown clip \"Gone\""},
      {R"({"defaultState": "Z", "states": [{"name": "A"}]})", "unknown state \"Z\""},
      {R"({"parameters": [{"name": "P", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": "Greater"}]}]})",
       "does not fit"},
      {R"({"clips": [{"name": "C", "tracks": [{"property": "localScale.x", "keys": [[1, 0], [0, 1]]}]}]})",
       "time order"},
      {R"([1, 2])", "one JSON object"},
      {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "hasExitTme": true}]})",
       "unknown key \"hasExitTme\""},
  };
  for (const Case& c : cases) {
    // Drops the errors of the row before, so the count of one belongs to this row alone.
    log.Clear();
    EXPECT_EQ(Controller(c.json), nullptr) << c.json;
    ASSERT_EQ(log.Errors().size(), 1u) << c.json;
    EXPECT_NE(log.Errors()[0].find("test.json"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.mentions), std::string::npos) << log.Errors()[0];
  }
  // A missing file fails once; the animator without a controller carries on.
  log.Clear();
  EXPECT_EQ(AnimatorControllers::Load("animations/Samples/Missing.json"), nullptr);
  // The second try still gives null but must add no second error, so a path that failed is not
  // reported every time it is asked for.
  EXPECT_EQ(AnimatorControllers::Load("animations/Samples/Missing.json"), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
  Animator& a = SceneObject::Create("o").AddComponent<Animator>();
  // With no controller the calls below must do nothing, and the state name stays empty.
  a.SetController(nullptr);
  a.SetTrigger("Hide");
  a.Play("Hidden");
  engine.StepFrames(3);
  EXPECT_EQ(a.CurrentStateName(), "");
}

// A wrong name and a wrong type are warnings, not failures: the call is dropped and the animator
// stays usable. Open is reported here although no frame has been stepped.
TEST_F(AnimatorTest, UnknownParameterOrStateWarnsAndChangesNothing) {
  Animator& animator = MakeDoor();
  animator.SetBool("Nope", true);
  animator.SetInteger("Locked", 3);  // a bool, not an int
  animator.Play("Nowhere");
  EXPECT_EQ(log.Count("\"Nope\" does not exist"), 1);
  EXPECT_EQ(log.Count("is a bool, not a int"), 1);
  EXPECT_EQ(log.Count("\"Nowhere\" does not exist"), 1);
  EXPECT_EQ(animator.CurrentStateName(), "Open");
}

}  // namespace
