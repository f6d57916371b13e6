/*
 * Runs coroutines on components and checks in which frame each wait ends and what stops them.
 * Stepper's sequences write labels, mostly with the frame number, into its log, and the tests
 * advance the world and compare the log. StartSequence runs a body up to its first wait inside the
 * call; what follows that wait happens during Step.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/core/Sequence.h"

namespace bh::test {

namespace {
struct Stepper : Component {
  std::vector<std::string> log;
  bool flag = false;
  std::shared_ptr<AsyncOperation> op;
  // Goes through each kind of wait once. op must be set before the flag is raised, since WaitFor
  // is given its value when the body gets there.
  Sequence Seconds() {
    log.push_back("begin@" + std::to_string(world().time().frameCount));
    co_await WaitSeconds{0.5f};
    log.push_back("half@" + std::to_string(world().time().frameCount));
    co_await WaitFrame{};
    log.push_back("frame@" + std::to_string(world().time().frameCount));
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag@" + std::to_string(world().time().frameCount));
    co_await WaitFor{op};
    log.push_back("op@" + std::to_string(world().time().frameCount));
    co_await Child();
    log.push_back("end@" + std::to_string(world().time().frameCount));
  }
  Sequence Child() {
    log.push_back("child");
    co_await WaitFrame{};
    log.push_back("child2");
  }
  Sequence Forever() {
    for (;;) {
      co_await WaitFrame{};
      log.push_back("tick");
    }
  }
};
}  // namespace

class Sequences : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
  }
};

TEST_F(Sequences, WaitsGameSecondsFramesConditionsOperationsAndChildren) {
  auto& s = world().CreateObject("s").AddComponent<Stepper>();
  s.op = std::make_shared<AsyncOperation>();
  s.StartSequence(s.Seconds());
  ASSERT_EQ(s.log, (std::vector<std::string>{"begin@0"})) << "runs to its first wait at once";
  Step(29, 1.0f / 60);  // 0.483 s
  EXPECT_EQ(s.log.size(), 1u);
  // The first frame has number 0, so the 30th, in which 0.5 s is reached, logs 29.
  Step(1);  // 0.5 s: resumes in this frame's sequence phase
  EXPECT_EQ(s.log.back(), "half@29");
  Step(1);
  EXPECT_EQ(s.log.back(), "frame@30");
  Step(3);
  EXPECT_EQ(s.log.back(), "frame@30");
  s.flag = true;
  Step(1);
  EXPECT_EQ(s.log.back(), "flag@34");
  Step(2);
  s.op->Complete();
  Step(1);
  EXPECT_EQ(s.log.back(), "child") << "a child starts at once";
  EXPECT_EQ(s.log[s.log.size() - 2], "op@37");
  Step(1);
  EXPECT_EQ(s.log[s.log.size() - 2], "child2");
  EXPECT_EQ(s.log.back(), "end@38") << "the parent goes on in the frame its child ends";
}

TEST_F(Sequences, StopOnDeactivationAndDestroyButNotOnDisable) {
  GameObject& parent = world().CreateObject("p");
  auto& a = world().CreateObject("a", &parent).AddComponent<Stepper>();
  a.StartSequence(a.Forever());
  Step(2);
  EXPECT_EQ(a.log.size(), 2u);
  a.SetEnabled(false);
  Step(2);
  EXPECT_EQ(a.log.size(), 4u) << "a disabled component's sequences go on";
  // The parent is deactivated, not a's own object, so the stop has to reach down the tree.
  parent.SetActive(false);
  Step(2);
  parent.SetActive(true);
  Step(2);
  EXPECT_EQ(a.log.size(), 4u) << "deactivation stops them for good";

  auto& b = world().CreateObject("b").AddComponent<Stepper>();
  b.StartSequence(b.Forever());
  Step(1);
  // The sequence is still waiting and would write to the component's log if it were resumed after
  // the destroy.
  world().Destroy(&b.gameObject());
  Step(3);  // must not touch freed memory (run under ASan)
  SUCCEED();
}

TEST_F(Sequences, StopAllSequencesFromInsideASequence) {
  struct SelfStop : Component {
    int n = 0;
    Sequence Run() {
      for (;;) {
        co_await WaitFrame{};
        // The body is still running when it stops itself, and a running coroutine must not be
        // destroyed, so it goes on to its next wait and is not resumed from there: n stays 3.
        if (++n == 3) StopAllSequences();
      }
    }
  };
  auto& s = world().CreateObject("s").AddComponent<SelfStop>();
  s.StartSequence(s.Run());
  Step(10);
  EXPECT_EQ(s.n, 3);
}

TEST_F(Sequences, PostedCallbacksArriveOnALaterFrame) {
  std::vector<int> order;
  // The delayed callback is posted first, so the order 1, 2 comes from the delays; seven frames
  // make about 0.117 s, past 0.1.
  world().Post([&] { order.push_back(2); }, 0.1f);
  world().Post([&] { order.push_back(1); });
  EXPECT_TRUE(order.empty()) << "never inside the call";
  Step(1);
  EXPECT_EQ(order, (std::vector<int>{1}));
  Step(6);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace bh::test
