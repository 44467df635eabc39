// Overlap graph of a product's items, its walks for subtraction sequences, and its text forms.
#ifndef TARNEL_CSG_MODEL_CSGOVERLAPGRAPH_H
#define TARNEL_CSG_MODEL_CSGOVERLAPGRAPH_H

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

struct CsgProduct;
class CsgProducts;

// Largest number of edges the overlap graphs of one selection may have together. Each edge
// takes 8 bytes in its graph and as much again while the graphs are built, so this bounds
// them to 128 MiB (256 MiB while building). Products whose items mostly overlap reach it:
// one of 5793 items that all overlap one another does, where a product within the item bound
// of the normal form could have 2 * 10^10 edges. Graphs of items that overlap only their
// neighbours stay far below it.
inline constexpr std::size_t csgMaxOverlapGraphEdges = 16777216;

// The sum over the products of items squared, about the characters of their matrix texts.
double overlapGraphCells(const CsgProducts& products);

// Symmetric boolean relation over the items of one product (vertex i is item i): an edge
// links two items whose primitives may overlap. Every vertex keeps its neighbours in a sorted
// list, so memory grows with the vertices and edges; a vertex's neighbours are walked in
// increasing index order.
//
// isolate only marks the vertex and lowers its neighbours' degrees: the lists keep their
// entries, which count as absent while either end is marked, until an edge is set on the
// vertex again. The lists are shared between copies until one of them sets an edge, so the
// copies the walks below work on cost a few bytes per vertex.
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
  // The neighbours of v in increasing index order.
  std::vector<unsigned int> neighbours(unsigned int v) const;
  // The number of edges.
  std::size_t edgeCount() const;

  // The walks below take one flag per vertex; they pass over vertices already flagged,
  // flag what they take and remove the taken vertices' edges from the graph.

  // Peels leaves: collects, in index order, every unflagged vertex of degree 1, then
  // removes their edges and repeats while a pass found any. Returns them in the order
  // taken. Two vertices linked only to each other go in the same pass; a vertex left
  // without edges is not taken.
  std::vector<unsigned int> leaves(std::vector<bool>& done);
  // The first ring of unflagged degree-2 vertices, found by walking from each start
  // vertex in index order, from the vertex from on, to its smaller neighbour and on until
  // the walk returns to the start. Returns the ring in walking order, or nothing when there
  // is none. Taking a ring changes no walk from another start, so a caller looking for the
  // next ring can go on from the start after the last ring's.
  std::vector<unsigned int> ring(std::vector<bool>& done, unsigned int from = 0);
  // The connected component of the first unflagged vertex at or above from, in breadth-first
  // order (neighbours in increasing index); a vertex without edges is a component of its
  // own. Returns nothing when every vertex from there on is flagged.
  std::vector<unsigned int> component(std::vector<bool>& done, unsigned int from = 0);

  // One line per vertex j, joined by line breaks: character k is "X" when (k, j) is an
  // edge and "." otherwise, the diagonal included. Empty for a graph without vertices.
  std::string matrixText() const;

 private:
  using Lists = std::vector<std::vector<unsigned int>>;

  // Builds the lists of a graph in one go (CsgOverlapGraph.cpp).
  friend class CsgOverlapGraphBuilder;

  // The first neighbour of v at index from or above; size() when there is none.
  unsigned int nextNeighbour(unsigned int v, unsigned int from) const;
  // The lists, copied first when another graph shares them.
  Lists& ownLists();
  // Drops the entries that name an isolated v, on both sides, so that v can take new edges.
  void revive(unsigned int v);

  unsigned int size_ = 0;
  // Null while no edge was ever set.
  std::shared_ptr<const Lists> lists_;
  // Live entries per vertex: those whose other end is not isolated.
  std::vector<unsigned int> degrees_;
  std::vector<bool> isolated_;
};

// Replaces the product's graph by one over its items, linking two items when their bounds
// intersect and primitivesOverlap (with fallback 1) does not rule the pair out. False, with
// the graph left without edges, past csgMaxOverlapGraphEdges.
bool buildOverlapGraph(CsgProduct& product);
// The same for every product with items. Pairs whose boxes are apart are found by sorting the
// boxes, not by testing every pair, and the exact tests prepare each primitive once, so
// products sharing primitives share that work. False when the graphs together would pass
// csgMaxOverlapGraphEdges: the building stops there and the graphs are not to be used.
bool buildOverlapGraphs(CsgProducts& products);

// One dot graph "G" per product with items, in which only subtracted items keep their
// edges; each vertex line lists the names of its later neighbours.
void writeOverlapDot(const CsgProducts& products, std::ostream& out);
// One LaTeX table per product with items: the item names head the rows and columns, and a
// bullet marks the diagonal and every edge.
void writeOverlapLaTeX(const CsgProducts& products, std::ostream& out);
// The matrix texts of all products, separated by blank lines.
std::string overlapMatrixText(const CsgProducts& products);

#endif
