// Settings group: a named tree of fields, the field kinds, and the operations on a tree's root.
#ifndef TARNEL_TOOLKIT_FIELDS_VEKFIELDS_H
#define TARNEL_TOOLKIT_FIELDS_VEKFIELDS_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/SettingsFileLimit.h"
#include "toolkit/fields/VekField.h"

struct Vector;
class Matrix;
struct VekOrtho;
class VekColor;
struct VekLight;
struct VekMaterial;

class VekFields : public VekField {
 public:
  // A field bound to a variable of type T, with the value the variable had when the field was
  // made as its default. The kinds below derive from it.
  template <class T>
  class VekFieldValue : public VekField {
   public:
    bool reset() override {
      value = defaultValue;
      return true;
    }
    // Exact comparison, for floating-point kinds too.
    bool isDefault() const override { return value == defaultValue; }

    T& value;
    const T defaultValue;

   protected:
    VekFieldValue(T& variable, std::string fieldName)
        : VekField(std::move(fieldName)), value(variable), defaultValue(variable) {}
  };

  // "true" or "false"; reads false from "", "0", "no" and "false" and true from any other text.
  class VekFieldBool : public VekFieldValue<bool> {
   public:
    VekFieldBool(bool& variable, std::string fieldName);
    std::string text() const override;
    bool setText(const std::string& input) override;
  };

  // Decimal; reads the leading integer of the text as atoi does, 0 when there is none.
  class VekFieldInt : public VekFieldValue<int> {
   public:
    VekFieldInt(int& variable, std::string fieldName);
    std::string text() const override;
    bool setText(const std::string& input) override;
  };

  // Six decimals and the float's bytes as a comment; reads the decimal number only.
  class VekFieldFloat : public VekFieldValue<float> {
   public:
    VekFieldFloat(float& variable, float increment, std::string fieldName);
    std::string text() const override;
    std::string displayText() const override;
    bool setText(const std::string& input) override;

    // Increment used by the field editor.
    float step;
  };

  // Six decimals and the double's bytes as a comment; reads the bytes back when present, so a
  // written double returns bit for bit.
  class VekFieldDouble : public VekFieldValue<double> {
   public:
    VekFieldDouble(double& variable, double increment, std::string fieldName);
    std::string text() const override;
    std::string displayText() const override;
    bool setText(const std::string& input) override;

    // Increment used by the field editor.
    double step;
  };

  // The whole text is the value.
  class VekFieldString : public VekFieldValue<std::string> {
   public:
    VekFieldString(std::string& variable, std::string fieldName);
    std::string text() const override;
    bool setText(const std::string& input) override;
  };

  // An index into a table of names, written and read as the name (case-sensitive).
  class VekFieldEnum : public VekFieldValue<int> {
   public:
    VekFieldEnum(int& variable, int count, const char* const* table, std::string fieldName);
    // The name at the index; empty for an index outside the table.
    std::string text() const override;
    // False and no change when no name equals the text.
    bool setText(const std::string& input) override;

    std::vector<std::string> names;
  };

  explicit VekFields(std::string groupName = std::string());

  // Resets every child; true only if every child was reset.
  bool reset() override;
  // Writes every child's lines with this group's name added to the prefix; true only if every
  // child wrote.
  bool write(std::ostream& out, const std::string& prefix) const override;
  // Writes every child into the sub-key called name; true when that sub-key could be made
  // (the children's results are not collected).
  bool writeRegistry(VekRegistryKey& key) const override;
  // Reads every child from the sub-key called name; true when that sub-key exists, and no
  // change when it does not.
  bool readRegistry(const VekRegistryKey& key) override;

  // Each adds a field bound to the variable, with its current value as default.
  void addBool(bool& variable, const std::string& fieldName);
  void addInt(int& variable, const std::string& fieldName);
  void addFloat(float& variable, const std::string& fieldName);
  void addDouble(double& variable, const std::string& fieldName);
  void addDouble(double& variable, double step, const std::string& fieldName);
  void addString(std::string& variable, const std::string& fieldName);
  // The field's table is a copy of the first count names.
  void addEnum(int& variable, int count, const char* const* names, const std::string& fieldName);

