// The recursive-descent reader of the CSG model text.
#include "csg/model/CsgModel.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "csg/model/CsgNode.h"
#include "csg/model/CsgScadReader.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/math/Vector.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"
#include "toolkit/shapes/Mesh.h"
#include "toolkit/shapes/Tube.h"
#include "toolkit/shapes/VekPath3DHelix.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

bool isOperatorChar(char c) {
  return c != '\0' && std::strchr("()+-.", c) != nullptr;
}

bool isNumericChar(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ' ' || c == '\t';
}

// A double or an int by stream extraction, which skips white space and newlines.
template <typename T>
bool readNumber(std::istream& in, T& value) {
  return static_cast<bool>(in >> value);
}

bool readVector(std::istream& in, Vector& v) {
  return readNumber(in, v.x) && readNumber(in, v.y) && readNumber(in, v.z);
}

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Where each line of a text starts, to tell the line of a position.
class LineIndex {
 public:
  explicit LineIndex(const std::string& text) : text_(text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') newlines_.push_back(i);
    }
  }
  // The line, counted from 1, of the character at position at.
  int lineAt(std::size_t at) const {
    return 1 + static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), at) -
                                newlines_.begin());
  }
  // The line of the first word at or after position at.
  int lineOfWordAt(std::streamoff at) const {
    std::size_t i =
        std::min(text_.size(), static_cast<std::size_t>(std::max<std::streamoff>(at, 0)));
    while (i < text_.size() && isWhiteSpace(text_[i])) ++i;
    return lineAt(i);
  }

 private:
  const std::string& text_;
  std::vector<std::size_t> newlines_;
};

// One reading of a model text. Errors collect without their line, which is known only
// once the reader has stopped; warnings carry theirs.
class Reader {
 public:
  Reader(CsgModel& model, std::istream& in, std::ostream& out, const LineIndex& lines,
         std::vector<CsgReadMessage>& messages)
      : model_(model), in_(in), out_(out), lines_(lines), messages_(messages) {}

  bool statements();

  // Where the name of a statement that lacks its "=" starts (before the white space that
  // precedes it); -1 when the read failed elsewhere.
  std::streamoff unexpectedStatement() const { return unexpectedStatement_; }

 private:
  bool tree(ReferenceCountPtr<VekShape>& result, int depth);
  bool transformationItem(const std::string& keyword, Matrix& result);
  bool transformation(Matrix& result);
  bool primitive(ReferenceCountPtr<VekShape>& result, std::string& type);
  bool helix(ReferenceCountPtr<VekShape>& result, bool segmented);
  bool mesh(ReferenceCountPtr<VekShape>& result);
  bool meshVertex(Mesh& mesh, std::size_t& index);

  bool fail(const std::string& message) {
    messages_.push_back({0, printableText(message), false});
    return false;
  }

  CsgModel& model_;
  std::istream& in_;
  std::ostream& out_;
  const LineIndex& lines_;
  std::vector<CsgReadMessage>& messages_;
  std::streamoff unexpectedStatement_ = -1;
  // The primitives by name; a name defined twice keeps its first primitive.
  std::unordered_map<std::string, ReferenceCountPtr<VekShape>> names_;
};

bool Reader::statements() {
  for (;;) {
    if (in_.eof()) return true;
    const std::streamoff start = in_.tellg();
    std::string name, equals;
    in_ >> name >> equals;
    if (in_.eof() && name.empty() && equals.empty()) return true;
    if (name.empty() || equals != "=") {
      unexpectedStatement_ = start;
      return fail("Error parsing CSG tree or shape, unexpected \"" + name + "\"");
    }

    if (name == "Tree") {
      ReferenceCountPtr<VekShape> root;
      if (!tree(root, 0)) return fail("Error parsing CSG tree.");
      model_.trees.push_back(root);
    } else if (name == "Transform") {
      Matrix m;
      if (!transformation(m)) return fail("Error parsing transformation.");
      model_.transform = m;
    } else {
      ReferenceCountPtr<VekShape> shape;
      std::string type;
      if (!primitive(shape, type)) return fail("Error parsing CSG shape: " + name);
      shape->setName(name);
      model_.primitives.push_back(shape);
      names_.emplace(name, shape);
      if (type == "mesh") {
        const std::string open = openMeshWarning(name, *shape.dynamicCast<Mesh>());
        if (!open.empty())
          messages_.push_back({lines_.lineOfWordAt(start), printableText(open), true});
      }
    }
  }
}

