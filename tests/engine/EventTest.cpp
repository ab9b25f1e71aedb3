// Multicast callbacks: adding and removing the same handler, and handlers that change the
// handler list or destroy listeners while the event is being raised.
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "engine/World.h"

namespace {

// Raises events and compares the calls that come out, in order, with the expected list. Plain
// listeners write to this shared log, which the fixture empties before each test and again on each
// read. The later tests use components that subscribe to a global event when enabled and
// unsubscribe when disabled, so destroying or deactivating an object changes the handler list in
// the middle of a raise. That event outlives each test's World, so those tests must leave it
// empty.
std::vector<std::string> g_calls;

// An ordinary object, not a component. The two methods log differently so that a test can tell
// which handler of the same object ran.
struct Listener {
  std::string name;
  void OnValue(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { g_calls.push_back(name + "-other:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Takes the log and leaves it empty, so each check sees only the calls made since the previous
  // one.
  std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }
};

TEST_F(EventTest, SameObjectAndMethodRemovesExactlyThatHandler) {
  Event<int> e;
  Listener a{"a"}, b{"b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnOther);
  e.Add(&b, &Listener::OnValue);
  e.Invoke(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a:1", "a-other:1", "b:1"}));

  // Object and method must both match: a's other handler and b's handler for the same method stay.
  e.Remove(&a, &Listener::OnValue);
  e.Remove(&b, &Listener::OnOther);  // never added: nothing happens
  e(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a-other:2", "b:2"}));

  // Added twice, removed once: one call left.
  e.Add(&b, &Listener::OnValue);
  e.Remove(&b, &Listener::OnValue);
  e(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a-other:3", "b:3"}));

  // Goes by the object alone, so it takes off OnOther, the one handler a still has.
  e.RemoveAll(&a);
  e(4);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"b:4"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, PlainHandlersAreRemovedByTheirKey) {
  Event<int> e;
  // A lambda has no object and method to be found by, so the key that Add returns is the way to
  // remove it.
  uint64_t first = e.Add([](int v) { g_calls.push_back("first:" + std::to_string(v)); });
  e.Add([](int v) { g_calls.push_back("second:" + std::to_string(v)); });
  e.Remove(first);
  e(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"second:1"}));
  e.Clear();
  e(2);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(e.Empty());
}

// A removed handler must be skipped even in the raise that is under way, while an added one waits
// for the next raise.
TEST_F(EventTest, HandlersChangingTheListWhileItIsRaised) {
  struct Case {
    const char* name;
    std::vector<std::string> firstRaise, secondRaise;
  };
  // Handlers: a (does the change), b, c in that order.
  const Case cases[] = {
      {"a removes itself", {"a", "b", "c"}, {"b", "c"}},
      {"a removes c, not yet called", {"a", "b"}, {"a", "b"}},
      {"a adds d", {"a", "b", "c"}, {"a", "b", "c", "d"}},
      {"a clears the event", {"a"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> e;
    std::vector<std::string> calls;
    std::string name = c.name;
    // Captured by reference because the keys are only known once Add has returned. The handler
    // reads them later, when the event is raised.
    uint64_t aKey = 0, cKey = 0;
    bool added = false;
    aKey = e.Add([&] {
      calls.push_back("a");
      if (name == "a removes itself") e.Remove(aKey);
      if (name == "a removes c, not yet called") e.Remove(cKey);
      // Without the flag the second raise would add another d.
      if (name == "a adds d" && !added) {
        added = true;
        e.Add([&] { calls.push_back("d"); });
      }
      if (name == "a clears the event") e.Clear();
    });
    e.Add([&] { calls.push_back("b"); });
    cKey = e.Add([&] { calls.push_back("c"); });
    e();
    EXPECT_EQ(calls, c.firstRaise);
    calls.clear();
    e();
    EXPECT_EQ(calls, c.secondRaise);
  }
}

// A listener that adds its handler when enabled and removes it when disabled.
Event<int> g_announcement;
// Can destroy or deactivate an object from inside its own handler, which puts the change in the
// middle of a raise.
class ListeningComponent : public Component {
 public:
  void OnEnable() override { g_announcement.Add(this, &ListeningComponent::Heard); }
  void OnDisable() override { g_announcement.Remove(this, &ListeningComponent::Heard); }
  void Heard(int v) {
    heard.push_back(v);
    // Read before anything is deactivated or destroyed. No member may be touched after the
    // destroy, since this component may be gone by then.
    GameObject* toDestroy = victim;
    if (deactivate) deactivate->SetActive(false);
    if (toDestroy) World::Current().DestroyImmediate(toDestroy);  // may be this one's object
  }
  std::vector<int> heard;
  GameObject* victim = nullptr;      // destroyed on hearing
  GameObject* deactivate = nullptr;  // deactivated on hearing
};

TEST_F(EventTest, HandlerDestroyingOrDeactivatingALaterListener) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    World world;
    auto* first = GameObject::Create("first")->AddComponent<ListeningComponent>();
    GameObject* secondObject = GameObject::Create("second");
    auto* second = secondObject->AddComponent<ListeningComponent>();
    auto* third = GameObject::Create("third")->AddComponent<ListeningComponent>();
    // In the destroy pass the raw pointer dangles after the raise, so second is only looked at
    // through this handle.
    Handle<ListeningComponent> secondHandle(second);
    if (destroy)
      first->victim = secondObject;
    else
      first->deactivate = secondObject;
    // Handlers run in the order they were added, so first acts before second's turn comes, and
    // third shows that the raise carries on past the gap.
    g_announcement.Invoke(7);
    EXPECT_EQ(first->heard, std::vector<int>{7});
    EXPECT_EQ(third->heard, std::vector<int>{7});
    EXPECT_EQ(destroy, !secondHandle);
    if (secondHandle) {
      // A deactivated listener still exists, but its handler was removed before it was reached, so
      // it never heard the 7.
      EXPECT_TRUE(secondHandle->heard.empty());
    }
    // Both must be reset before the next raise: in the destroy pass victim points to an object
    // that no longer exists.
    first->victim = first->deactivate = nullptr;
    g_announcement.Invoke(8);
    EXPECT_EQ(first->heard, (std::vector<int>{7, 8}));
    // First and third. Second's handler is gone in both passes, so destroying an enabled listener
    // unsubscribes it too.
    EXPECT_EQ(g_announcement.Count(), 2u);
    // Takes the remaining handlers off the global event, so the next pass and the next test start
    // with none.
    first->gameObject()->SetActive(false);
    third->gameObject()->SetActive(false);
    EXPECT_TRUE(g_announcement.Empty());
  }
}

TEST_F(EventTest, HandlerDestroyingItsOwnListener) {
  World world;
  auto* self = GameObject::Create("self")->AddComponent<ListeningComponent>();
  auto* after = GameObject::Create("after")->AddComponent<ListeningComponent>();
  // The handler destroys the object it is running on, so self must not be used after the raise.
  // The next listener must still be called.
  self->victim = self->gameObject();
  g_announcement.Invoke(1);
  EXPECT_EQ(after->heard, std::vector<int>{1});
  EXPECT_EQ(g_announcement.Count(), 1u);
  after->gameObject()->SetActive(false);
}

}  // namespace
