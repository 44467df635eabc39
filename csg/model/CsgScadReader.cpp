// The reader of OpenSCAD's CSG export. Nodes are read in one loop over a stack of open
// nodes, so deep nesting costs heap, not stack; each node's transformation and colour are
// those of its parent combined with its own, and every solid takes them when it is made.
#include "csg/model/CsgScadReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "csg/model/CsgNode.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/math/Vector.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/Mesh.h"

namespace {

// Lists nest no deeper than this; a polyhedron's points need two levels.
constexpr int kMaxListDepth = 64;
// The tessellation of the viewer's own primitives, whatever $fn, $fa and $fs say.
constexpr int kSlices = 15;
constexpr int kSphereStacks = 15;
constexpr int kStacks = 10;
constexpr int kLoops = 5;

bool isIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

bool isIdentifierChar(char c) {
  return isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips blanks and comments from at; false for a comment that does not end, with line set
// to the line where it starts. Counts the newlines passed in line, and tells whether a
// comment was met.
bool skipBlanksAndComments(const std::string& text, std::size_t& at, int& line, bool& comment) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      ++line;
      ++at;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
      comment = true;
      while (at < text.size() && text[at] != '\n') ++at;
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      comment = true;
      const int start = line;
      const std::size_t end = text.find("*/", at + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (; at < stop; ++at) {
        if (text[at] == '\n') ++line;
      }
      if (end == std::string::npos) {
        line = start;
        return false;
      }
    } else {
      return true;
    }
  }
  return true;
}

enum class TokenKind { End, Identifier, Number, String, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  double number = 0.0;
  int line = 1;

  bool is(char symbol) const {
    return kind == TokenKind::Symbol && text.size() == 1 && text[0] == symbol;
  }
};

// What a token is, as a message shows it.
std::string shown(const Token& t) {
  return t.kind == TokenKind::End ? "the end of the text" : "\"" + t.text + "\"";
}

class Lexer {
 public:
  explicit Lexer(const std::string& text) : text_(text) {}

  // The next token; false with the error's text for text that is no token. Either way the
  // token's line is where it starts.
  bool next(Token& token, std::string& error) {
    bool comment = false;
    token = Token();
    const bool blanks = skipBlanksAndComments(text_, at_, line_, comment);
    token.line = line_;
    if (!blanks) {
      error = "a comment \"/*\" is not closed";
      return false;
    }
    // The end of the text is about the last line that holds anything.
    if (at_ >= text_.size()) {
      token.line = lastLine_;
      return true;
    }
    lastLine_ = line_;
    const char c = text_[at_];
    if (isIdentifierStart(c)) {
      const std::size_t start = at_;
      while (at_ < text_.size() && isIdentifierChar(text_[at_])) ++at_;
      token.kind = TokenKind::Identifier;
      token.text = text_.substr(start, at_ - start);
      return true;
    }
    if (isDigit(c) || (c == '.' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1]))) {
      return number(token, error);
    }
    if (c == '"') return string(token, error);
    if (std::strchr("()[]{},;=-+", c) != nullptr) {
      token.kind = TokenKind::Symbol;
      token.text = std::string(1, c);
      ++at_;
      return true;
    }
    error = "unexpected character \"" + std::string(1, c) + "\"";
    return false;
  }

  // The token after the next one is read without moving on.
  bool peek(Token& token, std::string& error) {
    const std::size_t at = at_;
    const int line = line_;
    const int lastLine = lastLine_;
    const bool ok = next(token, error);
    at_ = at;
    line_ = line;
    lastLine_ = lastLine;
    return ok;
  }

 private:
  // Any form strtod reads: decimal, exponent, leading point, hexadecimal.
  bool number(Token& token, std::string& error) {
    const char* start = text_.c_str() + at_;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(start, &end);
    const std::size_t length = static_cast<std::size_t>(end - start);
    const std::size_t stop = at_ + length;
    if (length == 0 ||
        (stop < text_.size() && (isIdentifierChar(text_[stop]) || text_[stop] == '.'))) {
      std::size_t last = stop;
      while (last < text_.size() && (isIdentifierChar(text_[last]) || text_[last] == '.')) ++last;
      error = "malformed number \"" + text_.substr(at_, last - at_) + "\"";
      return false;
    }
    token.text = text_.substr(at_, length);
    if (!std::isfinite(value)) {
      error = "number " + token.text + " is out of range";
      return false;
    }
    token.kind = TokenKind::Number;
    token.number = value;
    at_ = stop;
    return true;
  }

  bool string(Token& token, std::string& error) {
    ++at_;
    std::string text;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\n') ++line_;
      if (c == '\\' && at_ < text_.size()) {
        c = text_[at_++];
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
        if (c == 'r') c = '\r';
        if (c == '\n') ++line_;
      }
      text += c;
    }
    if (at_ >= text_.size()) {
      error = "a string is not closed";
      return false;
    }
    ++at_;
    token.kind = TokenKind::String;
    token.text = std::move(text);
    return true;
  }

  const std::string& text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int lastLine_ = 1;
};