// A primitive name, or "(" expression operator expression ")".
bool Reader::tree(ReferenceCountPtr<VekShape>& result, int depth) {
  std::string token;
  if (!readToken(in_, token)) return false;
  if (token == "(") {
    if (depth >= CsgModel::maxTreeDepth)
      return fail("Error parsing CSG tree, nested deeper than " +
                  std::to_string(CsgModel::maxTreeDepth) + " levels.");
    ReferenceCountPtr<CsgNode> node(new CsgNode());
    ReferenceCountPtr<VekShape> operand;
    if (!tree(operand, depth + 1)) return false;
    node->setLeft(operand);
    if (!readToken(in_, token)) return false;
    if (token == "+")
      node->setOperation(csgUnion);
    else if (token == ".")
      node->setOperation(csgIntersection);
    else if (token == "-")
      node->setOperation(csgDifference);
    else
      return false;
    if (!tree(operand, depth + 1)) return false;
    node->setRight(operand);
    if (!readToken(in_, token) || token != ")") return false;
    result = node;
    return true;
  }
  const auto named = names_.find(token);
  if (named == names_.end()) return false;
  result = named->second;
  return true;
}

// One "scale", "translate" or "rotate" item after its keyword; false with a message.
bool Reader::transformationItem(const std::string& keyword, Matrix& result) {
  Vector v;
  if (keyword == "scale") {
    if (!readVector(in_, v)) return fail("Error parsing scale, expecting vector.");
    result = matrixScale(v);
  } else if (keyword == "translate") {
    if (!readVector(in_, v)) return fail("Error parsing translation, expecting vector.");
    result = matrixTranslate(v);
  } else if (keyword == "rotate") {
    if (!readVector(in_, v)) return fail("Error parsing rotation axis, expecting vector.");
    double angle = 0.0;
    if (!readNumber(in_, angle)) return fail("Error parsing rotation angle, expecting double.");
    result = matrixRotate(v, angle);
  } else {
    return fail("Error parsing transformation, expecting translate, rotate or scale: found \"" +
                keyword + "\"");
  }
  return true;
}

// Transformations apply to points in the order written, up to the end of the line. Any
// item that does not read fails the whole list: a line cut short (as by an editor's save
// caught half way) is no model. The list is walked in a loop, so a line of any length
// cannot exhaust the stack.
bool Reader::transformation(Matrix& result) {
  Matrix m;
  bool any = false;
  for (;;) {
    std::string token;
    if (!readToken(in_, token)) return false;
    if (token.empty()) {
      result = m;
      return true;
    }
    Matrix t;
    if (!transformationItem(token, t)) return false;
    m = any ? m * t : t;
    any = true;
  }
}

// type, arguments, colour and transformation list of one primitive.
bool Reader::primitive(ReferenceCountPtr<VekShape>& result, std::string& type) {
  if (!readToken(in_, type)) return false;
  if (type == "sphere") {
    result = ReferenceCountPtr<VekShape>(new GlutSphere(true, 1.0, 15, 15));
  } else if (type == "box") {
    result = ReferenceCountPtr<VekShape>(new GlutCube(true, 2.0));
  } else if (type == "cylinder") {
    result = ReferenceCountPtr<VekShape>(new GlutCylinder(true, 1.0, 1.0, 15, 10, 5));
  } else if (type == "cone") {
    result = ReferenceCountPtr<VekShape>(new GlutCone(true, 1.0, 1.0, 15, 10, true));
  } else if (type == "torus") {
    double inner = 0.0, outer = 0.0;
    if (!readNumber(in_, inner)) return fail("Error parsing torus inner radius.");
    if (!readNumber(in_, outer)) return fail("Error parsing torus outer radius.");
    result = ReferenceCountPtr<VekShape>(new GlutTorus(true, inner, outer, 10, 16));
  } else if (type == "helix" || type == "helixseg") {
    if (!helix(result, type == "helixseg")) return false;
  } else if (type == "mesh") {
    if (!mesh(result)) return fail("Error parsing mesh.");
  } else {
    return fail("Error parsing CSG shape type: " + type +
                " (the types are sphere, box, cylinder, cone, torus, helix, helixseg and mesh)");
  }

  // The colour stands on the primitive's line: the end of the line is no colour.
  std::string color;
  if (!readToken(in_, color) || color.empty()) return fail("Error parsing color");
  VekColor c;
  c.fromText(color);
  result->setColor(c);

  Matrix m;
  if (!transformation(m)) return fail("Error parsing transformation matrix");
  result->setTransformation(m);
  return true;
}

