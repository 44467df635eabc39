// Counted pointer: sharing, exactly-once deletion, conversions between related types.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"

namespace {

// Counts its destructions in a variable the test owns.
class Tracked {
 public:
  explicit Tracked(int& deletions) : deletions_(deletions) {}
  // Virtual, so that deleting through a Tracked pointer also runs the destructor of Derived.
  virtual ~Tracked() { ++deletions_; }
  // A copy would raise the same counter when destroyed and spoil the exactly-once checks.
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

 private:
  int& deletions_;
};

// Counts its own destructor apart from the base one, which shows whether an object was destroyed
// as a whole or only as a Tracked.
class Derived : public Tracked {
 public:
  Derived(int& deletions, int& derivedDeletions)
      : Tracked(deletions), derivedDeletions_(derivedDeletions) {}
  ~Derived() override { ++derivedDeletions_; }
  int value = 7;

 private:
  int& derivedDeletions_;
};

// A sibling of Derived: a Derived object is never an Other, so a cast to it has to fail.
class Other : public Tracked {
 public:
  using Tracked::Tracked;
};

TEST(ReferenceCountPtrTest, LastReleaseDeletesExactlyOnce) {
  int deletions = 0;
  {
    ReferenceCountPtr<Tracked> a(new Tracked(deletions));
    EXPECT_EQ(a.useCount(), 1);
    {
      ReferenceCountPtr<Tracked> b = a;
      ReferenceCountPtr<Tracked> c;
      // Covers assignment to an empty pointer, next to the copy construction of b; with a that
      // makes three sharers.
      c = b;
      EXPECT_EQ(a.useCount(), 3);
      EXPECT_EQ(c.get(), a.get());
      EXPECT_TRUE(c == a);
    }
    EXPECT_EQ(a.useCount(), 1);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(ReferenceCountPtrTest, ResetAndReassignmentRelease) {
  int deletions = 0;
  ReferenceCountPtr<Tracked> a(new Tracked(deletions));
  ReferenceCountPtr<Tracked> b = a;
  a.reset();
  EXPECT_TRUE(a.empty());
  EXPECT_FALSE(a);
  EXPECT_EQ(a.useCount(), 0);
  EXPECT_EQ(deletions, 0);
  // b was the last sharer of the first object, as a has let go already, so the assignment deletes
  // it. The new object lives on in b after the temporary is gone.
  b = ReferenceCountPtr<Tracked>(new Tracked(deletions));
  EXPECT_EQ(deletions, 1);
  b.reset();
  EXPECT_EQ(deletions, 2);
  // Both are empty by now, so a further reset must not delete again.
  b.reset();
  a.reset();
  EXPECT_EQ(deletions, 2);
}

TEST(ReferenceCountPtrTest, SelfAssignmentKeepsTheObject) {
  int deletions = 0;
  ReferenceCountPtr<Tracked> a(new Tracked(deletions));
  ReferenceCountPtr<Tracked>& alias = a;
  // The old and the new object are the same here. Releasing the only share before taking the new
  // one would delete the object and leave a dangling pointer.
  a = alias;
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(a.useCount(), 1);
}

TEST(ReferenceCountPtrTest, MoveTransfersTheShare) {
  int deletions = 0;
  ReferenceCountPtr<Tracked> a(new Tracked(deletions));
  // Kept because a is no longer asked for the object once it has been moved from.
  Tracked* object = a.get();
  ReferenceCountPtr<Tracked> b = std::move(a);
  EXPECT_EQ(b.get(), object);
  // The count stays at 1: a move hands over the share and does not add one.
  EXPECT_EQ(b.useCount(), 1);
  ReferenceCountPtr<Tracked> c;
  c = std::move(b);
  EXPECT_EQ(c.useCount(), 1);
  EXPECT_EQ(deletions, 0);
  c.reset();
  EXPECT_EQ(deletions, 1);
}

TEST(ReferenceCountPtrTest, EmptyPointers) {
  ReferenceCountPtr<Tracked> none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.useCount(), 0);
  ReferenceCountPtr<Tracked> copy = none;
  EXPECT_EQ(copy.useCount(), 0);
  // Made from a null object it still counts its sharers, and is empty.
  ReferenceCountPtr<Tracked> null(nullptr);
  ReferenceCountPtr<Tracked> nullCopy = null;
  EXPECT_TRUE(null.empty());
  EXPECT_EQ(null.useCount(), 2);
  EXPECT_TRUE(null == none);
}

TEST(ReferenceCountPtrTest, DerivedObjectsAreSharedAndDeletedThroughTheBase) {
  int deletions = 0;
  int derivedDeletions = 0;
  {
    std::vector<ReferenceCountPtr<Tracked>> shapes;
    {
      ReferenceCountPtr<Derived> derived(new Derived(deletions, derivedDeletions));
      // Converts to a pointer to the base that joins the same count. A separate count would delete
      // the object twice.
      shapes.push_back(derived);
      EXPECT_EQ(derived.useCount(), 2);
      EXPECT_TRUE(shapes[0] == derived);
    }
    // The share held by derived ended with its scope, and the converted one in the vector keeps
    // the object alive.
    EXPECT_EQ(shapes[0].useCount(), 1);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(derivedDeletions, 1);
}

TEST(ReferenceCountPtrTest, DynamicCastSharesOnlyMatchingObjects) {
  int deletions = 0;
  int derivedDeletions = 0;
  ReferenceCountPtr<Tracked> base(new Derived(deletions, derivedDeletions));
  ReferenceCountPtr<Derived> derived = base.dynamicCast<Derived>();
  ASSERT_FALSE(derived.empty());
  EXPECT_EQ(derived->value, 7);
  EXPECT_EQ(base.useCount(), 2);
  // The failed cast gives an empty pointer and takes no share, so the count of base stays at 2.
  ReferenceCountPtr<Other> other = base.dynamicCast<Other>();
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(other.useCount(), 0);
  EXPECT_EQ(base.useCount(), 2);
  // The pointer from the cast is a full owner: the object outlives base and goes only with
  // derived.
  base.reset();
  EXPECT_EQ(derivedDeletions, 0);
  derived.reset();
  EXPECT_EQ(derivedDeletions, 1);
  EXPECT_EQ(deletions, 1);
}

}  // namespace