struct Value {
  enum class Kind { Undef, Number, Bool, String, List };
  Kind kind = Kind::Undef;
  double number = 0.0;
  bool boolean = false;
  std::string text;
  std::vector<Value> items;
};

// An argument as written: named, or positional with an empty name.
struct Argument {
  std::string name;
  Value value;
};
using Arguments = std::vector<Argument>;

enum class NodeKind {
  Union,
  Difference,
  Intersection,
  Multmatrix,
  Color,
  Cube,
  Sphere,
  Cylinder,
  Polyhedron
};

bool isSolid(NodeKind kind) {
  return kind == NodeKind::Cube || kind == NodeKind::Sphere || kind == NodeKind::Cylinder ||
         kind == NodeKind::Polyhedron;
}

// The nodes read, by name; render() passes its children on as a group.
bool nodeKind(const std::string& name, NodeKind& kind) {
  static const std::pair<const char*, NodeKind> kinds[] = {{"group", NodeKind::Union},
                                                           {"union", NodeKind::Union},
                                                           {"render", NodeKind::Union},
                                                           {"difference", NodeKind::Difference},
                                                           {"intersection", NodeKind::Intersection},
                                                           {"multmatrix", NodeKind::Multmatrix},
                                                           {"color", NodeKind::Color},
                                                           {"cube", NodeKind::Cube},
                                                           {"sphere", NodeKind::Sphere},
                                                           {"cylinder", NodeKind::Cylinder},
                                                           {"polyhedron", NodeKind::Polyhedron}};
  for (const auto& k : kinds) {
    if (name == k.first) {
      kind = k.second;
      return true;
    }
  }
  return false;
}

// Nodes OpenSCAD writes whose solids these primitives cannot stand for.
bool isRefused(const std::string& name) {
  static const char* const refused[] = {"hull",   "minkowski", "linear_extrude", "rotate_extrude",
                                        "import", "surface",   "projection",     "text",
                                        "square", "circle",    "polygon"};
  for (const char* r : refused) {
    if (name == r) return true;
  }
  return false;
}

// A node whose children are still being read.
struct Frame {
  NodeKind kind = NodeKind::Union;
  std::string name;
  int line = 1;
  // Takes the node's points to the model's: its own matrix, then its parent's.
  Matrix transform;
  VekColor color;
  // Written without braces: its one child ends it.
  bool single = false;
  std::size_t childCount = 0;
  bool firstChildEmpty = false;
  bool someChildEmpty = false;
  std::vector<ReferenceCountPtr<VekShape>> children;
};

// The operands combined pairwise in a balanced tree, so that a node of many children gives
// a tree of logarithmic depth.
ReferenceCountPtr<VekShape> combine(const std::vector<ReferenceCountPtr<VekShape>>& operands,
                                    std::size_t begin, std::size_t end, int operation) {
  if (end - begin == 1) return operands[begin];
  const std::size_t middle = begin + (end - begin) / 2;
  ReferenceCountPtr<CsgNode> node(new CsgNode());
  node->setOperation(operation);
  node->setLeft(combine(operands, begin, middle, operation));
  node->setRight(combine(operands, middle, end, operation));
  return node;
}

// Turns the points of the face round when reversed; faces are fanned from their first point.
void addFace(Mesh& mesh, std::vector<std::size_t> corners, bool reversed) {
  if (reversed) std::reverse(corners.begin(), corners.end());
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    mesh.addTriangle(mesh.vertex(corners[0]), mesh.vertex(corners[i]), mesh.vertex(corners[i + 1]));
  }
}

