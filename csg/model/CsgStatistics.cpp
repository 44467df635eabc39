// Accumulation and the text report of the CSG rendering statistics.
#include "csg/model/CsgStatistics.h"

#include "toolkit/data/StringHelpers.h"

namespace {

// Counts, buffer-bit sizes and times print differently; the kind picks the format.
enum class Kind { count, buffer, time };

// Formats one statistic as last, min, max and mean, in that order. The casts make each argument
// match its printf conversion whatever T is, since a mismatch in a variable argument list is
// undefined behaviour.
template <typename T>
std::string valueText(const CsgStatistic<T>& s, Kind kind) {
  std::string text;
  // An inactive statistic, or one with no samples yet, gives an empty string, so its row in the
  // report shows the label alone.
  if (!s.active || s.count == 0) return text;
  switch (kind) {
    // Whole numbers in seven columns, only the mean with decimals: last 3, min 1, max 12 and mean
    // 5.333 end in "5.33".
    case Kind::count:
      stringPrintf(text, "%7d %7d %7d %10.2lf", static_cast<int>(s.last), static_cast<int>(s.min),
                   static_cast<int>(s.max), s.mean());
      break;
    case Kind::buffer:
      stringPrintf(text, "%10.2lf %10.2lf %10.2lf %10.2lf", static_cast<double>(s.last),
                   static_cast<double>(s.min), static_cast<double>(s.max), s.mean());
      break;
    case Kind::time:
      stringPrintf(text, "%7ld %7ld %7ld %10.2lf", static_cast<long>(s.last),
                   static_cast<long>(s.min), static_cast<long>(s.max), s.mean());
      break;
  }
  return text;
}

}  // namespace

// Calls visit on each statistic in turn. The visitor must be generic, as the statistics need not
// share one value type. Reset and both frame steps run through this list, so a statistic left out
// of it would miss all three.
template <typename Visit>
void CsgStatistics::forEach(Visit visit) {
  visit(subtractions);
  visit(intersections);
  visit(depthComplexity);
  visit(frontDepthComplexity);
  visit(backDepthComplexity);
  visit(stencilKBits);
  visit(depthBitsStat);
  visit(depthClears);
  visit(depthReads);
  visit(depthWrites);
  visit(stencilBits);
  visit(stencilClears);
  visit(stencilReads);
  visit(stencilWrites);
  visit(encodeTime);
  visit(drawTime);
}

void CsgStatistics::reset() {
  forEach([](auto& s) { s.reset(); });
  notice.clear();
}

// The first non-empty line wins and later ones are refused with false until reset() clears it;
// starting a new frame does not. An empty line returns true but leaves the place free.
bool CsgStatistics::keepNotice(const std::string& line) {
  if (!notice.empty()) return false;
  notice = line;
  return true;
}

void CsgStatistics::beginFrame() {
  forEach([](auto& s) { s.beginFrame(); });
}

void CsgStatistics::endFrame() {
  forEach([](auto& s) { s.endFrame(); });
}

std::string CsgStatistics::report() const {
  // The labels are the report's fixed text, blanks and all.
  std::string text;
  // Arguments must follow the format exactly: one label with an int, then sixteen pairs of
  // strings, so a new row needs both a "%-24s %s" and its pair. The temporary strings behind
  // c_str() live until the call ends.
  stringPrintf(text,
               "%-24s %5d\n"
               "%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n"
               "%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s\n%-24s %s",
               "Samples:", subtractions.count,
               "Subtractions:", valueText(subtractions, Kind::count).c_str(),
               "Intesections:", valueText(intersections, Kind::count).c_str(),
               "Depth Complexity:", valueText(depthComplexity, Kind::count).c_str(),
               "Front Depth Complexity:", valueText(frontDepthComplexity, Kind::count).c_str(),
               "Back  Depth Complexity:", valueText(backDepthComplexity, Kind::count).c_str(),
               "Stencil Buffer K-Bits:", valueText(stencilKBits, Kind::buffer).c_str(),
               "Depth   Buffer Bits:", valueText(depthBitsStat, Kind::buffer).c_str(),
               "Depth   Buffer Clears:", valueText(depthClears, Kind::buffer).c_str(),
               "Depth   Buffer Reads:", valueText(depthReads, Kind::buffer).c_str(),
               "Depth   Buffer Writes:", valueText(depthWrites, Kind::buffer).c_str(),
               "Stencil Buffer Bits:", valueText(stencilBits, Kind::buffer).c_str(),
               "Stencil Buffer Clears:", valueText(stencilClears, Kind::buffer).c_str(),
               "Stencil Buffer Reads:", valueText(stencilReads, Kind::buffer).c_str(),
               "Stencil Buffer Writes:", valueText(stencilWrites, Kind::buffer).c_str(),
               "Encode Time:", valueText(encodeTime, Kind::time).c_str(),
               "Draw Time:", valueText(drawTime, Kind::time).c_str());
  // The last row has no newline, so the notice brings its own.
  if (!notice.empty()) text += "\n" + notice;
  return text;
}
