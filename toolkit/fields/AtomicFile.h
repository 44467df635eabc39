// Replacing a file's contents so that a failure at any step leaves the old contents whole.
#ifndef TARNEL_TOOLKIT_FIELDS_ATOMICFILE_H
#define TARNEL_TOOLKIT_FIELDS_ATOMICFILE_H

#include <string>

// Writes contents to a new file beside path, flushes it to the disk and renames it over path,
// so that path holds either the old contents or the new ones, never a part. A symbolic link at
// path, or a chain of them, is followed to its end, and the file there is replaced, or made when
// the last link dangles; the links stay as they were. An existing file keeps its permission bits,
// a new one gets those the umask allows.
// False when any step fails; the old file is then untouched, the new one removed, and problem
// says why as a phrase that follows the file's name: "is read-only" for a file whose mode lets
// nobody write it (told by its bits, since a rename would replace it even where the user may
// write anything), "is a directory", "is not a regular file" (a FIFO, device or socket, which
// the rename would take the place of), or "cannot be written (Permission denied)" and the like,
// "Too many levels of symbolic links" for a chain of more than 40 links (a loop).
bool writeFileAtomically(const std::string& path, const std::string& contents,
                         std::string& problem);

#endif