class Parser {
 public:
  Parser(const std::string& text, std::vector<ReferenceCountPtr<VekShape>>& primitives,
         std::vector<ReferenceCountPtr<VekShape>>& trees, std::vector<CsgReadMessage>& messages)
      : lexer_(text), primitives_(primitives), trees_(trees), messages_(messages) {
    defaultColor_.fromText("#f9d72c");
  }

  bool run();

 private:
  bool fail(int line, const std::string& what) {
    messages_.push_back({line, printableText("Error parsing OpenSCAD model: " + what), false});
    return false;
  }
  bool advance() {
    std::string error;
    if (lexer_.next(token_, error)) return true;
    return fail(token_.line, error);
  }
  bool expect(char symbol, const std::string& where) {
    if (!advance()) return false;
    if (token_.is(symbol)) return true;
    return fail(token_.line, "expecting \"" + std::string(1, symbol) + "\" " + where + ", found " +
                                 shown(token_));
  }

  bool node(const std::string& name, int line);
  bool arguments(Arguments& result, const std::string& node);
  bool value(Value& result, int depth);

  bool open(NodeKind kind, const std::string& name, int line, const Arguments& args, bool single);
  void close();
  ReferenceCountPtr<VekShape> finish();
  void addChild(ReferenceCountPtr<VekShape> child);

  // Argument lookups: the named argument, else the positional one at index; undef counts as
  // absent. False with an error when the value has the wrong kind.
  const Value* argument(const Arguments& args, const char* name, int index) const;
  bool number(const Arguments& args, const char* name, int index, const std::string& node, int line,
              double& result, bool& given);
  bool boolean(const Arguments& args, const char* name, int index, const std::string& node,
               int line, bool& result);

  bool cube(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result);
  bool sphere(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result);
  bool cylinder(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result);
  bool polyhedron(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result);
  bool matrix(const Arguments& args, int line, Matrix& result);
  bool color(const Arguments& args, int line, VekColor& result);
  ReferenceCountPtr<VekShape> frustum(double r1, double r2, double h) const;
  // Names the solid, colours it and places it: local first, then the node's transform. A
  // transform that mirrors is applied after a mirror of the solid's own (which leaves the
  // solid as it was), so that every primitive's transformation keeps its determinant
  // positive and faces that point outwards in its own coordinates point outwards in the
  // model's too, as GL's front faces and the counting passes need.
  void place(const ReferenceCountPtr<VekShape>& shape, const std::string& node, const Matrix& local,
             const Vector& mirror);
  bool mirrors(const Matrix& local) const {
    return (local * stack_.back().transform).determinant() < 0.0;
  }

  Lexer lexer_;
  Token token_;
  std::vector<ReferenceCountPtr<VekShape>>& primitives_;
  std::vector<ReferenceCountPtr<VekShape>>& trees_;
  std::vector<CsgReadMessage>& messages_;
  std::vector<Frame> stack_;
  VekColor defaultColor_;
};

bool Parser::run() {
  Frame top;
  top.color = defaultColor_;
  stack_.push_back(top);
  for (;;) {
    if (!advance()) return false;
    if (token_.kind == TokenKind::End) break;
    if (token_.is(';')) continue;
    if (token_.is('}')) {
      if (stack_.size() == 1) return fail(token_.line, "\"}\" closes no node");
      if (stack_.back().single)
        return fail(token_.line, stack_.back().name + "() has no child before \"}\"");
      close();
      continue;
    }
    if (token_.kind != TokenKind::Identifier)
      return fail(token_.line,
                  "expecting a node such as group() or cube(), found " + shown(token_));
    const std::string name = token_.text;
    if (!node(name, token_.line)) return false;
  }
  if (stack_.size() > 1) {
    const Frame& f = stack_.back();
    return fail(f.line, f.name + "() is not closed: the text ends inside it");
  }
  const Frame& f = stack_.back();
  if (!f.children.empty()) trees_.push_back(combine(f.children, 0, f.children.size(), csgUnion));
  return true;
}