// A tube of the given radius swept along a helix of radius 1 round the z axis; for
// "helixseg" one segment of the tube cut into one mesh per stack.
bool Reader::helix(ReferenceCountPtr<VekShape>& result, bool segmented) {
  double radius = 0.0, height = 0.0, period = 0.0;
  int slices = 0, stacks = 0, index = 0;
  if (!readNumber(in_, radius)) return fail("Error parsing helix radius.");
  if (!readNumber(in_, height)) return fail("Error parsing helix height.");
  if (!readNumber(in_, period)) return fail("Error parsing helix period.");
  if (!readNumber(in_, slices)) return fail("Error parsing helix slices.");
  if (!readNumber(in_, stacks)) return fail("Error parsing helix stacks.");
  if (segmented && !readNumber(in_, index)) return fail("Error parsing helix segment index.");
  if (slices < 1 || stacks < 1)
    return fail("Error parsing helix, slices and stacks must be at least 1.");

  const VekPath3DHelix path(VectorZero, VectorZ * height, 1.0, period, 0.0);
  ReferenceCountPtr<VekShape> tube = buildTube(path, radius, slices, stacks, segmented);
  if (tube.empty())
    return fail("Error building helix tube: it is degenerate or has more than " +
                std::to_string(tubeMaxTriangles) + " triangles.");
  if (segmented) {
    const auto segments = tube.dynamicCast<VekShapes>();
    if (index < 0 || segments.empty() || static_cast<std::size_t>(index) >= segments->size())
      return fail("Error parsing helix segment index, " + std::to_string(index) +
                  " is not one of the " + std::to_string(stacks) + " segments.");
    result = (*segments)[static_cast<std::size_t>(index)];
  } else {
    result = tube;
  }
  result->setKeepPolygonMode(true);
  return true;
}

// Six numbers: position, then normal. Appended as a new vertex of the mesh.
bool Reader::meshVertex(Mesh& mesh, std::size_t& index) {
  MeshVertex v;
  if (!readVector(in_, v.position) || !readVector(in_, v.normal)) return false;
  index = mesh.addVertex(v);
  return true;
}

// A count and that many triangles, then a count and that many quads. Every face has
// vertices of its own. Faces are appended as they are read, so a count far beyond
// the text allocates nothing in advance and fails where the text ends.
bool Reader::mesh(ReferenceCountPtr<VekShape>& result) {
  ReferenceCountPtr<Mesh> mesh(new Mesh());
  int triangles = 0;
  if (!readNumber(in_, triangles)) return false;
  out_ << "Reading " << triangles << " triangles..." << std::endl;
  for (int i = 0; i < triangles; ++i) {
    std::size_t a = 0, b = 0, c = 0;
    if (!meshVertex(*mesh, a) || !meshVertex(*mesh, b) || !meshVertex(*mesh, c))
      return fail("Error parsing triangle " + std::to_string(i));
    mesh->addTriangle(mesh->vertex(a), mesh->vertex(b), mesh->vertex(c));
  }
  int quads = 0;
  if (!readNumber(in_, quads)) return false;
  out_ << "Reading " << quads << " quads..." << std::endl;
  for (int i = 0; i < quads; ++i) {
    std::size_t a = 0, b = 0, c = 0, d = 0;
    if (!meshVertex(*mesh, a) || !meshVertex(*mesh, b) || !meshVertex(*mesh, c) ||
        !meshVertex(*mesh, d))
      return fail("Error parsing quad " + std::to_string(i));
    mesh->addQuad(mesh->vertex(a), mesh->vertex(b), mesh->vertex(c), mesh->vertex(d));
  }
  mesh->setKeepPolygonMode(true);
  mesh->setCullFaces(false);
  result = mesh;
  return true;
}

}  // namespace

