// The table of rendering modes: the numbers, names and labels it keeps, its lookups, and a
// scan of the sources for lists of algorithms written out by hand instead of made from it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "csg/render/CsgAlgorithm.h"

namespace {

// The benchmark's frame servers of two builds exchange the numbers, settings files store the
// names, the user reads the labels in the Algorithm menu, in this order, and saved benchmark
// results keep the short names. A new row goes after these and changes none of them.
TEST(CsgAlgorithmTest, NumbersNamesLabelsAndMenuOrderStay) {
  struct Pinned {
    int mode;
    const char* name;
    const char* label;
    const char* shortName;
    bool imageSpace;
  };
  const Pinned pinned[] = {
      {0, "Preview", "Preview", "Preview", false},
      {7, "Wireframe", "Wireframe", "Wireframe", false},
      {6, "Layer", "Layer", "Layer", false},
      {5, "Depth Complexity", "Depth Complexity", "Depth Complexity", false},
      {1, "Goldfeather", "Goldfeather", "Goldfeather", true},
      {2, "Layered Goldfeather", "Layered Goldfeather", "Layered", true},
      {3, "Improved Layered Goldfeather", "Imp. L. Goldfeather", "Improved Layered", true},
      {4, "SCS", "SCS", "SCS", true},
  };
  ASSERT_GE(std::size(csgAlgorithms), std::size(pinned));
  for (std::size_t i = 0; i < std::size(pinned); ++i) {
    SCOPED_TRACE(pinned[i].name);
    const CsgAlgorithm& row = csgAlgorithms[i];
    EXPECT_EQ(row.mode, pinned[i].mode);
    EXPECT_STREQ(row.name, pinned[i].name);
    EXPECT_STREQ(row.label, pinned[i].label);
    EXPECT_STREQ(row.shortName, pinned[i].shortName);
    EXPECT_EQ(row.imageSpace(), pinned[i].imageSpace);
    EXPECT_STREQ(csgModeNames[static_cast<std::size_t>(row.mode)], pinned[i].name);
    EXPECT_EQ(&csgAlgorithm(row.mode), &row);
  }
  for (const CsgAlgorithm& row : csgAlgorithms) {
    EXPECT_NE(row.render == nullptr, row.display == nullptr) << row.name << " draws one way";
  }
}

TEST(CsgAlgorithmTest, ModesOutsideTheTableAreNoAlgorithm) {
  for (int mode : {-1, csgModeCount, 1000}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(csgAlgorithm(mode).mode, csgModePreview);
    EXPECT_FALSE(csgImageSpace(mode));
  }
  std::size_t imageSpace = 0;
  for (const CsgAlgorithm& row : csgAlgorithms) {
    EXPECT_EQ(csgImageSpace(row.mode), row.render != nullptr) << row.name;
    imageSpace += row.imageSpace() ? 1 : 0;
  }
  EXPECT_EQ(csgImageSpaceAlgorithms().size(), imageSpace);
}

// C++ source reduced to tokens: comments, preprocessor lines and the contents of literals
// dropped, each token with its line.
struct Token {
  std::string text;
  int line;
};

bool identifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::vector<Token> tokens(const std::string& source) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  std::size_t i = 0;
  const std::size_t n = source.size();
  const auto skipTo = [&](std::size_t end) {
    for (; i < end && i < n; ++i) line += source[i] == '\n';
  };
  while (i < n) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
      ++i;
      lineStart = true;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#' && lineStart) {
      // A preprocessor line, with its continuations.
      while (i < n && !(source[i] == '\n' && source[i - 1] != '\\')) skipTo(i + 1);
      continue;
    }
    lineStart = false;
    if (source.compare(i, 2, "//") == 0) {
      skipTo(source.find('\n', i) == std::string::npos ? n : source.find('\n', i));
      continue;
    }
    if (source.compare(i, 2, "/*") == 0) {
      const std::size_t end = source.find("*/", i + 2);
      skipTo(end == std::string::npos ? n : end + 2);
      continue;
    }
    if (c == 'R' && i + 1 < n && source[i + 1] == '"' &&
        (i == 0 || !identifierChar(source[i - 1]))) {
      const std::size_t open = source.find('(', i);
      const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = source.find(close, open);
      out.push_back({"\"\"", line});
      skipTo(end == std::string::npos ? n : end + close.size());
      continue;
    }
    if (c == '"' || c == '\'') {
      out.push_back({std::string(2, c), line});
      std::size_t j = i + 1;
      while (j < n && source[j] != c) j += source[j] == '\\' ? 2 : 1;
      skipTo(j + 1);
      continue;
    }
    if (identifierChar(c)) {
      std::size_t j = i;
      while (j < n && identifierChar(source[j])) ++j;
      out.push_back({source.substr(i, j - i), line});
      i = j;
      continue;
    }
    out.push_back({std::string(1, c), line});
    ++i;
  }
  return out;
}