// The node whose name was just read: its arguments, then ";", braces or one child.
bool Parser::node(const std::string& name, int line) {
  NodeKind kind = NodeKind::Union;
  if (isRefused(name))
    return fail(line, name +
                          "() cannot be drawn here: only cube, sphere, cylinder and polyhedron, "
                          "combined by group, union, difference, intersection, multmatrix, color "
                          "and render, are read");
  if (!nodeKind(name, kind)) return fail(line, "unknown node " + name + "()");
  if (!expect('(', "after " + name)) return false;
  Arguments args;
  if (!arguments(args, name)) return false;

  Token after;
  std::string error;
  if (!lexer_.peek(after, error)) return fail(after.line, error);
  if (isSolid(kind)) {
    if (!after.is(';'))
      return fail(
          after.line,
          name + "() is a solid and takes no children: expecting \";\", found " + shown(after));
    advance();
    ReferenceCountPtr<VekShape> solid;
    bool made = false;
    switch (kind) {
      case NodeKind::Cube:
        made = cube(args, line, solid);
        break;
      case NodeKind::Sphere:
        made = sphere(args, line, solid);
        break;
      case NodeKind::Cylinder:
        made = cylinder(args, line, solid);
        break;
      default:
        made = polyhedron(args, line, solid);
        break;
    }
    if (!made) return false;
    addChild(solid);
    return true;
  }
  if (after.is(';')) {
    advance();
    if (!open(kind, name, line, args, false)) return false;
    close();
    return true;
  }
  if (after.is('{')) {
    advance();
    return open(kind, name, line, args, false);
  }
  return open(kind, name, line, args, true);
}

bool Parser::arguments(Arguments& result, const std::string& node) {
  Token next;
  std::string error;
  for (;;) {
    if (!lexer_.peek(next, error)) return fail(next.line, error);
    if (next.is(')')) {
      advance();
      return true;
    }
    Argument argument;
    if (next.kind == TokenKind::Identifier) {
      // A name is an argument's name when "=" follows it, else a value (true, false, undef).
      advance();
      Token equals;
      if (!lexer_.peek(equals, error)) return fail(equals.line, error);
      if (equals.is('=')) {
        argument.name = token_.text;
        advance();
        if (!value(argument.value, 0)) return false;
      } else if (!value(argument.value, -1)) {
        return false;
      }
    } else if (!value(argument.value, 0)) {
      return false;
    }
    result.push_back(std::move(argument));
    if (!advance()) return false;
    if (token_.is(')')) return true;
    if (!token_.is(','))
      return fail(token_.line, "expecting \",\" or \")\" in the arguments of " + node +
                                   "(), found " + shown(token_));
  }
}

// A number (with a sign), true, false, undef, a string or a list. A depth of -1 means the
// value's first token, a name, has been read already.
bool Parser::value(Value& result, int depth) {
  if (depth >= 0 && !advance()) return false;
  if (depth < 0) depth = 0;
  if (token_.is('-') || token_.is('+')) {
    const bool negative = token_.is('-');
    if (!advance()) return false;
    if (token_.kind != TokenKind::Number)
      return fail(token_.line, "expecting a number after a sign, found " + shown(token_));
    result.kind = Value::Kind::Number;
    result.number = negative ? -token_.number : token_.number;
    return true;
  }
  switch (token_.kind) {
    case TokenKind::Number:
      result.kind = Value::Kind::Number;
      result.number = token_.number;
      return true;
    case TokenKind::String:
      result.kind = Value::Kind::String;
      result.text = token_.text;
      return true;
    case TokenKind::Identifier:
      if (token_.text == "true" || token_.text == "false") {
        result.kind = Value::Kind::Bool;
        result.boolean = token_.text == "true";
        return true;
      }
      if (token_.text == "undef") return true;
      return fail(token_.line, "expecting a value, found " + shown(token_));
    default:
      break;
  }
  if (!token_.is('[')) return fail(token_.line, "expecting a value, found " + shown(token_));
  if (depth >= kMaxListDepth)
    return fail(token_.line,
                "lists nested deeper than " + std::to_string(kMaxListDepth) + " levels");
  result.kind = Value::Kind::List;
  Token next;
  std::string error;
  if (!lexer_.peek(next, error)) return fail(next.line, error);
  if (next.is(']')) {
    advance();
    return true;
  }
  for (;;) {
    result.items.emplace_back();
    if (!value(result.items.back(), depth + 1)) return false;
    if (!advance()) return false;
    if (token_.is(']')) return true;
    if (!token_.is(','))
      return fail(token_.line, "expecting \",\" or \"]\" in a list, found " + shown(token_));
  }
}

