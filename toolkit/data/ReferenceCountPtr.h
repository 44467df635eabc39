// Shared pointer with one counter per object, through which shapes and fields are held.
#ifndef TARNEL_TOOLKIT_DATA_REFERENCECOUNTPTR_H
#define TARNEL_TOOLKIT_DATA_REFERENCECOUNTPTR_H

#include <cassert>
#include <type_traits>
#include <utility>

// Holds an object created with new together with a counter shared by every copy;
// the last copy released deletes the object. Not thread-safe: the programs run on
// one thread. Objects held through a base class need a virtual destructor.
template <class T>
class ReferenceCountPtr {
 public:
  ReferenceCountPtr() = default;

  // Takes ownership of a newly created object (which may be null).
  explicit ReferenceCountPtr(T* object) : object_(object), count_(new int(1)) {}

  ReferenceCountPtr(const ReferenceCountPtr& other) : object_(other.object_), count_(other.count_) {
    retain();
  }

  ReferenceCountPtr(ReferenceCountPtr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)),
        count_(std::exchange(other.count_, nullptr)) {}

  // Shares the object of a pointer to a derived class; implicit, like the conversion of U* to T*.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ReferenceCountPtr(const ReferenceCountPtr<U>& other)
      : object_(other.object_), count_(other.count_) {
    retain();
  }

  ~ReferenceCountPtr() { release(); }

  ReferenceCountPtr& operator=(ReferenceCountPtr other) noexcept {
    swap(other);
    return *this;
  }

  // Drops this share; both pointers are null afterwards.
  void reset() { release(); }

  void swap(ReferenceCountPtr& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(count_, other.count_);
  }

  T* get() const { return object_; }

  T& operator*() const {
    assert(object_ != nullptr && "ReferenceCountPtr::operator*: empty pointer");
    return *object_;
  }

  T* operator->() const {
    assert(object_ != nullptr && "ReferenceCountPtr::operator->: empty pointer");
    return object_;
  }

  bool empty() const { return object_ == nullptr; }
  explicit operator bool() const { return object_ != nullptr; }

  // Number of pointers sharing the object; 0 for a pointer that holds no counter.
  int useCount() const { return count_ != nullptr ? *count_ : 0; }

  // Shares the object as a U when it is one (dynamic_cast); otherwise an empty pointer.
  template <class U>
  ReferenceCountPtr<U> dynamicCast() const {
    ReferenceCountPtr<U> result;
    if (U* cast = dynamic_cast<U*>(object_)) {
      result.object_ = cast;
      result.count_ = count_;
      result.retain();
    }
    return result;
  }

 private:
  template <class U>
  friend class ReferenceCountPtr;

  void retain() {
    if (count_ != nullptr) {
      ++*count_;
    }
  }

  void release() {
    if (count_ != nullptr && --*count_ == 0) {
      destroy(object_, count_);
    }
    object_ = nullptr;
    count_ = nullptr;
  }

  // Out of line on purpose: where the deletes are inlined next to other copies'
  // releases, GCC's use-after-free warning cannot tell that the counter reaching 0
  // means no copy is left, and reports every copy as a use after free.
  [[gnu::noinline]] static void destroy(T* object, int* count) {
    delete object;
    delete count;
  }

  T* object_ = nullptr;
  int* count_ = nullptr;
};

template <class T, class U>
bool operator==(const ReferenceCountPtr<T>& a, const ReferenceCountPtr<U>& b) {
  return a.get() == b.get();
}

template <class T, class U>
bool operator!=(const ReferenceCountPtr<T>& a, const ReferenceCountPtr<U>& b) {
  return a.get() != b.get();
}

#endif
