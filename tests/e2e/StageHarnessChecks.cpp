// The stage tests fail on any content miss of a harness with the content.
#include "StageHarness.h"

#include "support/ContentMisses.h"

namespace stagetest {

void CheckContentMisses(const std::vector<std::string>& misses) {
    testsupport::ExpectOnlyOptionalMisses(misses, "the stage");
}

}  // namespace stagetest