bool Parser::open(NodeKind kind, const std::string& name, int line, const Arguments& args,
                  bool single) {
  if (static_cast<int>(stack_.size()) > csgMaxTreeDepth)
    return fail(line, "nodes nested deeper than " + std::to_string(csgMaxTreeDepth) + " levels");
  Frame frame;
  frame.kind = kind;
  frame.name = name;
  frame.line = line;
  frame.single = single;
  frame.transform = stack_.back().transform;
  frame.color = stack_.back().color;
  if (kind == NodeKind::Multmatrix) {
    Matrix m;
    if (!matrix(args, line, m)) return false;
    frame.transform = m * frame.transform;
  } else if (kind == NodeKind::Color) {
    if (!color(args, line, frame.color)) return false;
  }
  stack_.push_back(std::move(frame));
  return true;
}

// Ends the innermost open node and hands what it made to its parent.
void Parser::close() {
  addChild(finish());
}

// Takes the innermost open node off the stack: its children become one shape, or nothing.
ReferenceCountPtr<VekShape> Parser::finish() {
  const Frame frame = std::move(stack_.back());
  stack_.pop_back();
  const std::vector<ReferenceCountPtr<VekShape>>& c = frame.children;
  if (c.empty()) return ReferenceCountPtr<VekShape>();
  if (frame.kind == NodeKind::Intersection) {
    if (frame.someChildEmpty) return ReferenceCountPtr<VekShape>();
    return combine(c, 0, c.size(), csgIntersection);
  }
  if (frame.kind == NodeKind::Difference) {
    if (frame.firstChildEmpty) return ReferenceCountPtr<VekShape>();
    if (c.size() == 1) return c.front();
    ReferenceCountPtr<CsgNode> node(new CsgNode());
    node->setOperation(csgDifference);
    node->setLeft(c.front());
    node->setRight(combine(c, 1, c.size(), csgUnion));
    return node;
  }
  return combine(c, 0, c.size(), csgUnion);
}

// Hands a finished child (empty for nothing) to the innermost open node, and ends the
// nodes written without braces that it completes.
void Parser::addChild(ReferenceCountPtr<VekShape> child) {
  for (;;) {
    Frame& parent = stack_.back();
    if (child.empty()) {
      if (parent.childCount == 0) parent.firstChildEmpty = true;
      parent.someChildEmpty = true;
    } else {
      parent.children.push_back(child);
    }
    ++parent.childCount;
    if (!parent.single) return;
    child = finish();
  }
}

const Value* Parser::argument(const Arguments& args, const char* name, int index) const {
  for (const Argument& a : args) {
    if (a.name == name) return a.value.kind == Value::Kind::Undef ? nullptr : &a.value;
  }
  int position = 0;
  for (const Argument& a : args) {
    if (!a.name.empty()) continue;
    if (position++ == index) return a.value.kind == Value::Kind::Undef ? nullptr : &a.value;
  }
  return nullptr;
}

bool Parser::number(const Arguments& args, const char* name, int index, const std::string& node,
                    int line, double& result, bool& given) {
  const Value* v = argument(args, name, index);
  given = v != nullptr;
  if (v == nullptr) return true;
  if (v->kind != Value::Kind::Number) return fail(line, node + "() takes a number for " + name);
  result = v->number;
  return true;
}

bool Parser::boolean(const Arguments& args, const char* name, int index, const std::string& node,
                     int line, bool& result) {
  const Value* v = argument(args, name, index);
  if (v == nullptr) return true;
  if (v->kind != Value::Kind::Bool) return fail(line, node + "() takes true or false for " + name);
  result = v->boolean;
  return true;
}

void Parser::place(const ReferenceCountPtr<VekShape>& shape, const std::string& node,
                   const Matrix& local, const Vector& mirror) {
  Matrix m = local * stack_.back().transform;
  if (m.determinant() < 0.0) m = matrixScale(mirror) * m;
  shape->setTransformation(m);
  shape->setColor(stack_.back().color);
  shape->setName(node + std::to_string(primitives_.size() + 1));
  primitives_.push_back(shape);
}

