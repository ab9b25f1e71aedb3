// RagdollController: what it fills in when created, and the five switches of SetRagdoll in their
// order (the arrays last, so a main body or collider listed in them ends with their setting).
#include "CharactersTestKit.h"

using namespace ragdoll_test;

namespace {
// A root with the living body, capsule and Animator, and two limbs with a body and a box each.
struct SmallFigure {
  GameObject* root = nullptr;
  Rigidbody* mainBody = nullptr;
  CapsuleCollider* mainCollider = nullptr;
  Animator* animator = nullptr;
  std::vector<Rigidbody*> limbBodies;
  std::vector<BoxCollider*> limbColliders;
  RagdollController* ragdoll = nullptr;
};

SmallFigure MakeSmallFigure(bool listLimbs, bool needDisableAtStart, bool withAnimator = true) {
  SmallFigure f;
  auto root = GameObject::CreateDetached("Figure");
  f.mainBody = root->AddComponent<Rigidbody>();
  f.mainCollider = root->AddComponent<CapsuleCollider>();
  if (withAnimator) f.animator = root->AddComponent<Animator>();
  for (const char* name : {"Arm", "Leg"}) {
    auto limb = GameObject::CreateDetached(name);
    f.limbBodies.push_back(limb->AddComponent<Rigidbody>());
    f.limbColliders.push_back(limb->AddComponent<BoxCollider>());
    root->AddChild(std::move(limb));
  }
  f.ragdoll = root->AddComponent<RagdollController>();
  f.ragdoll->needDisableAtStart = needDisableAtStart;
  f.ragdoll->mainAnimator = f.animator;
  if (listLimbs) {
    for (Rigidbody* b : f.limbBodies) f.ragdoll->rigidbodiesInChildren.emplace_back(b);
    for (BoxCollider* c : f.limbColliders) f.ragdoll->collidersInChildren.emplace_back(c);
  }
  Scene& scene = World::Current().activeScene() ? *World::Current().activeScene() : World::Current().CreateScene("Test");
  f.root = scene.AddRoot(std::move(root));
  return f;
}

struct Expected {
  bool animatorOn, mainKinematic, mainColliderOn, limbsKinematic, limbCollidersOn;
};

void ExpectState(const SmallFigure& f, const Expected& e) {
  if (f.animator) {
    EXPECT_EQ(f.animator->enabled(), e.animatorOn) << "animator";
  }
  EXPECT_EQ(f.mainBody->isKinematic(), e.mainKinematic) << "main body kinematic";
  EXPECT_EQ(f.mainCollider->enabled(), e.mainColliderOn) << "main collider";
  for (Rigidbody* b : f.limbBodies) EXPECT_EQ(b->isKinematic(), e.limbsKinematic) << "limb " << b->name();
  for (BoxCollider* c : f.limbColliders) EXPECT_EQ(c->enabled(), e.limbCollidersOn) << "limb collider " << c->name();
}

class RagdollSwitchTest : public PrefabScene {};

TEST_F(RagdollSwitchTest, FillsUnsetFieldsFromItsObjectAndDescendantsWhenCreated) {
  SmallFigure listed = MakeSmallFigure(true, false);
  EXPECT_EQ(listed.ragdoll->mainRigidbody.Get(), listed.mainBody);
  EXPECT_EQ(listed.ragdoll->mainCollider.Get(), static_cast<Collider*>(listed.mainCollider));
  EXPECT_EQ(listed.ragdoll->rigidbodiesInChildren.size(), 2u) << "listed arrays are kept as they are";

  SmallFigure filled = MakeSmallFigure(false, false);
  std::vector<Rigidbody*> bodies;
  for (auto& h : filled.ragdoll->rigidbodiesInChildren) bodies.push_back(h.Get());
  EXPECT_EQ(bodies, (std::vector<Rigidbody*>{filled.mainBody, filled.limbBodies[0], filled.limbBodies[1]}));
  std::vector<Collider*> colliders;
  for (auto& h : filled.ragdoll->collidersInChildren) colliders.push_back(h.Get());
  EXPECT_EQ(colliders, (std::vector<Collider*>{filled.mainCollider, filled.limbColliders[0], filled.limbColliders[1]}));
  // Without needDisableAtStart nothing is switched: the pieces keep the state they were made in.
  ExpectState(filled, {true, false, true, false, true});
}

// Each row: how the arrays were given, the switches made after creation, and what results.
TEST_F(RagdollSwitchTest, SwitchesInOrderAndSwitchesBack) {
  struct Case {
    const char* name;
    bool listLimbs;
    std::vector<bool> switches;  // SetRagdoll calls after creation (needDisableAtStart is on)
    Expected expected;
  };
  const Case cases[] = {
      {"limbs listed, just created: the animated body", true, {}, {true, false, true, true, false}},
      {"limbs listed, ragdoll on: loose limbs", true, {true}, {false, true, false, false, true}},
      {"limbs listed, on then off: the animated body again", true, {true, false}, {true, false, true, true, false}},
      {"limbs listed, on twice then off", true, {true, true, false}, {true, false, true, true, false}},
      // Filled automatically, the arrays hold the main body and collider too, and they come last.
      {"arrays filled, just created: main body ends kinematic, collider off", false, {}, {true, true, false, true, false}},
      {"arrays filled, ragdoll on: main body ends dynamic, collider on", false, {true}, {false, false, true, false, true}},
      {"arrays filled, on then off", false, {true, false}, {true, true, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallFigure f = MakeSmallFigure(c.listLimbs, true);
    for (bool on : c.switches) f.ragdoll->SetRagdoll(on);
    ExpectState(f, c.expected);
    World::Current().DestroyImmediate(f.root);
  }
}

TEST_F(RagdollSwitchTest, SkipsWhatIsMissing) {
  SmallFigure f = MakeSmallFigure(true, true, false);
  World::Current().DestroyImmediate(f.limbBodies[0]->gameObject());
  f.limbBodies.erase(f.limbBodies.begin());
  f.limbColliders.erase(f.limbColliders.begin());
  f.ragdoll->mainCollider = nullptr;
  f.ragdoll->SetRagdoll(true);
  EXPECT_TRUE(f.mainBody->isKinematic());
  EXPECT_TRUE(f.mainCollider->enabled()) << "no main collider set: left alone";
  EXPECT_FALSE(f.limbBodies[0]->isKinematic());
  EXPECT_TRUE(f.limbColliders[0]->enabled());
}

}  // namespace
