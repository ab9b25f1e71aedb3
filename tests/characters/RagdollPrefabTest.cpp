// The stick-figure prefabs: the rig the animation and the characters rely on, a living figure
// standing on its capsule with its limbs following, and a dead one that falls as one figure and
// comes to rest on the ground, on a box and on a diggable ground block, standing or running.
#include "CharactersTestKit.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"

using namespace ragdoll_test;

namespace {
class RagdollPrefabTest : public PrefabScene {};

const char* const kAllBones[] = {"Rig",        "Pelvis",     "Torso",      "Head",       "UpperArm.L",
                                 "LowerArm.L", "Hand.L",     "UpperArm.R", "LowerArm.R", "Hand.R",
                                 "UpperLeg.L", "LowerLeg.L", "Foot.L",     "UpperLeg.R", "LowerLeg.R",
                                 "Foot.R"};

TEST_F(RagdollPrefabTest, BothPrefabsCarryTheRigOfTheContract) {
  for (const char* prefab : {"PlayerCharacter", "EnemyCharacter"}) {
    SCOPED_TRACE(prefab);
    PrefabFigure f = Spawn(prefab, {0, 0, 0});
    ASSERT_TRUE(f.root);
    ASSERT_TRUE(f.body && f.capsule && f.animator && f.ragdoll);
    EXPECT_EQ(f.animator->controller, "animation/Character.controller.json");
    EXPECT_TRUE(f.body->freezeRotation());
    EXPECT_NEAR(f.capsule->height(), 1.1f, 0.05f);
    EXPECT_NEAR(f.capsule->radius(), 0.25f, 0.03f);
    EXPECT_NEAR(f.capsule->bounds().min().y, 0.0f, 1e-4f) << "the capsule's bottom is at the feet";
    bool player = std::string(prefab) == "PlayerCharacter";
    EXPECT_EQ(f.root->layer, player ? LayersAndTagsUtility::Player() : LayersAndTagsUtility::Enemy());

    for (const char* bone : kAllBones) EXPECT_EQ(CountNamed(f.root, bone), 1) << bone << " once";
    // Rest pose: arms hang and legs stand straight, along -y from their joints.
    const std::pair<const char*, const char*> limbs[] = {
        {"UpperArm.L", "Hand.L"}, {"UpperArm.R", "Hand.R"}, {"UpperLeg.L", "Foot.L"}, {"UpperLeg.R", "Foot.R"}};
    for (auto [from, to] : limbs) {
      Vector3 along = FindBelow(f.root, to)->transform().position() - FindBelow(f.root, from)->transform().position();
      EXPECT_LT(std::fabs(along.x) + std::fabs(along.z), 1e-4f) << from << " hangs straight";
      EXPECT_LT(along.y, -0.3f);
    }
    EXPECT_GT(FindBelow(f.root, "UpperArm.L")->transform().position().x, 0.0f) << ".L sits on +x";
    EXPECT_NEAR(FindBelow(f.root, "Foot.R")->transform().position().y, 0.04f, 0.03f) << "feet on the ground";

    GameObject* shadow = FindBelow(f.root, "Shadow");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->parent(), f.root);
    EXPECT_TRUE(shadow->GetComponent<BlobShadow>());
    EXPECT_FALSE(shadow->activeSelf()) << "shown in fight states only";

    GameObject* head = FindBelow(f.root, "Head");
    int hairShown = 0;
    for (const char* hair : {"Hair1", "Hair2", "Hair3"}) {
      GameObject* h = FindBelow(f.root, hair);
      if (!player) {
        EXPECT_FALSE(h);
        continue;
      }
      ASSERT_TRUE(h) << hair;
      EXPECT_EQ(h->parent(), head);
      hairShown += h->activeSelf();
      EXPECT_TRUE(h->GetComponent<MeshRenderer>()) << "the renderer the character tints and shows";
    }
    // Inactive in the file; the living character shows one style when it becomes active.
    EXPECT_EQ(hairShown, player ? 1 : 0);
    // The figure's colour: light for the squad, dark red for enemies.
    Color c = FindBelow(f.root, "Torso Mesh")->GetComponent<MeshRenderer>()->color;
    if (player)
      EXPECT_GT(std::min({c.r, c.g, c.b}), 0.8f);
    else
      EXPECT_TRUE(c.r > 0.4f && c.g < 0.2f && c.b < 0.2f);

    // Limbs: a kinematic body each, collider off, joined to the limb above (Pelvis to nothing).
    ASSERT_EQ(f.limbs.size(), LimbNames().size());
    EXPECT_EQ(f.ragdoll->rigidbodiesInChildren.size(), LimbNames().size()) << "the limbs only, not the root";
    EXPECT_EQ(f.ragdoll->collidersInChildren.size(), LimbNames().size());
    Steps(1);
    for (GameObject* limb : f.limbs) {
      SCOPED_TRACE(limb->name);
      EXPECT_EQ(limb->layer, LayersAndTagsUtility::Trash());
      ASSERT_TRUE(limb->GetComponent<Rigidbody>());
      EXPECT_TRUE(limb->GetComponent<Rigidbody>()->isKinematic());
      ASSERT_TRUE(limb->GetComponent<Collider>());
      EXPECT_FALSE(limb->GetComponent<Collider>()->enabled());
      Joint* joint = limb->GetComponent<Joint>();
      if (limb->name == "Pelvis") {
        EXPECT_FALSE(joint);
        continue;
      }
      ASSERT_TRUE(joint);
      EXPECT_TRUE(joint->IsLinked());
      EXPECT_EQ(joint->connectedBody(), limb->parent()->GetComponent<Rigidbody>());
    }
    world.DestroyImmediate(f.root);
  }
  // Limbs meet the ground but never the living capsules (nor each other).
  int trash = LayersAndTagsUtility::Trash();
  const ProjectSettings& s = ProjectSettings::Current();
  EXPECT_TRUE(s.Collides(trash, LayersAndTagsUtility::Ground()));
  EXPECT_FALSE(s.Collides(trash, LayersAndTagsUtility::Player()));
  EXPECT_FALSE(s.Collides(trash, LayersAndTagsUtility::Enemy()));
}