// From the origin to size, or centred; a side not above 0 leaves nothing.
bool Parser::cube(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result) {
  Vector size(1, 1, 1);
  bool center = false;
  const Value* v = argument(args, "size", 0);
  if (v != nullptr && v->kind == Value::Kind::Number) {
    size = Vector(v->number, v->number, v->number);
  } else if (v != nullptr) {
    const bool vector = v->kind == Value::Kind::List && v->items.size() == 3 &&
                        std::all_of(v->items.begin(), v->items.end(),
                                    [](const Value& i) { return i.kind == Value::Kind::Number; });
    if (!vector) return fail(line, "cube() takes a number or three numbers for size");
    size = Vector(v->items[0].number, v->items[1].number, v->items[2].number);
  }
  if (!boolean(args, "center", 1, "cube", line, center)) return false;
  if (!(size.x > 0.0 && size.y > 0.0 && size.z > 0.0)) return true;
  Matrix local = matrixScale(size);
  if (!center) local = local * matrixTranslate(size * 0.5);
  result = ReferenceCountPtr<VekShape>(new GlutCube(true, 1.0));
  place(result, "cube", local, Vector(-1, 1, 1));
  return true;
}

// Radius r, or diameter d; a radius not above 0 leaves nothing.
bool Parser::sphere(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result) {
  double r = 1.0, d = 0.0;
  bool hasR = false, hasD = false;
  if (!number(args, "r", 0, "sphere", line, r, hasR) ||
      !number(args, "d", -1, "sphere", line, d, hasD))
    return false;
  if (hasD) r = d / 2.0;
  if (!(r > 0.0)) return true;
  result = ReferenceCountPtr<VekShape>(new GlutSphere(true, r, kSlices, kSphereStacks));
  // The sphere's azimuths start on +x: a mirror in y maps its vertices onto each other.
  place(result, "sphere", Matrix(), Vector(1, -1, 1));
  return true;
}

// Along z from 0 to h, or centred: a cylinder, a cone to a point at either end, or a
// frustum between two radii. r1 and r2 fall back on r, the diameters win over the radii.
bool Parser::cylinder(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result) {
  double h = 1.0, r = 1.0, r1 = 0.0, r2 = 0.0, d = 0.0, d1 = 0.0, d2 = 0.0;
  bool hasH = false, hasR = false, hasR1 = false, hasR2 = false, hasD = false, hasD1 = false,
       hasD2 = false;
  bool center = false;
  const std::string node = "cylinder";
  if (!number(args, "h", 0, node, line, h, hasH) || !number(args, "r1", 1, node, line, r1, hasR1) ||
      !number(args, "r2", 2, node, line, r2, hasR2) ||
      !number(args, "r", -1, node, line, r, hasR) || !number(args, "d", -1, node, line, d, hasD) ||
      !number(args, "d1", -1, node, line, d1, hasD1) ||
      !number(args, "d2", -1, node, line, d2, hasD2) ||
      !boolean(args, "center", 3, node, line, center))
    return false;
  if (hasD) r = d / 2.0;
  if (!hasR1) r1 = r;
  if (!hasR2) r2 = r;
  if (hasD1) r1 = d1 / 2.0;
  if (hasD2) r2 = d2 / 2.0;
  if (!(h > 0.0) || !(r1 >= 0.0) || !(r2 >= 0.0) || (r1 == 0.0 && r2 == 0.0)) return true;
  Matrix local;
  if (center) local = matrixTranslate(Vector(0, 0, -h / 2.0));
  // GLU's cylinders and cones put their vertices at (sin a, cos a): a mirror in x maps them
  // onto each other.
  const Vector mirror(-1, 1, 1);
  if (r1 == r2) {
    result = ReferenceCountPtr<VekShape>(new GlutCylinder(true, r1, h, kSlices, kStacks, kLoops));
  } else if (r2 == 0.0) {
    result = ReferenceCountPtr<VekShape>(new GlutCone(true, r1, h, kSlices, kStacks, true));
  } else if (r1 == 0.0) {
    // The cone turned upside down about x, its base at h.
    result = ReferenceCountPtr<VekShape>(new GlutCone(true, r2, h, kSlices, kStacks, true));
    local = matrixOrient(VectorX, -VectorY, -VectorZ) * matrixTranslate(Vector(0, 0, h)) * local;
  } else {
    result = frustum(r1, r2, h);
  }
  place(result, "cylinder", local, mirror);
  return true;
}