// The statements, initializers and switches of the source that name two or more different
// algorithms, as "line: names". `algorithmOf` maps each identifier that stands for an
// algorithm (its enumerator, its renderer) to the algorithm. A statement ends at a semicolon
// or a block's brace outside any parentheses or initializer braces, so an initializer is one
// statement with the lambdas inside it; a switch counts its case labels.
std::vector<std::string> handWrittenLists(const std::string& source,
                                          const std::map<std::string, int>& algorithmOf) {
  const std::vector<Token> all = tokens(source);
  std::vector<std::string> found;
  struct Unit {
    int line = 0;
    std::map<int, std::string> named;
  };
  const auto report = [&](const Unit& unit) {
    if (unit.named.size() < 2) return;
    std::string text = std::to_string(unit.line) + ":";
    for (const auto& entry : unit.named) text += " " + entry.second;
    found.push_back(text);
  };
  Unit statement;
  // Whether the statement so far declares a class, struct, union, enum or namespace, whose
  // braces hold a block of declarations rather than an initializer.
  bool declaresType = false;
  struct Brace {
    bool block;
    bool isSwitch;
    Unit cases;
  };
  std::vector<Brace> braces;
  int parens = 0;
  int switchLine = 0;
  const auto flush = [&] {
    report(statement);
    statement = Unit();
    declaresType = false;
  };
  const std::set<std::string> blockAfter = {
      ")", "else", "do", "try", "const", "override", "noexcept", "final", "mutable", ";", "{", "}"};
  const std::set<std::string> typeKeywords = {"class", "struct", "namespace", "enum", "union"};
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Token& token = all[k];
    const std::string previous = k > 0 ? all[k - 1].text : ";";
    if (token.text == "(" || token.text == "[") {
      ++parens;
    } else if (token.text == ")" || token.text == "]") {
      --parens;
    } else if (token.text == "{") {
      const bool inInitializer = parens > 0 || (!braces.empty() && !braces.back().block);
      const bool block = !inInitializer && (blockAfter.count(previous) != 0 || declaresType);
      if (block) flush();
      braces.push_back({block, block && switchLine != 0, Unit{switchLine, {}}});
      if (block) switchLine = 0;
    } else if (token.text == "}") {
      if (!braces.empty()) {
        const Brace closed = braces.back();
        braces.pop_back();
        if (closed.isSwitch) report(closed.cases);
        if (closed.block) flush();
      }
    } else if (token.text == ";") {
      if (parens == 0 && (braces.empty() || braces.back().block)) flush();
    } else {
      if (parens == 0 && typeKeywords.count(token.text) != 0) declaresType = true;
      if (token.text == "switch") switchLine = token.line;
      const auto algorithm = algorithmOf.find(token.text);
      if (algorithm != algorithmOf.end()) {
        if (statement.named.empty()) statement.line = token.line;
        statement.named.emplace(algorithm->second, token.text);
        if (previous == "case") {
          for (auto b = braces.rbegin(); b != braces.rend(); ++b) {
            if (b->isSwitch) {
              b->cases.named.emplace(algorithm->second, token.text);
              break;
            }
          }
        }
      }
    }
  }
  return found;
}

