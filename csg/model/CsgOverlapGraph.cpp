// Overlap graph operations, walks and matrix text.
#include "csg/model/CsgOverlapGraph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <memory>

CsgOverlapGraph::CsgOverlapGraph(unsigned int n, Form form)
    : size_(n),
      form_(form),
      words_((std::size_t{n} + 63) / 64),
      degrees_(n, 0),
      isolated_(n, false) {}

double CsgOverlapGraph::bitsBytes(double n) {
  return n * std::ceil(n / 64.0) * 8.0;
}

double CsgOverlapGraph::listBytes(double n, double edges) {
  // A list per vertex (three pointers) and an entry per end of an edge.
  return n * 24.0 + edges * 8.0;
}

bool CsgOverlapGraph::edge(unsigned int i, unsigned int j) const {
  if (i >= size_ || j >= size_ || isolated_[i] || isolated_[j]) return false;
  if (form_ == Form::bits) {
    return bits_ && (((*bits_)[i * words_ + j / 64] >> (j % 64)) & 1u) != 0;
  }
  if (!lists_) return false;
  const std::vector<unsigned int>& list = (*lists_)[i];
  return std::binary_search(list.begin(), list.end(), j);
}

CsgOverlapGraph::Lists& CsgOverlapGraph::ownLists() {
  if (!lists_) {
    lists_ = std::make_shared<Lists>(size_);
  } else if (lists_.use_count() > 1) {
    lists_ = std::make_shared<Lists>(*lists_);
  }
  // Only this graph holds the lists now, and it made them.
  return const_cast<Lists&>(*lists_);
}

CsgOverlapGraph::Bits& CsgOverlapGraph::ownBits() {
  if (!bits_) {
    bits_ = std::make_shared<Bits>(words_ * size_, 0);
  } else if (bits_.use_count() > 1) {
    bits_ = std::make_shared<Bits>(*bits_);
  }
  // Only this graph holds the matrix now, and it made it.
  return const_cast<Bits&>(*bits_);
}

void CsgOverlapGraph::store(unsigned int i, unsigned int j, bool value) {
  if (form_ == Form::bits) {
    Bits& bits = ownBits();
    const auto set = [&](unsigned int row, unsigned int column) {
      std::uint64_t& word = bits[row * words_ + column / 64];
      const std::uint64_t bit = std::uint64_t{1} << (column % 64);
      word = value ? word | bit : word & ~bit;
    };
    set(i, j);
    set(j, i);
    return;
  }
  Lists& lists = ownLists();
  for (const auto& [from, to] : {std::make_pair(i, j), std::make_pair(j, i)}) {
    std::vector<unsigned int>& list = lists[from];
    const auto at = std::lower_bound(list.begin(), list.end(), to);
    if (value) {
      list.insert(at, to);
    } else {
      list.erase(at);
    }
  }
}

void CsgOverlapGraph::revive(unsigned int v) {
  if (!isolated_[v]) return;
  isolated_[v] = false;
  if (form_ == Form::bits) {
    if (!bits_) return;
    Bits& bits = ownBits();
    for (unsigned int u = 0; u < size_; ++u) {
      if (((bits[v * words_ + u / 64] >> (u % 64)) & 1u) != 0) {
        bits[u * words_ + v / 64] &= ~(std::uint64_t{1} << (v % 64));
      }
    }
    std::fill_n(bits.begin() + static_cast<std::ptrdiff_t>(v * words_), words_, 0);
    return;
  }
  if (!lists_) return;
  Lists& lists = ownLists();
  for (const unsigned int u : lists[v]) {
    std::vector<unsigned int>& other = lists[u];
    const auto found = std::lower_bound(other.begin(), other.end(), v);
    if (found != other.end() && *found == v) other.erase(found);
  }
  lists[v].clear();
}

void CsgOverlapGraph::setEdge(unsigned int i, unsigned int j, bool value) {
  assert(i < size() && j < size() && "CsgOverlapGraph::setEdge: vertex out of range");
  assert(i != j && "CsgOverlapGraph::setEdge: a vertex cannot neighbour itself");
  if (edge(i, j) == value) return;
  if (value) {
    revive(i);
    revive(j);
    store(i, j, true);
    ++degrees_[i];
    ++degrees_[j];
  } else {
    store(i, j, false);
    --degrees_[i];
    --degrees_[j];
  }
}

void CsgOverlapGraph::isolate(unsigned int v) {
  assert(v < size() && "CsgOverlapGraph::isolate: vertex out of range");
  if (isolated_[v]) return;
  for (unsigned int u = nextNeighbour(v, 0); u < size_; u = nextNeighbour(v, u + 1)) {
    --degrees_[u];
  }
  isolated_[v] = true;
  degrees_[v] = 0;
}

unsigned int CsgOverlapGraph::degree(unsigned int v) const {
  assert(v < size() && "CsgOverlapGraph::degree: vertex out of range");
  return degrees_[v];
}