// A cone cut flat at h, with the cylinders' slices: side quads with smooth normals, and a
// fan for each cap, counter-clockwise seen from outside.
ReferenceCountPtr<VekShape> Parser::frustum(double r1, double r2, double h) const {
  ReferenceCountPtr<Mesh> mesh(new Mesh());
  const double twoPi = 6.283185307179586;
  const auto ring = [&](int j, double r, double z) {
    const double a = twoPi * (j % kSlices) / kSlices;
    return Vector(std::sin(a) * r, std::cos(a) * r, z);
  };
  // The side's normal leans by the slope of the side.
  const double slope = (r1 - r2) / h;
  const auto side = [&](int j, bool upper) {
    const Vector p = upper ? ring(j, r2, h) : ring(j, r1, 0.0);
    return mesh->addVertex(MeshVertex{p, ring(j, 1.0, slope), {}});
  };
  for (int j = 0; j < kSlices; ++j) {
    addFace(*mesh, {side(j, false), side(j, true), side(j + 1, true), side(j + 1, false)}, false);
  }
  const std::size_t bottom = mesh->addVertex(MeshVertex{Vector(0, 0, 0), {}, {}});
  const std::size_t top = mesh->addVertex(MeshVertex{Vector(0, 0, h), {}, {}});
  std::vector<std::size_t> lower, upper;
  for (int j = 0; j < kSlices; ++j) {
    lower.push_back(mesh->addVertex(MeshVertex{ring(j, r1, 0.0), {}, {}}));
    upper.push_back(mesh->addVertex(MeshVertex{ring(j, r2, h), {}, {}}));
  }
  for (int j = 0; j < kSlices; ++j) {
    const int k = (j + 1) % kSlices;
    addFace(*mesh, {bottom, lower[static_cast<std::size_t>(j)], lower[static_cast<std::size_t>(k)]},
            false);
    addFace(*mesh, {top, upper[static_cast<std::size_t>(k)], upper[static_cast<std::size_t>(j)]},
            false);
  }
  mesh->setKeepPolygonMode(true);
  mesh->setCullFaces(false);
  return mesh;
}

// Points, and faces that list their points clockwise seen from outside, as OpenSCAD has
// them; the mesh turns them counter-clockwise, as GL's front faces are. Under a mirroring
// transform the points are mirrored in x instead, which turns the faces just as well, and
// the transform takes that mirror back.
bool Parser::polyhedron(const Arguments& args, int line, ReferenceCountPtr<VekShape>& result) {
  const Value* points = argument(args, "points", 0);
  const Value* faces = argument(args, "faces", 1);
  if (points == nullptr || faces == nullptr)
    return fail(line, "polyhedron() needs points and faces");
  if (points->kind != Value::Kind::List || faces->kind != Value::Kind::List)
    return fail(line, "polyhedron() takes lists for points and faces");
  ReferenceCountPtr<Mesh> mesh(new Mesh());
  const bool mirrored = mirrors(Matrix());
  for (std::size_t i = 0; i < points->items.size(); ++i) {
    const Value& p = points->items[i];
    const bool point = p.kind == Value::Kind::List && p.items.size() == 3 &&
                       std::all_of(p.items.begin(), p.items.end(),
                                   [](const Value& c) { return c.kind == Value::Kind::Number; });
    if (!point)
      return fail(line, "polyhedron() point " + std::to_string(i) + " is not three numbers");
    const double x = mirrored ? -p.items[0].number : p.items[0].number;
    mesh->addVertex(MeshVertex{Vector(x, p.items[1].number, p.items[2].number), {}, {}});
  }
  for (std::size_t f = 0; f < faces->items.size(); ++f) {
    const Value& face = faces->items[f];
    const std::string which = "polyhedron() face " + std::to_string(f);
    if (face.kind != Value::Kind::List || face.items.size() < 3)
      return fail(line, which + " is not a list of three or more point numbers");
    std::vector<std::size_t> corners;
    for (const Value& c : face.items) {
      if (c.kind != Value::Kind::Number || c.number < 0.0 ||
          c.number >= static_cast<double>(points->items.size()) || c.number != std::floor(c.number))
        return fail(line, which + " names a point that is not one of the " +
                              std::to_string(points->items.size()) + " points");
      corners.push_back(static_cast<std::size_t>(c.number));
    }
    addFace(*mesh, corners, !mirrored);
  }
  if (mesh->triangles().empty()) return true;
  mesh->setKeepPolygonMode(true);
  mesh->setCullFaces(false);
  result = mesh;
  place(result, "polyhedron", Matrix(), Vector(-1, 1, 1));
  const std::string open = openMeshWarning(result->name(), *mesh);
  if (!open.empty()) messages_.push_back({line, printableText(open), true});
  return true;
}

