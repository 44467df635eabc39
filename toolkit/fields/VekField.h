// Base of the settings fields: a named value that turns into text and back.
#ifndef TARNEL_TOOLKIT_FIELDS_VEKFIELD_H
#define TARNEL_TOOLKIT_FIELDS_VEKFIELD_H

#include <cstddef>
#include <iosfwd>
#include <string>

class VekRegistryKey;

// A field stands for a program variable it does not own; the variable must outlive the field.
// Fields are held through ReferenceCountPtr<VekField> and are not copied.
class VekField {
 public:
  explicit VekField(std::string fieldName = std::string());
  VekField(const VekField&) = delete;
  VekField& operator=(const VekField&) = delete;
  virtual ~VekField();

  // The value as settings text; empty here.
  virtual std::string text() const;
  // The value as shown to a person; text() here.
  virtual std::string displayText() const;
  // Sets the value from settings text; false and no change here.
  virtual bool setText(const std::string& input);
  // Sets the variable back to its default; false here.
  virtual bool reset();
  // Whether the variable holds its default; false here.
  virtual bool isDefault() const;
  // Writes the settings line "prefix.name: " padded to writeColumn, then text(), in double
  // quotes with escapes when the line could not give it back otherwise (valueNeedsQuotes);
  // true.
  virtual bool write(std::ostream& out, const std::string& prefix) const;
  // Stores text() in the key as the value called name; false for an empty name or when the key
  // does not take it.
  virtual bool writeRegistry(VekRegistryKey& key) const;
  // Sets the field from the key's value called name and returns true; false, and no change,
  // for an empty name or a value that is missing or longer than the store hands out.
  virtual bool readRegistry(const VekRegistryKey& key);

  // Column where the value starts in a settings line; longer paths push it further right.
  static constexpr std::size_t writeColumn = 60;

  std::string name;
};

#endif
