// Settings field that calls a member function of an object whenever it is set.
#ifndef TARNEL_TOOLKIT_FIELDS_VEKFIELDFUNC_H
#define TARNEL_TOOLKIT_FIELDS_VEKFIELDFUNC_H

#include <string>
#include <utility>

#include "toolkit/fields/VekField.h"

// Setting the field from any text calls the function on the object, so a settings line can
// trigger an action (a histogram's "reset"). The object must outlive the field.
template <class T>
class VekFieldFunc : public VekField {
 public:
  using Function = void (T::*)();

  // With listed set, write() emits the field's line with an empty value; otherwise nothing.
  VekFieldFunc(T& target, Function action, std::string fieldName, bool listedLine)
      : VekField(std::move(fieldName)), object(target), function(action), listed(listedLine) {}

  bool setText(const std::string&) override {
    (object.*function)();
    return true;
  }

  bool write(std::ostream& out, const std::string& prefix) const override {
    return listed ? VekField::write(out, prefix) : true;
  }

  T& object;
  Function function;
  bool listed;
};

#endif
