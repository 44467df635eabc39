// No two units (a header with its source) include each other's headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A unit is named by its path from the root without the extension, e.g. "toolkit/window/GlutMenu".
using Includes = std::map<std::string, std::set<std::string>>;

// The units that each unit's header and source include by their project path, itself left out.
Includes unitIncludes(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)\.h")re");
  Includes result;
  for (const std::string& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
        continue;
      }
      const std::string unit = fs::relative(path, root).replace_extension().generic_string();
      std::set<std::string>& included = result[unit];
      std::ifstream in(path);
      std::string line;
      std::smatch match;
      while (std::getline(in, line)) {
        if (std::regex_search(line, match, include) && match[1] != unit) included.insert(match[1]);
      }
    }
  }
  return result;
}

// "a <-> b" for every pair of units that include each other, each pair once.
std::vector<std::string> mutualPairs(const Includes& includes) {
  std::vector<std::string> pairs;
  for (const auto& [unit, included] : includes) {
    for (const std::string& other : included) {
      const auto back = includes.find(other);
      if (unit < other && back != includes.end() && back->second.count(unit) != 0) {
        pairs.push_back(unit + " <-> " + other);
      }
    }
  }
  return pairs;
}

TEST(UnitIncludesTest, NamesOnlyUnitsThatIncludeEachOther) {
  const Includes includes = {{"a/A", {"a/B", "a/C"}}, {"a/B", {"a/A"}}, {"a/C", {"a/D"}}};
  EXPECT_EQ(mutualPairs(includes), std::vector<std::string>{"a/A <-> a/B"});
}

TEST(UnitIncludesTest, NoTwoUnitsOfTheTreeIncludeEachOther) {
  const Includes includes = unitIncludes(TARNEL_SOURCE_ROOT, {"toolkit", "csg", "apps"});
  // The scan must have seen the tree, or an empty result would pass.
  ASSERT_GT(includes.count("toolkit/window/GlutWindow"), 0u);
  ASSERT_GT(includes.at("toolkit/window/GlutWindow").count("toolkit/window/GlutMenu"), 0u);
  const std::vector<std::string> pairs = mutualPairs(includes);
  std::string listed;
  for (const std::string& pair : pairs) listed += "\n  " + pair;
  EXPECT_TRUE(pairs.empty()) << "units that include each other:" << listed;
}

}  // namespace