// Four rows of four numbers, row by row.
bool Parser::matrix(const Arguments& args, int line, Matrix& result) {
  const Value* m = argument(args, "m", 0);
  const auto row = [](const Value& r) {
    return r.kind == Value::Kind::List && r.items.size() == 4 &&
           std::all_of(r.items.begin(), r.items.end(),
                       [](const Value& e) { return e.kind == Value::Kind::Number; });
  };
  if (m == nullptr || m->kind != Value::Kind::List || m->items.size() != 4 ||
      !std::all_of(m->items.begin(), m->items.end(), row))
    return fail(line, "multmatrix() takes four rows of four numbers");
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      result[4 * c + r] =
          m->items[static_cast<std::size_t>(r)].items[static_cast<std::size_t>(c)].number;
    }
  }
  return true;
}

// A case-insensitive look-up in the colour table, as OpenSCAD's names are lower case.
bool namedColor(const std::string& name, VekColor& result) {
  for (int i = 0; i < namedColors::count; ++i) {
    const char* n = namedColors::names[i];
    if (name.size() != std::strlen(n)) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(name[k])) ==
             std::tolower(static_cast<unsigned char>(n[k]));
    }
    if (same) {
      result = *namedColors::table[i];
      return true;
    }
  }
  return false;
}

bool isHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// [r, g, b] or [r, g, b, a] with components from 0 to 1, "#rrggbb", "#rrggbbaa", or a name;
// alpha may follow as a second argument.
bool Parser::color(const Arguments& args, int line, VekColor& result) {
  const Value* c = argument(args, "c", 0);
  if (c == nullptr) return fail(line, "color() needs a colour");
  if (c->kind == Value::Kind::String) {
    const std::string& text = c->text;
    if (!text.empty() && text[0] == '#') {
      if ((text.size() != 7 && text.size() != 9) || !isHex(text.substr(1)))
        return fail(line, "color() takes \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
      result.fromText(text.substr(0, 7));
      if (text.size() == 9)
        result.alpha() = std::strtol(text.substr(7).c_str(), nullptr, 16) / 255.0;
    } else if (!namedColor(text, result)) {
      return fail(line, "color() does not know the colour \"" + text + "\"");
    }
  } else {
    const bool vector = c->kind == Value::Kind::List &&
                        (c->items.size() == 3 || c->items.size() == 4) &&
                        std::all_of(c->items.begin(), c->items.end(),
                                    [](const Value& e) { return e.kind == Value::Kind::Number; });
    if (!vector) return fail(line, "color() takes three or four numbers, or a colour's name");
    result = VekColor(c->items[0].number, c->items[1].number, c->items[2].number,
                      c->items.size() == 4 ? c->items[3].number : 1.0);
  }
  double alpha = 1.0;
  bool hasAlpha = false;
  if (!number(args, "alpha", 1, "color", line, alpha, hasAlpha)) return false;
  if (hasAlpha) result.alpha() = alpha;
  return true;
}

}  // namespace

bool isScadText(const std::string& text) {
  std::size_t at = 0;
  int line = 1;
  bool comment = false;
  if (!skipBlanksAndComments(text, at, line, comment)) return true;
  if (at >= text.size()) return comment;
  if (!isIdentifierStart(text[at])) return false;
  while (at < text.size() && isIdentifierChar(text[at])) ++at;
  skipBlanksAndComments(text, at, line, comment);
  return at < text.size() && text[at] == '(';
}

bool readScadModel(const std::string& text, std::vector<ReferenceCountPtr<VekShape>>& primitives,
                   std::vector<ReferenceCountPtr<VekShape>>& trees,
                   std::vector<CsgReadMessage>& messages) {
  Parser parser(text, primitives, trees, messages);
  return parser.run();
}
