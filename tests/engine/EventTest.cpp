// Multicast callbacks: a subscription lasts as long as its connection, either end may go first,
// and handlers may change the handler list or destroy listeners while the event is raised.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Event.h"
#include "engine/World.h"

namespace {

// Raises events whose handlers log what they hear, then compares the log with the calls expected
// after connections, events, listeners or worlds have come and gone. Plain listeners write to this
// shared list, which the base fixture empties before each test; components keep their own list and
// subscribe through the event that g_announcement points at. That pointer has to be set before a
// listening component is enabled, which the derived fixture sees to. The last test checks that
// state and subscriptions kept per World stay apart.
std::vector<std::string> g_calls;

// Two handlers with different log texts let a test end one subscription of an object and see that
// its other one goes on.
struct Listener {
  std::string name;
  void OnValue(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { g_calls.push_back(name + "-other:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Hands over the log and leaves it empty, so each comparison covers just the calls made since
  // the one before.
  std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }
};

TEST_F(EventTest, ASubscriptionLastsExactlyAsLongAsItsConnection) {
  Event<int> e;
  Listener a{"a"}, b{"b"};
  Connection aValue = e.Connect(&a, &Listener::OnValue);
  Connection aOther = e.Connect(&a, &Listener::OnOther);
  e.Invoke(1);
  {
    Connection bValue = e.Connect(&b, &Listener::OnValue);
    e(2);
  }  // b's connection dropped here
  // Ends a's first subscription only; the raise of 3 still reaches OnOther.
  aValue.Disconnect();
  e(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a:1", "a-other:1", "a:2", "a-other:2", "b:2", "a-other:3"}));
  EXPECT_EQ(e.Count(), 1u);
  EXPECT_FALSE(aValue.connected());
  EXPECT_TRUE(aOther.connected());

  // A moved connection keeps the subscription; assigning over one ends the old subscription.
  Connection moved = std::move(aOther);
  e(4);
  // The assignment drops a's remaining subscription, so 5 is heard by b alone.
  moved = e.Connect(&b, &Listener::OnValue);
  e(5);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a-other:4", "b:5"}));
}

TEST_F(EventTest, EitherEndMayGoFirst) {
  // Declared outside the block so that it outlives the event.
  Connection survivor;
  {
    Event<int> e;
    survivor = e.Connect([](int v) { g_calls.push_back("heard:" + std::to_string(v)); });
    e(1);
  }
  EXPECT_FALSE(survivor.connected()) << "the event is gone, so is the subscription";
  survivor.Disconnect();  // harmless
  EXPECT_EQ(Calls(), (std::vector<std::string>{"heard:1"}));

  Event<> e;
  Connection a = e.Connect([] {});
  e.Clear();
  EXPECT_FALSE(a.connected());
  EXPECT_TRUE(e.Empty());
}

TEST_F(EventTest, HandlersChangingTheListWhileItIsRaised) {
  struct Case {
    const char* name;
    std::vector<std::string> firstRaise, secondRaise;
  };
  // Handlers: a (does the change), b, c in that order.
  const Case cases[] = {
      {"a disconnects itself", {"a", "b", "c"}, {"b", "c"}},
      {"a disconnects c, not yet called", {"a", "b"}, {"a", "b"}},
      {"a connects d", {"a", "b", "c"}, {"a", "b", "c", "d"}},
      {"a clears the event", {"a"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> e;
    std::vector<std::string> calls;
    // The case name also selects what handler a does, so the texts compared below must match the
    // table exactly.
    std::string name = c.name;
    // Declared ahead of the handlers because a's lambda captures them by reference; cConn is
    // filled only after a has been connected.
    Connection aConn, cConn, dConn;
    aConn = e.Connect([&] {
      calls.push_back("a");
      if (name == "a disconnects itself") aConn.Disconnect();
      if (name == "a disconnects c, not yet called") cConn.Disconnect();
      // A handler connected during a raise is first called in the next one. Handler a runs in both
      // raises, and without the connected() check the second would replace d before its turn came,
      // so d would not be heard.
      if (name == "a connects d" && !dConn.connected()) dConn = e.Connect([&] { calls.push_back("d"); });
      if (name == "a clears the event") e.Clear();
    });
    Connection bConn = e.Connect([&] { calls.push_back("b"); });
    cConn = e.Connect([&] { calls.push_back("c"); });
    e();
    EXPECT_EQ(calls, c.firstRaise);
    calls.clear();
    e();
    EXPECT_EQ(calls, c.secondRaise);
  }
}

// Each pass drops its connection at the end of the loop body, so of 1001 subscriptions only the
// last is still counted.
TEST_F(EventTest, ConnectDisconnectCyclesDoNotPileUp) {
  Event<> e;
  for (int i = 0; i < 1000; ++i) {
    Connection c = e.Connect([] {});
  }
  Connection last = e.Connect([] {});
  EXPECT_EQ(e.Count(), 1u);
}

// A component that listens while enabled, with nothing written for OnDisable.
Event<int>* g_announcement = nullptr;  // the test's event; not owned
class ListeningComponent : public Component {
 public:
  void OnEnable() override { ListenWhileEnabled(*g_announcement, &ListeningComponent::Heard); }
  // The order matters: the value is recorded and victim copied to a local first, and destroying
  // comes last, because it may free this component and no member may be touched after that.
  void Heard(int v) {
    heard.push_back(v);
    GameObject* toDestroy = victim;
    if (deactivate) deactivate->SetActive(false);
    if (toDestroy) World::Current().DestroyImmediate(toDestroy);  // may be this one's object
  }
  std::vector<int> heard;
  GameObject* victim = nullptr;      // destroyed on hearing
  GameObject* deactivate = nullptr;  // deactivated on hearing
};

class ComponentListening : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    g_announcement = &announcement;
  }
  // Runs before the fixture's members are destroyed, so the pointer does not outlive the event.
  void TearDown() override { g_announcement = nullptr; }
  Event<int> announcement;
};

TEST_F(ComponentListening, ADestroyedListenerIsNeverCalledAgain) {
  // Under AddressSanitizer a call into the freed listener would be reported here.
  World world;
  GameObject* object = GameObject::Create("listener");
  object->AddComponent<ListeningComponent>();
  announcement.Invoke(1);
  world.DestroyImmediate(object);
  announcement.Invoke(2);
  EXPECT_TRUE(announcement.Empty());

  // Destroyed at the end of a frame, and with its whole scene.
  object = GameObject::Create("later");
  object->AddComponent<ListeningComponent>();
  // Only requests the destroy; the frame that follows carries it out, before 3 is raised.
  World::Current().Destroy(object);
  world.Frame(0.02f);
  announcement.Invoke(3);
  auto* inScene = GameObject::Create("in scene")->AddComponent<ListeningComponent>();
  announcement.Invoke(4);
  EXPECT_EQ(inScene->heard, std::vector<int>{4});
  // Destroys inScene along with its scene, so the pointer must not be used from here on.
  world.UnloadScene(world.activeScene());
  announcement.Invoke(5);
  EXPECT_TRUE(announcement.Empty());
}

TEST_F(ComponentListening, DisablingEndsAndEnablingRenewsTheSubscription) {
  World world;
  auto* c = GameObject::Create("c")->AddComponent<ListeningComponent>();
  c->SetEnabled(false);
  announcement.Invoke(1);
  c->SetEnabled(true);
  c->SetEnabled(true);  // no second subscription
  announcement.Invoke(2);
  // Deactivating the object ends the subscription just as disabling the component does, so 3 is
  // missed.
  c->gameObject()->SetActive(false);
  announcement.Invoke(3);
  c->gameObject()->SetActive(true);
  announcement.Invoke(4);
  // A doubled subscription would show up here as a repeated 2.
  EXPECT_EQ(c->heard, (std::vector<int>{2, 4}));
  EXPECT_EQ(announcement.Count(), 1u);
}

TEST_F(ComponentListening, HandlerDestroyingOrDeactivatingALaterListener) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    World world;
    auto* first = GameObject::Create("first")->AddComponent<ListeningComponent>();
    GameObject* secondObject = GameObject::Create("second");
    auto* second = secondObject->AddComponent<ListeningComponent>();
    auto* third = GameObject::Create("third")->AddComponent<ListeningComponent>();
    // The raw pointer would dangle in the destroy pass; the handle reads null instead and can be
    // tested.
    Handle<ListeningComponent> secondHandle(second);
    if (destroy)
      first->victim = secondObject;
    else
      first->deactivate = secondObject;
    // first is called first and ends second's subscription during the raise: second must be
    // skipped and third still reached.
    announcement.Invoke(7);
    EXPECT_EQ(first->heard, std::vector<int>{7});
    EXPECT_EQ(third->heard, std::vector<int>{7});
    EXPECT_EQ(destroy, !secondHandle);
    if (secondHandle) {
      EXPECT_TRUE(secondHandle->heard.empty());
    }
    // In the destroy pass victim now points at a freed object, which the next raise would try to
    // destroy again.
    first->victim = first->deactivate = nullptr;
    announcement.Invoke(8);
    EXPECT_EQ(first->heard, (std::vector<int>{7, 8}));
    EXPECT_EQ(announcement.Count(), 2u);
    // Both passes share one event, so it is left empty for the next.
    first->gameObject()->SetActive(false);
    third->gameObject()->SetActive(false);
    EXPECT_TRUE(announcement.Empty());
  }
}

TEST_F(ComponentListening, HandlerDestroyingItsOwnListener) {
  World world;
  auto* self = GameObject::Create("self")->AddComponent<ListeningComponent>();
  auto* after = GameObject::Create("after")->AddComponent<ListeningComponent>();
  // Heard will free the component it is running in. self dangles after the raise, so the checks
  // use only after.
  self->victim = self->gameObject();
  announcement.Invoke(1);
  EXPECT_EQ(after->heard, std::vector<int>{1});
  EXPECT_EQ(announcement.Count(), 1u);
}

TEST(WorldContext, EachWorldStartsWithItsOwnCleanState) {
  struct Counter {
    int value = 0;
    Event<> told;
  };
  int heard = 0;
  {
    World first;
    WorldContext<Counter>().value = 5;
    // Declared after the world, so the connection is dropped before the world that holds the
    // event.
    Connection c = WorldContext<Counter>().told.Connect([&] { ++heard; });
    {
      World second;  // current while it lives
      EXPECT_EQ(WorldContext<Counter>().value, 0);
      // Raises the second world's own event, which has no handlers, so heard stays 0.
      WorldContext<Counter>().told.Invoke();
    }
    EXPECT_EQ(WorldContext<Counter>().value, 5) << "the first world is current again";
    WorldContext<Counter>().told.Invoke();
  }
  EXPECT_EQ(heard, 1);
  World third;
  EXPECT_EQ(WorldContext<Counter>().value, 0);
}

}  // namespace
