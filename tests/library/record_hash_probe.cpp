// Prints the index's hash of one fixed record, as this process keys it: a test
// runs it several times to see that each run draws a key of its own.
#include <cstdio>

#include "library/record_index.h"

int main() {
    velmoray::Bytes record(812);
    for (std::size_t p = 1; p <= record.size(); ++p) record.set(p, static_cast<int>(p));
    std::printf("%016llx\n", static_cast<unsigned long long>(velmoray::RecordIndex::HashOf(record)));
    return 0;
}