std::vector<unsigned int> CsgOverlapGraph::neighbours(unsigned int v) const {
  assert(v < size() && "CsgOverlapGraph::neighbours: vertex out of range");
  std::vector<unsigned int> found;
  found.reserve(degrees_[v]);
  for (unsigned int u = nextNeighbour(v, 0); u < size_; u = nextNeighbour(v, u + 1)) {
    found.push_back(u);
  }
  return found;
}

std::size_t CsgOverlapGraph::edgeCount() const {
  std::size_t ends = 0;
  for (const unsigned int degree : degrees_) ends += degree;
  return ends / 2;
}

unsigned int CsgOverlapGraph::nextNeighbour(unsigned int v, unsigned int from) const {
  if (isolated_[v]) return size_;
  if (form_ == Form::bits) {
    if (!bits_) return size_;
    const std::uint64_t* row = bits_->data() + v * words_;
    for (std::size_t w = from / 64; w < words_ && from < size_; ++w) {
      // The bits of this word from `from` on; later words whole.
      std::uint64_t word = row[w] & (~std::uint64_t{0} << (w == from / 64 ? from % 64 : 0));
      for (; word != 0; word &= word - 1) {
        const auto u =
            static_cast<unsigned int>(w * 64 + static_cast<unsigned int>(__builtin_ctzll(word)));
        if (!isolated_[u]) return u;
      }
    }
    return size_;
  }
  if (!lists_) return size_;
  const std::vector<unsigned int>& list = (*lists_)[v];
  for (auto u = std::lower_bound(list.begin(), list.end(), from); u != list.end(); ++u) {
    if (!isolated_[*u]) return *u;
  }
  return size_;
}

std::vector<unsigned int> CsgOverlapGraph::leaves(std::vector<bool>& done) {
  assert(done.size() == size() && "CsgOverlapGraph::leaves: one flag per vertex");
  std::vector<unsigned int> taken;
  std::vector<unsigned int> pass;
  for (unsigned int v = 0; v < size(); ++v) {
    if (!done[v] && degrees_[v] == 1) pass.push_back(v);
  }
  while (!pass.empty()) {
    // Degrees are read before any edge of this pass is removed, so both ends of an
    // isolated edge are taken together.
    for (const unsigned int v : pass) done[v] = true;
    taken.insert(taken.end(), pass.begin(), pass.end());
    // Removing the pass changes only the degrees of its neighbours, so the next pass is
    // among them.
    std::vector<unsigned int> touched;
    for (const unsigned int v : pass) {
      const unsigned int u = nextNeighbour(v, 0);
      isolate(v);
      if (u < size_) touched.push_back(u);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    pass.clear();
    for (const unsigned int u : touched) {
      if (!done[u] && degrees_[u] == 1) pass.push_back(u);
    }
  }
  return taken;
}

std::vector<unsigned int> CsgOverlapGraph::ring(std::vector<bool>& done, unsigned int from) {
  assert(done.size() == size() && "CsgOverlapGraph::ring: one flag per vertex");
  for (unsigned int start = from; start < size(); ++start) {
    if (done[start] || degrees_[start] != 2) continue;
    std::vector<unsigned int> path = {start, nextNeighbour(start, 0)};
    // Every vertex walked has exactly two edges, so the walk cannot run into its own path
    // except at the start: it ends there, or at a vertex that is flagged or of another degree.
    for (;;) {
      const unsigned int u = path.back();
      if (done[u] || degrees_[u] != 2) break;
      const unsigned int before = path[path.size() - 2];
      const unsigned int smaller = nextNeighbour(u, 0);
      const unsigned int next = smaller != before ? smaller : nextNeighbour(u, smaller + 1);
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

std::vector<unsigned int> CsgOverlapGraph::component(std::vector<bool>& done, unsigned int from) {
  assert(done.size() == size() && "CsgOverlapGraph::component: one flag per vertex");
  unsigned int first = from;
  while (first < size() && done[first]) ++first;
  if (first == size()) return {};

  // Vertices are flagged as they are queued, so each is queued once; found is the queue.
  std::vector<unsigned int> found = {first};
  done[first] = true;
  for (std::size_t next = 0; next < found.size(); ++next) {
    const unsigned int u = found[next];
    for (unsigned int w = nextNeighbour(u, 0); w < size_; w = nextNeighbour(u, w + 1)) {
      if (!done[w]) {
        done[w] = true;
        found.push_back(w);
      }
    }
  }
  for (const unsigned int v : found) isolate(v);
  return found;
}

std::string CsgOverlapGraph::matrixText() const {
  if (size_ == 0) return std::string();
  // Lines of size_ characters and a line break between them; the graph is symmetric, so
  // line j marks the neighbours of j.
  const std::size_t line = std::size_t{size_} + 1;
  std::string text(line * size_ - 1, '.');
  for (unsigned int j = 0; j < size_; ++j) {
    if (j > 0) text[j * line - 1] = '\n';
    for (unsigned int k = nextNeighbour(j, 0); k < size_; k = nextNeighbour(j, k + 1)) {
      text[j * line + k] = 'X';
    }
  }
  return text;
}
