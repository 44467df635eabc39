// The size limit shared by the readers of settings files and of the settings store's files.
#ifndef TARNEL_TOOLKIT_FIELDS_SETTINGSFILELIMIT_H
#define TARNEL_TOOLKIT_FIELDS_SETTINGSFILELIMIT_H

#include <cstddef>

// The most a settings file or store file may hold: far beyond any real one, and a file that
// never ends (a device) is refused there instead of filling the memory.
constexpr std::size_t settingsFileLimit = std::size_t(16) << 20;

#endif
