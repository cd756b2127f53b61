// Hierarchy, sibling order, transforms and component lookup.
#include "engine/node.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

using engine::Node;
using engine::Quat;
using engine::Vec3;

namespace {

class NodeTest : public rbtest::WorldFixture {};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Joins the children's names in sibling order, so with one-letter names the text shows the order
// at a glance.
std::string Names(const Node* i_parent) {
  std::string out;
  for (Node* c : i_parent->children()) out += c->name();
  return out;
}

TEST_F(NodeTest, SiblingOrder) {
  Node* p = world().CreateNode("p");
  Node* a = world().CreateNode("a", p);
  world().CreateNode("b", p);
  Node* c = world().CreateNode("c", p);
  EXPECT_EQ(Names(p), "abc");
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(Names(p), "cab");
  c->SetAsLastSibling();
  EXPECT_EQ(Names(p), "abc");
  // The index is the place after the move: taking a out of "abc" leaves "bc", and index 1 puts it
  // between them.
  a->SetSiblingIndex(1);
  EXPECT_EQ(Names(p), "bac");
  // An index past the end means the last place.
  a->SetSiblingIndex(99);
  EXPECT_EQ(Names(p), "bca");
  EXPECT_EQ(p->GetChild(0)->name(), "b");
  // Three children have indices 0 to 2; beyond that there is no child and no failure.
  EXPECT_EQ(p->GetChild(3), nullptr);
}

TEST_F(NodeTest, SetParentMovesToTheEndAndRefusesCycles) {
  Node* a = world().CreateNode("a");
  Node* b = world().CreateNode("b", a);
  Node* c = world().CreateNode("c");
  c->SetParent(a);
  EXPECT_EQ(Names(a), "bc");
  // Gaining a parent took c off the list of roots, which leaves a alone.
  EXPECT_EQ(world().roots().size(), 1u);
  engine::LogCapture capture;
  // b already hangs under a, so this would close a loop and a walk up the parents would never end.
  // The call is refused with one error and a stays a root.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(b->IsChildOf(a));
  EXPECT_EQ(b->root(), a);
}

TEST_F(NodeTest, WorldTransformThroughTheParentChain) {
  Node* parent = world().CreateNode("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quat::Euler(0, 0, 90));
  parent->SetLocalScale({2, 2, 2});
  Node* child = world().CreateNode("child", parent);
  child->SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position of the parent: (1,0,0) becomes (2,0,0), turned by 90
  // degrees (0,2,0), moved (10,2,0).
  ExpectNear(child->position(), {10, 2, 0});
  EXPECT_LT(Quat::Angle(child->rotation(), Quat::Euler(0, 0, 90)), 0.01f);

  child->SetPosition({10, 4, 0});
  // The same way back: (10,4,0) less the parent's position is (0,4,0), turned back (4,0,0), halved
  // (2,0,0).
  ExpectNear(child->localPosition(), {2, 0, 0});
  ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});

  child->SetRotation(Quat::Identity());
  // To stand unturned in the world the child must undo its parent's 90 degrees.
  EXPECT_LT(Quat::Angle(child->localRotation(), Quat::Euler(0, 0, -90)), 0.01f);
}

TEST_F(NodeTest, SetParentKeepsWorldPlacementWhenAsked) {
  Node* holder = world().CreateNode("holder");
  holder->SetLocalPosition({5, 5, 0});
  holder->SetLocalScale({2, 2, 2});
  Node* a = world().CreateNode("a");
  a->SetLocalPosition({1, 1, 0});
  Node* b = world().CreateNode("b");
  b->SetLocalPosition({1, 1, 0});

  // Keeping the world placement means new local values: with the holder at 5 and scale 2, the
  // position becomes (1 - 5) / 2 = -2 on x and y, and the scale one half.
  a->SetParent(holder, true);
  ExpectNear(a->position(), {1, 1, 0});
  ExpectNear(a->lossyScale(), {1, 1, 1});
  b->SetParent(holder);  // local values stay
  ExpectNear(b->localPosition(), {1, 1, 0});
  // The unchanged local 1 is doubled and moved by the holder: 5 + 2 * 1 = 7.
  ExpectNear(b->position(), {7, 7, 0});
}

struct Part : engine::Behaviour {};
struct Special : Part {};

TEST_F(NodeTest, ComponentLookups) {
  Node* root = world().CreateNode("root");
  Node* mid = world().CreateNode("mid", root);
  Node* leaf = world().CreateNode("leaf", mid);
  auto* rootPart = root->AddComponent<Part>();
  // Added before the plain Part, so it is the first match when the leaf is asked for a Part.
  auto* leafSpecial = leaf->AddComponent<Special>();
  auto* leafPart = leaf->AddComponent<Part>();

  EXPECT_EQ(root->GetComponent<Special>(), nullptr);
  EXPECT_EQ(leaf->GetComponent<Part>(), leafSpecial);  // derived types match
  EXPECT_EQ(leaf->GetComponents<Part>().size(), 2u);
  EXPECT_EQ(root->GetComponentInChildren<Special>(), leafSpecial);
  EXPECT_EQ(root->GetComponentsInChildren<Part>().size(), 3u);
  EXPECT_EQ(leaf->GetComponentInParent<Part>(), leafSpecial);
  // The search starts at the node itself; mid has no Part, so it goes on to the root.
  EXPECT_EQ(mid->GetComponentInParent<Part>(), rootPart);

  // The leaf is not switched off itself, but it counts as inactive under an inactive parent.
  // Passing true to a lookup brings such nodes back in.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Special>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Special>(true), leafSpecial);
  EXPECT_EQ(root->GetComponentsInChildren<Part>().size(), 1u);
  EXPECT_EQ(leaf->GetComponentInParent<Part>(), rootPart);  // the inactive ones are passed over
  EXPECT_EQ(leaf->GetComponentInParent<Part>(true), leafSpecial);
  EXPECT_EQ(leafPart->node(), leaf);
}

TEST_F(NodeTest, ChildrenCopyMayBeDestroyedWhileIterating) {
  Node* p = world().CreateNode("p");
  for (int i = 0; i < 3; ++i) world().CreateNode("c", p);
  for (Node* c : p->children()) engine::World::Destroy(c);
  // Destroy only marks the nodes; they leave the parent in the next step, which is why the count
  // is still 3 here.
  EXPECT_EQ(p->childCount(), 3);
  Step();
  EXPECT_EQ(p->childCount(), 0);
}

}  // namespace
