// Overlap graph of a product's items, its walks for subtraction sequences, and its text forms.
#ifndef TARNEL_CSG_MODEL_CSGOVERLAPGRAPH_H
#define TARNEL_CSG_MODEL_CSGOVERLAPGRAPH_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct CsgProduct;
class CsgProducts;

// Largest sum over the products of items squared for which the overlap graphs are built: a
// graph takes one bit per pair of its items, so this bounds their memory (16 MiB) and the text
// of their matrices, and the work of building them. Products within the item bound of the
// normal form can go far beyond it: one product of 200000 items would need 5 GB.
inline constexpr double csgMaxOverlapGraphCells = 134217728.0;

// The sum over the products of items squared, the cells their graphs take.
double overlapGraphCells(const CsgProducts& products);

// Symmetric boolean matrix over the items of one product (vertex i is item i): an edge links
// two items whose primitives may overlap. A bit per pair, set at (i, j) and (j, i) together,
// and the degree of every vertex; a vertex's neighbours are walked in increasing index order.
class CsgOverlapGraph {
 public:
  // n vertices, no edges.
  explicit CsgOverlapGraph(unsigned int n = 0);

  unsigned int size() const { return size_; }

  // The stored value, false when there is none (also for vertices beyond the graph).
  bool edge(unsigned int i, unsigned int j) const;
  // Stores value at (i, j) and (j, i); false removes both entries.
  void setEdge(unsigned int i, unsigned int j, bool value);
  // Removes every edge of v.
  void isolate(unsigned int v);
  unsigned int degree(unsigned int v) const;

  // The walks below take one flag per vertex; they pass over vertices already flagged,
  // flag what they take and remove the taken vertices' edges from the graph.

  // Peels leaves: collects, in index order, every unflagged vertex of degree 1, then
  // removes their edges and repeats while a pass found any. Returns them in the order
  // taken. Two vertices linked only to each other go in the same pass; a vertex left
  // without edges is not taken.
  std::vector<unsigned int> leaves(std::vector<bool>& done);
  // The first ring of unflagged degree-2 vertices, found by walking from each start
  // vertex in index order to its smaller neighbour and on until the walk returns to
  // the start. Returns the ring in walking order, or nothing when there is none.
  std::vector<unsigned int> ring(std::vector<bool>& done);
  // The connected component of the first unflagged vertex, in breadth-first order
  // (neighbours in increasing index); a vertex without edges is a component of its own.
  // Returns nothing when every vertex is flagged.
  std::vector<unsigned int> component(std::vector<bool>& done);

  // One line per vertex j, joined by line breaks: character k is "X" when (k, j) is an
  // edge and "." otherwise, the diagonal included. Empty for a graph without vertices.
  std::string matrixText() const;

 private:
  // Builds graphs a half at a time, then mirrors them block by block (CsgOverlapGraph.cpp).
  friend class CsgOverlapGraphBuilder;

  // The first neighbour of v at index from or above; size() when there is none.
  unsigned int nextNeighbour(unsigned int v, unsigned int from) const;
  const std::uint64_t* row(unsigned int v) const { return bits_.data() + v * words_; }
  std::uint64_t* row(unsigned int v) { return bits_.data() + v * words_; }

  unsigned int size_ = 0;
  // 64-bit words per row.
  std::size_t words_ = 0;
  std::vector<std::uint64_t> bits_;
  std::vector<unsigned int> degrees_;
};

// Replaces the product's graph by one over its items, linking two items when their bounds
// intersect and primitivesOverlap (with fallback 1) does not rule the pair out.
void buildOverlapGraph(CsgProduct& product);
// The same for every product with items. Pairs whose boxes are apart are found by sorting the
// boxes, not by testing every pair, and the exact tests prepare each primitive once, so
// products sharing primitives share that work.
void buildOverlapGraphs(CsgProducts& products);

// One dot graph "G" per product with items, in which only subtracted items keep their
// edges; each vertex line lists the names of its later neighbours.
void writeOverlapDot(const CsgProducts& products, std::ostream& out);
// One LaTeX table per product with items: the item names head the rows and columns, and a
// bullet marks the diagonal and every edge.
void writeOverlapLaTeX(const CsgProducts& products, std::ostream& out);
// The matrix texts of all products, separated by blank lines.
std::string overlapMatrixText(const CsgProducts& products);

#endif
