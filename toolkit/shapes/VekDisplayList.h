// Display lists owned by move-only objects, and geometry drawn from a list compiled once.
#ifndef TARNEL_TOOLKIT_SHAPES_VEKDISPLAYLIST_H
#define TARNEL_TOOLKIT_SHAPES_VEKDISPLAYLIST_H

#include <GL/gl.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// One display list, owned. A list belongs to the GL context that compiled it: the owner
// remembers that context, deletes the list only while it is current, and takes the list as
// absent in any other (there its name may belong to someone else's list).
class VekDisplayList {
 public:
  VekDisplayList() = default;
  ~VekDisplayList();
  VekDisplayList(VekDisplayList&& other) noexcept;
  VekDisplayList& operator=(VekDisplayList&& other) noexcept;
  VekDisplayList(const VekDisplayList&) = delete;
  VekDisplayList& operator=(const VekDisplayList&) = delete;

  // Whether there is a list compiled in the context that is current now.
  bool ready() const;
  // Compiles the GL commands that issue runs into the list (GL_COMPILE: nothing is drawn),
  // replacing what it held. False, leaving no list, when there is no context, GL gives no
  // list name, or another list is being compiled (lists do not nest).
  bool compile(const std::function<void()>& issue);
  // Runs the list; it must be ready.
  void call() const;
  // Deletes the list if its context is current, and forgets it in any case.
  void reset();
  // The list's name; 0 while there is none.
  GLuint name() const { return name_; }

 private:
  GLuint name_ = 0;
  // The context that compiled the list (a GLXContext).
  const void* context_ = nullptr;
};

// Geometry that a shape draws from a display list, compiled the first time and again only
// when the parameters that shaped it change (or the context does). Shapes whose geometry has
// the same kind and parameters share one list in a context, so a model of ten thousand
// equal spheres compiles one sphere; the list goes when the last of them lets it go. Colour,
// placement and drawing modes stay outside the list, with the caller.
class VekPreparedGeometry {
 public:
  // Draws what issue draws for this kind of geometry (a name that no other builder uses) and
  // these parameters (every number and flag the geometry depends on, compared exactly).
  // While another list is being compiled, issue runs directly, so its commands go into that
  // list.
  void draw(const char* kind, std::initializer_list<double> parameters,
            const std::function<void()>& issue);
  // The name of the list drawn last; 0 when there is none.
  GLuint listName() const { return list_ ? list_->name() : 0; }

 private:
  std::shared_ptr<const VekDisplayList> list_;
  std::vector<double> parameters_;
};

#endif
