// The far heap of the era on the C library's heap.
#include "surface/alloc.h"

#include <cstddef>
#include <cstdlib>

// Every size the era's calls take fits in a size_t on the systems we build for.
static_assert(sizeof(unsigned long) <= sizeof(std::size_t));

void* farmalloc(unsigned long nbytes) { return std::malloc(nbytes); }
// calloc refuses a product that overflows.
void* farcalloc(unsigned long nunits, unsigned long unitsz) { return std::calloc(nunits, unitsz); }
void* farrealloc(void* block, unsigned long nbytes) { return std::realloc(block, nbytes); }
void farfree(void* block) { std::free(block); }

unsigned long farcoreleft(void) { return 16ul << 20; }
unsigned long coreleft(void) { return 640ul << 10; }