// The identifiers that stand for each image-space algorithm, read from the table's rows in
// its header: the mode's enumerator and the renderer (a renderer that two rows share stands
// for the first). A mode written as a number names nothing.
std::map<std::string, int> imageSpaceIdentifiers(const std::string& header) {
  const std::size_t start = header.find("csgAlgorithms[] = {");
  EXPECT_NE(start, std::string::npos) << "the table's rows are not where the scan looks";
  const std::vector<Token> all =
      tokens(header.substr(start + std::string("csgAlgorithms[] =").size()));
  std::map<std::string, int> identifiers;
  std::vector<std::vector<std::string>> rows;
  int depth = 0;
  for (const Token& token : all) {
    if (token.text == "{") {
      if (++depth == 2) rows.push_back({""});
    } else if (token.text == "}") {
      if (--depth == 0) break;
    } else if (depth == 2 && token.text == ",") {
      rows.back().push_back("");
    } else if (depth == 2) {
      rows.back().back() += token.text;
    }
  }
  // A row is mode, name, label, short name, renderer, display, uses.
  constexpr std::size_t renderField = 4;
  EXPECT_EQ(rows.size(), std::size(csgAlgorithms));
  for (std::size_t i = 0; i < rows.size() && i < std::size(csgAlgorithms); ++i) {
    SCOPED_TRACE(csgAlgorithms[i].name);
    if (rows[i].size() <= renderField) {
      ADD_FAILURE() << "a row of " << rows[i].size() << " fields";
      continue;
    }
    const std::string& render = rows[i][renderField];
    if (!csgAlgorithms[i].imageSpace()) {
      EXPECT_EQ(render, "nullptr");
      continue;
    }
    EXPECT_TRUE(!render.empty() && (std::isalpha(static_cast<unsigned char>(render[0])) != 0) &&
                render != "nullptr")
        << "the renderer field holds " << render;
    for (const std::string& field : {rows[i][0], render}) {
      if (!field.empty() && !std::isdigit(static_cast<unsigned char>(field[0])))
        identifiers.emplace(field, static_cast<int>(i));
    }
  }
  return identifiers;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The forms the scan must see, and the ones it must let be.
TEST(CsgAlgorithmTest, ScanFindsListsOfAlgorithms) {
  const std::map<std::string, int> ids = {
      {"modeA", 0}, {"renderA", 0}, {"modeB", 1}, {"renderB", 1}};
  struct Case {
    const char* source;
    std::size_t lists;
  };
  const Case cases[] = {
      {"const R rows[] = {{\"a\", renderA}, {\"b\", renderB}};", 1},
      {"auto t = {\n  {\"\", [](V& v) { v.set(modeA); }},\n  {\"\", [](V& v) { v.set(modeB); }}};",
       1},
      {"for (int m = modeA; m <= modeB; ++m) {}", 1},
      {"void f() {\n switch (m) {\n case modeA: return 1;\n case modeB: return 2;\n }\n}", 1},
      {"bool f() const { return m >= modeA && m <= modeB; }", 1},
      {"void f() {\n  renderA(p);\n  renderB(p);\n}", 0},
      {"x = modeA; // with modeB\n/* modeB */ y = \"modeB\";\n#define Z modeB", 0},
      {"if (m == modeA) renderA(p);", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(handWrittenLists(c.source, ids).size(), c.lists);
  }
}

// Every list of algorithms follows from the table: no statement, initializer or switch in
// the sources names two image-space algorithms, by enumerator or renderer, outside the
// table's own header and the benchmark's copy of the rows for revisions older than it.
TEST(CsgAlgorithmTest, NoListOfAlgorithmsIsWrittenByHand) {
  const std::filesystem::path root(TARNEL_SOURCE_DIR);
  const std::filesystem::path table = root / "csg" / "render" / "CsgAlgorithm.h";
  const std::filesystem::path olderRows = root / "bench" / "older" / "CsgAlgorithm.h";
  const std::map<std::string, int> ids = imageSpaceIdentifiers(fileText(table));
  ASSERT_GE(ids.size(), csgImageSpaceAlgorithms().size());
  std::size_t scanned = 0;
  for (const char* folder : {"csg", "apps", "bench", "tests", "fuzz"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::filesystem::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp") ||
          path == table || path == olderRows) {
        continue;
      }
      ++scanned;
      for (const std::string& list : handWrittenLists(fileText(path), ids)) {
        ADD_FAILURE() << std::filesystem::relative(path, root).string() << ":" << list
                      << ": a list of algorithms written by hand; make it from csgAlgorithms";
      }
    }
  }
  EXPECT_GT(scanned, 100u);
}

}  // namespace