TEST_F(RagdollPrefabTest, LivingFigureStandsOnItsCapsuleAndItsLimbsFollowIt) {
  BoxGround();
  PrefabFigure f = Spawn("PlayerCharacter", {0, 0.3f, 0});
  Steps(50);
  EXPECT_NEAR(f.root->transform().position().y, 0.0f, 0.02f) << "the capsule stands on the ground";
  f.body->SetVelocity({3, 0, 0});
  for (int i = 0; i < 25; ++i) {
    f.body->SetVelocity({3, f.body->velocity().y, 0});
    Steps(1);
  }
  Vector3 root = f.root->transform().position();
  EXPECT_NEAR(root.x, 1.5f, 0.1f) << "ran half a second";
  EXPECT_NEAR(f.Limb("Pelvis")->transform().position().x, root.x, 1e-4f);
  // A ray finds nothing of the limbs: their colliders stay off while alive.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({root.x, 3, 0}, Math::Down, hit, 10.0f));
  EXPECT_EQ(hit.collider, static_cast<Collider*>(f.capsule));
}

// The figure dies standing or at running speed on each kind of ground; 4 s later it lies there as
// one figure: limbs joined, none flown off, none under the ground, all at rest.
TEST_F(RagdollPrefabTest, DeadFigureCollapsesAsOneAndComesToRest) {
  struct Case {
    const char* name;
    bool meshGround;
    float runSpeed;
  };
  const Case cases[] = {
      {"standing on a box", false, 0},
      {"running on a box", false, 3},
      {"standing on a ground block", true, 0},
      {"running on a ground block", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ground = c.meshGround ? MeshGround() : BoxGround();
    PrefabFigure f = Spawn("PlayerCharacter", {-2, 0.05f, 0});
    f.root->transform().SetRotation(Math::Euler(0, 90, 0));  // facing its run, +x
    for (int i = 0; i < 40; ++i) {
      if (c.runSpeed > 0) f.body->SetVelocity({c.runSpeed, f.body->velocity().y, 0});
      Steps(1);
    }
    ASSERT_NEAR(f.root->transform().position().y, 0.0f, 0.03f) << "standing on the ground before dying";
    Vector3 diedAt = f.root->transform().position();
    std::vector<Vector3> rest;  // each limb's place in its parent limb, from the rest pose
    for (GameObject* limb : f.limbs) rest.push_back(limb->transform().localPosition());
    f.ragdoll->SetRagdoll(true);

    float worstGap = 0, worstSpread = 0, lowestInFall = 1e9f, lowestAtRest = 1e9f, fastestAtRest = 0;
    for (int i = 0; i < 200; ++i) {
      Steps(1);
      for (size_t k = 0; k < f.limbs.size(); ++k) {
        Joint* joint = f.limbs[k]->GetComponent<Joint>();
        if (!joint) continue;
        // The joint's two sides: this limb's origin, and where the parent limb holds it.
        Vector3 held = joint->connectedBody()->transform().TransformPoint(rest[k]);
        worstGap = std::max(worstGap, Math::Distance(f.limbs[k]->transform().position(), held));
      }
      worstSpread = std::max(worstSpread, f.Spread());
      bool resting = i >= 150;  // the last second
      float& lowest = resting ? lowestAtRest : lowestInFall;
      lowest = std::min(lowest, f.LowestLimbPoint());
      if (resting) fastestAtRest = std::max(fastestAtRest, f.FastestLimb());
    }
    EXPECT_LT(worstGap, 0.08f) << "every joint holds, also when the figure hits the ground";
    EXPECT_LT(worstSpread, 1.4f) << "no limb flies off (the figure is 1.15 tall)";
    EXPECT_GT(lowestInFall, -0.06f) << "a limb landing hard dips into the ground a little, never through";
    EXPECT_GT(lowestAtRest, -0.01f) << "at rest every limb lies on the ground";
    // Resting limbs keep a little solver jitter: a few millimetres a step at most, below a pixel.
    EXPECT_LT(fastestAtRest, 0.15f) << "at rest";
    EXPECT_LT(f.Limb("Head")->transform().position().y, 0.45f) << "collapsed, not standing";
    EXPECT_LT(Math::Distance(f.Limb("Pelvis")->transform().position(), diedAt), 1.5f) << "lies where it died";
    EXPECT_FALSE(f.capsule->enabled());
    EXPECT_TRUE(f.body->isKinematic());
    EXPECT_FALSE(f.animator->enabled());
    world.DestroyImmediate(f.root);
    world.DestroyImmediate(ground);
  }
}

}  // namespace
