// Overlap graph operations and walks, and the dot, LaTeX and matrix texts of products.
#include "csg/model/CsgOverlapGraph.h"

#include <cassert>
#include <cstddef>
#include <deque>
#include <iterator>
#include <ostream>

#include "csg/model/CsgPrimitiveOverlap.h"
#include "csg/model/CsgProducts.h"

CsgOverlapGraph::CsgOverlapGraph(unsigned int n) : entries_(n) {}

bool CsgOverlapGraph::edge(unsigned int i, unsigned int j) const {
  if (i >= size()) return false;
  const auto found = entries_[i].find(j);
  return found != entries_[i].end() && found->second;
}

void CsgOverlapGraph::setEdge(unsigned int i, unsigned int j, bool value) {
  assert(i < size() && j < size() && "CsgOverlapGraph::setEdge: vertex out of range");
  assert(i != j && "CsgOverlapGraph::setEdge: a vertex cannot neighbour itself");
  if (!value) {
    entries_[i].erase(j);
    entries_[j].erase(i);
    return;
  }
  entries_[i][j] = value;
  entries_[j][i] = value;
}

void CsgOverlapGraph::isolate(unsigned int v) {
  assert(v < size() && "CsgOverlapGraph::isolate: vertex out of range");
  for (const auto& entry : entries_[v]) entries_[entry.first].erase(v);
  entries_[v].clear();
}

unsigned int CsgOverlapGraph::degree(unsigned int v) const {
  assert(v < size() && "CsgOverlapGraph::degree: vertex out of range");
  return static_cast<unsigned int>(entries_[v].size());
}

std::vector<unsigned int> CsgOverlapGraph::leaves(std::vector<bool>& done) {
  assert(done.size() == size() && "CsgOverlapGraph::leaves: one flag per vertex");
  std::vector<unsigned int> taken;
  for (;;) {
    const std::size_t passStart = taken.size();
    // Degrees are read before any edge of this pass is removed, so both ends of an
    // isolated edge are taken together.
    for (unsigned int v = 0; v < size(); ++v) {
      if (!done[v] && entries_[v].size() == 1) {
        done[v] = true;
        taken.push_back(v);
      }
    }
    if (taken.size() == passStart) return taken;
    for (std::size_t k = passStart; k < taken.size(); ++k) isolate(taken[k]);
  }
}

std::vector<unsigned int> CsgOverlapGraph::ring(std::vector<bool>& done) {
  assert(done.size() == size() && "CsgOverlapGraph::ring: one flag per vertex");
  for (unsigned int start = 0; start < size(); ++start) {
    if (done[start] || entries_[start].size() != 2) continue;
    std::vector<unsigned int> path = {start, entries_[start].begin()->first};
    // Every vertex walked has exactly two edges, so the walk cannot run into its own path
    // except at the start: it ends there, or at a vertex that is flagged or of another degree.
    for (;;) {
      const unsigned int u = path.back();
      if (done[u] || entries_[u].size() != 2) break;
      const unsigned int before = path[path.size() - 2];
      const auto smaller = entries_[u].begin();
      const unsigned int next =
          smaller->first != before ? smaller->first : std::next(smaller)->first;
      if (next == start) {
        for (const unsigned int v : path) done[v] = true;
        for (const unsigned int v : path) isolate(v);
        return path;
      }
      path.push_back(next);
    }
  }
  return {};
}

std::vector<unsigned int> CsgOverlapGraph::component(std::vector<bool>& done) {
  assert(done.size() == size() && "CsgOverlapGraph::component: one flag per vertex");
  unsigned int first = 0;
  while (first < size() && done[first]) ++first;
  if (first == size()) return {};

  std::vector<unsigned int> found;
  std::deque<unsigned int> queue = {first};
  while (!queue.empty()) {
    const unsigned int u = queue.front();
    queue.pop_front();
    // A vertex reached along several edges is queued more than once; only the first counts.
    if (done[u]) continue;
    done[u] = true;
    found.push_back(u);
    for (const auto& entry : entries_[u]) {
      if (!done[entry.first]) queue.push_back(entry.first);
    }
  }
  for (const unsigned int v : found) isolate(v);
  return found;
}

std::string CsgOverlapGraph::matrixText() const {
  std::string text;
  for (unsigned int j = 0; j < size(); ++j) {
    if (j > 0) text += '\n';
    for (unsigned int k = 0; k < size(); ++k) text += k != j && edge(k, j) ? 'X' : '.';
  }
  return text;
}

void buildOverlapGraph(CsgProduct& product) {
  const std::vector<CsgProductItem>& items = product.items;
  const auto n = static_cast<unsigned int>(items.size());
  product.graph = CsgOverlapGraph(n);
  for (unsigned int i = 0; i < n; ++i) {
    for (unsigned int j = i + 1; j < n; ++j) {
      // The cheap box test first; pairs the exact tests cannot decide count as overlapping.
      if (items[i].bounds.intersects(items[j].bounds) &&
          primitivesOverlap(*items[i].primitive, *items[j].primitive, 1) != 0) {
        product.graph.setEdge(i, j, true);
      }
    }
  }
}

// The text outputs walk the items and read the graph through edge, which is false beyond the
// graph, so a product whose graph was not built yet writes no edges instead of reading past it.

void writeOverlapDot(const CsgProducts& products, std::ostream& out) {
  for (const CsgProduct& product : products) {
    const std::vector<CsgProductItem>& items = product.items;
    if (items.empty()) continue;
    out << "Graph G {\n";
    out << "\tsize = \"3,3\";\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      out << items[i].primitive->name() << " -- { ";
      // Only subtracted items keep their edges: the order of subtractions is what the
      // graph is drawn for.
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        if (!items[i].intersected && !items[j].intersected &&
            product.graph.edge(static_cast<unsigned int>(i), static_cast<unsigned int>(j))) {
          out << items[j].primitive->name() << ' ';
        }
      }
      out << " }\n";
    }
    out << "}\n";
  }
}

void writeOverlapLaTeX(const CsgProducts& products, std::ostream& out) {
  for (const CsgProduct& product : products) {
    const std::vector<CsgProductItem>& items = product.items;
    if (items.empty()) continue;
    out << "\\begin{tabular}{|c|";
    for (std::size_t j = 0; j < items.size(); ++j) out << (j > 0 ? " c" : "c");
    out << "|}\\hline\n";
    out << "  ";
    for (const CsgProductItem& item : items) out << "& " << item.primitive->name() << ' ';
    out << "\\\\ \\hline\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      out << items[i].primitive->name() << ' ';
      for (std::size_t j = 0; j < items.size(); ++j) {
        const bool marked = j == i || product.graph.edge(static_cast<unsigned int>(i),
                                                         static_cast<unsigned int>(j));
        // Ten spaces keep the columns as wide as "$\bullet$ ".
        out << "& " << (marked ? "$\\bullet$ " : "          ");
      }
      out << "\\\\\n";
    }
    out << "\\hline\\end{tabular}\n";
  }
}

std::string overlapMatrixText(const CsgProducts& products) {
  std::string text;
  for (std::size_t p = 0; p < products.size(); ++p) {
    if (p > 0) text += "\n\n";
    text += products[p].graph.matrixText();
  }
  return text;
}
