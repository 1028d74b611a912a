#pragma once
// A test's hand in the moment between a reader's look at a file and its open:
// the next open of `path` by this test program first runs `swap` (which puts
// something else in the file's place), once.

#include <functional>
#include <string>

namespace velmoray::testing {

void BeforeNextOpen(const std::string& path, std::function<void()> swap);
// How many opens ran a swap so far.
int SwapsDone();

}  // namespace velmoray::testing
