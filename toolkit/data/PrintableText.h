// Text that is safe to show on a terminal: messages that quote what a user gave never pass
// control bytes or stray binary on to it.
#ifndef TARNEL_TOOLKIT_DATA_PRINTABLETEXT_H
#define TARNEL_TOOLKIT_DATA_PRINTABLETEXT_H

#include <string>

// The text with every byte outside printable ASCII (blank to "~") written as an escape:
// "\t", "\n" and "\r" for tab, line feed and carriage return, "\x" and two lowercase
// hexadecimal digits for any other byte, such as "\x7f" or "\xff".
std::string printableText(const std::string& text);

#endif
