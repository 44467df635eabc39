// The lookups, menus and texts made from a table of viewer commands.
#include "apps/viewer/ViewerCommand.h"

#include <GL/glut.h>

#include <algorithm>
#include <utility>

namespace {

// The help writes its keys in a column this wide.
constexpr std::size_t kHelpKeyColumn = 24;

// A row's keys as the help lists them: ordinary keys joined by ",", then the special key.
std::string listedKeys(const ViewerCommand& row) {
  std::string shown;
  for (const char key : row.keys) {
    if (!shown.empty()) shown += ",";
    shown += keyName(static_cast<unsigned char>(key));
  }
  if (row.specialKey != 0) {
    if (!shown.empty()) shown += ",";
    shown += specialKeyName(row.specialKey);
  }
  return shown;
}

bool hasKeys(const ViewerCommand& row) {
  return !row.keys.empty() || row.specialKey != 0;
}

// One help line or README row: the rows that share it, by their index in the table.
struct KeyGroup {
  std::string text;
  std::vector<std::size_t> rows;
};

// Rows that share a help text make one group, placed at the first of them; a row with keys
// and no help text is a group of its own under its label when withLabels is set.
std::vector<KeyGroup> keyGroups(const std::vector<ViewerCommand>& table, bool withLabels) {
  std::vector<KeyGroup> groups;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ViewerCommand& row = table[i];
    if (row.help.empty()) {
      if (withLabels && hasKeys(row)) groups.push_back(KeyGroup{row.label, {i}});
      continue;
    }
    bool joined = false;
    for (KeyGroup& group : groups) {
      if (group.text == row.help && table[group.rows.front()].section == row.section) {
        group.rows.push_back(i);
        joined = true;
        break;
      }
    }
    if (!joined) groups.push_back(KeyGroup{row.help, {i}});
  }
  return groups;
}

// A key as a Markdown code span; "|" escaped, since it would end the table cell.
std::string markdownKey(const std::string& name) {
  if (name.size() > 1) return name;
  return name == "|" ? "`\\|`" : "`" + name + "`";
}

// The keys of a README row: code spans, runs of three or more consecutive characters written
// as a range (`0`-`9`), then the special keys.
std::string markdownKeys(const std::vector<ViewerCommand>& table, const KeyGroup& group) {
  std::vector<std::string> parts;
  for (const std::size_t index : group.rows) {
    const std::string& keys = table[index].keys;
    for (std::size_t k = 0; k < keys.size();) {
      std::size_t end = k + 1;
      while (end < keys.size() && keys[end] == keys[end - 1] + 1) ++end;
      const std::string first = keyName(static_cast<unsigned char>(keys[k]));
      if (end - k >= 3) {
        parts.push_back(markdownKey(first) + "-" +
                        markdownKey(keyName(static_cast<unsigned char>(keys[end - 1]))));
      } else {
        for (std::size_t j = k; j < end; ++j) {
          parts.push_back(markdownKey(keyName(static_cast<unsigned char>(keys[j]))));
        }
      }
      k = end;
    }
  }
  for (const std::size_t index : group.rows) {
    if (table[index].specialKey != 0) parts.push_back(specialKeyName(table[index].specialKey));
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

}  // namespace

ViewerCommand command(const char* menu, const std::string& label,
                      std::function<void(CsgViewer&, unsigned char)> action) {
  ViewerCommand row;
  row.menu = menu;
  row.label = label;
  row.action = std::move(action);
  return row;
}

ViewerCommand examinerCommand(const std::string& label, const std::string& keys) {
  ViewerCommand row;
  row.label = label;
  row.keys = keys;
  return row;
}

const ViewerCommand* commandForKey(const std::vector<ViewerCommand>& table, unsigned char key) {
  if (key == 0) return nullptr;
  for (const ViewerCommand& row : table) {
    if (row.keys.find(static_cast<char>(key)) != std::string::npos) return &row;
  }
  return nullptr;
}

const ViewerCommand* commandForSpecialKey(const std::vector<ViewerCommand>& table, int key) {
  if (key == 0) return nullptr;
  for (const ViewerCommand& row : table) {
    if (row.specialKey == key) return &row;
  }
  return nullptr;
}

MenuNode commandMenu(const std::vector<ViewerCommand>& table) {
  MenuNode menu;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].menu != nullptr) {
      addMenuEntry(menu, table[i].menu, table[i].label,
                   menuValue(MenuKind::command, static_cast<int>(i)));
    }
  }
  return menu;
}

std::string examinerKeys(const std::vector<ViewerCommand>& table) {
  std::string keys;
  for (const ViewerCommand& row : table) {
    if (!row.action) keys += row.keys;
  }
  return keys;
}

std::string keyName(unsigned char key) {
  switch (key) {
    case ' ':
      return "space";
    case '\t':
      return "Tab";
    case 27:
      return "Esc";
    default:
      return std::string(1, static_cast<char>(key));
  }
}

std::string specialKeyName(int key) {
  if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12) return "F" + std::to_string(key);
  switch (key) {
    case GLUT_KEY_HOME:
      return "Home";
    case GLUT_KEY_RIGHT:
      return "Right";
    default:
      return "key " + std::to_string(key);
  }
}

std::vector<std::string> helpKeyLines(const std::vector<ViewerCommand>& table) {
  std::vector<std::string> lines;
  const std::vector<KeyGroup> groups = keyGroups(table, false);
  for (const HelpSection section :
       {HelpSection::keys, HelpSection::functionKeys, HelpSection::window}) {
    bool first = true;
    for (const KeyGroup& group : groups) {
      if (table[group.rows.front()].section != section) continue;
      if (first && !lines.empty()) lines.emplace_back();
      first = false;
      std::string keys;
      for (const std::size_t index : group.rows) {
        if (!table[index].helpKeys.empty()) {
          keys = table[index].helpKeys;
          break;
        }
        keys += (keys.empty() ? "" : " ") + listedKeys(table[index]);
      }
      keys.resize(std::max(keys.size() + 1, kHelpKeyColumn), ' ');
      lines.push_back(keys + group.text);
    }
  }
  return lines;
}

std::string readmeKeyTable(const std::vector<ViewerCommand>& table) {
  std::string text = "| Key | Action |\n|---|---|\n";
  for (const KeyGroup& group : keyGroups(table, true)) {
    text += "| " + markdownKeys(table, group) + " | " + group.text + " |\n";
  }
  return text;
}

std::string takeKeyBatch(std::string& pending) {
  const std::size_t stop = pending.find('.');
  const std::size_t length = stop == std::string::npos ? pending.size() : stop + 1;
  std::string batch = pending.substr(0, length);
  pending.erase(0, length);
  return batch;
}