  // Each adds a sub-group of double, float and bool fields bound to the record's members.
  void addVector(Vector& variable, const std::string& fieldName);
  void addMatrix(Matrix& variable, const std::string& fieldName);
  void addColor(VekColor& variable, const std::string& fieldName);
  void addLight(VekLight& variable, const std::string& fieldName);
  void addMaterial(VekMaterial& variable, const std::string& fieldName);
  void addOrtho(VekOrtho& variable, const std::string& fieldName);

  // Adds a field or group that is shared with the caller.
  void add(const ReferenceCountPtr<VekField>& field);
  // The same; a group is renamed to fieldName first (other fields keep their names).
  void add(const ReferenceCountPtr<VekField>& field, const std::string& fieldName);
  // Adds a field made with new, which the group owns from now on.
  void add(VekField* field);

  std::vector<ReferenceCountPtr<VekField>> children;

 private:
  VekFields& addGroup(const std::string& groupName);
};

// Paths are names joined by "."; the first name is the root group's own. An empty path finds
// the root; a path of the root's name alone, or one that names no field, finds nothing.
ReferenceCountPtr<VekField> find(const ReferenceCountPtr<VekField>& root, const std::string& path);

// setText of the field the path finds; false when nothing is found or setText fails.
bool setValue(const ReferenceCountPtr<VekField>& root, const std::string& path,
              const std::string& value);

// Reads settings lines "path: value". True only if every line was a setting; lines without
// ":" or with a "#" or "//" before it (blank lines, comments) are skipped and make the result
// false. Lines naming no field change nothing. A value in double quotes that reads as a whole
// is taken without its quotes and escapes, as write quotes the values a line cannot otherwise
// hold (line breaks, other control bytes, leading blanks).
bool readText(const ReferenceCountPtr<VekField>& root, const std::string& text);

// Reads the settings a user gives one by one ("-set"), one "path:value" a line, as readText
// does, but first checks each and writes one line to err for each that cannot take effect: a
// line without ":" (or with a comment before it), a path that names no setting, or a value the
// setting does not take: a name outside an enum's list, text that is no number for a number,
// a word other than 1, 0, true, false, yes and no for a bool. Such a line changes nothing.
// Empty lines are passed over. True when every other line took effect.
bool readSettingsText(const ReferenceCountPtr<VekField>& root, const std::string& text,
                      std::ostream& err);

// Writes the lines of the field or group the path finds, with their full paths (the whole tree
// for the empty path); false when nothing is found.
bool writeText(const ReferenceCountPtr<VekField>& root, std::ostream& out, const std::string& path);

// Reads the settings file with readText. A text that ends in a line end holds no further line,
// and a carriage return before a line end is dropped as text mode would. A file that cannot be
// read changes nothing and gives false.
bool readFile(const ReferenceCountPtr<VekField>& root, const std::string& fileName);
// The same, with problem set to why the file could not be read at all, as a phrase that follows
// its name ("does not exist", "is a directory", "is not a regular file", "is larger than 16 MB",
// "cannot be read (Permission denied)"), or emptied when it was read. Only regular files up to
// settingsFileLimit are read; a FIFO or device is refused without waiting on it.
bool readFile(const ReferenceCountPtr<VekField>& root, const std::string& fileName,
              std::string& problem);

// Replaces the settings file with the lines writeText gives for the path. False, with the file
// left as it was, when the path finds nothing or the file cannot be written; writing goes
// through a new file renamed over the old one, so a failure part way never leaves half a file.
// problem says why the file was not written, as writeFileAtomically does ("is read-only", "is
// not a regular file", "cannot be written (Permission denied)"), or is emptied.
bool writeFile(const ReferenceCountPtr<VekField>& root, const std::string& fileName,
               const std::string& path, std::string& problem);

#endif
