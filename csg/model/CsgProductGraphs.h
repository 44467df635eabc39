// Overlap graphs of products: built from their items' overlaps, and written as text.
#ifndef TARNEL_CSG_MODEL_CSGPRODUCTGRAPHS_H
#define TARNEL_CSG_MODEL_CSGPRODUCTGRAPHS_H

#include <cstddef>
#include <iosfwd>
#include <string>

#include "csg/model/CsgProducts.h"

// The overlap graphs of one selection may together take no more memory than this many
// edges take as neighbour lists (8 bytes each, 128 MiB), beside their vertices. Each graph
// is stored the cheaper way for its density (see CsgOverlapGraph), so a product of 5000
// items that all overlap one another takes 3 MB as a bit matrix; what passes the bound
// needs more than this many overlapping pairs even in the cheaper form.
inline constexpr std::size_t csgMaxOverlapGraphEdges = 16777216;

// The sum over the products of items squared, about the characters of their matrix texts.
double overlapGraphCells(const CsgProducts& products);

// Replaces the product's graph by one over its items, linking two items when their bounds
// intersect and primitivesOverlap (with fallback 1) does not rule the pair out. The graph
// takes the cheaper form for the pairs whose bounds intersect. False, with the graph left
// as it was, when that needs more memory than csgMaxOverlapGraphEdges allows.
bool buildOverlapGraph(CsgProduct& product);
// The same for every product with items. Before any graph is built, the pairs whose bounds
// intersect are counted per product, as far as the choice of form and the bound need, and
// false is returned, with every graph left as it was, when the graphs in their cheaper forms
// would together need more memory than csgMaxOverlapGraphEdges allows. Pairs whose boxes are
// apart are found by sorting the boxes, not by testing every pair, and the exact tests
// prepare each primitive once, so products sharing primitives share that work.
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
