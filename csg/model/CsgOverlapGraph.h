// Overlap graph of a product's items, its walks for subtraction sequences, and its matrix text.
#ifndef TARNEL_CSG_MODEL_CSGOVERLAPGRAPH_H
#define TARNEL_CSG_MODEL_CSGOVERLAPGRAPH_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Symmetric boolean relation over the items of one product (vertex i is item i): an edge
// links two items whose primitives may overlap. Stored in one of two forms that answer alike:
// sparse graphs keep each vertex's neighbours in a sorted list (memory grows with the edges),
// dense ones a bit matrix (n * n bits whatever the edges). A vertex's neighbours are walked
// in increasing index order.
//
// isolate only marks the vertex and lowers its neighbours' degrees: the storage keeps its
// entries, which count as absent while either end is marked, until an edge is set on the
// vertex again. The storage is shared between copies until one of them sets an edge, so the
// copies the walks below work on cost a few bytes per vertex.
class CsgOverlapGraph {
 public:
  enum class Form { lists, bits };

  // n vertices, no edges.
  explicit CsgOverlapGraph(unsigned int n = 0, Form form = Form::lists);

  unsigned int size() const { return size_; }
  Form form() const { return form_; }
  // The bytes the storage of n vertices takes in each form, with the given number of edges
  // as lists.
  static double bitsBytes(double n);
  static double listBytes(double n, double edges);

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
  using Bits = std::vector<std::uint64_t>;

  // Builds the storage of a graph in one go (CsgProductGraphs.cpp).
  friend class CsgOverlapGraphBuilder;

  // The first neighbour of v at index from or above; size() when there is none.
  unsigned int nextNeighbour(unsigned int v, unsigned int from) const;
  // The storage, made or copied first when another graph shares it.
  Lists& ownLists();
  Bits& ownBits();
  // Stores or removes the entry (i, j) in the storage of the graph's form.
  void store(unsigned int i, unsigned int j, bool value);
  // Drops the entries that name an isolated v, on both sides, so that v can take new edges.
  void revive(unsigned int v);

  unsigned int size_ = 0;
  Form form_ = Form::lists;
  // 64-bit words per row of the bit matrix.
  std::size_t words_ = 0;
  // The storage of the form; null while no edge was ever set.
  std::shared_ptr<const Lists> lists_;
  std::shared_ptr<const Bits> bits_;
  // Live entries per vertex: those whose other end is not isolated.
  std::vector<unsigned int> degrees_;
  std::vector<bool> isolated_;
};

#endif
