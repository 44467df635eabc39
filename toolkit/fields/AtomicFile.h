// Replacing a file's contents so that a failure at any step leaves the old contents whole.
#ifndef TARNEL_TOOLKIT_FIELDS_ATOMICFILE_H
#define TARNEL_TOOLKIT_FIELDS_ATOMICFILE_H

#include <string>

// Writes contents to a new file beside path, flushes it to the disk and renames it over path,
// so that path holds either the old contents or the new ones, never a part. A symbolic link at
// path, or a chain of them, is followed to its end, and the file there is replaced, or made when
// the last link dangles; the links stay as they were. An existing file keeps its permission bits,
// a new one gets those the umask allows. False when any step fails, and for a chain of more than
// 40 links (a loop); the old file is then untouched and the new one removed.
bool writeFileAtomically(const std::string& path, const std::string& contents);

#endif
