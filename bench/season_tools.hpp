// The season tool's commands timed in-process on a made-up finished season.
#pragma once

#include <string>

namespace spw::bench {

// Prints the median time of importing a week into a season over the given runs.
void MeasureSeasonTools(int runs, const std::string& seasonDir);

}  // namespace spw::bench