bool readToken(std::istream& in, std::string& token) {
  token.clear();
  bool numeric = true;
  for (;;) {
    if (!in.good()) return false;
    const int got = in.get();
    if (got == std::char_traits<char>::eof()) return false;
    const char c = static_cast<char>(got);
    if (token.empty()) {
      if (c == ' ' || c == '\t') continue;
      if (c == '\n') return true;
      token += c;
      if (isOperatorChar(c)) return true;
      numeric = isNumericChar(c);
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n') {
      in.unget();
      return true;
    }
    numeric = numeric && isNumericChar(c);
    if (!numeric && isOperatorChar(c)) {
      in.unget();
      return true;
    }
    token += c;
  }
}

void CsgModel::clear() {
  transform = Matrix();
  trees.clear();
  primitives.clear();
}

namespace {

// The text with CRLF line ends made LF, and a line end after a last line that lacks one,
// so that the readers need to know of neither.
std::string withPlainLineEnds(const std::string& text) {
  std::string plain;
  plain.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  if (!plain.empty() && plain.back() != '\n') plain += '\n';
  return plain;
}

// Reads the viewer's own form. Error lines get the line where the reader stopped: the
// statement name that lacks its "=", else the last word read before the error was seen.
bool readOwnForm(CsgModel& model, const std::string& text, std::ostream& out,
                 std::vector<CsgReadMessage>& messages) {
  std::istringstream source(text);
  const LineIndex lines(text);
  const std::size_t warnings = messages.size();
  Reader reader(model, source, out, lines, messages);
  const bool ok = reader.statements();
  if (ok && std::all_of(messages.begin(), messages.end(),
                        [](const CsgReadMessage& m) { return m.warning; }))
    return true;
  std::size_t at = text.size();
  if (reader.unexpectedStatement() >= 0) {
    at = static_cast<std::size_t>(reader.unexpectedStatement());
    while (at < text.size() && isWhiteSpace(text[at])) ++at;
  } else {
    source.clear();
    const std::streamoff stop = source.tellg();
    if (stop >= 0) at = std::min(text.size(), static_cast<std::size_t>(stop));
    while (at > 0 && isWhiteSpace(text[at - 1])) --at;
    if (at > 0) --at;
  }
  const int line = lines.lineAt(at);
  for (std::size_t i = warnings; i < messages.size(); ++i) {
    if (!messages[i].warning) messages[i].line = line;
  }
  return false;
}

}  // namespace

bool CsgModel::read(std::istream& in, std::ostream& out, std::ostream& err,
                    const std::string& source) {
  clear();
  errorLine = 0;
  // The text is taken whole first, so that its form can be told from its start and where
  // the reader stopped tells the line of an error, for a file and for standard input alike.
  std::string text;
  readStream(in, text);
  text = withPlainLineEnds(text);
  std::vector<CsgReadMessage> messages;
  const bool parsed = isScadText(text) ? readScadModel(text, primitives, trees, messages)
                                       : readOwnForm(*this, text, out, messages);
  // Any error line fails the read, whichever statement or node it is about.
  bool ok = parsed;
  for (const CsgReadMessage& m : messages) {
    err << (source.empty() ? "line " : source + ":") << m.line << ": " << m.text << std::endl;
    if (!m.warning) {
      ok = false;
      if (errorLine == 0) errorLine = m.line;
    }
  }
  assert((ok || errorLine > 0) && "CsgModel::read: a reader failed without an error line");
  return ok;
}
