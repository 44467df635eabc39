// Subtraction sequences for the SCS renderer: the orders in which a product's subtracted
// primitives are subtracted, one convex layer per step.
#ifndef TARNEL_CSG_RENDER_CSGSEQUENCE_H
#define TARNEL_CSG_RENDER_CSGSEQUENCE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgOptions.h"

// A list of object indices. The builders below number their objects 0 to n - 1;
// chooseSequence and graphSequence return indices of items of the product.
using CsgSequence = std::vector<std::uint32_t>;

// The depth complexity of the primitives of the items the indices pick (indices beyond the
// items are passed over): the most surfaces one ray meets. The renderer measures it in GL;
// the builders below take it as given.
using CsgDepthComplexityMeasure = std::function<unsigned int(
    const std::vector<CsgProductItem>& items, const std::vector<unsigned int>& indices)>;

// A sequence over objects 0 to n - 1 that holds, as a subsequence, every arrangement of k
// of them (depth complexity k): a hand-made table for small n and k, the constructed
// sequence of k * (n - 2) + 4 entries for n, k >= 3, else k sweeps back and forth of
// k * (n - 1) + 1 entries. Empty for n = 0 or k = 0; k above n is taken as n.
CsgSequence permutationSequence(unsigned int n, unsigned int k);

// A sequence over objects 0 to m - 1 that lie in a ring (each overlapping only its two
// neighbours) holding every walk along the ring, in either direction, as a subsequence:
// a table for small rings, else 4 * m - 5 entries.
CsgSequence ringSequence(unsigned int m);

// The overlap-graph strategy: only subtracted primitives that overlap every intersected
// one are subtracted, and only those that overlap each other are ordered against each
// other, as leaves (two steps each), rings and connected components. Empty when two
// intersected primitives do not overlap (the product is empty); otherwise adds its time
// to encodeTime. A product without a graph of its size is taken as one where every pair
// may overlap. The depth complexity of each component is measured by measure, if given, and
// taken as its size otherwise.
CsgSequence graphSequence(const CsgProduct& product, const CsgOptions& options,
                          const CsgDepthComplexityMeasure& measure, CsgStatistics& statistics);

// Fills the sequence of one product with item indices, by the graph strategy when
// options.overlapGraph is set, else by permutationSequence over all subtracted items with
// the depth complexity given by measure (which then sets the statistic depthComplexity) or,
// without one, assumed to be their number. Adds its time once to encodeTime.
void chooseSequence(const CsgProduct& product, const CsgOptions& options,
                    const CsgDepthComplexityMeasure& measure, CsgSequence& sequence,
                    CsgStatistics& statistics);

// "<length>: " followed by the name of every entry's primitive and a space.
std::string sequenceText(const CsgSequence& sequence, const CsgProduct& product);

#endif
