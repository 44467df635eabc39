// Texts of any bytes written between double quotes with escapes, so they fit on one line.
#ifndef TARNEL_TOOLKIT_FIELDS_QUOTEDTEXT_H
#define TARNEL_TOOLKIT_FIELDS_QUOTEDTEXT_H

#include <cstddef>
#include <string>

// Appends text in double quotes, with the escapes \\ \" \t \n \r and \xHH; every byte outside
// printable ASCII becomes \xHH, so the result is plain one-line text whatever text holds.
void appendQuoted(std::string& out, const std::string& text);

// Reads a quoted text starting at line[at] into text and moves at past its closing quote;
// false, at unchanged, for a missing quote or an unknown escape.
bool readQuoted(const std::string& line, std::size_t& at, std::string& text);

// Whether a settings line must quote the value for the reader to get it back: it holds a line
// break or another control byte (the tab aside), starts with a blank or a tab (which the reader
// skips) or starts with a double quote (which would be read as a quoted value).
bool valueNeedsQuotes(const std::string& value);

// The value a settings line gives: a value in double quotes that reads as a whole is taken
// without its quotes and escapes; any other value is taken as it stands.
std::string unquotedValue(const std::string& value);

#endif
